// NUVFmuDLNameHostEntry.cpp
// The module's entry table for its host application. One row per tool; a tool's function lives
// beside the class it drives.
#include "NUVFmuDLNameHostEntry.h"
#include "NUVFmuDLNameFileDialogTool.h"
#include "NUVFmuDLNameSearchTools.h"
#include "NUVFmuDLNameToolsMatch.h"
#include "NUVFmuDLNameWindowTool.h"

namespace {

const NUVFmuDLNameHostTool kTools[] = {
    {"match", "[--ignore-case] PATTERN NAME...", "1 for each name that matches the search pattern, 0 otherwise",
     NUVFmuDLNameMatchToolRun},
    {"window", "NAME", "opens a module window on its own (search, search-dlnames, file-selection, save-as, dlname-list)",
     NUVFmuDLNameWindowToolRun},
    {"search", "[--files] [--sub-dlnames] [--case-sensitive] [--from DLNAME] PATTERN",
     "DLNames (and files with --files) matching the pattern, from the root DLNames or DLNAME, as the search dialog "
     "finds them: kind, name, location, DLName, size, type",
     NUVFmuDLNameSearchToolRun},
    {"options", "[set NAME on|off | lock NAME on|off | unlock NAME]",
     "the four search options with their values and locks; set the administrator's value, or (--admin) the site's "
     "lock",
     NUVFmuDLNameOptionsToolRun},
    {"search-dialog", "[--files] [--from DLNAME]",
     "opens the search dialog as the file dialog (--files) or the DLName chooser does; prints its report",
     NUVFmuDLNameSearchDialogToolRun},
    {"file-dialog", "[--save-as [--type TYPE]] [--multiple] [--from DLNAME]",
     "opens the DLName file dialog on its own (File Selection, or Save As of a new document); prints what the host "
     "receives on OK or Cancel",
     NUVFmuDLNameFileDialogToolRun},
    {nullptr, nullptr, nullptr, nullptr},  // end of the table
};

}  // namespace

extern "C" const NUVFmuDLNameHostTool* NUVFmuDLNameHostTools(unsigned int* count) {
  if (count) *count = static_cast<unsigned int>(sizeof kTools / sizeof kTools[0]) - 1;
  return kTools;
}

extern "C" unsigned int NUVFmuDLNameHostEntryVersion(void) { return NUVFmuDLNameHostEntryLayout; }
