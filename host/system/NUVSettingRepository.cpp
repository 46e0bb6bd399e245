// NUVSettingRepository.cpp
#include "NUVSettingRepository.h"

#include "NUVEnv.h"

HRESULT NUVSettingRepository::GetMode(char& mode) {
  const char* m = NUVGetEnv("NUV_SETTINGS_MODE");
  mode = (m && *m) ? m[0] : 'u';
  return S_OK;
}
