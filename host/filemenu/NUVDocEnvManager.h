// NUVDocEnvManager.h
// The document environments of the process by name, as the object modeler hands them out.
#pragma once
#include "NUVFileMenuHostExport.h"

class NUVFmuDocEnv;

class NUVFILEMENUHOST_EXPORT NUVDocEnvManager {
public:
  // The environment named name (the process's document-environment manager makes it on the first
  // request), one reference for the caller, who releases it; null when none is known by that name.
  static NUVFmuDocEnv* GetEnvironment(const char* name);
};
