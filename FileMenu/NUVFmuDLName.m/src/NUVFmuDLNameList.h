// NUVFmuDLNameList.h
// The DLName list: one level of the DLName tree as a table (lock icon, DLName, Windows folder, Unix
// folder), edited in place, with creation, deletion, renaming, locks, a folder chooser and a context
// menu. It never navigates by itself: selections and wishes to show another level go to its parent
// window as notifications, and the parent calls FillList back.
//
// Use (the parent window):
//   auto* list = new NUVFmuDLNameList(this, "DLNameFrame", NUVFmuDLNameList::DetailedStyle);
//   AddAnalyseNotificationCB(list, list->GetDLNameActivatedNotification(), &Parent::OnActivateList);
//   list->FillList(level, 1);
// The parent reads a notification's payload straight from the object it receives.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NUVDlgFrame.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVNotification.h"
#include "NUVUnicodeString.h"

class NUVDlgContextualMenu;
class NUVDlgMultiList;
class NUVDlgStdFile;

// The selection changed (or a fill with notify, or a complete deletion, reports the level shown).
class NUVFmuDLNameList_DLNameSelectedNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_DLNameSelectedNotification);

public:
  NUVFmuDLNameList_DLNameSelectedNotification();
  ~NUVFmuDLNameList_DLNameSelectedNotification() override;

  NUVUnicodeString selectedDLName;  // empty for none
  NUVUnicodeString currentLevel;    // empty for the roots
  int highLock = 0;                 // 1 when the selected DLName is locked above this level ('R')
  int dlnameCount = 0;              // the number of all DLNames
};

// A wish to show the sub-DLNames of dlname (empty: the root DLNames).
class NUVFmuDLNameList_DLNameActivatedNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_DLNameActivatedNotification);

public:
  NUVFmuDLNameList_DLNameActivatedNotification();
  ~NUVFmuDLNameList_DLNameActivatedNotification() override;

  NUVUnicodeString dlname;
};

// The user asked for a new DLName; the parent calls CreateDLName.
class NUVFmuDLNameList_DLNameCreatedNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_DLNameCreatedNotification);

public:
  NUVFmuDLNameList_DLNameCreatedNotification();
  ~NUVFmuDLNameList_DLNameCreatedNotification() override;
};

// The user deleted the selected DLNames from the context menu.
class NUVFmuDLNameList_DLNameDeletedNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_DLNameDeletedNotification);

public:
  NUVFmuDLNameList_DLNameDeletedNotification();
  ~NUVFmuDLNameList_DLNameDeletedNotification() override;
};

// A cell of a row was edited: its kind and the row's DLName cell as it reads after the edit.
class NUVFmuDLNameList_DLNameRenamedNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_DLNameRenamedNotification);

public:
  static constexpr int NameKind = 1;
  static constexpr int UnixFolderKind = 2;
  static constexpr int WindowsFolderKind = 3;

  NUVFmuDLNameList_DLNameRenamedNotification();
  ~NUVFmuDLNameList_DLNameRenamedNotification() override;

  int kind = NameKind;
  NUVUnicodeString dlname;
};

// The user asked to import DLName definitions.
class NUVFmuDLNameList_CmdImportNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_CmdImportNotification);

public:
  NUVFmuDLNameList_CmdImportNotification();
  ~NUVFmuDLNameList_CmdImportNotification() override;
};

// The user asked to export the DLName definitions.
class NUVFmuDLNameList_CmdExportNotification : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList_CmdExportNotification);

public:
  NUVFmuDLNameList_CmdExportNotification();
  ~NUVFmuDLNameList_CmdExportNotification() override;
};

class NUVFmuDLNameList : public NUVDlgFrame {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameList);

