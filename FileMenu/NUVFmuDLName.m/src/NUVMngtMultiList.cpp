// NUVMngtMultiList.cpp
// The file list of the DLName file dialog, with its delete and rename commands.
#include "NUVMngtMultiList.h"

#include "NUVDlgIconNames.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgStyles.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgNotify.h"
#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameMessageBoxes.h"
#include "NUVFmuServices.h"
#include "NUVMsgCatalog.h"
#include "NUVRecord.h"

// Lists the files of one folder and lets the user delete or rename them from a context menu.
// SetFolder records the folder and its identity; when the menu is shown, it gets the commands that
// suit the selected rows. A chosen command copies folder, identity and names into the chosen
// members and shows a box that does not block, and the OK callback later works from those copies
// after testing the files again. Results are left in deletedNames_, or in renamedFrom_ and
// renamedTo_, before the father is notified, so they must be set before the notification is sent.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuRefreshEditorNotification, NUVNotification::MetaObject())
NUVFMU_DLNAME_CLASS_IMPL(NUVMngtMultiList, NUVDlgMultiList::MetaObject())

NUVFmuRefreshEditorNotification::~NUVFmuRefreshEditorNotification() = default;

namespace {

constexpr const char* kListCatalog = "NUVMngtMultiList";
constexpr const char* kRenameCatalog = "NUVFileRenameCommand";
// Starts a new line indented by two blanks; it joins both the lines of a message and the names in
// the list of refused deletions.
const NUVUnicodeString kSeparator("\n  ");

NUVUnicodeString Message(const char* catalog, const char* key, const NUVUnicodeString& defaultText = {}) {
  return NUVMsgCatalog::BuildMessage(catalog, key, nullptr, 0, defaultText);
}

NUVUnicodeString Lines(const char* catalog, std::initializer_list<const char*> keys) {
  NUVUnicodeString text;
  // A flag, not a test for empty text, decides on the separator, so an empty first message still
  // keeps its line.
  bool first = true;
  for (const char* key : keys) {
    if (!first) text += kSeparator;
    text += Message(catalog, key);
    first = false;
  }
  return text;
}

bool HasForbiddenCharacter(const NUVUnicodeString& name) {
  // ForbiddenCharacters is read up to its terminating zero, and a search result of 0 or more is a
  // position, so a match on the first character counts too.
  for (const char* c = NUVMngtMultiList::ForbiddenCharacters; *c; ++c)
    if (name.SearchChar(static_cast<char16_t>(*c)) >= 0) return true;
  return false;
}

NUVUnicodeString NameAlreadyUsed(const NUVUnicodeString& name) {
  NUVUnicodeString parameters[] = {name};
  return NUVMsgCatalog::BuildMessage(
      kRenameCatalog, "NameAlreadyUsed", parameters, 1,
      NUVUnicodeString("A file named ") + name + "\n  already exists in this folder.\n  Please choose another name.");
}

// Why the system refused to rename from into to.
NUVUnicodeString RenameRefused(const NUVUnicodeString& from, const NUVUnicodeString& to, HRESULT rc) {
  // The caller looks for an existing target before it renames, but one may appear in between; the
  // system's refusal then gives the same message as that earlier test.
  if (rc == NUV_E_ALREADY_EXISTS) return NameAlreadyUsed(to);
  NUVUnicodeString reason;
  if (rc == NUV_E_INVALID_NAME)
    reason = Message(kRenameCatalog, "RenameRefused.InvalidName",
                     "The new name is too long, or not a valid file name in this folder.");
  else if (rc == NUV_E_ACCESS_DENIED)
    reason = Message(kRenameCatalog, "RenameRefused.AccessDenied", "You may not change the files of this folder.");
  else
    reason = Message(kRenameCatalog, "RenameRefused.Other", "The system refused the rename.");
  // The order counts: the old name, the new name, then the reason are the catalog message's three
  // parameters.
  NUVUnicodeString parameters[] = {from, to, reason};
  return NUVMsgCatalog::BuildMessage(kRenameCatalog, "RenameRefused", parameters, 3,
                                     from + "\n  could not be renamed to\n  " + to + "\n  " + reason);
}

bool Exists(const NUVUnicodeString& path) {
  // A folder of that name counts as existing too, and any failure to read the status counts as
  // absent.
  NUVStat64 status;
  return SUCCEEDED(NUVFileStat64(path, status, 0));
}

}  // namespace

