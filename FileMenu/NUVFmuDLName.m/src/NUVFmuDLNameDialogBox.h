// NUVFmuDLNameDialogBox.h
// The DLName file dialog: the window in which the user picks files to open (File Selection mode) or
// the name under which a document is saved (Save As mode), browsing DLNames instead of folders. It
// lists the current DLName's folder from the application's idle notification, turns the user's
// selection and typed names into selected names, confirms them on OK and hands back logical paths
// and document ids.
#pragma once
#include <cstdint>
#include <memory>

#include "NUVDlgDialog.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVHResult.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVUnicodeString.h"

struct NUVFolderWatch;
class NUVDialog;
class NUVFmuDocEnv;
class NUVIDocId;
class NUVDocument;
class NUVDlgCheckButton;
class NUVDlgCombo;
class NUVDlgEditor;
class NUVDlgFrame;
class NUVDlgPushButton;
class NUVDlgRadioButton;
class NUVFmuDLNameSortedView;
class NUVFmuFilePreviewFrame;
class NUVFmuPreferences;
class NUVMngtMultiList;
class NUVNotification;

class NUVFmuDLNameDialogBox : public NUVDlgDialog {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDialogBox);

public:
  // Style bits the dialog reads.
  static constexpr std::uint64_t SaveAsStyle = 0x800000;          // set: Save As mode
  static constexpr std::uint64_t MultipleSelectionStyle = 0x2000000;  // File Selection: several rows
  static constexpr std::uint64_t ChooserStyle = 0x10000000;       // cleared for the window

  // parent: the window the dialog opens from; name: its resource name (also the preference key);
  // document: the document to save (Save As mode), not owned, may be null.
  NUVFmuDLNameDialogBox(NUVDialog* parent, const NUVString& name, std::uint64_t style, NUVDocument* document);
  ~NUVFmuDLNameDialogBox() override;

  // "NUVFmuDLNameDialogBox" for 0, the base class's answer for i - 1 otherwise.
  NUVString GetResourceFilename(int i) const override;

  // ---- the dialog-box interface (slot order) --------------------------------------------------
  // Slot 1: the host's "File" document environment (one reference for the caller), null when none.
  NUVFmuDocEnv* GetDocEnvironment();
  // Slot 2: when there are selected names and count equals their number, paths[i] becomes the
  // logical path of name i (unchanged when it cannot be composed). Answers 0.
  HRESULT GetSelectedPaths(NUVUnicodeString* paths, int count);
  // Slot 3: the logical path of the first selected name (Save As: with the file type's extension
  // added and upper-cased as the settings ask); path unchanged when there is none.
  void GetSelectedPath(NUVUnicodeString& path);
  // Slot 4: the number of selected names.
  int GetSelectionCount() const;
  // Slot 5: when count equals the number of selected names and the "File" environment exists,
  // *slots[i] becomes the document id of name i (slots of names whose path cannot be composed stay
  // untouched). Answers 0. The ids belong to the caller.
  HRESULT GetSelectedDocIds(NUVIDocId*** slots, int count);
  // Slot 6: the document id of GetSelectedPath (null when none); unchanged without DLNames.
  void GetSelectedDocId(NUVIDocId*& id);
  // Slot 7: the extension the selected file type stands for; empty without file types.
  NUVUnicodeString GetSelectedExtension() const;
  // Slot 8: the label of the selected file type (Save As: its extension); empty without file types.
  NUVUnicodeString GetSelectedFileType() const;
  // Slot 9: replaces the file types (labels are the combo's lines, patterns drive the listing),
  // selects the first and lists again.
  void SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count);
  // Slot 10: selects that file type (none when outside the rows) and lists again.
  void SetActiveFilter(int row);
  // Slot 11: the selected file type's row; 0 without file-type combo.
  int GetActiveFilter() const;
  // Slot 12: makes current the DLName whose printable form (or its head) path is; else no change.
  void SetDirectory(const NUVUnicodeString& path);
  // Slot 13: the logical path of the current DLName; path unchanged when no DLName exists.
  void GetDirectory(NUVUnicodeString& path);
  // Slot 14: puts text into the file-name editor and reads the selected names from it.
  void SetFileName(const NUVUnicodeString& text);
  // Slot 15: 1 when "OpenAsReadOnlyCheckButton" exists and is checked, else 0.
  int IsReadOnlyRequested() const;
  // Slot 16: always 0.
  HRESULT GetStatus() const;
  // Slot 17: the window title, and slot 18: the window's visibility (2 shown, 4 hidden), are the
  // window's own SetTitle and GetVisibility.
  using NUVDlgDialog::SetTitle;
  using NUVDlgDialog::GetVisibility;
  // Slot 19: shows or hides the window; showing may request the listing the hidden dialog put off.
  void SetVisibility(int state, int notify = 0) override;
  // Slot 20: the dialog window itself.
  NUVDlgDialog* GetDialog() { return this; }
  // Slots 21, 22: the dialog's OK and Cancel notifications, sent to its father on confirmation
  // and on Cancel.
  NUVNotification* GetOKNotification();
  NUVNotification* GetCancelNotification();
  // Slot 23: cleans the preview and hands the window to the delayed destruction.
  void DestroyDialog();

  // ---- listing --------------------------------------------------------------------------------
  // Asks for a listing of the current DLName at the next idle notification (one for a burst).
  void RequestListing();
  // Lists the current DLName's folder now.
  void ListFolder();

  // ---- what the host's tools and tests read ------------------------------------------------------
  int IsSaveAsMode() const { return mode_; }
  int HasDLNames() const { return dlnameCount_ > 0; }
  const NUVUnicodeString& GetCurrentDLName() const { return currentDLName_; }
  // Selected name i (0-based), empty outside 0..GetSelectionCount() - 1.
  NUVUnicodeString GetSelectedName(int i) const {
    return i >= 0 && i < selectedCount_ ? selectedNames_[i] : NUVUnicodeString();
  }
  // The file list (a new one at every listing); null in the layout without DLNames.
  NUVMngtMultiList* GetFileList() const { return fileList_; }

