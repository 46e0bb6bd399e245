// NUVFmuDLNameWindowTool.h
// The tool "window": opens a window of the module on its own, shown, without an opener, so that a
// person (through nuvhost's console) can use it as the host would show it.
#pragma once
#include "NUVFmuDLNameHostEntry.h"

// argv[1] names the window; writes the new window's rendering. 0 opened, 2 unknown name or usage.
int NUVFmuDLNameWindowToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
// Its check of the arguments: 0, or 2 after the message naming the bad one.
int NUVFmuDLNameWindowToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context);
