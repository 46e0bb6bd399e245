// NUVFmuDLNameSearchTools.h
// The tools of the module's entry table that search and set the search options (rows "search",
// "options" and "search-dialog").
#pragma once
#include "NUVFmuDLNameHostEntry.h"

// nuvhost search [--files] [--sub-dlnames] [--case-sensitive] [--from DLNAME] [--paths] PATTERN
// Runs the search dialog's search with those options (DLNames and files with --files, DLNames only
// otherwise; from the root DLNames without --from) and writes one result a line in the dialog's
// order: kind, name, location, DLName, size text, type, tab-separated, each field with backslash,
// tab, newline and carriage return written as \\ \t \n \r. With --paths each line is the
// result's path alone, escaped the same way: a file's location, a DLName's location and name
// (its name alone at the root). An option the site locked
// keeps its locked value, as in the dialog; asking for the other value (a flag given, or its
// absence) writes "NAME is locked by the site: on|off" on stderr and the search goes on.
int NUVFmuDLNameSearchToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
// Its check of the arguments: 0, or 2 after the message naming the bad one.
int NUVFmuDLNameSearchToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context);

// nuvhost options [set NAME on|off | lock NAME on|off | unlock NAME]
// Without arguments: the four search options, one a line: name, value, lock, setting name. "set"
// changes the administrator's value; "lock" and "unlock" change the site's lock at the reference
// level (administrator mode with NUVReferenceSettingPath).
int NUVFmuDLNameOptionsToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
// Its check of the arguments: 0, or 2 after the message naming the bad one.
int NUVFmuDLNameOptionsToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context);

// nuvhost search-dialog [--files] [--from DLNAME]
// Opens the search dialog as the file dialog (--files) or the DLName chooser opens it; its report
// on OK or on closing is written as "result: DLName<TAB>file name" lines, escaped as search's.
int NUVFmuDLNameSearchDialogToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