public:
  // Style bits.
  static constexpr NUVStyle ChooserStyle = 4;     // the chooser's list: navigation-only context menu
  static constexpr NUVStyle DetailedStyle = 8;    // lock and folder columns, full context menu
  static constexpr NUVStyle ReadOnlyStyle = 0x100;
  // ModifyDLName kinds.
  static constexpr int RenameKind = 1;
  static constexpr int FoldersKind = 2;
  // Columns.
  static constexpr int LockColumn = 1;
  static constexpr int DLNameColumn = 2;
  static constexpr int WindowsFolderColumn = 3;
  static constexpr int UnixFolderColumn = 4;

  // The frame is "DLNameFrame" whatever key is passed. The list is empty until FillList.
  NUVFmuDLNameList(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameList() override;

  NUVString GetResourceFilename(int index) const override;

  // Shows the sub-DLNames of level (empty: the root DLNames), sorted; notify nonzero reports the
  // level with an empty selection.
  void FillList(const NUVUnicodeString& level, int notify);
  // Adds a DLName with a free default name and default folders under the level shown, as a new row.
  // E_FAIL when refused before the registry is asked; 0 otherwise, also after a refusal shown.
  HRESULT CreateDLName();
  // Deletes the DLNames named (rows of this list), each with its sub-DLNames after the user agrees.
  // 0 when all went; E_FAIL otherwise.
  HRESULT DeleteDLNames(const NUVListValNUVUnicodeString& names);
  // Kind 1 renames oldName to newName; kind 2 gives oldName (== newName) the two folders. row is the
  // row whose cells show the outcome. 0 done or nothing to change; E_FAIL after an error shown.
  HRESULT ModifyDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName,
                       const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder, int kind, int row);
  // In user mode, moves the folders of every sub-DLName of dlname, at every depth, from the old
  // prefixes to the new ones. Every descendant is checked before any is written; a failed write
  // puts the ones already written back. 0 done (or nothing to do); E_FAIL changes nothing.
  HRESULT UpdateSubDLNamePaths(const NUVUnicodeString& dlname, const NUVUnicodeString& oldWindowsPrefix,
                               const NUVUnicodeString& newWindowsPrefix, const NUVUnicodeString& oldUnixPrefix,
                               const NUVUnicodeString& newUnixPrefix);
  // Appends the DLNames of the selected rows, top to bottom.
  void GetSelectedDLNames(NUVListValNUVUnicodeString& names) const;
  // Appends every sub-DLName of dlname, depth first, each before its own sub-DLNames; none twice.
  void CollectSubDLNames(const NUVUnicodeString& dlname, NUVListValNUVUnicodeString& names) const;
  // The number of all DLNames, 0 when the registry cannot answer.
  int GetDLNameCount() const;

  NUVDlgMultiList* GetMultiList() const { return multiList_; }
  const NUVUnicodeString& GetCurrentLevel() const { return currentLevel_; }
  const NUVUnicodeString& GetSelectedDLName() const { return selectedDLName_; }
  const NUVUnicodeString& GetLastFolder() const { return lastFolder_; }
  bool IsAdministratorMode() const { return mode_ == AdministratorMode; }

  NUVFmuDLNameList_DLNameSelectedNotification* GetDLNameSelectedNotification() { return &selectedNotification_; }
  NUVFmuDLNameList_DLNameActivatedNotification* GetDLNameActivatedNotification() { return &activatedNotification_; }
  NUVFmuDLNameList_DLNameCreatedNotification* GetDLNameCreatedNotification() { return &createdNotification_; }
  NUVFmuDLNameList_DLNameDeletedNotification* GetDLNameDeletedNotification() { return &deletedNotification_; }
  NUVFmuDLNameList_DLNameRenamedNotification* GetDLNameRenamedNotification() { return &renamedNotification_; }
  NUVFmuDLNameList_CmdImportNotification* GetCmdImportNotification() { return &importNotification_; }
  NUVFmuDLNameList_CmdExportNotification* GetCmdExportNotification() { return &exportNotification_; }

  void DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const override;

