// NUVFmuDLNameMatchTool.h
// The tool "match" of the module's entry table: tells for each name whether it matches a search
// pattern, as the search does.
#pragma once
#include "NUVFmuDLNameHostEntry.h"

// nuvhost match [--ignore-case] PATTERN NAME...
// Writes, for each name in order, "1" when it matches and "0" when it does not, one per line.
int NUVFmuDLNameMatchToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
