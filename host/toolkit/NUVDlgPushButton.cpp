// NUVDlgPushButton.cpp
#include "NUVDlgPushButton.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// A press is refused with 0 while the button is unavailable; otherwise its activate notification
// is sent within an event scope.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgPushButton, NUVDialog)

NUVDlgPushButton::~NUVDlgPushButton() = default;

void NUVDlgPushButton::Accept(NUVDlgVisitor& visitor) { visitor.VisitPushButton(*this); }

int NUVDlgPushButton::UserPress() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  Notify(&activateNotification_);
  return 1;
}
