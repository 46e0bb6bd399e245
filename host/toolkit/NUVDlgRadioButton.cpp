// NUVDlgRadioButton.cpp
#include "NUVDlgRadioButton.h"

#include "NUVApplication.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgRadioButton, NUVDialog)

NUVDlgRadioButton::~NUVDlgRadioButton() = default;

std::vector<NUVDlgRadioButton*> NUVDlgRadioButton::Apply(int state) {
  std::vector<NUVDlgRadioButton*> changed;
  if (state_ != state) {
    state_ = state;
    changed.push_back(this);
    Changed();
  }
  if (state == On && GetParent()) {
    for (NUVDialog* sibling : GetParent()->GetChildren()) {
      auto* other = dynamic_cast<NUVDlgRadioButton*>(sibling);
      if (!other || other == this || other->state_ == Off) continue;
      other->state_ = Off;
      changed.push_back(other);
      other->Changed();
    }
  }
  return changed;
}

void NUVDlgRadioButton::SetState(int state, int notify) {
  if (state != On && state != Off) return;
  std::vector<NUVDlgRadioButton*> changed = Apply(state);
  if (!notify) return;
  std::vector<NUVCommandRef> refs(changed.begin(), changed.end());
  for (std::size_t i = 0; i < changed.size(); ++i)
    if (refs[i].IsAlive()) changed[i]->Notify(&changed[i]->modifyNotification_);
}

int NUVDlgRadioButton::UserChoose() {
  if (!IsAvailableToUser()) return 0;
  if (state_ == On) return 1;
  NUVEventScope event;
  SetState(On, 1);
  return 1;
}

void NUVDlgRadioButton::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDialog::DescribeState(attributes, details);
  attributes.push_back(state_ == On ? "checked" : "unchecked");
}
