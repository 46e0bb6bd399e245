// NUVFmuDLNameHostEntry.cpp
// The module's entry table for its host application. One row per tool; a tool's function lives
// beside the class it drives.
#include "NUVFmuDLNameHostEntry.h"
#include "NUVFmuDLNameFileDialogTool.h"
#include "NUVFmuDLNameMatchTool.h"
#include "NUVFmuDLNameSearchTools.h"
#include "NUVFmuDLNameWindowTool.h"

namespace {

// Publishes the module's tools to the host as one constant table, with a row for each command. A
// row joins the texts the host can display, the option list, the argument bounds, the resource
// flags and the functions to call. The host gets the table from NUVFmuDLNameHostTools, and
// NUVFmuDLNameHostEntryVersion tells it which layout the rows follow. Tables and option lists end
// with a null row.
constexpr unsigned int kStore = NUVFmuDLNameHostUsesWorkspace | NUVFmuDLNameHostReadsStore;

// A tool without options still points to a list, one that holds only the end row.
const NUVFmuDLNameHostOption kNoOptions[] = {{nullptr, nullptr, nullptr}};
const NUVFmuDLNameHostOption kMatchOptions[] = {
    {"--ignore-case", nullptr, "lowercase the pattern and the names first"},
    {nullptr, nullptr, nullptr},
};
const NUVFmuDLNameHostOption kSearchOptions[] = {
    {"--files", nullptr, "find files in the DLNames' folders too"},
    {"--sub-dlnames", nullptr, "search the sub-DLNames too"},
    {"--case-sensitive", nullptr, "tell upper from lower case"},
    {"--from", "DLNAME", "search from this DLName instead of the root DLNames"},
    {"--paths", nullptr, "write only each result's path, a line each: a file's location, a DLName's location and name"},
    {nullptr, nullptr, nullptr},
};
const NUVFmuDLNameHostOption kSearchDialogOptions[] = {
    {"--files", nullptr, "as the file dialog opens it (DLNames and files)"},
    {"--from", "DLNAME", "search from this DLName"},
    {nullptr, nullptr, nullptr},
};
// These names must match what ReadRequest accepts in the file-dialog tool, as the tool parses its
// arguments itself.
const NUVFmuDLNameHostOption kFileDialogOptions[] = {
    {"--save-as", nullptr, "Save As of a new document instead of File Selection"},
    {"--type", "TYPE", "the new document's type, with --save-as (default Part)"},
    {"--multiple", nullptr, "allow several files"},
    {"--from", "DLNAME", "start in this DLName"},
    {nullptr, nullptr, nullptr},
};

// The two numbers after the option list bound the positional arguments, options not counted:
// options takes 0 to 3 ("set NAME on" is 3), while match needs 2 and has -1 for no upper limit.
// The last two entries are the run function and the argument check, null where a tool has none.
const NUVFmuDLNameHostTool kTools[] = {
    {"match", "PATTERN NAME...", "1 for each name that matches the search pattern, 0 otherwise", kMatchOptions, 2, -1, 0,
     NUVFmuDLNameMatchToolRun, nullptr},
    {"window", "NAME",
     "opens a module window on its own: search, search-dlnames, file-selection, save-as, dlname-chooser or dlname-list",
     kNoOptions, 1, 1, kStore, NUVFmuDLNameWindowToolRun, NUVFmuDLNameWindowToolCheck},
    {"search", "PATTERN",
     "DLNames (and files with --files) matching the pattern, from the root DLNames or DLNAME, as the search dialog "
     "finds them: kind, name, location, DLName, size, type",
     kSearchOptions, 1, 1, kStore, NUVFmuDLNameSearchToolRun, NUVFmuDLNameSearchToolCheck},
    {"options", "[set NAME on|off | lock NAME on|off | unlock NAME]",
     "the four search options with their values and locks; set the administrator's value, or (--admin) the site's "
     "lock; NAME is dlnames-only, sub-dlnames, case-sensitive or root-dlnames",
     kNoOptions, 0, 3, NUVFmuDLNameHostUsesWorkspace, NUVFmuDLNameOptionsToolRun, NUVFmuDLNameOptionsToolCheck},
    {"search-dialog", "", "opens the search dialog as the file dialog (--files) or the DLName chooser does; prints its "
     "report", kSearchDialogOptions, 0, 0, kStore, NUVFmuDLNameSearchDialogToolRun, nullptr},
    {"file-dialog", "",
     "opens the DLName file dialog on its own (File Selection, or Save As of a new document); prints what the host "
     "receives on OK or Cancel",
     kFileDialogOptions, 0, 0, kStore, NUVFmuDLNameFileDialogToolRun, NUVFmuDLNameFileDialogToolCheck},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr},  // end of the table
};

}  // namespace

extern "C" const NUVFmuDLNameHostTool* NUVFmuDLNameHostTools(unsigned int* count) {
  // The end row is left out of the count: 7 rows give 6. A caller that passes null can walk the
  // table to the null name instead.
  if (count) *count = static_cast<unsigned int>(sizeof kTools / sizeof kTools[0]) - 1;
  return kTools;
}

// Answers the layout constant this module was built with, so it changes together with the row
// structure.
extern "C" unsigned int NUVFmuDLNameHostEntryVersion(void) { return NUVFmuDLNameHostEntryLayout; }
