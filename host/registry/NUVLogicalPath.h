// NUVLogicalPath.h
// Logical paths: a DLName, or a file placed in a DLName, as the host hands it around ("dlname://D/F"),
// their printable form ("D/F") and the splitting of a path into folder and last component.
// Out texts are allocated by the callee; the caller releases them (NUVReleaseString or NUVOwnedString).
#pragma once
#include "NUVRegistryExport.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// The scheme that starts every logical path.
NUVREGISTRY_EXPORT extern const char* const NUVLogicalPathScheme;  // "dlname://"

// For a known DLName D: "dlname://D/F", or "dlname://D" when fileName is null or empty. For an absolute
// physical folder ("/...", a Windows drive "C:\..." or a share "\\server\..."): the folder joined with
// fileName by "/". Anything else (an unknown DLName, a relative or empty folder) is refused with E_FAIL and
// logicalPath stays null; E_INVALIDARG when both are empty.
NUVREGISTRY_EXPORT HRESULT NUVMakeLogicalPath(const NUVUnicodeString& folderOrDLName, const NUVUnicodeString* fileName,
                           NUVUnicodeString*& logicalPath);

// "D/F" and "D" for logical paths; any other path unchanged.
NUVREGISTRY_EXPORT HRESULT NUVGetPrintablePath(const NUVUnicodeString& path, NUVUnicodeString*& printable);

// head: the text before the last '/' or '\' ("/" for a path directly below the root), tail: the text
// after it. Without separator the head is empty and the tail is the path; a logical path of a DLName
// alone ("dlname://D") is all head.
NUVREGISTRY_EXPORT HRESULT NUVSplitPath(const NUVUnicodeString& path, NUVUnicodeString*& head, NUVUnicodeString*& tail);
