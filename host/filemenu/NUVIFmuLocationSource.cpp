// NUVIFmuLocationSource.cpp
#include "NUVIFmuLocationSource.h"

// Defines the location source interface's id and its metaclass, a direct child of NUVBaseUnknown's
// in the chain.
const NUVIID IID_NUVIFmuLocationSource = {0x4E555610u, 0x0007, 0x11D4,
                                          {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x07}};

const NUVMetaClass* NUVIFmuLocationSource::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVIFmuLocationSource, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Runs MetaObject() while statics are initialized, ahead of ordinary callers.
const NUVMetaClass* const known = NUVIFmuLocationSource::MetaObject();
}  // namespace
