// NUVFmuDLNameConfigure.h
// The settings page of the DLName document environment: one table of every DLName with its Windows
// folder, Unix folder and lock, where the user adds, removes, renames and re-points DLNames, locks
// and unlocks them, and exports the table to a search-order file or imports DLNames from one.
//
// Every change goes to the DLName registry at once. The registry is committed when the dialog is
// built and when the user presses OK; Cancel (or closing the window) rolls it back to the last
// commit and shows the table as the registry then holds it. Both only hide the dialog (its owner
// keeps it and shows it again), then pass the notification on to the dialog's father, so the window
// that opened it registers for them with the dialog as sender.
#pragma once
#include <vector>

#include "NUVDlgDialog.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVUnicodeString.h"

class NUVDlgFile;
class NUVDlgFrame;
class NUVDlgLabel;
class NUVDlgLock;
class NUVDlgMultiList;
class NUVDlgPushButton;
class NUVSettingRepository;

class NUVFmuDLNameConfigure : public NUVDlgDialog {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameConfigure);

public:
  // Columns of the table.
  static constexpr int NameColumn = 0;
  static constexpr int WindowsFolderColumn = 1;
  static constexpr int UnixFolderColumn = 2;
  static constexpr int LockColumn = 3;
  // Lock levels of a row: unlocked (green), locked here (orange), locked above this level (red,
  // read-only).
  static constexpr int Unlocked = 0;
  static constexpr int LockedHere = 1;
  static constexpr int LockedAbove = 2;
  // The setting of the "SymbolicLinks" repository that keeps the last exported search-order file.
  static constexpr const char* SearchOrderSetting = "NUVFmuSearchOrderFile";

  // Commits the registry, builds the dialog (hidden) and fills the table from the registry.
  NUVFmuDLNameConfigure(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameConfigure() override;

  NUVString GetResourceFilename(int index) const override;

private:
  // What the dialog keeps of a table row: the DLName it shows (renewed by a successful rename, so an
  // edit always acts on the row's own DLName) and its lock level when its lock text was written.
  struct RowState {
    NUVUnicodeString name;
    int level = Unlocked;
  };

  // Construction steps.
  void BuildFrames();
  void ReadLockTexts();
  void BuildList();
  void FillList();
  void BuildButtons();
  void ApplyMode();

  // Table rows.
  void AppendRow(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder,
                 const NUVUnicodeString& unixFolder);
  // Writes the lock text of row from the registry's answer (a red row becomes read-only).
  void WriteLockText(int row);
  // The row showing name, -1 when none.
  int RowOf(const NUVUnicodeString& name) const;
  // True when the registry holds name, listed or not.
  static bool IsDefined(const NUVUnicodeString& name);
  // Puts the registry's folders of row's DLName back into its cells.
  void RestoreFolders(int row);
  void SetExportSensitivity();

  // Handlers.
  void OnOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSelectList(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnCellModify(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnAdd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRemove(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnBrowse(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnChooserOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnChooserCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnLock(NUVCommand*, NUVNotification*, NUVCommandClientData lock);
  void OnImport(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnExport(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnImportOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnExportOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnFileCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);

  void TellFather(NUVNotification* notification);
  void ApplySensitivityRules();
  void Rename(int row, const NUVUnicodeString& newName);
  void ChangeFolders(int row);

  // The search-order file.
  NUVDlgFile* BuildFileDialog(const char* key, NUVStyle style,
                              void (NUVFmuDLNameConfigure::*onOK)(NUVCommand*, NUVNotification*, NUVCommandClientData));
  void ShowFileDialog(NUVDlgFile*& dialog, const char* key, NUVStyle style,
                      void (NUVFmuDLNameConfigure::*onOK)(NUVCommand*, NUVNotification*, NUVCommandClientData));
  // Why an export writes nothing; the box names the file or the DLName.
  enum ExportError { ExportCannotOpen, ExportCannotWrite, ExportFieldWithSemicolon, ExportLineTooLong };
  void ShowExportError(const NUVUnicodeString& subject, ExportError error);
  // Writes the table to path; false (and a box) when the file cannot be opened or written.
  bool WriteSearchOrderFile(const NUVUnicodeString& path);
  // Defines the DLNames of an open file in one change of the registry, written with one flush (after a
  // crash the store holds all of them or none), then tells line by line, in the file's order, what became
  // of each; true when a line named a DLName that already exists.
  bool ReadSearchOrderFile(unsigned int descriptor);
  struct ImportedLine;   // one line of the file, read and judged before the registry is changed
  struct ImportedRows;   // the table's rows by name, while the import adds to them
  // The box a line gets, or its row; created is what the registry gave its DLName. True when the line
  // names a DLName that already exists.
  bool ReportImportedLine(const ImportedLine& line, HRESULT created, ImportedRows& rows);

  // Boxes.
  NUVUnicodeString Resource(const char* key, const char* defaultText) const;
  // The registry's refusal of a change of name (its Windows folder), as the user reads it; nothing
  // for a result that is not a failure. During an import, where names the file's line.
  void ShowError(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder, HRESULT rc,
                 const NUVUnicodeString& where = NUVUnicodeString());
  void ShowAlreadyExists(NUVDialog* parent, const NUVString& key, const NUVUnicodeString& name,
                         const NUVUnicodeString& where = NUVUnicodeString());

  NUVDlgFrame* configureFrame_ = nullptr;
  NUVDlgFrame* lockFrame_ = nullptr;
  NUVDlgLock* lock_ = nullptr;
  NUVDlgMultiList* list_ = nullptr;
  NUVDlgFrame* buttons_ = nullptr;
  NUVDlgPushButton* remove_ = nullptr;
  NUVDlgPushButton* browse_ = nullptr;
  NUVDlgPushButton* lockButton_ = nullptr;
  NUVDlgPushButton* unlockButton_ = nullptr;
  NUVDlgPushButton* export_ = nullptr;
  NUVUnicodeString greenText_;
  NUVUnicodeString orangeText_;
  NUVUnicodeString redText_;
  std::vector<RowState> rows_;                   // one per table row, in table order
  NUVDlgFile* folderChooser_ = nullptr;          // built on first use
  std::vector<NUVUnicodeString> browsedNames_;   // the DLNames selected when the chooser was shown
  NUVDlgFile* importDialog_ = nullptr;           // built on first use
  NUVDlgFile* exportDialog_ = nullptr;           // built on first use
  NUVSettingRepository* linkSettings_ = nullptr; // "SymbolicLinks"; kept by the host
};
