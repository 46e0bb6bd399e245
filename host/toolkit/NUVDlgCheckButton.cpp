// NUVDlgCheckButton.cpp
#include "NUVDlgCheckButton.h"

#include "NUVApplication.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgCheckButton, NUVDialog)

NUVDlgCheckButton::~NUVDlgCheckButton() = default;

void NUVDlgCheckButton::SetState(int state, int notify) {
  if (state != On && state != Off) return;
  state_ = state;
  Changed();
  if (notify) Notify(&modifyNotification_);
}

int NUVDlgCheckButton::UserToggle() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  state_ = state_ == On ? Off : On;
  Changed();
  Notify(&modifyNotification_);
  return 1;
}

void NUVDlgCheckButton::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDialog::DescribeState(attributes, details);
  attributes.push_back(state_ == On ? "checked" : "unchecked");
}
