// NUVMngtMultiList.cpp
// The file list of the DLName file dialog, with its delete and rename commands.
#include "NUVMngtMultiList.h"

#include "NUVDlgContextualMenu.h"
#include "NUVDlgStyles.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgNotify.h"
#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVFmuServices.h"
#include "NUVMsgCatalog.h"
#include "NUVRecord.h"

NUVFMU_DLNAME_CLASS_IMPL(NUVFmuRefreshEditorNotification, NUVNotification::MetaObject())
NUVFMU_DLNAME_CLASS_IMPL(NUVMngtMultiList, NUVDlgMultiList::MetaObject())

NUVFmuRefreshEditorNotification::~NUVFmuRefreshEditorNotification() = default;

namespace {

constexpr const char* kListCatalog = "NUVMngtMultiList";
constexpr const char* kRenameCatalog = "NUVFileRenameCommand";
const NUVUnicodeString kSeparator("\n  ");

NUVUnicodeString Message(const char* catalog, const char* key, const NUVUnicodeString& defaultText = {}) {
  return NUVMsgCatalog::BuildMessage(catalog, key, nullptr, 0, defaultText);
}

NUVUnicodeString Lines(const char* catalog, std::initializer_list<const char*> keys) {
  NUVUnicodeString text;
  bool first = true;
  for (const char* key : keys) {
    if (!first) text += kSeparator;
    text += Message(catalog, key);
    first = false;
  }
  return text;
}

bool HasForbiddenCharacter(const NUVUnicodeString& name) {
  for (const char* c = NUVMngtMultiList::ForbiddenCharacters; *c; ++c)
    if (name.SearchChar(static_cast<char16_t>(*c)) >= 0) return true;
  return false;
}

bool Exists(const NUVUnicodeString& path) {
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
  refreshNotification_ = new NUVFmuRefreshEditorNotification();
}

NUVMngtMultiList::~NUVMngtMultiList() { delete refreshNotification_; }

HRESULT NUVMngtMultiList::SetFolder(const NUVUnicodeString& path) {
  if (path.IsEmpty()) return E_FAIL;
  NUVRecord* recorder = NUVRecord::GetMain();
  if (recorder && (recorder->IsCapture() || recorder->IsReplay())) {
    const char* tmp = NUVGetEnv("ZQD_KVT_TMP");
    if (tmp) {
      const char* slash = NUVGetEnv("ZQD_KVT_SLASH");
      folder_ = NUVUnicodeString(tmp) + NUVUnicodeString(slash ? slash : "");
    }
    return S_OK;
  }
  folder_ = path;
  return S_OK;
}

bool NUVMngtMultiList::IsFileRow(int row) const {
  if (folder_.IsEmpty()) return false;
  NUVUnicodeString name = GetColumnItem(0, row);
  if (name.IsEmpty() || name == NUVUnicodeString(".") || name == NUVUnicodeString("..")) return false;
  if (name.SearchChar(u'/') >= 0 || name.SearchChar(u'\\') >= 0) return false;
  if (GetColumnItem(2, row) == NUVUnicodeString(DLNameType)) return false;
  return !folderNames_.Contains(name);
}

bool NUVMngtMultiList::MakeRowPath(int row, NUVUnicodeString& path) const {
  path.Reset();
  return SUCCEEDED(NUVMakePath(folder_, GetColumnItem(0, row), path)) && !path.IsEmpty();
}

void NUVMngtMultiList::OnMenuVisibility(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (contextMenu_->GetVisibility() != Shown) return;
  std::vector<int> rows = GetSelectedRows();
  if (rows.empty()) return;
  bool allFiles = true;
  for (int row : rows) allFiles = allFiles && IsFileRow(row);
  bool deleteAllowed = allFiles;
  bool renameAllowed = allFiles && rows.size() == 1;
  if (deleteAllowed) {
    auto* item = new NUVDlgPushItem(contextMenu_, "DeleteCtxt", 0);
    item->SetIconName("I_Cut");
    item->SetTitle(Message(kListCatalog, "DeleteCmd"));
    AddAnalyseNotificationCB(item, item->GetMenuIActivateNotification(), &NUVMngtMultiList::OnDeleteItem);
  }
  if (renameAllowed) {
    auto* item = new NUVDlgPushItem(contextMenu_, "RenameCtxt", 0);
    item->SetIconName("I_RenameFamily");
    item->SetTitle(Message(kListCatalog, "RenameCmd"));
    AddAnalyseNotificationCB(item, item->GetMenuIActivateNotification(), &NUVMngtMultiList::OnRenameItem);
  }
}

// ---- deletion -----------------------------------------------------------------------------------

void NUVMngtMultiList::OnDeleteItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!deleteConfirmation_) {
    deleteConfirmation_ = new NUVDlgNotify(this, "NotifDeleteCmd", NUVDlgStyles::WarningOKCancelBox);
    deleteConfirmation_->SetTitle(Message(kListCatalog, "WarningTitle"));
    deleteConfirmation_->SetText(Lines(kListCatalog, {"labelTitle", "label1Title", "label2Title", "labelActTitle"}));
    AddAnalyseNotificationCB(deleteConfirmation_, deleteConfirmation_->GetNfyOKNotification(),
                             &NUVMngtMultiList::OnDeleteOK);
    AddAnalyseNotificationCB(deleteConfirmation_, deleteConfirmation_->GetNfyCancelNotification(),
                             &NUVMngtMultiList::OnDeleteCancel);
  }
  deleteConfirmation_->SetVisibility(Shown);
}

