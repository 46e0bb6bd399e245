// NUVFmuDLNameSearch.h
// The search dialog: finds DLNames, and in its DLNames-and-files mode also the files of DLName
// folders, by a wildcard pattern, from a starting DLName or from the root DLNames, with four search
// options; a sortable result list with a detail panel; OK reports the selected rows to the opener.
//
// Use (the opener):
//   auto* search = new NUVFmuDLNameSearch(this, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode);
//   search->SetSearchString("*");
//   search->SetSearchPath(currentDLName);
//   AddAnalyseNotificationCB(search, search->GetFileSelectedNotification(), &Opener::OnSearchResult);
// The dialog is shown when the constructor returns. OK and closing the window only hide it and send
// the result notification; the opener's handler reads the two lists and releases the dialog with
// RequestDelayedDestruction (the dialog never destroys itself).
#pragma once
#include "NUVFmuDLNameExport.h"
#include <cstdint>
#include <functional>
#include <memory>

#include "NUVDlgDialog.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVNotification.h"
#include "NUVUnicodeString.h"

class NUVDlgCheckButton;
class NUVDlgEditor;
class NUVDlgFrame;
class NUVDlgLabel;
class NUVDlgMultiList;
class NUVDlgPushButton;
class NUVFmuDLNameDLNCombo;
class NUVFmuDLNameSortedView;
class NUVFmuDLNameToolsFileView;
class NUVFmuDLNameToolsMatch;

// What the search dialog reports: two lists of the same length, entry i for the i-th selected row.
// A DLName row gives the DLName itself and an empty file name; any other row the DLName it was found
// in and its name. Closing the window reports two empty lists. The dialog owns the object (automatic
// deletion off).
class NUVFMUDLNAME_EXPORT NUVFmuDLNameSearch_SearchNotification : public NUVNotification {
public:
  NUVFmuDLNameSearch_SearchNotification();
  ~NUVFmuDLNameSearch_SearchNotification() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;

  // 1-based lists of equal length.
  const NUVListValNUVUnicodeString& GetDLNameList() const { return dlnames_; }
  const NUVListValNUVUnicodeString& GetFileNameList() const { return fileNames_; }
  int GetCount() const { return dlnames_.Size(); }

  // Filled by the dialog.
  void Append(const NUVUnicodeString& dlname, const NUVUnicodeString& fileName);
  void RemoveAll();

private:
  NUVListValNUVUnicodeString dlnames_;
  NUVListValNUVUnicodeString fileNames_;
};

class NUVFMUDLNAME_EXPORT NUVFmuDLNameSearch : public NUVDlgDialog {
public:
  // Modes, from the style argument: the DLNames-and-files mode when bits 0x8000 and 0x4000 of the
  // style read exactly 0x8000, the DLNames-only mode otherwise.
  static constexpr std::uint64_t DLNamesOnlyMode = 0x4000;
  static constexpr std::uint64_t DLNamesAndFilesMode = 0x8000;
  // Search flag: compare names exactly (otherwise pattern and names are lowercased).
  static constexpr std::uint64_t CaseSensitiveFlag = 0x10000;

