// NUVFmuDocEnv.cpp
#include "NUVFmuDocEnv.h"

// Gives document environments default answers: the three dialog requests clear their output
// pointer and refuse with E_NOTIMPL, so an environment overrides just those it offers.
NUVFmuDocEnv::NUVFmuDocEnv() = default;
NUVFmuDocEnv::~NUVFmuDocEnv() = default;

const NUVMetaClass* NUVFmuDocEnv::MetaObject() {
  // Retrieved once and kept in the static; the parent's metaclass is obtained first, as an
  // argument of the call.
  static const NUVMetaClass* meta = fct_RetrieveMetaObject("NUVFmuDocEnv", NUVMetaClass::Implementation,
                                                           NUVBaseUnknown::MetaObject(), "NUVNull", "System",
                                                           sizeof(NUVFmuDocEnv));
  return meta;
}

const NUVMetaClass* NUVFmuDocEnv::GetMetaObject() const { return MetaObject(); }

HRESULT NUVFmuDocEnv::GetDialogBox(NUVDialog*, const NUVString&, int, NUVIFmuDialogBox*& box, NUVDocument*) {
  box = nullptr;
  return E_NOTIMPL;
}

HRESULT NUVFmuDocEnv::GetDocChooser(NUVDialog*, const NUVString&, int, NUVIFmuLocationSource*, int, int,
                                    NUVIFmuDocChooser*& chooser) {
  chooser = nullptr;
  return E_NOTIMPL;
}

HRESULT NUVFmuDocEnv::GetFlag(int& flag) {
  // Unlike the dialog requests this succeeds, so a caller cannot tell the default from an
  // environment that chose 0.
  flag = 0;
  return S_OK;
}

HRESULT NUVFmuDocEnv::GetConfigurationDialog(NUVDialog*, const NUVString&, int, NUVDialog*& dialog) {
  dialog = nullptr;
  return E_NOTIMPL;
}
