// NUVObjectModelerServices.h
// File-name helpers of the host's object modeler: a name's extension and where it lies, a
// document's full name and type, and a full name split into file name and folder. A path's last
// component is what follows its last "/" or "\"; its extension is what follows that component's
// last ".".
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVDocument;

// The extension of the last component of name, without its dot, letter case kept; empty when that
// component has no "." ("dir.d/file" gives "").
NUVFILEMENUHOST_EXPORT NUVUnicodeString GetFileExtensionName(const NUVUnicodeString& name);

// Where the extension of name lies: extensionPosition is the index of its first character (after the
// dot) and extensionLength its length; extensionPosition is -1 (and extensionLength 0) when the last
// component has no ".". nameStart and nameLength give the rest of the last component: the file's name
// without its folder, its dot and its extension. Answers S_OK.
NUVFILEMENUHOST_EXPORT HRESULT GetFileNamePosExtAndRem(const NUVUnicodeString& name, int& extensionPosition, int& extensionLength,
                                int& nameStart, int& nameLength);

// The document's full name (its storage name once saved, else its name in the session, "Part1.prt")
// and its type (the extension of its file, "prt"). E_INVALIDARG for no document.
NUVFILEMENUHOST_EXPORT HRESULT GetUnicodeName(const NUVDocument* document, NUVUnicodeString& fullName, NUVUnicodeString& type);

// Splits a full name at its last "/" or "\" into the file name (with its extension) and the folder
// (without that separator; a root keeps it: "/a.prt" gives "/"). A bare name gives an empty folder.
// Answers S_OK, E_INVALIDARG for an empty full name.
NUVFILEMENUHOST_EXPORT HRESULT ExploseUnicodeName(const NUVUnicodeString& fullName, NUVUnicodeString& name, NUVUnicodeString& folder);
