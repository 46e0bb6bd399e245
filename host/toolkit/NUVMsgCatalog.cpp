// NUVMsgCatalog.cpp
#include "NUVMsgCatalog.h"

#include <string>

#include "NUVResourceFiles.h"

// Looks the key up in the catalog's file and fills the parameters into whichever text results, so
// markers in the default text are replaced too.
NUVUnicodeString NUVMsgCatalog::BuildMessage(const char* catalog, const char* key, const NUVUnicodeString* parameters,
                                             int count, const NUVUnicodeString& defaultText) {
  NUVUnicodeString text = defaultText;
  // Find leaves text alone when it fails, so its answer needs no check.
  if (catalog && *catalog && key && *key)
    NUVResourceFiles::Find(std::string(catalog) + NUVResourceFiles::CatalogExtension, key, text);
  return NUVResourceFiles::ReplaceParameters(text, parameters, count);
}
