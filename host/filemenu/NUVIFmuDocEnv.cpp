// NUVIFmuDocEnv.cpp
#include "NUVIFmuDocEnv.h"

// Defines the environment interface's id and its metaclass, which a function-local static keeps
// after the first call.
const NUVIID IID_NUVIFmuDocEnv = {0x4E555610u, 0x0002, 0x11D4, {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x02}};

const NUVMetaClass* NUVIFmuDocEnv::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVIFmuDocEnv, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Builds the metaclass without waiting for a caller.
const NUVMetaClass* const known = NUVIFmuDocEnv::MetaObject();
}  // namespace
