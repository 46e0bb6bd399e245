// NUVDlgServices.cpp
#include "NUVDlgServices.h"

// Cuts the path at its last slash or backslash before looking for the dot, so "a.b/name" gives an
// empty text and "x/y.tar.gz" gives "gz".
NUVUnicodeString NUVDlgServices::GetFileExtensionName(const NUVUnicodeString& path) {
  int start = 0;
  for (int i = path.GetLengthInChar() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') {
      start = i + 1;
      break;
    }
  NUVUnicodeString name = path.SubString(start, path.GetLengthInChar() - start);
  int dot = name.SearchLastChar(u'.');
  if (dot < 0) return NUVUnicodeString();
  return name.SubString(dot + 1, name.GetLengthInChar() - dot - 1);
}