NUVMngtMultiList::NUVMngtMultiList(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgMultiList(parent, key, style) {
  // The menu belongs to the list, so a list replaced by the next listing takes its menu with it.
  contextMenu_ = new NUVDlgContextualMenu(this, "CtxMenu", NUVDlgStyles::ContextMenu);
  contextMenu_->SetFather(this);
  AddAnalyseNotificationCB(contextMenu_, contextMenu_->GetVisibilityNotification(), &NUVMngtMultiList::OnMenuVisibility);
  // The list owns this notification and sends the same object after each rename attempt that
  // reaches the end of OnRenameOK's last branch; the destructor deletes it.
  refreshNotification_ = new NUVFmuRefreshEditorNotification();
}

NUVMngtMultiList::~NUVMngtMultiList() { delete refreshNotification_; }

// An empty path is refused and leaves the earlier folder and identity as they were. While a
// recorder captures or replays, path is ignored: the folder comes from the environment, and
// without ZQD_KVT_TMP the earlier folder stays.
HRESULT NUVMngtMultiList::SetFolder(const NUVUnicodeString& path) {
  if (path.IsEmpty()) return E_FAIL;
  NUVRecord* recorder = NUVRecord::GetMain();
  if (recorder && (recorder->IsCapture() || recorder->IsReplay())) {
    const char* tmp = NUVGetEnv("ZQD_KVT_TMP");
    if (tmp) {
      const char* slash = NUVGetEnv("ZQD_KVT_SLASH");
      folder_ = NUVUnicodeString(tmp) + NUVUnicodeString(slash ? slash : "");
    }
  } else {
    folder_ = path;
  }
  // A folder whose identity cannot be read gets a default identity, so the identity of an earlier
  // folder is not kept for it; the call still succeeds.
  if (FAILED(NUVGetFileIdentity(folder_.ConvertToChar(), folderIdentity_))) folderIdentity_ = NUVFileIdentity();
  return S_OK;
}

// Tells whether delete and rename may act on a row. The tests on the row's text come first and the
// one that reads the disk last, so most unsuitable rows cost no file access.
bool NUVMngtMultiList::IsFileRow(int row) const {
  if (folder_.IsEmpty()) return false;
  NUVUnicodeString name = GetColumnItem(0, row);
  if (name.IsEmpty() || name == NUVUnicodeString(".") || name == NUVUnicodeString("..")) return false;
  // A name with a separator would make a path that leads out of the listed folder.
  if (name.SearchChar(u'/') >= 0 || name.SearchChar(u'\\') >= 0) return false;
  if (GetColumnItem(2, row) == NUVUnicodeString(DLNameType)) return false;
  if (IsFolderRow(row)) return false;
  NUVUnicodeString path;
  return IsFileOfFolder(folder_, name, path);  // a folder of a plain listing is no file either
}

bool NUVMngtMultiList::IsFileOfFolder(const NUVUnicodeString& folder, const NUVUnicodeString& name,
                                      NUVUnicodeString& path) {
  // An empty folder therefore gives an empty path, not one left over from the caller's last use.
  path.Reset();
  if (folder.IsEmpty() || FAILED(NUVMakePath(folder, name, path)) || path.IsEmpty()) return false;
  NUVStat64 status;
  // The status is read at each call, so the OK callbacks can use this to find out whether a file
  // chosen earlier is still there and still a file.
  return SUCCEEDED(NUVFileStat64(path, status, 0)) && !(status.mode & NUVStatDirectoryBit);
}

// Compares the texts of the rows without asking the disk, so it still finds the row of a file that
// has just been deleted, where IsFileRow would say no. Gives the first matching row, or -1.
int NUVMngtMultiList::FileRowOf(const NUVUnicodeString& name) const {
  for (int row = 0; row < GetLineCount(); ++row) {
    if (!IsFolderRow(row) && GetColumnItem(0, row) == name && GetColumnItem(2, row) != NUVUnicodeString(DLNameType))
      return row;
  }
  return -1;
}

// Checks the name as typed, before an extension is added. The result is read from the refusal
// text: a name passes when refusal is still empty at the end, so a branch that refuses has to give
// a text.
bool NUVMngtMultiList::CheckNewName(const NUVUnicodeString& name, NUVUnicodeString& refusal) {
  refusal.Reset();
  if (name.IsEmpty()) {
    refusal = Message(kRenameCatalog, "NotReadBlankNameRename");
  } else if (name == NUVUnicodeString(".") || name == NUVUnicodeString("..")) {
    NUVUnicodeString parameters[] = {name};
    refusal = NUVMsgCatalog::BuildMessage(kRenameCatalog, "DotName", parameters, 1,
                                          NUVUnicodeString("\"") + name +
                                              "\" names a folder, not a file.\n  Please type a file name.");
  } else if (HasForbiddenCharacter(name)) {
    refusal = Lines(kRenameCatalog, {"NoAuthorizedCharacters", "NoAuthorizedCharacters2"});
  }
  return refusal.IsEmpty();
}

void NUVMngtMultiList::OnMenuVisibility(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // The notification tells of changes of visibility, and the commands are wanted just when the
  // menu appears.
  if (contextMenu_->GetVisibility() != Shown) return;
  std::vector<int> rows = GetSelectedRows();
  if (rows.empty()) return;
  bool allFiles = true;
  // One row that is not a file withholds both commands. One file gives delete and rename, two
  // files give delete alone, and a file with a folder gives neither.
  for (int row : rows) allFiles = allFiles && IsFileRow(row);
  bool deleteAllowed = allFiles;
  bool renameAllowed = allFiles && rows.size() == 1;
  if (deleteAllowed) {
    auto* item = new NUVDlgPushItem(contextMenu_, "DeleteCtxt", 0);
    item->SetIconName(NUVDlgIconNames::Delete);
    item->SetTitle(Message(kListCatalog, "DeleteCmd"));
    AddAnalyseNotificationCB(item, item->GetMenuIActivateNotification(), &NUVMngtMultiList::OnDeleteItem);
  }
  if (renameAllowed) {
    auto* item = new NUVDlgPushItem(contextMenu_, "RenameCtxt", 0);
    item->SetIconName(NUVDlgIconNames::Rename);
    item->SetTitle(Message(kListCatalog, "RenameCmd"));
    AddAnalyseNotificationCB(item, item->GetMenuIActivateNotification(), &NUVMngtMultiList::OnRenameItem);
  }
}

// ---- deletion -----------------------------------------------------------------------------------

bool NUVMngtMultiList::OpenChosenFolder(NUVFolderHolder& folder, const char* refusedKey) {
  // The folder is opened with the identity noted when the command was chosen, not by its path
  // alone. On failure the user is told here, so callers just drop their pending work.
  if (SUCCEEDED(folder.Open(chosenFolder_, &chosenIdentity_))) return true;
  NUVUnicodeString parameters[] = {chosenFolder_};
  NUVFmuDLNameShowBox(this, "error", NUVDlgStyles::ErrorBox,
                      NUVMsgCatalog::BuildMessage(kListCatalog, refusedKey, parameters, 1, chosenFolder_),
                      Message(kListCatalog, "ErrorTitle"));
  return false;
}

void NUVMngtMultiList::OnDeleteItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Folder and identity are copied together, because SetFolder may change both while the
  // confirmation is open.
  chosenFolder_ = folder_;
  chosenIdentity_ = folderIdentity_;
  chosenNames_.RemoveAll();
  for (int row : GetSelectedRows())
    if (IsFileRow(row)) chosenNames_.Append(GetColumnItem(0, row));
  // The box is built once and shown again later; its callbacks are registered in the same block,
  // so each is registered once.
  if (!deleteConfirmation_) {
    deleteConfirmation_ = new NUVDlgNotify(this, "NotifDeleteCmd", NUVDlgStyles::WarningOKCancelBox);
    deleteConfirmation_->SetTitle(Message(kListCatalog, "WarningTitle"));
    deleteConfirmation_->SetText(Lines(kListCatalog, {"labelTitle", "label1Title", "label2Title", "labelActTitle"}));
    AddAnalyseNotificationCB(deleteConfirmation_, deleteConfirmation_->GetNfyOKNotification(),
                             &NUVMngtMultiList::OnDeleteOK);
    AddAnalyseNotificationCB(deleteConfirmation_, deleteConfirmation_->GetNfyCancelNotification(),
                             &NUVMngtMultiList::OnDeleteCancel);
  }
  // Returns at once; the deletion itself happens in OnDeleteOK.
  deleteConfirmation_->SetVisibility(Shown);
}

