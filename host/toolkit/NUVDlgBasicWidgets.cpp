// NUVDlgBasicWidgets.cpp
// The frame, the label and the push button.
#include "NUVApplication.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgPushButton.h"

// Defines the frame, the label and the push button, of which only the button has behaviour here: a
// press sends its activate notification.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgFrame, NUVDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgLabel, NUVDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgPushButton, NUVDialog)

NUVDlgFrame::~NUVDlgFrame() = default;
NUVDlgLabel::~NUVDlgLabel() = default;
NUVDlgPushButton::~NUVDlgPushButton() = default;

int NUVDlgPushButton::UserPress() {
  if (!IsAvailableToUser()) return 0;
  // Opened after the refusal test, so a refused press starts no event, and kept until the handlers
  // of the notification have run.
  NUVEventScope event;
  Notify(&activateNotification_);
  return 1;
}
