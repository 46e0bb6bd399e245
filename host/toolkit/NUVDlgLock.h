// NUVDlgLock.h
// Shows whether a setting is locked above the user's level, and keeps the widgets put under it
// insensitive while the setting reads 'R' or 'r'. It keeps its own copy of the setting information
// (empty information: unlocked).
#pragma once
#include "NUVToolkitExport.h"
#include <vector>

#include "NUVDialog.h"
#include "NUVSettingInfo.h"

class NUVSettingRepository;

class NUVTOOLKIT_EXPORT NUVDlgLock : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgLock);

public:
  // The information of setting settingName in repository (unlocked when either is missing).
  NUVDlgLock(NUVDialog* parent, const NUVString& key, NUVStyle style, NUVSettingRepository* repository,
             const char* settingName);
  NUVDlgLock(NUVDialog* parent, const NUVString& key, const NUVSettingInfo& info, NUVStyle style = 0);
  ~NUVDlgLock() override;

  // Puts widget under the lock: insensitive while the setting is locked.
  void AddAssociatedDialog(NUVDialog* widget);
  std::vector<NUVDialog*> GetAssociatedDialogs() const;

  // Takes new information (a copy).
  void SetSettingInfo(const NUVSettingInfo& info);
  const NUVSettingInfo& GetSettingInfo() const { return info_; }
  // Nonzero when the setting reads 'R' or 'r'.
  int IsLocked() const;
  int HoldsSensitivity() const override { return IsLocked(); }

  void Accept(NUVDlgVisitor& visitor) override;

private:
  NUVSettingInfo info_;
  std::vector<NUVCommandRef> associated_;
};