private:
  // Construction steps, in their order.
  void AcquireSharedTexts();       // the first dialog alive builds the texts every dialog shows
  void FindPreferences(NUVDialog* parent, const NUVString& name);
  void LoadDLNames();              // every DLName, sorted; none leaves the count 0
  void BuildErrorLayout();         // the layout when no DLName exists
  void RegisterDialogHandlers();   // OK and Cancel
  void ChooseInitialDLName();
  int ReadDefaultFileTypes();      // File Selection: the file types; their number
  int BuildSaveAsData();           // Save As: the proposed name and the formats; their number
  void BuildWidgets();
  void SetViewButtons();           // icons, and the view chosen at construction checked
  void FillFileTypes(int rows);
  void SetModeTexts();             // title and labels of File Selection or Save As
  void RegisterWidgetHandlers();
  void PlaceWindow();              // size and place from the settings

  // The "Look in" combo and the DLName tree.
  HRESULT FillDLNameCombo();
  HRESULT FillTreeCombo();
  HRESULT FillFlatCombo();

  // Listing.
  void BuildFileList(bool details);
  void ShowSorted(int key);
  bool IsDetailsChecked() const;
  void ShowFolderNotFound(const NUVUnicodeString& folder);
  // A chosen name whose folder part is neither a DLName nor a physical folder.
  void ShowNoLocation(const NUVUnicodeString& name);
  void OnIdle();
  // Following the folder shown: its watch (one folder at a time, none while no folder is listed),
  // and the listing read again when what others change there shows, bursts merged.
  void WatchFolder(const NUVUnicodeString* folder);
  void OnWatch();
  void FollowFolder();

  // Selection and confirmation.
  void ParseFileName();
  void SetSelectedNames(const NUVListValNUVUnicodeString& names);
  void ReleaseSelectedNames();
  // GetSelectedPath without a box; isFolder tells that the name is a folder of the current DLName.
  void SelectedPath(NUVUnicodeString& path, bool& isFolder);
  // The path handed back for selected name i: in Save As the one path of SelectedPath.
  bool PathOfSelected(int i, NUVUnicodeString& path);
  bool IsFolderOfCurrentDLName(const NUVUnicodeString& name) const;
  // A typed name of a sub-DLName folder of the list opens it, as a double-click does.
  bool OpenTypedFolder(const NUVUnicodeString& name);
  // What the file-name field offers to complete typed with: names listed, then DLNames, at most max.
  std::vector<NUVUnicodeString> CompletionsOf(const NUVUnicodeString& typed, std::size_t max) const;
  // Refuses, with a box that says why, a name holding "." or ".." (Save As: any name a file may not take).
  bool CheckTypedName(const NUVUnicodeString& name);
  // Save As: whether the folder part of name, if any, is a folder of the current DLName.
  bool HasItsFolder(const NUVUnicodeString& name) const;
  NUVUnicodeString EditorTextFor(const NUVListValNUVUnicodeString& names) const;
  int SelectedFileTypeRow() const;
  bool UpperCaseNames() const;
  void SaveGeometry();
  void SaveColumnWidths();

  // Handlers.
  void OnWindowClose(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnGeometry(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnErrorOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnFileNameModify(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnFileNameEnter(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSelectFileType(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSelectCombo(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnListButton(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSearchButton(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSearchResult(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnUpButton(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnListSelect(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnListActivate(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnListAfterChange(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnListDeleted(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnColumnActivate(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnColumnWidths(NUVCommand*, NUVNotification*, NUVCommandClientData);

  int mode_ = 0;                                    // 0 File Selection, 1 Save As
  std::unique_ptr<NUVUnicodeString[]> dlnames_;    // every DLName, sorted
  int dlnameCount_ = 0;
  std::unique_ptr<NUVUnicodeString[]> selectedNames_;
  int selectedCount_ = 0;
  int currentIndex_ = 0;                            // line of the current DLName in the combo
  NUVUnicodeString currentDLName_;
  NUVDlgCombo* dlnameCombo_ = nullptr;
  NUVDlgPushButton* upButton_ = nullptr;            // tree mode only
  NUVDlgRadioButton* listButton_ = nullptr;
  NUVDlgRadioButton* detailsButton_ = nullptr;      // absent with plain listing
  NUVDlgPushButton* searchButton_ = nullptr;
  NUVDlgFrame* fileListFrame_ = nullptr;
  NUVMngtMultiList* fileList_ = nullptr;
  bool subscribed_ = false;
  bool refreshPending_ = false;
  NUVFolderWatch* watch_ = nullptr;
  NUVUnicodeString watchedFolder_;
  bool listing_ = false;
  bool skipOnce_ = true;
  NUVDlgEditor* fileNameEditor_ = nullptr;
  NUVDlgCombo* fileTypeCombo_ = nullptr;
  NUVListValNUVUnicodeString filterPatterns_;
  NUVListValNUVUnicodeString filterLabels_;
  NUVUnicodeString currentExtension_;
  NUVFmuFilePreviewFrame* previewFrame_ = nullptr;  // File Selection mode only
  NUVDlgCheckButton* readOnlyButton_ = nullptr;     // File Selection mode only
  NUVDocument* document_ = nullptr;                 // not owned
  std::uint64_t fileListStyle_ = 0;                 // 0 or 0x40000
  // The listing's records, shared with the rows of the file list made from them; none in the error
  // layout.
  std::shared_ptr<NUVFmuDLNameSortedView> records_;
  bool plainListing_ = false;
  NUVFmuPreferences* preferences_ = nullptr;        // the host's anchor, not owned
  NUVUnicodeString proposedName_;                   // Save As
  bool details_ = false;                            // the view chosen at construction
};
