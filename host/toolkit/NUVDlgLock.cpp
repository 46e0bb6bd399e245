// NUVDlgLock.cpp
#include "NUVDlgLock.h"

#include "NUVSettingRepository.h"
#include "NUVDlgVisitor.h"

// Keeps a copy of a setting's information and works out the locked state from it on each request.
// Widgets put under the lock get it as their sensitivity holder, and new information makes the
// lock set itself as holder again on those still alive.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgLock, NUVDialog)

NUVDlgLock::NUVDlgLock(NUVDialog* parent, const NUVString& key, NUVStyle style, NUVSettingRepository* repository,
                       const char* settingName)
    : NUVDialog(parent, key, style) {
  if (repository && settingName && *settingName) {
    NUVSettingInfo info;
    // Read into a local first, so a failed lookup leaves info_ in its default state.
    if (SUCCEEDED(repository->GetInfo(settingName, info))) info_ = info;
  }
}

NUVDlgLock::NUVDlgLock(NUVDialog* parent, const NUVString& key, const NUVSettingInfo& info, NUVStyle style)
    : NUVDialog(parent, key, style), info_(info) {}

NUVDlgLock::~NUVDlgLock() = default;

void NUVDlgLock::Accept(NUVDlgVisitor& visitor) { visitor.VisitLock(*this); }

void NUVDlgLock::AddAssociatedDialog(NUVDialog* widget) {
  if (!widget || widget == this) return;
  widget->SetSensitivityHolder(this);
  associated_.emplace_back(widget);
  Changed(NUVDlgProperty::State);
}

std::vector<NUVDialog*> NUVDlgLock::GetAssociatedDialogs() const {
  std::vector<NUVDialog*> widgets;
  // References that no longer yield a widget are skipped but stay in associated_.
  for (const NUVCommandRef& ref : associated_)
    if (const NUVCommand* c = ref.Get()) widgets.push_back(const_cast<NUVDialog*>(static_cast<const NUVDialog*>(c)));
  return widgets;
}

void NUVDlgLock::SetSettingInfo(const NUVSettingInfo& info) {
  info_ = info;
  Changed(NUVDlgProperty::State);
  for (NUVDialog* widget : GetAssociatedDialogs()) widget->SetSensitivityHolder(this);  // they read the new state
}

int NUVDlgLock::IsLocked() const {
  char lock = 0;
  // Success codes other than S_OK count as unlocked too.
  if (info_.GetLock(lock) != S_OK) return 0;
  return lock == 'R' || lock == 'r' ? 1 : 0;
}
