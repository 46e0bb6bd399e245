// NUVDlgRadioButton.cpp
#include "NUVDlgRadioButton.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Keeps at most one radio button on per parent: a state change updates the whole group first, and
// only then are modify notifications sent, so their handlers find the group settled.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgRadioButton, NUVDialog)

NUVDlgRadioButton::~NUVDlgRadioButton() = default;

void NUVDlgRadioButton::Accept(NUVDlgVisitor& visitor) { visitor.VisitRadioButton(*this); }

std::vector<NUVDlgRadioButton*> NUVDlgRadioButton::Apply(int state) {
  std::vector<NUVDlgRadioButton*> changed;
  if (state_ != state) {
    state_ = state;
    changed.push_back(this);
    Changed(NUVDlgProperty::State);
  }
  // With A on, turning B on returns B, A. Turning A off touches no sibling, so the group may have
  // none on.
  if (state == On && GetParent()) {
    for (NUVDialog* sibling : GetParent()->GetChildren()) {
      auto* other = dynamic_cast<NUVDlgRadioButton*>(sibling);
      if (!other || other == this || other->state_ == Off) continue;
      other->state_ = Off;
      changed.push_back(other);
      other->Changed(NUVDlgProperty::State);
    }
  }
  return changed;
}

void NUVDlgRadioButton::SetState(int state, int notify) {
  if (state != On && state != Off) return;
  std::vector<NUVDlgRadioButton*> changed = Apply(state);
  if (!notify) return;
  // References to all changed buttons are taken before the first handler runs, since a handler may
  // destroy one still waiting.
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
