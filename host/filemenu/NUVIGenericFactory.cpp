// NUVIGenericFactory.cpp
#include "NUVIGenericFactory.h"

// Defines the id and metaclass of the interface that factory interfaces name as their base when
// they build their own metaclasses.
const NUVIID IID_NUVIGenericFactory = {0x4E555610u, 0x0001, 0x11D4, {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x01}};

const NUVMetaClass* NUVIGenericFactory::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVIGenericFactory, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Built during static initialization, not on demand.
const NUVMetaClass* const known = NUVIGenericFactory::MetaObject();
}  // namespace
