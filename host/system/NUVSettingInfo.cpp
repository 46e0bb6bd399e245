// NUVSettingInfo.cpp
#include "NUVSettingInfo.h"

// Keeps repository, setting and lock exactly as passed, unchecked, so GetLock hands back whatever
// character other than 0 was stored.
NUVSettingInfo::NUVSettingInfo(const NUVString& repository, const NUVString& setting, char lock)
    : repository_(repository), setting_(setting), lock_(lock) {}

HRESULT NUVSettingInfo::GetLock(char& lock) const {
  if (lock_ == 0) return S_FALSE;
  lock = lock_;
  return S_OK;
}

void NUVSettingInfo::Reset() {
  repository_ = NUVString();
  setting_ = NUVString();
  lock_ = 0;
}
