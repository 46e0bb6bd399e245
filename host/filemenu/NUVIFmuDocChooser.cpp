// NUVIFmuDocChooser.cpp
#include "NUVIFmuDocChooser.h"

// Defines the chooser interface's id and builds its metaclass once, on the first MetaObject()
// call.
const NUVIID IID_NUVIFmuDocChooser = {0x4E555610u, 0x0004, 0x11D4, {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x04}};

const NUVMetaClass* NUVIFmuDocChooser::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVIFmuDocChooser, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Makes that first call during static initialization.
const NUVMetaClass* const known = NUVIFmuDocChooser::MetaObject();
}  // namespace
