// NUVFmuDLNameDocChooser.cpp
#include "NUVFmuDLNameDocChooser.h"

#include <vector>

#include "NUVFiles.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVIDocId.h"
#include "NUVIFmuDestinationAccess.h"
#include "NUVIFmuDocChooser.h"
#include "NUVIFmuLocationSource.h"
#include "NUVInterfaceRef.h"
#include "NUVLogicalPath.h"
#include "NUVRelease.h"
#include "NUVSysCheckFailure.h"

// Wraps one file dialog behind the document-chooser interface, so a host can configure it, show it
// and read the picked files back as document ids. The constructor builds the dialog and keeps both
// a raw pointer and a reference that knows whether its window still lives. Methods that touch the
// dialog reach it through Dialog(), because the window can be destroyed while the chooser is still
// referenced. Once that has happened, setters do nothing and getters answer with neutral values.
// The rows at the end connect the class to its two interface creators.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDocChooser, NUVIFmuDocChooser::MetaObject())

namespace {

// True when folder can be opened as a directory (it is closed again at once).
bool IsOpenableFolder(const NUVUnicodeString& folder) {
  // Both the result code and the holder itself must be good. The answer holds only for the moment
  // of the call, since the folder is not kept open.
  NUVDirectoryHolder directory(folder);
  return SUCCEEDED(directory.Result()) && directory;
}

}  // namespace

NUVFmuDLNameDocChooser::NUVFmuDLNameDocChooser(NUVDialog* parent, const NUVString& name, int style,
                                               NUVIFmuLocationSource* locationSource) {
  dialog_ = new NUVFmuDLNameDialogBox(parent, name, static_cast<std::uint32_t>(style), nullptr);
  // The raw pointer cannot tell that the window has gone; this reference can, and Dialog() asks it
  // before giving out dialog_.
  dialogRef_ = NUVCommandRef(dialog_);
  // From here on the start location is optional: each early return leaves a usable dialog at
  // whatever directory it chose itself.
  if (!locationSource) return;
  NUVUnicodeString start;
  if (FAILED(locationSource->GetLocationPath(start))) return;
  NUVOwnedString folder;
  NUVOwnedString file;
  // A location without a folder part is ignored as a whole, so its file name is not proposed
  // either.
  if (FAILED(NUVSplitPath(start, folder.Out(), file.Out())) || !folder.IsPresent()) return;
  // Folder and file name are applied together or not at all; a name from a folder that cannot be
  // opened would otherwise appear beside an unrelated directory.
  if (!IsOpenableFolder(folder.Value())) return;
  dialog_->SetDirectory(folder.Value());
  dialog_->SetFileName(file.Value());
}

NUVFmuDLNameDocChooser::~NUVFmuDLNameDocChooser() {
  // Going through Dialog() matters here: if the parent already destroyed the window, dialog_
  // points to a dead object and must not be called.
  if (NUVFmuDLNameDialogBox* dialog = Dialog()) dialog->RequestDelayedDestruction();
  dialog_ = nullptr;
}

NUVFmuDLNameDialogBox* NUVFmuDLNameDocChooser::Dialog() const { return dialogRef_.IsAlive() ? dialog_ : nullptr; }

