// NUVFmuDLNameChooserDialogBox.cpp
#include "NUVFmuDLNameChooserDialogBox.h"

#include "NUVDocEnvManager.h"
#include "NUVFmuEnvironments.h"

// Presents the DLName chooser as a file dialog box, so that a host written for file dialogs can
// use it unchanged. The adapter made by the factory function passes interface calls to these
// methods, and the registration row at the end ties class, interface and factory together. Both
// path getters return the chooser's selection, while the file-related slots give fixed answers.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameChooserDialogBox, NUVDlgDialog::MetaObject());

// The request bit has done its work once the chooser is being built, so it is masked out before
// the base class sees the style: 0x10000004 becomes 0x4.
NUVFmuDLNameChooserDialogBox::NUVFmuDLNameChooserDialogBox(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVFmuDLNameDChooser(parent, key, style & ~ChooserRequestStyle) {}

NUVFmuDLNameChooserDialogBox::~NUVFmuDLNameChooserDialogBox() = default;

NUVFmuDocEnv* NUVFmuDLNameChooserDialogBox::GetDocEnvironment() {
  return NUVDocEnvManager::GetEnvironment(NUVFmu::NUVFmuFileDocEnv);
}

HRESULT NUVFmuDLNameChooserDialogBox::GetSelectedPaths(NUVUnicodeString*, int) { return S_OK; }
void NUVFmuDLNameChooserDialogBox::GetSelectedPath(NUVUnicodeString& path) { GetSelection(path); }
// The count is fixed and does not show whether a DLName has been chosen.
int NUVFmuDLNameChooserDialogBox::GetSelectionCount() { return 1; }
HRESULT NUVFmuDLNameChooserDialogBox::GetSelectedDocIds(NUVIDocId***, int) { return S_OK; }
void NUVFmuDLNameChooserDialogBox::GetSelectedDocId(NUVIDocId*& id) { id = nullptr; }
NUVUnicodeString NUVFmuDLNameChooserDialogBox::GetSelectedExtension() { return NUVUnicodeString(); }
NUVUnicodeString NUVFmuDLNameChooserDialogBox::GetSelectedFileType() { return NUVUnicodeString(); }
void NUVFmuDLNameChooserDialogBox::SetFilters(const NUVUnicodeString*, const NUVString*, int) {}
void NUVFmuDLNameChooserDialogBox::SetActiveFilter(int) {}
int NUVFmuDLNameChooserDialogBox::GetActiveFilter() { return 0; }
void NUVFmuDLNameChooserDialogBox::SetDirectory(const NUVUnicodeString&) {}
void NUVFmuDLNameChooserDialogBox::GetDirectory(NUVUnicodeString& path) { GetSelection(path); }
void NUVFmuDLNameChooserDialogBox::SetFileName(const NUVUnicodeString&) {}
int NUVFmuDLNameChooserDialogBox::IsReadOnlyRequested() { return 0; }
HRESULT NUVFmuDLNameChooserDialogBox::GetStatus() { return E_FAIL; }
NUVDialog* NUVFmuDLNameChooserDialogBox::GetDialog() { return this; }
NUVNotification* NUVFmuDLNameChooserDialogBox::GetOKNotification() { return GetDiaOKNotification(); }
NUVNotification* NUVFmuDLNameChooserDialogBox::GetCancelNotification() { return GetDiaCANCELNotification(); }
// Destruction is delayed, so a handler of the dialog's own OK or Cancel notification can call
// this.
void NUVFmuDLNameChooserDialogBox::DestroyDialog() { RequestDelayedDestruction(); }

extern "C" NUVBaseUnknown* CreateTIENUVIFmuDialogBoxNUVFmuDLNameChooserDialogBox(NUVBaseUnknown* object,
                                                                                NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDialogBoxNUVFmuDLNameChooserDialogBox>(object, outer);
}

namespace {
// The constructor of this static object runs when the library is loaded, which registers the
// adapter without a call from elsewhere.
const NUVFmuDLNameDictionaryRow chooserRow(NUVFmuDLNameChooserDialogBox::MetaObject(), NUVIFmuDialogBox::MetaObject(),
                                           CreateTIENUVIFmuDialogBoxNUVFmuDLNameChooserDialogBox);
}  // namespace
