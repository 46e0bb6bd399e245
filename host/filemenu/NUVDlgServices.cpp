// NUVDlgServices.cpp
#include "NUVDlgServices.h"

#include "NUVObjectModelerServices.h"

// Forwards to the global function; without the leading :: the call would find this member again
// and recurse.
NUVUnicodeString NUVDlgServices::GetFileExtensionName(const NUVUnicodeString& path) {
  return ::GetFileExtensionName(path);
}