void NUVMngtMultiList::OnDeleteCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  deleteConfirmation_->SetVisibility(Hidden);
}

void NUVMngtMultiList::OnDeleteOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  deleteConfirmation_->SetVisibility(Hidden);
  // The box does not block: it deletes the files it was opened for, those that are still files of
  // the folder, whatever is selected now, in the folder that was listed.
  NUVFolderHolder folder;
  if (!OpenChosenFolder(folder, "FolderChanged.Delete")) {
    chosenNames_.RemoveAll();
    return;
  }
  // The two vectors run in step: names[i] and paths[i] are the same file. Names that are no longer
  // files of the folder are left out of both.
  std::vector<NUVUnicodeString> names, paths;
  for (const NUVUnicodeString& name : chosenNames_) {
    NUVUnicodeString path;
    if (!IsFileOfFolder(chosenFolder_, name, path)) continue;
    names.push_back(name);
    paths.push_back(path);
  }
  chosenNames_.RemoveAll();
  // All files are tested before the first is deleted, so a single read-only file stops the whole
  // command with nothing deleted.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    if (NUVFileAccess(*it, 2) == -1) {
      ShowReadOnlyWarning();
      return;
    }
  }
  deletedNames_.RemoveAll();
  NUVUnicodeString refused;  // the names the system would not delete, one a line
  // Counts down without letting the unsigned index pass below zero: with three names the body sees
  // 2, 1 and 0.
  for (std::size_t i = names.size(); i-- > 0;) {
    if (FAILED(NUVDeleteFileIn(folder.Get(), names[i]))) {
      // The loop runs backwards, so each refused name goes in front to keep the listing's order:
      // with a and c refused out of a, b, c, the text is first c, then a above c.
      refused = refused.IsEmpty() ? names[i] : names[i] + kSeparator + refused;
      continue;
    }
    // Positions in this list start at 1, so this inserts at the front and again restores the
    // listing's order.
    deletedNames_.InsertAt(1, names[i]);
    // The row is looked up anew for each name, since rows noted before would be out of date once
    // lines are removed. A deleted file without a row still counts in deletedNames_.
    int row = FileRowOf(names[i]);
    if (row < 0) continue;
    ClearLine(row);
    // folderRows_ is indexed by row, so its entry goes with the line; otherwise the flags of the
    // rows below would be off by one. It may be shorter than the list, hence the bound.
    if (row < static_cast<int>(folderRows_.size())) folderRows_.erase(folderRows_.begin() + row);
  }
  if (!refused.IsEmpty()) {  // told before the list may be replaced by the listing the deletion asks for
    NUVUnicodeString parameters[] = {refused};
    NUVFmuDLNameShowBox(this, "error", NUVDlgStyles::ErrorBox,
                        NUVMsgCatalog::BuildMessage(kListCatalog, "DeleteRefused", parameters, 1,
                                                    NUVUnicodeString("These files could not be deleted:\n  ") + refused),
                        Message(kListCatalog, "ErrorTitle"));
  }
  // Sent even when some files were refused, as long as one was deleted.
  if (!deletedNames_.IsEmpty()) SendNotification(GetFather(), &deletedNotification_);
}