  // Builds the dialog (window style 0x80601) under parent, reads the search options (the
  // administrator's values, the user's preferences where not locked) and shows it.
  NUVFmuDLNameSearch(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameSearch() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;
  NUVString GetResourceFilename(int index) const override;

  // Puts text into the pattern editor (the openers pass "*"). The first call also prepares the
  // empty result list.
  void SetSearchString(const NUVUnicodeString& text);
  // The DLName to start from; the combo shows it unless the root-DLNames option is on.
  void SetSearchPath(const NUVUnicodeString& dlname);
  const NUVUnicodeString& GetSearchPath() const { return searchPath_; }
  // Names only (off at first): the records of the next searches carry their names and locations
  // alone, no size and no time, and a name the folder's listing tells is no folder is found without
  // its status read (a writer of paths needs no more).
  void SetNamesOnly(bool namesOnly) { namesOnly_ = namesOnly; }
  // The result notification; the opener registers its handler on this dialog for it.
  NUVFmuDLNameSearch_SearchNotification* GetFileSelectedNotification() { return &resultNotification_; }

  // DLNamesOnlyMode or DLNamesAndFilesMode.
  std::uint64_t GetMode() const { return mode_; }
  // True in the compact layout (the new DLName presentation outside tree mode).
  bool IsCompactLayout() const { return compact_; }

  // The rows of the result list, top to bottom, as the records they show (name, location, DLName,
  // kind, size and date texts, type).
  int GetShownRecordCount() const;
  const NUVFmuDLNameToolsFileView* GetShownRecord(int row) const;

private:
  void BuildWidgets();
  void OnSelectPBSearch(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void WriteDLNamePreferences(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void SetRootDLNameOption(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnMLSelectNotification(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnMLColumnActivateNotification(NUVCommand* sender, NUVNotification* notification,
                                      NUVCommandClientData data);
  void OnDismiss(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnCloseDlg(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void ReadDLNamePreferences();
  void ApplyRootDLNameOption();
  void UpdateList(std::uint64_t flags, int key);
  void ClearSearchStatus();
  // The search engine: appends a record to the file view for every DLName and, in the
  // DLNames-and-files mode with "DLNameOnly" off, every file of a visited DLName's folder whose name
  // matches. path is the DLName to start from ("" the root level); locations are display paths
  // ("A", "A/B"); flags: the mode bits and CaseSensitiveFlag. Resets the sort state.
  void Search(const NUVUnicodeString& path, const NUVFmuDLNameToolsMatch& matcher, std::uint64_t flags);
  // The files phase of one level of the walk: the matching files of dlname's folder, listed under
  // the level's display path (asked for only when a file is listed).
  void SearchFiles(const NUVUnicodeString& dlname, const std::function<NUVUnicodeString()>& levelPath,
                   const NUVFmuDLNameToolsMatch& matcher, std::uint64_t flags);
  // The files phase of the levels the walk met, in its order (the detailed list): their folders are
  // opened a batch at a time, all read at once, and their matching files' statuses read together.
  struct FileLevel;   // a DLName, its display path and its folder
  void SearchFolders(const std::vector<FileLevel>& levels, const NUVFmuDLNameToolsMatch& matcher, std::uint64_t flags);
  // The files of the folders searched so far whose statuses are not read yet: read for all of them
  // in one call, then their records added in the order the folders were searched. A cancelled read
  // adds the files whose statuses were read and stops the search.
  void AddPendingFiles();
  // AddPendingFiles in two halves, so that the records of one batch are added while the statuses
  // of the next are read: the start takes the pending folders and sets their statuses reading; the
  // finish waits for them and adds their records (nothing for a read never started).
  struct PendingRead;
  std::unique_ptr<PendingRead> StartPendingFiles();
  void FinishPendingFiles(std::unique_ptr<PendingRead> read);

  NUVDlgLabel* searchLabel_ = nullptr;
  NUVDlgLabel* dummy_ = nullptr;
  NUVDlgLabel* patternLabel_ = nullptr;
  NUVDlgEditor* editor_ = nullptr;
  NUVFmuDLNameDLNCombo* combo_ = nullptr;
  NUVDlgPushButton* searchButton_ = nullptr;
  NUVDlgLabel* dummy2_ = nullptr;
  NUVDlgLabel* optionsLabel_ = nullptr;
  NUVDlgCheckButton* dlnameOnly_ = nullptr;   // only in the DLNames-and-files mode
  NUVDlgCheckButton* subDLName_ = nullptr;
  NUVDlgCheckButton* caseSensitive_ = nullptr;
  NUVDlgCheckButton* rootDLName_ = nullptr;
  NUVUnicodeString searchPath_;
  NUVDlgFrame* detailFrame_ = nullptr;
  NUVDlgMultiList* resultList_ = nullptr;
  NUVDlgLabel* labelTitle_ = nullptr;
  NUVDlgLabel* labelName_ = nullptr;
  NUVDlgLabel* labelLocation_ = nullptr;
  NUVDlgLabel* labelSize_ = nullptr;
  NUVDlgLabel* labelType_ = nullptr;
  NUVDlgLabel* labelModified_ = nullptr;
  NUVDlgLabel* labelDummy_ = nullptr;
  std::uint64_t mode_ = DLNamesOnlyMode;
  int listState_ = -1;   // -1 new, 1 placeholder row added, 0 otherwise
  // The results and their order, shared with the rows of the result list made from them.
  std::shared_ptr<NUVFmuDLNameSortedView> records_;
  struct PendingFolder;                         // an open folder and its matching names
  std::vector<PendingFolder> pendingFolders_;
  std::size_t pendingNames_ = 0;
  bool stopped_ = false;   // the person cancelled a folder's read: the search keeps what it found
  NUVListValNUVUnicodeString skipList_;   // sub-DLNames met inside a named DLName
  bool compact_ = false;
  bool namesOnly_ = false;
  NUVFmuDLNameSearch_SearchNotification resultNotification_;
};
