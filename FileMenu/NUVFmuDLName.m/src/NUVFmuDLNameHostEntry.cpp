// NUVFmuDLNameHostEntry.cpp
// The module's entry table for its host application. One row per tool; a tool's function lives
// beside the class it drives.
#include "NUVFmuDLNameHostEntry.h"

namespace {

const NUVFmuDLNameHostTool kTools[] = {
    {nullptr, nullptr, nullptr, nullptr},  // end of the table
};

}  // namespace

extern "C" const NUVFmuDLNameHostTool* NUVFmuDLNameHostTools(unsigned int* count) {
  if (count) *count = static_cast<unsigned int>(sizeof kTools / sizeof kTools[0]) - 1;
  return kTools;
}

extern "C" unsigned int NUVFmuDLNameHostEntryVersion(void) { return NUVFmuDLNameHostEntryLayout; }
