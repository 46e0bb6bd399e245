// NUVCallOnExit.h
// Functions run once when the process exits normally (return from main or exit), in ascending
// priority; functions of the same priority run in the reverse order of their registration.
#pragma once
#include "NUVSystemExport.h"
#include "NUVHResult.h"

using NUVExitFunction = void (*)();

// Registers function to run at exit. Registering the same function again with the same priority
// changes nothing. E_FAIL for a null function.
NUVSYSTEM_EXPORT HRESULT NUVCallOnExit(NUVExitFunction function, int priority);