HRESULT NUVFmuDLNameDocChooser::GetDocumentCount(int& count) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // A dialog that has gone counts as an empty selection, not as an error.
  count = dialog ? dialog->GetSelectionCount() : 0;
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetDocumentIds(NUVRawCollPV& ids) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // The count is read once and used for both arrays and the call, so their sizes agree. With
  // nothing selected, ids is left as the caller passed it, not cleared.
  int n = dialog ? dialog->GetSelectionCount() : 0;
  if (n <= 0) return S_OK;
  // Slots start as null, so an entry the dialog does not fill is recognised below as missing.
  std::vector<NUVIDocId*> slots(static_cast<std::size_t>(n), nullptr);
  std::vector<NUVIDocId**> refs(static_cast<std::size_t>(n));
  // The dialog wants an array of addresses to write to. For n = 2, refs holds &slots[0] and
  // &slots[1]. Neither vector may grow after this, or those addresses would dangle.
  for (int i = 0; i < n; ++i) refs[static_cast<std::size_t>(i)] = &slots[static_cast<std::size_t>(i)];
  dialog->GetSelectedDocIds(refs.data(), n);
  for (NUVIDocId* id : slots) {
    // The report is evaluated only for a null id, because a valid one short-circuits the test. A
    // zero answer skips the entry, so ids can receive fewer entries than GetDocumentCount gave.
    if (id || NUVSysCheckFailure("ExpressionCheck:pDocId != NULL", "FileMenu/NUVFmuDLName.m/src/NUVFmuDLNameDocChooser",
                                 89) != 0)
      ids.Append(id);
  }
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetOptions(NUVFmuDocChooserOptions& options) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // The reset comes first and does not depend on the dialog, so the caller never reads stale
  // options; without a dialog the read-only request is 0.
  options.Reset();
  options.SetReadOnlyRequested(dialog ? dialog->IsReadOnlyRequested() : 0);
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) {
  // Filters are not stored in the chooser: a call made after the dialog has gone is lost, though
  // it still answers S_OK.
  if (NUVFmuDLNameDialogBox* dialog = Dialog()) dialog->SetFilters(labels, patterns, count);
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::SetActiveFilter(int row) {
  if (NUVFmuDLNameDialogBox* dialog = Dialog()) dialog->SetActiveFilter(row);
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetActiveFilter(int& row) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // Here a missing dialog is an error, and row keeps the caller's value.
  if (!dialog) return E_FAIL;
  row = dialog->GetActiveFilter();
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::SetTitle(const NUVUnicodeString& title) {
  if (NUVFmuDLNameDialogBox* dialog = Dialog()) dialog->SetTitle(title);
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetVisibility(unsigned int& visibility) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // Without a dialog the answer is the fixed value 4, still with S_OK, so the result code does not
  // reveal that the window has gone.
  visibility = dialog ? static_cast<unsigned int>(dialog->GetVisibility()) : 4u;
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::SetVisibility(unsigned int visibility) {
  if (NUVFmuDLNameDialogBox* dialog = Dialog()) dialog->SetVisibility(static_cast<int>(visibility));
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetDialog(NUVDialog*& dialog) {
  // The pointer can be null together with S_OK, so callers have to test it. GetDialogWindow gives
  // the same object.
  dialog = Dialog();
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetOKNotification(NUVNotification*& notification) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  notification = dialog ? dialog->GetOKNotification() : nullptr;
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetCancelNotification(NUVNotification*& notification) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  notification = dialog ? dialog->GetCancelNotification() : nullptr;
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::GetDialogWindow(NUVDialog*& dialog) {
  dialog = Dialog();
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::SetDirectory(const NUVUnicodeString& folder) {
  NUVFmuDLNameDialogBox* dialog = Dialog();
  // An unusable folder is dropped silently: the dialog stays where it was and the caller still
  // gets S_OK.
  if (dialog && IsOpenableFolder(folder)) dialog->SetDirectory(folder);
  return S_OK;
}

HRESULT NUVFmuDLNameDocChooser::Create(NUVDialog* parent, const NUVString& name, int style,
                                      NUVIFmuLocationSource* locationSource, NUVIFmuDocChooser*& chooser) {
  // If the query fails, dropping the chooser's only reference runs its destructor, which also
  // sends the newly built dialog to delayed destruction.
  return NUVHandOut(new NUVFmuDLNameDocChooser(parent, name, style, locationSource), IID_NUVIFmuDocChooser, chooser);
}

HRESULT NUVFmuDLNameDocChooser::SetDestination(const NUVUnicodeString& folder) { return SetDirectory(folder); }

// SetDestination overrides nothing in this class, so this interface is reached through a
// forwarding adapter, unlike the chooser interface below, whose methods the class overrides
// itself.
extern "C" NUVBaseUnknown* CreateTIENUVIFmuDestinationAccessNUVFmuDLNameDocChooser(NUVBaseUnknown* object,
                                                                                  NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDestinationAccess<NUVFmuDLNameDocChooser>>(object, outer);
}

extern "C" NUVBaseUnknown* CreateBOANUVIFmuDocChooserNUVFmuDLNameDocChooser(NUVBaseUnknown* object,
                                                                           NUVBaseUnknown* outer) {
  return ToCreateBOA(object, outer, NUVFmuDLNameDocChooser::MetaObject(), IID_NUVIFmuDocChooser, nullptr);
}

namespace {
// These are namespace-scope objects, so they are constructed during static initialisation, before
// a host can ask for the interfaces.
const NUVFmuDLNameDictionaryRow destinationRow(NUVFmuDLNameDocChooser::MetaObject(),
                                               NUVIFmuDestinationAccess::MetaObject(),
                                               CreateTIENUVIFmuDestinationAccessNUVFmuDLNameDocChooser);
const NUVFmuDLNameDictionaryRow chooserRow(NUVFmuDLNameDocChooser::MetaObject(), NUVIFmuDocChooser::MetaObject(),
                                           CreateBOANUVIFmuDocChooserNUVFmuDLNameDocChooser);
}  // namespace
