// NUVDlgPushButton.cpp
#include "NUVDlgPushButton.h"

#include "NUVApplication.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgPushButton, NUVDialog)

NUVDlgPushButton::~NUVDlgPushButton() = default;

int NUVDlgPushButton::UserPress() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  Notify(&activateNotification_);
  return 1;
}
