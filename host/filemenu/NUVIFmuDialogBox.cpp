// NUVIFmuDialogBox.cpp
#include "NUVIFmuDialogBox.h"

// Defines the dialog box interface's identifier and fetches its meta object once.
const NUVIID IID_NUVIFmuDialogBox = {0x4E555610u, 0x0003, 0x11D4, {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x03}};

const NUVMetaClass* NUVIFmuDialogBox::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVIFmuDialogBox, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Its initialisation runs MetaObject() when the library loads.
const NUVMetaClass* const known = NUVIFmuDialogBox::MetaObject();
}  // namespace
