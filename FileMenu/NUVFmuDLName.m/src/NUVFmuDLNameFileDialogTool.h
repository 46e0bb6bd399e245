// NUVFmuDLNameFileDialogTool.h
// The tool "file-dialog": opens the DLName file dialog on its own, in File Selection or Save As mode,
// on the current workspace, and prints what a host receives when the user confirms or cancels it.
#pragma once
#include "NUVFmuDLNameHostEntry.h"

// nuvhost file-dialog [--save-as [--type TYPE]] [--multiple] [--from DLNAME]
// 0 opened, 2 usage or an unknown document type.
int NUVFmuDLNameFileDialogToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context);
// Checks the arguments and the document type without opening anything: 0, or 2 after one message.
int NUVFmuDLNameFileDialogToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context);
