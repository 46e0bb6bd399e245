// NUVSettingRepository.h
// Named repositories of settings, persisted under the host's data folder, with lock characters and a
// reference (site administrator) level.
#pragma once
#include "NUVHResult.h"

class NUVSettingRepository {
public:
  // The settings mode: 'u' user (default), 'a' administrator; NUV_SETTINGS_MODE sets it.
  static HRESULT GetMode(char& mode);
};
