// NUVMngtMultiList.h
// The file list of the DLName file dialog: a multi-list with a context menu through which the user
// deletes the selected files, or renames one file, directly in the list's folder.
#pragma once
#include <vector>

#include "NUVDlgMultiList.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVHResult.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVNotification.h"
#include "NUVUnicodeString.h"

class NUVDlgContextualMenu;
class NUVDlgDialog;
class NUVDlgEditor;
class NUVDlgNotify;

// Sent by the file list to its parent after a rename attempt; carries no data.
class NUVFmuRefreshEditorNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuRefreshEditorNotification);

public:
  NUVFmuRefreshEditorNotification() : NUVNotification(0) {}
  ~NUVFmuRefreshEditorNotification() override;
};

class NUVMngtMultiList : public NUVDlgMultiList {
  NUVFMU_DLNAME_CLASS(NUVMngtMultiList);

public:
  // The type text of the rows that are never deleted or renamed.
  static constexpr const char* DLNameType = "DLName";
  // Characters a new name may not hold (colon and vertical bar are accepted).
  static constexpr const char* ForbiddenCharacters = "*/\\\"<>?";

  NUVMngtMultiList(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVMngtMultiList() override;

  // Sent to the parent after every rename attempt.
  NUVFmuRefreshEditorNotification* GetRefreshEditorNotification() { return refreshNotification_; }
  // Sent to the parent after a deletion removed files; GetDeletedNames tells which.
  NUVNotification* GetDeletedNotification() { return &deletedNotification_; }
  const NUVListValNUVUnicodeString& GetDeletedNames() const { return deletedNames_; }
  // After a rename attempt (as the refresh notification arrives): the row's old name and its new name
  // on disk (with the extension the rename kept) when a file was renamed; both empty otherwise.
  const NUVUnicodeString& GetRenamedFrom() const { return renamedFrom_; }
  const NUVUnicodeString& GetRenamedTo() const { return renamedTo_; }

  // The folder in which delete and rename act, as it is listed. An empty path keeps it and answers
  // E_FAIL. While the host's recorder captures or replays, the folder is $ZQD_KVT_TMP followed by
  // $ZQD_KVT_SLASH (unchanged when ZQD_KVT_TMP is not set). Delete and rename act in the folder that
  // was listed only: when another folder, or a link to one, has taken its name since, nothing is
  // changed and the user is told.
  HRESULT SetFolder(const NUVUnicodeString& path);
  const NUVUnicodeString& GetFolder() const { return folder_; }

  // Which rows, top to bottom, stand for sub-DLName folders: never deleted or renamed. Rows the list
  // removes itself (a deletion) leave this marking with them.
  void SetFolderRows(const std::vector<bool>& folderRows) { folderRows_ = folderRows; }
  bool IsFolderRow(int row) const {
    return row >= 0 && row < static_cast<int>(folderRows_.size()) && folderRows_[static_cast<std::size_t>(row)];
  }

  // Whether a file may take name: not empty, not "." or "..", none of ForbiddenCharacters. When it
  // may not, refusal is the text that tells the user why. The file dialog's Save As checks its names
  // with it too.
  static bool CheckNewName(const NUVUnicodeString& name, NUVUnicodeString& refusal);
  // Whether name is a file (not a folder) directly in folder; path is its path.
  static bool IsFileOfFolder(const NUVUnicodeString& folder, const NUVUnicodeString& name, NUVUnicodeString& path);

  // The context menu and the windows the list builds on first use (null until then).
  NUVDlgContextualMenu* GetContextMenu() const { return contextMenu_; }
  NUVDlgDialog* GetRenameDialog() const { return renameDialog_; }
  NUVDlgNotify* GetDeleteConfirmation() const { return deleteConfirmation_; }
  NUVDlgNotify* GetReadOnlyWarning() const { return readOnlyWarning_; }
  NUVDlgNotify* GetRenameRefusal() const { return renameRefusal_; }

private:
  // Whether row may be deleted or renamed: a file row, named without folder part, that is no folder.
  bool IsFileRow(int row) const;
  // The row of the file name, -1 when no file row shows it any more.
  int FileRowOf(const NUVUnicodeString& name) const;
  void ShowReadOnlyWarning();
  void ShowRenameRefusal(const NUVUnicodeString& text);
  // Opens the chosen folder when it is still the folder listed; otherwise tells the user (key: the
  // message for the action refused) and answers false.
  bool OpenChosenFolder(NUVFolderHolder& folder, const char* refusedKey);

  void OnMenuVisibility(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDeleteItem(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRenameItem(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDeleteOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDeleteCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnReadOnlyOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRefusalOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRenameOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRenameClose(NUVCommand*, NUVNotification*, NUVCommandClientData);

  NUVFmuRefreshEditorNotification* refreshNotification_ = nullptr;  // owned
  NUVUnicodeString folder_;
  NUVFileIdentity folderIdentity_;  // of folder_ as it was listed
  NUVDlgContextualMenu* contextMenu_ = nullptr;
  NUVDlgDialog* renameDialog_ = nullptr;
  NUVDlgEditor* renameEditor_ = nullptr;
  NUVDlgNotify* deleteConfirmation_ = nullptr;
  NUVDlgNotify* readOnlyWarning_ = nullptr;
  NUVDlgNotify* renameRefusal_ = nullptr;
  std::vector<bool> folderRows_;
  // What the delete confirmation and the rename dialog were opened for: they do not block, so the
  // selection may change before OK.
  NUVUnicodeString chosenFolder_;
  NUVFileIdentity chosenIdentity_;
  NUVListValNUVUnicodeString chosenNames_;
  NUVListValNUVUnicodeString deletedNames_;
  NUVUnicodeString renamedFrom_;
  NUVUnicodeString renamedTo_;
  NUVNotification deletedNotification_{0};
};