void NUVMngtMultiList::ShowReadOnlyWarning() {
  if (!readOnlyWarning_) {
    readOnlyWarning_ = new NUVDlgNotify(this, "NotifDeleteROCmd", NUVDlgStyles::WarningOKBox);
    readOnlyWarning_->SetTitle(Message(kListCatalog, "WarningTitle"));
    AddAnalyseNotificationCB(readOnlyWarning_, readOnlyWarning_->GetNfyOKNotification(), &NUVMngtMultiList::OnReadOnlyOK);
  }
  readOnlyWarning_->SetText(Lines(kListCatalog, {"ToReadOnlyDelete", "ToReadOnlyDeleteSuite", "ToReadOnlyDeleteSuite2"}));
  readOnlyWarning_->SetVisibility(Shown);
}

void NUVMngtMultiList::OnReadOnlyOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  readOnlyWarning_->SetVisibility(Hidden);
}

// ---- rename -------------------------------------------------------------------------------------

void NUVMngtMultiList::OnRenameItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // The dialog and its editor are built on first use and kept; the folder, the name and the
  // editor's text are set at each opening.
  if (!renameDialog_) {
    renameDialog_ = new NUVDlgDialog(this, "ConfirmFileRename", NUVDlgStyles::OKCancelDialog);
    renameDialog_->SetTitle("Rename File");
    auto* frame = new NUVDlgFrame(renameDialog_, "framePrincipal", NUVDlgStyles::MainFrame);
    renameDialog_->Attach4Sides(frame);
    frame->SetGridColumnResizable(0);
    auto* label = new NUVDlgLabel(frame, "NewName", 0);
    label->SetTitle("New Name :");
    label->SetGrid(0, 0, 1, 1, NUVDlgStyles::JustifyStretch);
    renameEditor_ = new NUVDlgEditor(frame, "RenameEditor", 0);
    renameEditor_->SetGrid(1, 0, 1, 1, NUVDlgStyles::JustifyStretch);
    renameDialog_->SetRectDimensions(250, 250, 150, 500);
    AddAnalyseNotificationCB(renameDialog_, renameDialog_->GetDiaOKNotification(), &NUVMngtMultiList::OnRenameOK);
    AddAnalyseNotificationCB(renameDialog_, renameDialog_->GetDiaCANCELNotification(), &NUVMngtMultiList::OnRenameClose);
    AddAnalyseNotificationCB(renameDialog_, renameDialog_->GetWindCloseNotification(), &NUVMngtMultiList::OnRenameClose);
  }
  renameDialog_->SetVisibility(Shown);
  chosenFolder_ = folder_;
  chosenIdentity_ = folderIdentity_;
  chosenNames_.RemoveAll();
  std::vector<int> rows = GetSelectedRows();
  // Without exactly one selected row that is a file, chosenNames_ stays empty, and OK then closes
  // the dialog without renaming.
  if (rows.size() == 1) {
    renameEditor_->SetText(GetColumnItem(0, rows[0]));
    if (IsFileRow(rows[0])) chosenNames_.Append(GetColumnItem(0, rows[0]));
  }
}

