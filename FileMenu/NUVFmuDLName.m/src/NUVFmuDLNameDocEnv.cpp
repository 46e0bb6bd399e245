// NUVFmuDLNameDocEnv.cpp
#include "NUVFmuDLNameDocEnv.h"

#include <cstdint>

#include "NUVFmuDLNameChooserDialogBox.h"
#include "NUVFmuDLNameConfigure.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameDocChooser.h"
#include "NUVFmuDLNameNewConfigure.h"
#include "NUVFmuPrivateServices.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocChooser.h"
#include "NUVIFmuDocEnv.h"

// Serves the host's requests for dialogs: a file dialog behind its interface, a document chooser,
// and a settings page. File dialogs and choosers are built anew for each request, while the
// settings page is remembered and answered again as long as it lives. None of the dialogs is owned
// here, so the environment can go away before them.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDocEnv, NUVFmuDocEnv::MetaObject())

NUVFmuDLNameDocEnv::NUVFmuDLNameDocEnv() = default;
NUVFmuDLNameDocEnv::~NUVFmuDLNameDocEnv() = default;

HRESULT NUVFmuDLNameDocEnv::GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                                         NUVDocument* document) {
  box = nullptr;
  // The conversion to unsigned makes bit 31, the sign bit of the host's int, an ordinary flag to
  // test and clear.
  std::uint32_t bits = static_cast<std::uint32_t>(style);
  // The request bit is exchanged for the dialog's own Save As bit and the rest is kept: 0x80000001
  // becomes 0x00800001. This precedes the choice below, so both dialog classes receive the
  // translated style.
  if (bits & SaveAsRequestStyle) bits = (bits & ~SaveAsRequestStyle) | NUVFmuDLNameDialogBox::SaveAsStyle;
  NUVDlgDialog* dialog = nullptr;
  // The chooser dialog takes no document, so the document argument has no effect on this branch.
  if (bits & NUVFmuDLNameChooserDialogBox::ChooserRequestStyle)
    dialog = new NUVFmuDLNameChooserDialogBox(parent, name, bits);
  else
    dialog = new NUVFmuDLNameDialogBox(parent, name, bits, document);
  void* answer = nullptr;
  // box is set only from a successful, non-null answer; otherwise it keeps the null written at the
  // start.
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

// Built once per environment. The dialog belongs to its parent window: when that window has
// destroyed it, the next request builds a new one.
HRESULT NUVFmuDLNameDocEnv::GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style,
                                                   NUVDialog*& dialog) {
  dialog = nullptr;
  if (const NUVCommand* kept = configurationDialog_.Get()) {
    // The downcast is valid because configurationDialog_ is only ever filled with a page built
    // below, and both kinds are NUVDialogs. The page was created non-const, so removing const is
    // allowed.
    dialog = const_cast<NUVDialog*>(static_cast<const NUVDialog*>(kept));
    return S_OK;
  }
  // Passing through 32 unsigned bits prevents sign extension should NUVStyle be wider: a style
  // with only bit 31 set stays 0x80000000.
  const NUVStyle bits = static_cast<NUVStyle>(static_cast<std::uint32_t>(style));
  NUVDialog* page = nullptr;
  // The level is consulted only when a page is built; a living page keeps its kind even if the
  // level changes later.
  if (NUVFmuPrivateServices::IsNormalOrRecordGE(AdministrationDialogLevel))
    page = new NUVFmuDLNameNewConfigure(parent, name, bits);
  else
    page = new NUVFmuDLNameConfigure(parent, name, bits);
  configurationDialog_ = NUVCommandRef(page);
  dialog = page;
  return S_OK;
}

extern "C" NUVBaseUnknown* CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDocEnv<NUVFmuDLNameDocEnv>>(object, outer);
}

namespace {
const NUVFmuDLNameDictionaryRow environmentRow(NUVFmuDLNameDocEnv::MetaObject(), NUVIFmuDocEnv::MetaObject(),
                                               CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv);
}  // namespace