private:
  static constexpr int AdministratorMode = 2;
  static constexpr int UserMode = 0;

  bool IsDetailed() const { return (styleFlags_ & DetailedStyle) != 0; }
  bool IsChooserList() const { return (styleFlags_ & ChooserStyle) != 0; }

  // Construction steps.
  void BuildMultiList();
  void BuildContextMenu();
  // Fill steps.
  bool RunFirstFill();
  void FillRow(int row, const NUVUnicodeString& name);
  void SetColumnLayout();
  // Row helpers.
  int RowOf(const NUVUnicodeString& name) const;
  NUVUnicodeString FirstSelectedDLName() const;
  void SetLockCell(int row, char lock, int mode);
  void SetDLNameCell(int row, const NUVUnicodeString& name);
  void ShowRegistryFolders(int row, const NUVUnicodeString& name);
  void SendSelected(const NUVUnicodeString& name, int highLock);
  void SendActivated(const NUVUnicodeString& dlname);
  // The folders a folder edit of name stores: the one edited, the other as the registry holds it.
  void FoldersForEdit(const NUVUnicodeString& name, int editedColumn, const NUVUnicodeString& edited,
                      NUVUnicodeString& unixFolder, NUVUnicodeString& windowsFolder) const;
  // ModifyDLName's two kinds.
  int RenameDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName, int row);
  int ChangeFolders(const NUVUnicodeString& name, NUVUnicodeString unixFolder, NUVUnicodeString windowsFolder,
                    int row);
  int MoveFoldersWithName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName, int row);
  void ToggleLock(const NUVUnicodeString& name, char lock, int row);
  // Before a definition with these folders is stored: notes the folders the registry will make for it.
  void NoteFoldersToMake(const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder);
  // After a change failed and its definitions were put back: removes what it made, newest first,
  // each folder only while it is empty.
  void RemoveFoldersMade();
  // Boxes.
  // parameters: /P01, /P02, ... of the text (count of them; none when null).
  void ShowError(const char* titleKey, const char* titleDefault, const char* textKey, const char* textDefault,
                 const NUVUnicodeString* parameters, int count = 1);
  int AskDeleteSubDLNames(const NUVUnicodeString& name, const NUVListValNUVUnicodeString& subDLNames);

  // Handlers.
  void OnListSelect(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnListActivate(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnCellModify(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnContextMenuShow(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnUpItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnDownItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnDeleteItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnPathItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnFolderChosen(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnCreateItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnImportItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnExportItem(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);

  std::uint64_t styleFlags_ = 0;
  int mode_ = UserMode;
  int readOnly_ = 0;
  int noRootCreation_ = 0;
  NUVUnicodeString automaticDLName_;
  NUVDlgMultiList* multiList_ = nullptr;
  NUVUnicodeString selectedDLName_;
  NUVUnicodeString currentLevel_;
  NUVUnicodeString lastFolder_;
  NUVDlgContextualMenu* contextMenu_ = nullptr;
  NUVDlgStdFile* folderChooser_ = nullptr;  // the folder chooser open now (null: none)
  NUVCommandRef folderChooserRef_;
  NUVUnicodeString folderChooserDLName_;  // the DLName the folder chooser was opened for
  NUVUnicodeString refusalReason_;        // the registry's reason for the last refused rename
  // The folders the change under way made: (the folder stored, the outermost one that was missing).
  std::vector<std::pair<std::string, std::string>> foldersMade_;
  NUVFmuDLNameList_DLNameSelectedNotification selectedNotification_;
  NUVFmuDLNameList_DLNameActivatedNotification activatedNotification_;
  NUVFmuDLNameList_DLNameCreatedNotification createdNotification_;
  NUVFmuDLNameList_DLNameDeletedNotification deletedNotification_;
  NUVFmuDLNameList_DLNameRenamedNotification renamedNotification_;
  NUVFmuDLNameList_CmdImportNotification importNotification_;
  NUVFmuDLNameList_CmdExportNotification exportNotification_;
};
