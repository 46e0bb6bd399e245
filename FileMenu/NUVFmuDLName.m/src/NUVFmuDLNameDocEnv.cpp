// NUVFmuDLNameDocEnv.cpp
#include "NUVFmuDLNameDocEnv.h"

#include <cstdint>

#include "NUVFmuDLNameChooserDialogBox.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameDocChooser.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocChooser.h"
#include "NUVIFmuDocEnv.h"

NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDocEnv, NUVFmuDocEnv::MetaObject())

NUVFmuDLNameDocEnv::NUVFmuDLNameDocEnv() = default;
NUVFmuDLNameDocEnv::~NUVFmuDLNameDocEnv() { configurationDialog_ = nullptr; }

HRESULT NUVFmuDLNameDocEnv::GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                                         NUVDocument* document) {
  box = nullptr;
  std::uint32_t bits = static_cast<std::uint32_t>(style);
  if (bits & SaveAsRequestStyle) bits = (bits & ~SaveAsRequestStyle) | NUVFmuDLNameDialogBox::SaveAsStyle;
  NUVDlgDialog* dialog = nullptr;
  if (bits & NUVFmuDLNameChooserDialogBox::ChooserRequestStyle)
    dialog = new NUVFmuDLNameChooserDialogBox(parent, name, bits);
  else
    dialog = new NUVFmuDLNameDialogBox(parent, name, bits, document);
  void* answer = nullptr;
  HRESULT rc = dialog->QueryInterface(NUVIFmuDialogBox::ClassId(), &answer);
  if (SUCCEEDED(rc) && answer) box = NUVInterfaceCast<NUVIFmuDialogBox>(answer);
  // The dialog is not released: it lives until its owner destroys it through DestroyDialog. One
  // that cannot be handed out goes at once.
  if (!box) dialog->RequestDelayedDestruction();
  return rc;
}

HRESULT NUVFmuDLNameDocEnv::GetDocChooser(NUVDialog* parent, const NUVString& name, int style,
                                          NUVIFmuLocationSource* locationSource, int, int,
                                          NUVIFmuDocChooser*& chooser) {
  return NUVFmuDLNameDocChooser::Create(parent, name, style, locationSource, chooser);
}

HRESULT NUVFmuDLNameDocEnv::GetFlag(int& flag) {
  flag = 1;
  return S_OK;
}

// The dialog of the settings page is not part of this build: E_FAIL with a null output.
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
