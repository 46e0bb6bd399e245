// NUVEnv.h
// Environment variables and the host's own folders.
#pragma once
#include "NUVSystemExport.h"
#include <string>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// The value of a variable; null when undefined, "" when defined as empty.
NUVSYSTEM_EXPORT const char* NUVGetEnv(const char* name);
// 0 and a new text (released with NUVReleaseString) when the variable is defined; E_FAIL otherwise.
NUVSYSTEM_EXPORT HRESULT NUVGetEnvValue(const char* name, NUVUnicodeString*& value);
// Sets the variable for this process and the programs it starts.
NUVSYSTEM_EXPORT HRESULT NUVSetEnv(const char* name, const char* value);

// The host's data folder: $NUV_HOME, else $XDG_DATA_HOME/nuvhost, else $HOME/.local/share/nuvhost.
NUVSYSTEM_EXPORT std::string NUVHomeFolder();
// A file inside the home folder; the folder is created on demand by writers.
NUVSYSTEM_EXPORT std::string NUVHomeFile(const char* name);
