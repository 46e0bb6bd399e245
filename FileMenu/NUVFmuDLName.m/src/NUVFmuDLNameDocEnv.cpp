// NUVFmuDLNameDocEnv.cpp
#include "NUVFmuDLNameDocEnv.h"

#include "NUVIFmuDocEnv.h"

NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDocEnv, NUVFmuDocEnv::MetaObject())

NUVFmuDLNameDocEnv::NUVFmuDLNameDocEnv() = default;
NUVFmuDLNameDocEnv::~NUVFmuDLNameDocEnv() { configurationDialog_ = nullptr; }

// The file dialog, the document chooser and the configuration dialog are not part of this build
// yet: each request answers E_FAIL with a null output.
HRESULT NUVFmuDLNameDocEnv::GetDialogBox(NUVDialog*, const NUVString&, int, NUVIFmuDialogBox*& box, NUVDocument*) {
  box = nullptr;
  return E_FAIL;
}

HRESULT NUVFmuDLNameDocEnv::GetDocChooser(NUVDialog*, const NUVString&, int, NUVIFmuLocationSource*, int, int,
                                          NUVIFmuDocChooser*& chooser) {
  chooser = nullptr;
  return E_FAIL;
}

HRESULT NUVFmuDLNameDocEnv::GetFlag(int& flag) {
  flag = 1;
  return S_OK;
}

HRESULT NUVFmuDLNameDocEnv::GetConfigurationDialog(NUVDialog*, const NUVString&, int, NUVDialog*& dialog) {
  dialog = nullptr;
  return E_FAIL;
}

extern "C" NUVBaseUnknown* CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDocEnv<NUVFmuDLNameDocEnv>>(object, outer);
}

namespace {
const NUVFmuDLNameDictionaryRow environmentRow(NUVFmuDLNameDocEnv::MetaObject(), NUVIFmuDocEnv::MetaObject(),
                                               CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv);
}  // namespace
