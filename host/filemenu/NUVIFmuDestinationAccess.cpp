// NUVIFmuDestinationAccess.cpp
#include "NUVIFmuDestinationAccess.h"

// Defines the interface's identifier and its meta object, which is fetched once and then reused.
const NUVIID IID_NUVIFmuDestinationAccess = {0x4E555610u, 0x0005, 0x11D4,
                                             {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x05}};

const NUVMetaClass* NUVIFmuDestinationAccess::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveInterfaceMetaObject(IID_NUVIFmuDestinationAccess, ClassName(),
                                                                    NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Initialising this constant calls MetaObject() at load time, without waiting for a first caller.
const NUVMetaClass* const known = NUVIFmuDestinationAccess::MetaObject();
}  // namespace
