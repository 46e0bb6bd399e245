// NUVFiles.cpp
// The parts of the file services that are the same on every system.
#include "NUVFiles.h"

HRESULT NUVMakePath(const NUVUnicodeString& folder, const NUVUnicodeString& name, NUVUnicodeString& path) {
  if (folder.IsEmpty()) { path = name; return S_OK; }
  path = folder;
  char16_t last = folder[folder.GetLengthInChar() - 1];
  if (!name.IsEmpty() && last != u'/' && last != u'\\') path += NUVUnicodeString("/");
  path += name;
  return S_OK;
}

