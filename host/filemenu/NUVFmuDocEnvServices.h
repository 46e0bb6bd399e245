// NUVFmuDocEnvServices.h
// Services shared by the document environments: the settings repository that holds one setting per
// environment, named after it (NUVFmu::NUVFmuDLNameDocEnv for the DLName environment). A site
// administrator locks an environment's configuration by locking its setting at the reference level.
#pragma once
#include "NUVFileMenuHostExport.h"

class NUVSettingRepository;

class NUVFILEMENUHOST_EXPORT NUVFmuDocEnvServices {
public:
  // The repository "NUVFmuDocEnvironments" at the user's level; one process-wide object, kept by the
  // host (never released by the caller). Null only when the settings cannot be reached.
  static NUVSettingRepository* GetDocEnvSettingRepository();
  // The repository's name.
  static constexpr const char* RepositoryName = "NUVFmuDocEnvironments";
};
