// NUVFmuDLNameDialogBox.cpp
// The DLName file dialog.
#include "NUVFmuDLNameDialogBox.h"

NUV_TOOLKIT_CLASS_IMPL(NUVFmuDLNameDialogBox, NUVDlgDialog)

NUVFmuDLNameDialogBox::NUVFmuDLNameDialogBox(NUVDialog* parent, const NUVString& name, std::uint64_t style,
                                             NUVDocument* document)
    : NUVDlgDialog(parent, name, (style & ~ChooserStyle) | MultipleSelectionStyle),
      mode_((style & SaveAsStyle) ? 1 : 0),
      document_(document),
      callerStyle_(style) {}

NUVFmuDLNameDialogBox::~NUVFmuDLNameDialogBox() {
  delete[] dlnames_;
  delete[] selectedNames_;
}

NUVString NUVFmuDLNameDialogBox::GetResourceFilename(int i) const {
  if (i == 0) return "NUVFmuDLNameDialogBox";
  return NUVDlgDialog::GetResourceFilename(i - 1);
}

HRESULT NUVFmuDLNameDialogBox::GetSelectedPaths(NUVUnicodeString*, int) { return S_OK; }
void NUVFmuDLNameDialogBox::GetSelectedPath(NUVUnicodeString&) {}
int NUVFmuDLNameDialogBox::GetSelectionCount() const { return selectedCount_; }
NUVFmuDocEnv* NUVFmuDLNameDialogBox::GetDocEnvironment() { return nullptr; }
HRESULT NUVFmuDLNameDialogBox::GetSelectedDocIds(NUVIDocId***, int) { return S_OK; }
void NUVFmuDLNameDialogBox::GetSelectedDocId(NUVIDocId*&) {}
NUVUnicodeString NUVFmuDLNameDialogBox::GetSelectedExtension() const { return NUVUnicodeString(); }
NUVUnicodeString NUVFmuDLNameDialogBox::GetSelectedFileType() const { return NUVUnicodeString(); }
void NUVFmuDLNameDialogBox::SetFilters(const NUVUnicodeString*, const NUVString*, int) {}
void NUVFmuDLNameDialogBox::SetActiveFilter(int) {}
int NUVFmuDLNameDialogBox::GetActiveFilter() const { return 0; }
void NUVFmuDLNameDialogBox::SetDirectory(const NUVUnicodeString&) {}
void NUVFmuDLNameDialogBox::GetDirectory(NUVUnicodeString&) {}
void NUVFmuDLNameDialogBox::SetFileName(const NUVUnicodeString&) {}
int NUVFmuDLNameDialogBox::IsReadOnlyRequested() const { return 0; }
HRESULT NUVFmuDLNameDialogBox::GetStatus() const { return S_OK; }
void NUVFmuDLNameDialogBox::SetVisibility(int state, int notify) { NUVDlgDialog::SetVisibility(state, notify); }
NUVNotification* NUVFmuDLNameDialogBox::GetOKNotification() { return GetDiaOKNotification(); }
NUVNotification* NUVFmuDLNameDialogBox::GetCancelNotification() { return GetDiaCANCELNotification(); }
void NUVFmuDLNameDialogBox::DestroyDialog() { RequestDelayedDestruction(); }
void NUVFmuDLNameDialogBox::RequestListing() {}
void NUVFmuDLNameDialogBox::ListFolder() {}
