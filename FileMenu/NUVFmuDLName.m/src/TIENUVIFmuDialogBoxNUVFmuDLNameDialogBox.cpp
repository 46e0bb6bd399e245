// TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox.cpp
#include "TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox.h"

// Connects the DLName file dialog class to the NUVIFmuDialogBox interface: the function creates
// the TIE between them, and a static dictionary row receives class, interface and function at load
// time.
extern "C" NUVBaseUnknown* CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox(NUVBaseUnknown* object,
                                                                         NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox>(object, outer);
}

namespace {
const NUVFmuDLNameDictionaryRow dialogBoxRow(NUVFmuDLNameDialogBox::MetaObject(), NUVIFmuDialogBox::MetaObject(),
                                             CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox);
}  // namespace