void NUVMngtMultiList::OnDeleteCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  deleteConfirmation_->SetVisibility(Hidden);
}

void NUVMngtMultiList::OnDeleteOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  deleteConfirmation_->SetVisibility(Hidden);
  std::vector<int> rows = GetSelectedRows();
  // The box does not block: the selection may have changed since the menu offered Delete.
  for (int row : rows)
    if (!IsFileRow(row)) return;
  NUVUnicodeString path;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (MakeRowPath(*it, path) && NUVFileAccess(path, 2) == -1) {
      ShowReadOnlyWarning();
      return;
    }
  }
  deletedNames_.RemoveAll();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (!MakeRowPath(*it, path)) continue;
    if (SUCCEEDED(NUVDeleteFile(path))) {
      deletedNames_.InsertAt(1, GetColumnItem(0, *it));
      ClearLine(*it);
    }
  }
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
  std::vector<int> rows = GetSelectedRows();
  if (rows.size() == 1) renameEditor_->SetText(GetColumnItem(0, rows[0]));
}

void NUVMngtMultiList::OnRenameClose(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  renameDialog_->SetVisibility(Hidden);
}

void NUVMngtMultiList::OnRenameOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString newName = renameEditor_->GetText();
  renamedFrom_.Reset();
  renamedTo_.Reset();
  std::vector<int> rows = GetSelectedRows();
  // The dialog does not block: the row must still be a file row of this folder.
  if (rows.size() == 1 && IsFileRow(rows[0])) {
    int row = rows[0];
    NUVUnicodeString oldName = GetColumnItem(0, row);
    NUVUnicodeString oldExtension = NUVFmuServices::GetFileExtension(oldName);
    NUVUnicodeString newPath, oldPath;
    if (SUCCEEDED(NUVMakePath(folder_, newName, newPath)) && SUCCEEDED(NUVMakePath(folder_, oldName, oldPath))) {
      // The user may type the name without its extension; a name that has none keeps none.
      bool addExtension = NUVFmuServices::GetFileExtension(newName).IsEmpty() && !oldExtension.IsEmpty();
      NUVUnicodeString finalName = newName;
      if (addExtension) {
        newPath += NUVUnicodeString(".") + oldExtension;
        finalName += NUVUnicodeString(".") + oldExtension;
      }
      if (NUVFileAccess(oldPath, 2) < 0) {
        ShowReadOnlyWarning();
      } else if (newName.IsEmpty()) {
        ShowRenameRefusal(Message(kRenameCatalog, "NotReadBlankNameRename"));
      } else if (HasForbiddenCharacter(newName)) {
        ShowRenameRefusal(Lines(kRenameCatalog, {"NoAuthorizedCharacters", "NoAuthorizedCharacters2"}));
      } else if (finalName != oldName && Exists(newPath)) {
        NUVUnicodeString parameters[] = {finalName};
        ShowRenameRefusal(NUVMsgCatalog::BuildMessage(
            kRenameCatalog, "NameAlreadyUsed", parameters, 1,
            NUVUnicodeString("A file named ") + finalName + "\n  already exists in this folder.\n  Please choose another name."));
      } else {
        if (finalName == oldName) {
          SetColumnItem(0, finalName, row, Replace);
        } else if (SUCCEEDED(NUVRenameFile(oldPath.ConvertToChar().c_str(), newPath.ConvertToChar().c_str()))) {
          SetColumnItem(0, finalName, row, Replace);
          renamedFrom_ = oldName;
          renamedTo_ = finalName;
        }
        SendNotification(GetFather(), refreshNotification_);
      }
    }
  }
  if (renameEditor_) renameEditor_->ClearLine(-1);
  if (renameDialog_) renameDialog_->SetVisibility(Hidden);
}

void NUVMngtMultiList::ShowRenameRefusal(const NUVUnicodeString& text) {
  if (!renameRefusal_) {
    renameRefusal_ = new NUVDlgNotify(this, "NotifRenameRCharCmd", NUVDlgStyles::ErrorOKBox);
    renameRefusal_->SetTitle(Message(kListCatalog, "ErrorTitle"));
    AddAnalyseNotificationCB(renameRefusal_, renameRefusal_->GetNfyOKNotification(), &NUVMngtMultiList::OnRefusalOK);
  }
  renameRefusal_->SetText(text);
  renameRefusal_->SetVisibility(Shown);
}

void NUVMngtMultiList::OnRefusalOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  renameRefusal_->SetVisibility(Hidden);
}