void NUVMngtMultiList::OnRenameClose(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  renameDialog_->SetVisibility(Hidden);
}

void NUVMngtMultiList::OnRenameOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString newName = renameEditor_->GetText();
  // Both stay empty unless a file really gets a new name, so a receiver of the refresh can tell a
  // rename from an unchanged or refused name.
  renamedFrom_.Reset();
  renamedTo_.Reset();
  // The dialog does not block: it renames the file it was opened for, while that is still a file of
  // the folder, whatever is selected now.
  NUVUnicodeString oldName = chosenNames_.Size() == 1 ? chosenNames_[1] : NUVUnicodeString();
  NUVUnicodeString oldPath, newPath, refusal;
  if (!oldName.IsEmpty() && IsFileOfFolder(chosenFolder_, oldName, oldPath) &&
      SUCCEEDED(NUVMakePath(chosenFolder_, newName, newPath))) {
    NUVUnicodeString oldExtension = NUVFmuServices::GetFileExtension(oldName);
    // The user may type the name without its extension; a name that has none keeps none.
    bool addExtension = NUVFmuServices::GetFileExtension(newName).IsEmpty() && !oldExtension.IsEmpty();
    NUVUnicodeString finalName = newName;
    // With old name a.txt, typing b gives b.txt, while typing b.doc stays b.doc. Path and name are
    // extended together, so the test for an existing file and the rename concern the same target.
    if (addExtension) {
      newPath += NUVUnicodeString(".") + oldExtension;
      finalName += NUVUnicodeString(".") + oldExtension;
    }
    int row = FileRowOf(oldName);
    // The refusals come in order: a read-only file, a bad name, a name in use. The last is skipped
    // for an unchanged name, since the file would otherwise be found in its own way.
    if (NUVFileAccess(oldPath, 2) < 0) {
      ShowReadOnlyWarning();
    } else if (!CheckNewName(newName, refusal)) {
      ShowRenameRefusal(refusal);
    } else if (finalName != oldName && Exists(newPath)) {
      ShowRenameRefusal(NameAlreadyUsed(finalName));
    } else {
      // An unchanged name opens no folder and renames nothing; rc stays S_OK, so it passes as a
      // success and the refresh is still sent.
      HRESULT rc = S_OK;
      NUVFolderHolder folder;
      if (finalName != oldName && !OpenChosenFolder(folder, "FolderChanged.Rename")) {
        // This early exit repeats the clean-up at the end of the method, so a later OK cannot act
        // on the old choice.
        chosenNames_.RemoveAll();
        if (renameEditor_) renameEditor_->ClearLine(-1);
        if (renameDialog_) renameDialog_->SetVisibility(Hidden);
        return;
      }
      // Works on the opened folder with bare names, not on the two paths, so it stays in the
      // folder that OpenChosenFolder accepted.
      if (finalName != oldName) rc = NUVRenameFileIn(folder.Get(), oldName, finalName);
      if (SUCCEEDED(rc)) {
        // Updates the visible row directly; row is -1 when the list no longer shows the old name,
        // and the file is renamed all the same.
        if (row >= 0) SetColumnItem(0, finalName, row, Replace);
        if (finalName != oldName) {
          renamedFrom_ = oldName;
          renamedTo_ = finalName;
        }
      }
      if (FAILED(rc)) {  // told before the list may be replaced by the listing the refresh asks for
        NUVFmuDLNameShowBox(this, "error", NUVDlgStyles::ErrorBox, RenameRefused(oldName, finalName, rc),
                            Message(kListCatalog, "ErrorTitle"));
      }
      // Sent after a refused rename too, so the father can bring the list up to date with the
      // folder.
      SendNotification(GetFather(), refreshNotification_);
    }
  }
  // Refusals by the checks above also end here: the dialog closes, and another try starts from the
  // menu.
  chosenNames_.RemoveAll();
  if (renameEditor_) renameEditor_->ClearLine(-1);
  if (renameDialog_) renameDialog_->SetVisibility(Hidden);
}

void NUVMngtMultiList::ShowRenameRefusal(const NUVUnicodeString& text) {
  if (!renameRefusal_) {
    renameRefusal_ = new NUVDlgNotify(this, "NotifRenameRCharCmd", NUVDlgStyles::ErrorOKBox);
    renameRefusal_->SetTitle(Message(kListCatalog, "ErrorTitle"));
    AddAnalyseNotificationCB(renameRefusal_, renameRefusal_->GetNfyOKNotification(), &NUVMngtMultiList::OnRefusalOK);
  }
  // The box is shared by all refusals of a rename, so its text is set at each call and not where
  // it is built.
  renameRefusal_->SetText(text);
  renameRefusal_->SetVisibility(Shown);
}

void NUVMngtMultiList::OnRefusalOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  renameRefusal_->SetVisibility(Hidden);
}
