// NUVFmuDocEnvServices.cpp
#include "NUVFmuDocEnvServices.h"

#include "NUVSettingRepository.h"

// The repository is looked up by name on each call; nothing is cached here.
NUVSettingRepository* NUVFmuDocEnvServices::GetDocEnvSettingRepository() {
  return NUVSettingRepository::GetRepository(RepositoryName, NUVSettingRepository::UserLevel, 1);
}
