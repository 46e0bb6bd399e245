// NUVDlgCheckButton.cpp
#include "NUVDlgCheckButton.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Keeps a two-valued check state that code sets with SetState and the user flips with UserToggle.
// Both store the state, tell the observers, then notify.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgCheckButton, NUVDialog)

NUVDlgCheckButton::~NUVDlgCheckButton() = default;

void NUVDlgCheckButton::Accept(NUVDlgVisitor& visitor) { visitor.VisitCheckButton(*this); }

void NUVDlgCheckButton::SetState(int state, int notify) {
  // Anything but On and Off is ignored, so state_ holds one of the two, as the flip in UserToggle
  // expects.
  if (state != On && state != Off) return;
  state_ = state;
  Changed(NUVDlgProperty::State);
  if (notify) Notify(&modifyNotification_);
}

int NUVDlgCheckButton::UserToggle() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  state_ = state_ == On ? Off : On;
  Changed(NUVDlgProperty::State);
  Notify(&modifyNotification_);
  return 1;
}
