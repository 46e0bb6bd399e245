// NUVIFmuDocumentSelector.cpp
#include "NUVIFmuDocumentSelector.h"

// Defines the selector interface's id and its metaclass, created on the first MetaObject() call
// and shared by later ones.
const NUVIID IID_NUVIFmuDocumentSelector = {0x4E555610u, 0x0006, 0x11D4,
                                            {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x06}};

const NUVMetaClass* NUVIFmuDocumentSelector::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveInterfaceMetaObject(IID_NUVIFmuDocumentSelector, ClassName(),
                                                                    NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// This initializer is that first call unless other static initialization asked earlier.
const NUVMetaClass* const known = NUVIFmuDocumentSelector::MetaObject();
}  // namespace
