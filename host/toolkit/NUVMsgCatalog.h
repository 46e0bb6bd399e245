// NUVMsgCatalog.h
// Messages by catalog and key, with parameters /P01../P99 replaced; a missing catalog or key gives
// the caller's default text exactly.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVUnicodeString.h"

class NUVTOOLKIT_EXPORT NUVMsgCatalog {
public:
  static NUVUnicodeString BuildMessage(const char* catalog, const char* key, const NUVUnicodeString* parameters,
                                       int count, const NUVUnicodeString& defaultText);
};
