// NUVFmuDLNameHostEntry.h
// The module's entry table for its host application: the tools that nuvhost runs with module code
// that the object-model dictionary does not reach. nuvhost resolves NUVFmuDLNameHostTools with dlsym.
#pragma once
#include "NUVFmuDLNameExport.h"

extern "C" {

// Receives the tool's output, UTF-8 text, in pieces; the host prints it.
typedef void (*NUVFmuDLNameHostWrite)(void* context, const char* text);

struct NUVFmuDLNameHostTool {
  const char* name;     // the command word ("match")
  const char* usage;    // one line: arguments
  const char* summary;  // one line: what it does
  // argv[0] is the tool's name; answers the process exit status (0 success, 1 failure, 2 usage).
  int (*run)(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, void* context);
};

// The table of tools, and its length in count.
NUVFMUDLNAME_EXPORT const NUVFmuDLNameHostTool* NUVFmuDLNameHostTools(unsigned int* count);

// The version of this table's layout; nuvhost refuses a module of another version.
NUVFMUDLNAME_EXPORT unsigned int NUVFmuDLNameHostEntryVersion(void);

}  // extern "C"

constexpr unsigned int NUVFmuDLNameHostEntryLayout = 1;
