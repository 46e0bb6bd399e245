// NUVSettingInfo.h
// What the host knows about one setting beside its value: which repository and setting it describes,
// and whether it is locked above the caller's level. A plain value: copies are independent.
#pragma once
#include "NUVSystemExport.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVSYSTEM_EXPORT NUVSettingInfo {
public:
  // Empty information: no repository, no setting, no lock.
  NUVSettingInfo() = default;
  // lock: 'R' (or 'r') when the setting is locked at the reference level, 0 when it is not locked.
  NUVSettingInfo(const NUVString& repository, const NUVString& setting, char lock = 0);

  // The lock character: 'R' when the setting is locked at the reference level (read-only at the user's
  // level). Answers S_OK and sets lock only when there is a lock; with no lock it answers S_FALSE and
  // leaves the caller's character as it was.
  HRESULT GetLock(char& lock) const;
  // True when the lock character is 'R' or 'r'.
  bool IsLocked() const { return lock_ == 'R' || lock_ == 'r'; }

  const NUVString& GetRepositoryName() const { return repository_; }
  const NUVString& GetSettingName() const { return setting_; }
  bool IsEmpty() const { return repository_.IsEmpty() && setting_.IsEmpty() && lock_ == 0; }

  // Back to empty information.
  void Reset();

private:
  NUVString repository_;
  NUVString setting_;
  char lock_ = 0;   // 0: not locked
};
