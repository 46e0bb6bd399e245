// NUVDownstreamTools.cpp
// Tools of a module built against the installed package: the Unix folder of a DLName, read through the
// host's registry, and the name of the search dialog class the DLName module exports.
#include "nuvdownstreamtools_export.h"

#include <string>

#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameHostEntry.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVMetaClass.h"
#include "NUVRelease.h"

namespace {

int Folder(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
           void* context) {
  if (argc != 2) return 2;
  NUVOwnedString unixFolder, windowsFolder;
  if (FAILED(NUVGetDLNameMulti(NUVUnicodeString(argv[1]), unixFolder.Out(), windowsFolder.Out()))) {
    error(context, (std::string("no DLName is called ") + argv[1] + "\n").c_str());
    return 1;
  }
  write(context, (unixFolder.Value().ConvertToChar() + "\n").c_str());
  return 0;
}

int SearchClass(int argc, const char* const*, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite,
                void* context) {
  if (argc != 1) return 2;
  write(context, (std::string(NUVFmuDLNameSearch::MetaObject()->GetName()) + "\n").c_str());
  return 0;
}

const NUVFmuDLNameHostOption kNoOptions[] = {{nullptr, nullptr, nullptr}};

const NUVFmuDLNameHostTool kTools[] = {
    {"folder", "NAME", "the Unix folder of a DLName", kNoOptions, 1, 1, NUVFmuDLNameHostReadsStore, Folder},
    {"search-class", "", "the class of the DLName module's search dialog", kNoOptions, 0, 0, 0, SearchClass},
};

}  // namespace

extern "C" NUVDOWNSTREAMTOOLS_EXPORT const NUVFmuDLNameHostTool* NUVDownstreamTools(unsigned int* count) {
  *count = sizeof kTools / sizeof kTools[0];
  return kTools;
}
