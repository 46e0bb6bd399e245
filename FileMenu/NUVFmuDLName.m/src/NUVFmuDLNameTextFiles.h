// NUVFmuDLNameTextFiles.h
// What the module's DLName text files (search-order files, DLName export files) share when a file
// dialog names them: the dialog's one "txt" filter, and the rule that only an absolute path is
// opened, so that no file is read or written relative to the process's current folder.
#pragma once
#include "NUVUnicodeString.h"

class NUVDlgFile;

// Gives dialog the filter "txt" / "*.txt", active, with "*.txt" as its pattern.
void NUVFmuDLNameSetTextFileFilter(NUVDlgFile* dialog);

// True for an absolute path of the running platform ("/..." or "\...") or of Windows ("C:\...",
// "C:/..."); false for an empty or relative one.
bool NUVFmuDLNameIsAbsolutePath(const NUVUnicodeString& path);
