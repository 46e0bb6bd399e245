// NUVLogicalPath.cpp
#include "NUVLogicalPath.h"

#include "NUVDLNameRegistry.h"
#include "NUVDLNameStore.h"
#include "NUVFiles.h"
#include "NUVRelease.h"

const char* const NUVLogicalPathScheme = "dlname://";

namespace {
const NUVUnicodeString& Scheme() {
  static const NUVUnicodeString scheme(NUVLogicalPathScheme);
  return scheme;
}
bool IsLogical(const NUVUnicodeString& path) { return path.SearchSubString(Scheme()) == 0; }

}  // namespace

HRESULT NUVMakeLogicalPath(const NUVUnicodeString& folderOrDLName, const NUVUnicodeString* fileName,
                           NUVUnicodeString*& logicalPath) {
  logicalPath = nullptr;
  const NUVUnicodeString file = fileName ? *fileName : NUVUnicodeString();
  if (folderOrDLName.IsEmpty() && file.IsEmpty()) return E_INVALIDARG;
  NUVUnicodeString path;
  // The registry lookup comes first, so a known DLName is never judged as a folder.
  if (NUVDLNameIsKnown(folderOrDLName)) {
    path = Scheme() + folderOrDLName;
    if (!file.IsEmpty()) path += NUVUnicodeString("/") + file;
  } else if (NUVDLNameIsAbsoluteFolder(folderOrDLName, NUVDLNamePlatformSlot)) {  // a physical folder of this system
    NUVMakePath(folderOrDLName, file, path);
  } else {
    // Neither a DLName (perhaps one just removed) nor a physical folder: composing it would name a
    // place relative to the process's current folder.
    return E_FAIL;
  }
  logicalPath = NUVNewString(path);
  return S_OK;
}

HRESULT NUVGetPrintablePath(const NUVUnicodeString& path, NUVUnicodeString*& printable) {
  printable = NUVNewString(IsLogical(path) ? path.SubString(Scheme().GetLengthInChar(), path.GetLengthInChar()) : path);
  return S_OK;
}

HRESULT NUVSplitPath(const NUVUnicodeString& path, NUVUnicodeString*& head, NUVUnicodeString*& tail) {
  head = tail = nullptr;
  int cut = -1;
  for (int i = path.GetLengthInChar() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') { cut = i; break; }
  const int n = path.GetLengthInChar();
  if (IsLogical(path) && cut < Scheme().GetLengthInChar()) {
    head = NUVNewString(path);
    tail = NUVNewString(NUVUnicodeString());
  } else if (cut < 0) {
    head = NUVNewString(NUVUnicodeString());
    tail = NUVNewString(path);
  } else {
    // For "/a" the cut is 0; keeping one character makes the head "/" rather than empty.
    head = NUVNewString(path.SubString(0, cut == 0 ? 1 : cut));
    tail = NUVNewString(path.SubString(cut + 1, n));
  }
  return S_OK;
}
