// NUVFmuDLNameConfigure.cpp
// The configuration dialog and its search-order file.
#include "NUVFmuDLNameConfigure.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgServices.h"
#include "NUVDlgStyles.h"
#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameMessageBoxes.h"
#include "NUVFmuDLNameSearchOrderFile.h"
#include "NUVFmuDLNameTextFiles.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFmuDocEnvServices.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuPrivateServices.h"
#include "NUVFmuSort.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVLogicalPath.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"

// Shows the DLNames in an editable list and applies changes to the DLName registry as they are
// made: adding, renaming, editing folders, locking, removing and importing call the registry
// directly, and OK or Cancel then commits or rolls back the whole. The list widget and rows_ run
// in parallel: row n of one is element n of the other, and rows_ holds the name last accepted by
// the registry plus the lock level. A handler reads the selection or the edited cell, calls the
// registry, and updates or restores the row by the result. Import and export go through a text
// file with one DLName per line.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameConfigure, NUVDlgDialog::MetaObject())

namespace {

using OrderFile = NUVFmuDLNameSearchOrderFile;

constexpr NUVStyle kFrameStyle = NUVDlgStyles::Frame;
constexpr NUVStyle kErrorStyle = NUVDlgStyles::ErrorBox;
constexpr NUVStyle kNoticeStyle = NUVDlgStyles::NoticeBox;
constexpr NUVStyle kFolderChooserStyle = NUVDlgFile::FolderStyle;
constexpr NUVStyle kExportStyle = NUVDlgFile::SaveStyle;
constexpr NUVStyle kImportStyle = 0x200;
constexpr const char* kResourceFile = "NUVFmuDLNameConfigure";
constexpr const char* kCatalog = "NUVFmuSearchOrder";
constexpr const char* kLinkRepository = "SymbolicLinks";
// How many free names Add tries when other processes take them first.
constexpr int kAddAttempts = 100;
// The client data of the Lock and Unlock buttons: any address stands for 1, null for 0.
char lockMarker;
const NUVCommandClientData kLockData = &lockMarker;
const NUVCommandClientData kUnlockData = nullptr;

NUVUnicodeString CatalogText(const char* key, const char* defaultText, const NUVUnicodeString* parameters = nullptr,
                             int count = 0) {
  return NUVMsgCatalog::BuildMessage(kCatalog, key, parameters, count, NUVUnicodeString(defaultText));
}

NUVUnicodeString Number(int n) {
  NUVUnicodeString text;
  text.BuildFromNum(n);
  return text;
}

// The text that places a message at a line of the imported file.
NUVUnicodeString AtLine(int lineNumber) {
  const NUVUnicodeString number = Number(lineNumber);
  return CatalogText("LineNumberText", "\nLine /P01 of the file.", &number, 1);
}

// 'u' user mode, 'a' administrator mode; other characters stay as they are.
char SettingsMode() {
  // Stays 0 if GetMode stores nothing. ApplyMode then takes neither the user nor the administrator
  // branch: the lock column is hidden while the Unix folder column stays.
  char mode = 0;
  NUVSettingRepository::GetMode(mode);
  if (mode == 'U') return 'u';
  if (mode == 'A') return 'a';
  return mode;
}

// A variable that exists but is empty counts as not given. ApplyMode asks this in user mode only,
// to decide whether the lock column is of use.
bool ReferenceLevelGiven() {
  NUVOwnedString value;
  return NUVGetEnvValue("NUVReferenceSettingPath", value.Out()) == 0 && value.IsPresentAndNotEmpty();
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

NUVFmuDLNameConfigure::NUVFmuDLNameConfigure(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgDialog(parent, key, style) {
  // The path of the last export is kept in this repository. The later uses test the pointer first,
  // so the dialog also works when no repository was obtained.
  linkSettings_ = NUVSettingRepository::GetRepository(kLinkRepository, NUVSettingRepository::UserLevel, 1, nullptr);
  // Changes pending from before are accepted here, so that the rollback in OnCancel undoes only
  // what was done in this dialog.
  NUVCommitDLName();
  SetDefaultButton(0);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameConfigure::OnOK);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &NUVFmuDLNameConfigure::OnCancel);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &NUVFmuDLNameConfigure::OnCancel);

  // The order matters: the frame must exist before the list and buttons placed in it, and the lock
  // texts before FillList writes them into the rows. BuildButtons counts the rows to set Export
  // and ties two buttons to lock_, and ApplyMode hides buttons and columns that must exist by
  // then.
  BuildFrames();
  ReadLockTexts();
  BuildList();
  FillList();
  BuildButtons();
  ApplyMode();
}

NUVFmuDLNameConfigure::~NUVFmuDLNameConfigure() = default;

// Index 0 is this class's own resource file; higher indexes move down by one for the base class,
// so index 1 here asks the base for its index 0.
NUVString NUVFmuDLNameConfigure::GetResourceFilename(int index) const {
  if (index == 0) return kResourceFile;
  return NUVDlgDialog::GetResourceFilename(index - 1);
}

void NUVFmuDLNameConfigure::BuildFrames() {
  configureFrame_ = new NUVDlgFrame(this, "ConfigureFrame", kFrameStyle);
  Attach4Sides(configureFrame_);
  lockFrame_ = new NUVDlgFrame(configureFrame_, "AddLockFrame", kFrameStyle);
  lockFrame_->SetGrid(0, 0);
  // Add and Import are tied to this lock in BuildButtons. The other buttons follow the selection
  // or the number of rows instead.
  lock_ = new NUVDlgLock(lockFrame_, "AddLock", 0, NUVFmuDocEnvServices::GetDocEnvSettingRepository(),
                         NUVFmu::NUVFmuDLNameDocEnv);
  lockFrame_->Attach4Sides(lock_);
}

// Read once and kept, because WriteLockText needs one of them for nearly each row it writes. It
// must run before the first AppendRow, or the lock cells would be filled with empty texts.
void NUVFmuDLNameConfigure::ReadLockTexts() {
  greenText_ = Resource("Green", "Green");
  orangeText_ = Resource("Orange", "Orange");
  redText_ = Resource("Red", "Red");
}

void NUVFmuDLNameConfigure::BuildList() {
  list_ = new NUVDlgMultiList(configureFrame_, "DLName", kFrameStyle);
  list_->SetGrid(0, 1);
  configureFrame_->SetGridColumnResizable(1);
  configureFrame_->SetGridRowResizable(0);
  AddResourcePath(kResourceFile, "Titles");
  list_->SetColumnTitles({Resource("DLName", "DLName"), Resource("WindowsFolder", "Windows Folder"),
                          Resource("UnixFolder", "Unix Folder"), Resource("Lock", "Lock")});
  for (int column : {NameColumn, WindowsFolderColumn, UnixFolderColumn}) list_->SetColumnEditable(column, 1);
  // The lock cell only shows what the registry reports. It is changed through the Lock and Unlock
  // buttons, not by typing.
  list_->SetColumnEditable(LockColumn, 0);
  list_->SetColumnTextWidth(NameColumn, 9);
  list_->SetColumnTextWidth(LockColumn, 5);
  AddAnalyseNotificationCB(list_, list_->GetListSelectNotification(), &NUVFmuDLNameConfigure::OnSelectList);
  AddAnalyseNotificationCB(list_, list_->GetListCellModifyNotification(), &NUVFmuDLNameConfigure::OnCellModify);
}

// Every DLName, sorted alphabetically, one row each with its folders and lock.
void NUVFmuDLNameConfigure::FillList() {
  // Line -1 stands for all lines. rows_ has to be emptied together with the list, since the two
  // are matched by row number.
  list_->ClearLine(-1);
  rows_.clear();
  const NUVFmuDLNameTree::Names all = NUVFmuDLNameTree::AllDLNames(SortAlphabetically);
  // Without an answer from the registry the list stays empty, and Export is then insensitive.
  if (!all.answered) return;
  const NUVListValNUVUnicodeString& sorted = all.names;
  // This list type counts from 1, unlike the rows of the dialog list, which count from 0.
  for (int i = 1; i <= sorted.Size(); ++i) {
    const NUVUnicodeString& name = sorted[i];
    // A name whose definition cannot be read still gets its row, with both folders empty, so it
    // can be seen, edited or removed.
    const NUVFmuDLNameTree::Definition d = NUVFmuDLNameTree::DefinitionOf(name).value_or(NUVFmuDLNameTree::Definition{});
    AppendRow(name, d.windowsFolder, d.unixFolder);
  }
}

void NUVFmuDLNameConfigure::BuildButtons() {
  buttons_ = new NUVDlgFrame(configureFrame_, "Buttons", kFrameStyle);
  buttons_->SetGrid(0, 2);
  int row = 0;
  // Builds one button, puts it below the one before by counting up row, and connects its handler.
  // Data defaults to null, which is also the value of kUnlockData; this does no harm because
  // OnLock is the one handler that looks at it.
  auto button = [&](const char* key,
                    void (NUVFmuDLNameConfigure::*handler)(NUVCommand*, NUVNotification*, NUVCommandClientData),
                    NUVCommandClientData data = nullptr) {
    auto* b = new NUVDlgPushButton(buttons_, key, 0);
    b->SetGrid(row++, 0);
    AddAnalyseNotificationCB(b, b->GetPushBActivateNotification(), handler, data);
    return b;
  };
  NUVDlgPushButton* add = button("Add", &NUVFmuDLNameConfigure::OnAdd);
  lock_->AddAssociatedDialog(add);
  remove_ = button("Remove", &NUVFmuDLNameConfigure::OnRemove);
  browse_ = button("Browse", &NUVFmuDLNameConfigure::OnBrowse);
  lockButton_ = button("Lock", &NUVFmuDLNameConfigure::OnLock, kLockData);
  unlockButton_ = button("Unlock", &NUVFmuDLNameConfigure::OnLock, kUnlockData);
  NUVDlgPushButton* import = button("Import", &NUVFmuDLNameConfigure::OnImport);
  lock_->AddAssociatedDialog(import);
  export_ = button("Export", &NUVFmuDLNameConfigure::OnExport);
  // Nothing is selected yet, so the buttons that act on selected rows start insensitive;
  // ApplySensitivityRules turns them on later. Export depends on the list having rows, not on a
  // selection.
  for (NUVDlgPushButton* b : {remove_, browse_, lockButton_, unlockButton_}) b->SetSensitivity(Insensitive);
  SetExportSensitivity();
}

// Fits the dialog to the settings mode. An administrator sees both folders, the lock column and
// the lock buttons. A user sees neither the Unix folder nor the lock buttons, and sees the lock
// column only when a reference level is given, since only then can a lock come from above.
void NUVFmuDLNameConfigure::ApplyMode() {
  const char mode = SettingsMode();
  bool withLocks = mode == 'a';
  bool referenceLevel = false;
  if (mode == 'u') {
    lockButton_->SetVisibility(Hidden);
    unlockButton_->SetVisibility(Hidden);
    referenceLevel = ReferenceLevelGiven();
    withLocks = referenceLevel;
  }
  if (withLocks) {
    auto* dlnameLock = new NUVDlgLabel(configureFrame_, "IfRedDLNameLock", 0);
    dlnameLock->SetGrid(1, 0, 1, 3);
    auto* leftLock = new NUVDlgLabel(configureFrame_, "IfRedLeftLock", 0);
    leftLock->SetGrid(2, 0, 1, 3);
  } else {
    list_->SetColumnVisibility(LockColumn, Hidden);
  }
  if (mode == 'u') {
    // The column is hidden but keeps its values: ChangeFolders, OnChooserOK and the export still
    // read the Unix folder from it, so an edit in user mode hands it back to the registry
    // unchanged.
    list_->SetColumnVisibility(UnixFolderColumn, Hidden);
    // The Windows folder takes the room of the hidden lock column: with the name's 9 and the
    // lock's 5, the columns add up to 9 + 15 + 5 = 29 with locks and 9 + 20 = 29 without.
    list_->SetColumnTextWidth(WindowsFolderColumn, referenceLevel ? 15 : 20);
    list_->SetVisibleTextWidth(33);
  } else {
    list_->SetColumnTextWidth(WindowsFolderColumn, 12);
    list_->SetColumnTextWidth(UnixFolderColumn, 12);
    list_->SetVisibleTextWidth(43);
  }
}

// ---- rows ---------------------------------------------------------------------------------------

void NUVFmuDLNameConfigure::AppendRow(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder,
                                      const NUVUnicodeString& unixFolder) {
  // The line count before the append is the number of the new row: with 3 rows it is 3. It is read
  // once, because the first SetColumnItem already lengthens the list.
  const int row = list_->GetLineCount();
  list_->SetColumnItem(NameColumn, name, row, NUVDlgMultiList::Append);
  list_->SetColumnItem(WindowsFolderColumn, windowsFolder, row, NUVDlgMultiList::Append);
  list_->SetColumnItem(UnixFolderColumn, unixFolder, row, NUVDlgMultiList::Append);
  list_->SetColumnItem(LockColumn, NUVUnicodeString(), row, NUVDlgMultiList::Append);
  // Must come before WriteLockText, which reads the name from rows_ at this row and stores the
  // level there.
  rows_.push_back({name, Unlocked});
  WriteLockText(row);
}

// Asks the registry for the lock letter and sets both the cell and the stored level. V gives green
// and Unlocked, O orange and LockedHere, R red and LockedAbove, in either case of the letter. No
// answer counts as green; another letter leaves the text empty and the level Unlocked.
void NUVFmuDLNameConfigure::WriteLockText(int row) {
  RowState& state = rows_[static_cast<std::size_t>(row)];
  const std::optional<char> read = NUVFmuDLNameTree::LockOf(state.name);
  const char lock = read.value_or(0);
  NUVUnicodeString text;
  int level = Unlocked;
  if (!read) {
    text = greenText_;
  } else if (lock == 'V' || lock == 'v') {
    text = greenText_;
  } else if (lock == 'O' || lock == 'o') {
    text = orangeText_;
    level = LockedHere;
  } else if (lock == 'R' || lock == 'r') {
    text = redText_;
    level = LockedAbove;
  }
  state.level = level;
  list_->SetColumnItem(LockColumn, text, row, NUVDlgMultiList::Replace);
  // This stops typing into the row only. Code that writes the cells itself, such as OnChooserOK,
  // has to test the level on its own.
  if (level == LockedAbove) list_->SetRowEditable(row, 0);
}

// Searches the names the registry accepted, not the text in the cells: while a name cell is being
// edited, its row still answers to the old name. Returns -1 when no row has the name.
int NUVFmuDLNameConfigure::RowOf(const NUVUnicodeString& name) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (rows_[row].name == name) return static_cast<int>(row);
  return -1;
}

// Asks the registry, not the list, so it also finds a name that has no row here.
bool NUVFmuDLNameConfigure::IsDefined(const NUVUnicodeString& name) { return NUVFmuDLNameTree::IsDLName(name); }

// Called after a refused folder change. The old values are read back from the registry, as they
// are not kept in rows_; if it has no definition to give, the cells keep what they show.
void NUVFmuDLNameConfigure::RestoreFolders(int row) {
  const std::optional<NUVFmuDLNameTree::Definition> d = NUVFmuDLNameTree::DefinitionOf(rows_[static_cast<std::size_t>(row)].name);
  if (!d) return;
  list_->SetColumnItem(WindowsFolderColumn, d->windowsFolder, row, NUVDlgMultiList::Replace);
  list_->SetColumnItem(UnixFolderColumn, d->unixFolder, row, NUVDlgMultiList::Replace);
}

void NUVFmuDLNameConfigure::SetExportSensitivity() {
  export_->SetSensitivity(list_->GetLineCount() > 0 ? Sensitive : Insensitive);
}

// ---- OK and Cancel ------------------------------------------------------------------------------

// The changes made so far are accepted: a later Cancel returns here, not to the construction.
void NUVFmuDLNameConfigure::OnOK(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  SetVisibility(Hidden);
  NUVCommitDLName();
  TellFather(notification);
}

void NUVFmuDLNameConfigure::OnCancel(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  SetVisibility(Hidden);
  // The rollback comes before FillList, or the list would be filled with the changes just
  // abandoned. The dialog is only hidden, so its rows must be right for the next time it is shown.
  NUVRollbackDLName();
  FillList();
  ApplySensitivityRules();
  TellFather(notification);
}

// The window that opened the dialog hears that it was closed, and how.
void NUVFmuDLNameConfigure::TellFather(NUVNotification* notification) {
  // The notification is passed on as it was received, which lets the receiver tell OK, Cancel and
  // the closing of the window apart.
  if (NUVCommand* father = GetFather()) SendNotification(father, notification);
}

// ---- selection ----------------------------------------------------------------------------------

void NUVFmuDLNameConfigure::OnSelectList(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  ApplySensitivityRules();
}

// Looks at the levels of all selected rows together. One green and one orange row make both Lock
// and Unlock available; red rows add nothing, so a selection of red rows alone is treated like no
// selection.
void NUVFmuDLNameConfigure::ApplySensitivityRules() {
  bool green = false;
  bool orange = false;
  for (int row : list_->GetSelectedRows()) {
    const int level = rows_[static_cast<std::size_t>(row)].level;
    green = green || level == Unlocked;
    orange = orange || level == LockedHere;
  }
  if (!green && !orange) {
    for (NUVDlgPushButton* b : {remove_, browse_, lockButton_, unlockButton_}) b->SetSensitivity(Insensitive);
    SetExportSensitivity();
    return;
  }
  remove_->SetSensitivity(Sensitive);
  browse_->SetSensitivity(Sensitive);
  lockButton_->SetSensitivity(green ? Sensitive : Insensitive);
  unlockButton_->SetSensitivity(orange ? Sensitive : Insensitive);
  // A green or orange row was found, so the list has at least one row to export.
  export_->SetSensitivity(Sensitive);
}

// ---- Add and Remove -----------------------------------------------------------------------------

void NUVFmuDLNameConfigure::OnAdd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString windowsFolder = NUVFmuPrivateServices::NUVFmuGetEnv("NUVDefaultDLName");
  // Used when the environment names no default folder.
  if (windowsFolder.IsEmpty()) windowsFolder = "C:";
  const NUVUnicodeString unixFolder("/tmp");
  const NUVUnicodeString base = Resource("DefaultDLName", "DLNAME");
  NUVUnicodeString candidate;
  HRESULT rc = E_FAIL;
  // A name the registry holds is skipped even when no row shows it; one that another process takes
  // before it is stored is refused by the registry under its lock, and the next one is tried.
  for (int n = 1, attempt = 0; attempt < kAddAttempts; ++n) {
    candidate = base + Number(n);
    if (RowOf(candidate) >= 0 || IsDefined(candidate)) continue;
    ++attempt;
    // The registry calls take the Unix folder before the Windows folder, while AppendRow takes the
    // Windows folder first. Both are plain strings, so the compiler would not notice a swap.
    rc = NUVCreateDLNameMultiEx(candidate, unixFolder, windowsFolder, nullptr);
    // Only a name already taken leads to another try; success or any other failure ends the loop,
    // and the code below handles the result.
    if (rc != NUV_E_ALREADY_EXISTS) break;
  }
  if (FAILED(rc)) {
    ShowError(candidate, windowsFolder, rc);
    return;
  }
  // The new row goes to the end of the list, whatever its name; alphabetical order returns with
  // the next FillList.
  AppendRow(candidate, windowsFolder, unixFolder);
  export_->SetSensitivity(Sensitive);
}

// From the last row to the first, so the rows still to visit keep their numbers.
void NUVFmuDLNameConfigure::OnRemove(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  for (int row = list_->GetLineCount() - 1; row >= 0; --row) {
    if (!list_->IsSelect(row)) continue;
    const NUVUnicodeString name = rows_[static_cast<std::size_t>(row)].name;
    HRESULT rc = NUVRemoveDLName(name);
    if (FAILED(rc)) {
      ShowError(name, NUVUnicodeString(), rc);
      continue;
    }
    // The row goes only after the registry has removed the name, and from the list and rows_
    // alike, or the rows after it would no longer match. A refused name keeps its row, and the
    // loop goes on with the others.
    list_->ClearLine(row);
    rows_.erase(rows_.begin() + row);
  }
  // The removed rows were selected, so the buttons must be set again from what is left of the
  // selection.
  ApplySensitivityRules();
}

// ---- cell edit ----------------------------------------------------------------------------------

void NUVFmuDLNameConfigure::OnCellModify(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  int row = -1;
  int column = -1;
  // The row is checked against rows_ before it is used as an index, since Rename and ChangeFolders
  // do not check it again.
  if (!list_->GetModifiedCell(row, column) || row < 0 || row >= static_cast<int>(rows_.size())) return;
  if (column == NameColumn)
    Rename(row, list_->GetColumnItem(NameColumn, row));
  else if (column == WindowsFolderColumn || column == UnixFolderColumn)
    ChangeFolders(row);
}

void NUVFmuDLNameConfigure::Rename(int row, const NUVUnicodeString& newName) {
  RowState& state = rows_[static_cast<std::size_t>(row)];
  if (newName == state.name) return;
  // A name shown in another row is refused without asking the registry. A name that has no row can
  // still be refused by the rename call below.
  const int other = RowOf(newName);
  if (other >= 0 && other != row) {
    list_->SetColumnItem(NameColumn, state.name, row, NUVDlgMultiList::Replace);
    ShowAlreadyExists(this, "error", newName);
    return;
  }
  // The cell already shows the new text, so the old name has to come from rows_: it is the only
  // place in the dialog that still has it.
  HRESULT rc = NUVRenameDLName(state.name, newName);
  if (FAILED(rc)) {
    // The row keeps showing the DLName the registry still holds.
    list_->SetColumnItem(NameColumn, state.name, row, NUVDlgMultiList::Replace);
    ShowError(state.name, NUVUnicodeString(), rc);
    return;
  }
  // Set only once the registry has accepted the rename, so later calls for this row use a name the
  // registry knows.
  state.name = newName;
}

// The registry call takes both folders at once, so the one that was not edited is read from its
// cell and sent along. When the call is refused, both cells are put back before the message
// appears.
void NUVFmuDLNameConfigure::ChangeFolders(int row) {
  const NUVUnicodeString name = rows_[static_cast<std::size_t>(row)].name;
  const NUVUnicodeString windowsFolder = list_->GetColumnItem(WindowsFolderColumn, row);
  HRESULT rc = NUVSetDLNameMulti(name, list_->GetColumnItem(UnixFolderColumn, row), windowsFolder);
  if (FAILED(rc)) {
    RestoreFolders(row);
    ShowError(name, windowsFolder, rc);
  }
}

// ---- Browse -------------------------------------------------------------------------------------

void NUVFmuDLNameConfigure::OnBrowse(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Built on the first use and then kept. The callbacks are connected here once, so that a later
  // Browse does not connect them again.
  if (!folderChooser_) {
    folderChooser_ = new NUVDlgFile(this, "AvailableFolders", kFolderChooserStyle);
    folderChooser_->SetTitle(Resource("AvailableFolders", "Available Folders"));
    AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetDiaOKNotification(),
                             &NUVFmuDLNameConfigure::OnChooserOK);
    AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetDiaCANCELNotification(),
                             &NUVFmuDLNameConfigure::OnChooserCancel);
    AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetWindCloseNotification(),
                             &NUVFmuDLNameConfigure::OnChooserCancel);
  }
  // The chooser does not block: its OK acts on the DLNames selected now.
  browsedNames_.clear();
  const std::vector<int> selected = list_->GetSelectedRows();
  // Names are stored, not row numbers: rows can be removed while the chooser is open, and a number
  // would then point at another DLName. OnChooserOK looks the rows up again.
  for (int row : selected) browsedNames_.push_back(rows_[static_cast<std::size_t>(row)].name);
  folderChooser_->SetVisibility(Shown);
  // The code below takes the first selected row and the first stored name, which exist only when
  // something is selected.
  if (selected.empty()) return;
  // It opens in the Windows folder of the first selected row; where that is no folder here (another
  // platform's path), in that DLName's folder on this platform.
  const auto isFolder = [](const NUVUnicodeString& path) {
    NUVStat64 status;
    return !path.IsEmpty() && SUCCEEDED(NUVGetFileInfo(path.ConvertToChar().c_str(), status)) &&
           (status.mode & NUVStatDirectoryBit) != 0;
  };
  const NUVUnicodeString windowsFolder = list_->GetColumnItem(WindowsFolderColumn, selected.front());
  const std::optional<NUVUnicodeString> here = NUVFmuDLNameTree::FolderOf(browsedNames_.front());
  // The whole && chain is the condition, so *here is read only when it has a value. With "C:\data"
  // on a platform where that is no folder and the DLName's own folder "/tmp" present, the chooser
  // opens in "/tmp". If neither is a folder, the Windows folder is passed as it is.
  folderChooser_->SetDirectory(!isFolder(windowsFolder) && here && isFolder(*here) ? *here : windowsFolder);
}

void NUVFmuDLNameConfigure::OnChooserCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  folderChooser_->SetVisibility(Hidden);
}

// The folder of the running platform becomes the Windows folder of every DLName the chooser was
// opened for that is still listed and not locked above this level.
void NUVFmuDLNameConfigure::OnChooserOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  folderChooser_->SetVisibility(Hidden);
  NUVUnicodeString folder;
  folderChooser_->GetDirectory(folder);
  const std::vector<NUVUnicodeString> names = std::move(browsedNames_);
  // A vector that was moved from is valid but its content is unspecified, so it is emptied
  // explicitly.
  browsedNames_.clear();
  if (folder.IsEmpty()) return;
  for (const NUVUnicodeString& name : names) {
    const int row = RowOf(name);
    // The DLName may have been removed or renamed since Browse, which makes RowOf return -1; that
    // has to be tested before the row is used as an index.
    if (row < 0 || rows_[static_cast<std::size_t>(row)].level == LockedAbove) continue;
    list_->SetColumnItem(WindowsFolderColumn, folder, row, NUVDlgMultiList::Replace);
    // The Unix folder is sent along unchanged from the row. A refusal restores this row only, and
    // the loop goes on with the next name.
    HRESULT rc = NUVSetDLNameMulti(name, list_->GetColumnItem(UnixFolderColumn, row), folder);
    if (FAILED(rc)) {
      RestoreFolders(row);
      ShowError(name, folder, rc);
    }
  }
}

// ---- Lock and Unlock ----------------------------------------------------------------------------

void NUVFmuDLNameConfigure::OnLock(NUVCommand*, NUVNotification*, NUVCommandClientData data) {
  // The two buttons share this handler and differ only in their client data. The address is
  // compared and never read through.
  const int lock = data == kLockData ? 1 : 0;
  for (int row : list_->GetSelectedRows()) {
    NUVSetLockDLName(rows_[static_cast<std::size_t>(row)].name, lock);
    // The lock is read back from the registry instead of being taken from the request, so the cell
    // shows what the registry holds after the call.
    WriteLockText(row);
  }
  lockButton_->SetSensitivity(lock ? Insensitive : Sensitive);
  unlockButton_->SetSensitivity(lock ? Sensitive : Insensitive);
}

// ---- the search-order file ----------------------------------------------------------------------

NUVDlgFile* NUVFmuDLNameConfigure::BuildFileDialog(const char* key, NUVStyle style,
                                                   void (NUVFmuDLNameConfigure::*onOK)(NUVCommand*, NUVNotification*,
                                                                                       NUVCommandClientData)) {
  auto* dialog = new NUVDlgFile(this, key, style);
  AddAnalyseNotificationCB(dialog, dialog->GetDiaOKNotification(), onOK);
  AddAnalyseNotificationCB(dialog, dialog->GetDiaCANCELNotification(), &NUVFmuDLNameConfigure::OnFileCancel);
  AddAnalyseNotificationCB(dialog, dialog->GetWindCloseNotification(), &NUVFmuDLNameConfigure::OnFileCancel);
  NUVFmuDLNameSetTextFileFilter(dialog);
  if (linkSettings_) {
    // Fixes the stored settings at this point, which is the state a Rollback in OnFileCancel
    // returns to.
    linkSettings_->Commit(0);
    NUVUnicodeString last;
    linkSettings_->ReadSetting(SearchOrderSetting, last);
    if (!last.IsEmpty()) {
      NUVOwnedString head, tail;
      // Only the folder part of the last export path is used: for "/home/lists/order.txt" the
      // dialog opens in "/home/lists". This happens when a dialog is built, so showing it again
      // does not move it back there.
      if (SUCCEEDED(NUVSplitPath(last, head.Out(), tail.Out())) && head.IsPresentAndNotEmpty())
        dialog->SetDirectory(head.Value());
    }
  }
  return dialog;
}

void NUVFmuDLNameConfigure::ShowFileDialog(NUVDlgFile*& dialog, const char* key, NUVStyle style,
                                           void (NUVFmuDLNameConfigure::*onOK)(NUVCommand*, NUVNotification*,
                                                                               NUVCommandClientData)) {
  // The pointer is passed by reference, so the member itself is filled on the first call. Key,
  // style and handler have no effect on later calls.
  if (!dialog) dialog = BuildFileDialog(key, style, onOK);
  dialog->SetVisibility(Shown);
}

void NUVFmuDLNameConfigure::OnExport(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  ShowFileDialog(exportDialog_, "ExportFile", kExportStyle, &NUVFmuDLNameConfigure::OnExportOK);
}

void NUVFmuDLNameConfigure::OnImport(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  ShowFileDialog(importDialog_, "ImportFileDlg", kImportStyle, &NUVFmuDLNameConfigure::OnImportOK);
}

// The export and the import are both abandoned; the path of an export not committed since is
// forgotten.
void NUVFmuDLNameConfigure::OnFileCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (exportDialog_) exportDialog_->SetVisibility(Hidden);
  if (importDialog_) importDialog_->SetVisibility(Hidden);
  if (linkSettings_) linkSettings_->Rollback(0);
}

void NUVFmuDLNameConfigure::OnExportOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!exportDialog_ || !list_) return;
  NUVUnicodeString path;
  exportDialog_->GetSelection(path);
  // A selection that names no absolute file (OK without a choice) opens nothing.
  if (!NUVFmuDLNameIsAbsolutePath(path)) {
    ShowExportError(path, ExportCannotOpen);
    return;
  }
  // An extension other than txt is kept and .txt added after it: "order" becomes "order.txt" and
  // "order.csv" becomes "order.csv.txt".
  if (NUVDlgServices::GetFileExtensionName(path) != NUVUnicodeString("txt")) path += ".txt";
  // On failure the message has already been shown, and the dialog stays open for another file
  // name; the path is not remembered.
  if (list_->GetLineCount() > 0 && !WriteSearchOrderFile(path)) return;
  if (linkSettings_) linkSettings_->WriteSetting(SearchOrderSetting, path, 0);
  exportDialog_->SetVisibility(Hidden);
}

void NUVFmuDLNameConfigure::ShowExportError(const NUVUnicodeString& subject, ExportError error) {
  // The ExportError value is the index into both tables, so the keys, the texts and the
  // enumeration must keep the same order and length.
  static const char* const keys[] = {"ErrorExportCannotOpenText", "ErrorExportCannotWriteText",
                                     "ErrorExportFieldText", "ErrorExportLineText"};
  static const char* const texts[] = {
      "\nCannot open this file.\nYou must enter a different file name.",
      "\nCannot write to this file.\nYou must enter a different file name.",
      "\nA folder of this DLName holds a \";\": the list cannot be written to a search-order file.",
      "\nThe line of this DLName is longer than 259 characters: the list cannot be written to a search-order "
      "file."};
  NUVFmuDLNameShowBox(exportDialog_, "error", kErrorStyle, subject + CatalogText(keys[error], texts[error]),
                      CatalogText("ErrorExportTitle", "Export DLNames"));
}

bool NUVFmuDLNameConfigure::WriteSearchOrderFile(const NUVUnicodeString& path) {
  // A field holding ";" would read back into the wrong column, a line longer than the reader takes
  // would not read back at all: nothing is written.
  for (int row = 0; row < list_->GetLineCount(); ++row) {
    for (int column : {NameColumn, WindowsFolderColumn, UnixFolderColumn})
      if (!OrderFile::CanBeField(list_->GetColumnItem(column, row))) {
        ShowExportError(list_->GetColumnItem(NameColumn, row), ExportFieldWithSemicolon);
        return false;
      }
    const std::string line =
        OrderFile::FormatLine(list_->GetColumnItem(NameColumn, row), list_->GetColumnItem(WindowsFolderColumn, row),
                              list_->GetColumnItem(UnixFolderColumn, row));
    // The size is in bytes, so a character stored in several bytes uses up more than one place of
    // the limit.
    if (line.size() > static_cast<std::size_t>(OrderFile::MaxLineBytes)) {
      ShowExportError(list_->GetColumnItem(NameColumn, row), ExportLineTooLong);
      return false;
    }
  }
  // The file is opened only after all rows have passed the checks above, so a list that cannot be
  // exported leaves an existing file as it was.
  unsigned int descriptor = 0;
  if (FAILED(NUVFOpen(path, "w", descriptor))) {
    ShowExportError(path, ExportCannotOpen);
    return false;
  }
  bool written = true;
  for (int row = 0; row < list_->GetLineCount() && written; ++row) {
    const std::string line =
        OrderFile::FormatLine(list_->GetColumnItem(NameColumn, row), list_->GetColumnItem(WindowsFolderColumn, row),
                              list_->GetColumnItem(UnixFolderColumn, row));
    written = SUCCEEDED(NUVFWrite(descriptor, line.data(), line.size()));
  }
  // The host puts the file in place at its close: a failed write is discarded, so the file keeps what
  // it held, and a failed close is a failed export.
  if (!written) NUVFDiscard(descriptor);
  else if (FAILED(NUVFClose(descriptor))) written = false;
  if (!written) ShowExportError(path, ExportCannotWrite);
  return written;
}

void NUVFmuDLNameConfigure::OnImportOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!importDialog_ || !list_) return;
  NUVUnicodeString path;
  importDialog_->GetSelection(path);
  unsigned int descriptor = 0;
  // The path test comes first, so a selection without an absolute path never reaches NUVFOpen.
  // Both cases show the same message and leave the dialog open.
  if (!NUVFmuDLNameIsAbsolutePath(path) || FAILED(NUVFOpen(path, "r", descriptor))) {
    NUVFmuDLNameShowBox(importDialog_, "notification", kNoticeStyle, path + CatalogText("ErrorFileNotFoundText", ""),
                        CatalogText("ErrorFileNotFoundTitle", ""));
    return;
  }
  const bool clash = ReadSearchOrderFile(descriptor);
  NUVFClose(descriptor);
  // Only a name that already exists keeps the dialog open. Lines refused for other reasons have
  // had their message and do not count, and rows already imported stay in the list.
  if (!clash) importDialog_->SetVisibility(Hidden);
}

// What is kept of a line between reading and reporting. The DLNames are created together after the
// whole file is read, so the messages and new rows need this record to follow the order of the
// file.
struct NUVFmuDLNameConfigure::ImportedLine {
  int number = 0;
  bool tooLong = false;
  OrderFile::Line line;
  bool definedBefore = false;  // the registry held the name when the file was read
  int entry = -1;              // its creation in the batch; -1 when none was asked for
};

// Maps each listed name to its row, so that an import need not walk the whole list for each line.
// It must grow with each row the import appends.
struct NUVFmuDLNameConfigure::ImportedRows {
  std::unordered_map<NUVUnicodeString, int> byName;
};

// Works in three steps: read and parse all lines, create the new DLNames in one registry call,
// then report line by line and append the rows. Returns true when at least one line named a DLName
// that already exists.
bool NUVFmuDLNameConfigure::ReadSearchOrderFile(unsigned int descriptor) {
  ImportedRows rows;
  for (std::size_t row = 0; row < rows_.size(); ++row) rows.byName.emplace(rows_[row].name, static_cast<int>(row));
  // The names the registry holds as the file is read, asked once.
  const NUVFmuDLNameTree::Names held = NUVFmuDLNameTree::AllDLNames(nullptr);
  std::unordered_set<NUVUnicodeString> defined;
  for (int i = 1; i <= held.names.Size(); ++i) defined.insert(held.names[i]);
  std::vector<ImportedLine> lines;
  std::vector<NUVDLNameCreation> batch;
  std::string text;
  bool tooLong = false;
  for (int lineNumber = 1; OrderFile::ReadLine(descriptor, text, tooLong); ++lineNumber) {
    // Editors may begin a UTF-8 file with a byte-order mark: it is no part of the first name.
    if (lineNumber == 1 && text.starts_with(OrderFile::ByteOrderMark)) text.erase(0, OrderFile::ByteOrderMark.size());
    ImportedLine line;
    line.number = lineNumber;
    line.tooLong = tooLong;
    if (!tooLong) line.line = OrderFile::ParseLine(text);
    const OrderFile::Line& l = line.line;
    if (!tooLong && l.kind == OrderFile::LineKind::Definition && !rows.byName.count(l.name)) {
      // If the registry did not give its list of names, the set is empty and proves nothing, so
      // each name is asked for on its own.
      line.definedBefore = held.answered ? defined.count(l.name) > 0 : IsDefined(l.name);
      if (!line.definedBefore) {
        // The index the creation gets in the batch, taken before it is added. For lines A, B, A,
        // where only B is known already, the entries are 0, -1 and 1. An index stays right when
        // the vector grows; a pointer would not.
        line.entry = static_cast<int>(batch.size());
        batch.push_back({l.name, l.unixFolder, l.windowsFolder, l.parent, S_OK});
      }
    }
    // From here on l refers to a moved-from object and must not be read.
    lines.push_back(std::move(line));
  }
  // A name given twice is refused the second time by the registry; a line whose DLName it refused
  // leaves the later lines of that name to be tried, as one change per line would.
  if (!batch.empty()) NUVCreateDLNamesMultiEx(batch);
  bool clash = false;
  // A line without an entry is passed S_OK as a filler. It is never taken for a created DLName:
  // such a line is unreadable, empty, already listed or defined before, and the report returns on
  // each of these before it looks at the result.
  for (const ImportedLine& line : lines)
    if (ReportImportedLine(line, line.entry >= 0 ? batch[static_cast<std::size_t>(line.entry)].result : S_OK, rows))
      clash = true;
  return clash;
}

bool NUVFmuDLNameConfigure::ReportImportedLine(const ImportedLine& imported, HRESULT created, ImportedRows& rows) {
  const NUVUnicodeString number = Number(imported.number);
  // Shows why a line was not imported, with its number in the text. It returns false so that the
  // caller can return it directly as "no clash".
  auto refuse = [&](const char* key, const char* defaultText) {
    NUVFmuDLNameShowBox(importDialog_, "error", kErrorStyle, CatalogText(key, defaultText, &number, 1),
                        Resource("ErrorDLName", "DLName"));
    return false;
  };
  if (imported.tooLong) return refuse("ErrorLineTooLongText", "Line /P01 is longer than 259 characters: it is not imported.");
  const OrderFile::Line& line = imported.line;
  switch (line.kind) {
    case OrderFile::LineKind::Empty:
      return false;
    case OrderFile::LineKind::NotText:
      return refuse("ErrorLineNotTextText", "Line /P01 is not text: it is not imported.");
    case OrderFile::LineKind::NoName:
      return refuse("ErrorLineNoNameText", "Line /P01 has no DLName: it is not imported.");
    case OrderFile::LineKind::WrongFields:
      return refuse("ErrorLineFieldsText",
                    "Line /P01 does not hold a DLName, its Windows folder and its Unix folder, each followed by "
                    "\";\": it is not imported.");
    case OrderFile::LineKind::Definition:
      break;
  }
  const auto row = rows.byName.find(line.name);
  const int listed = row == rows.byName.end() ? -1 : row->second;
  // A name given twice in the file also ends up here: its first line has added it to byName, so
  // the second is reported as existing even though its own creation was refused too.
  if (listed >= 0 || imported.definedBefore) {
    // The box key carries the row number counted from 1: row 4 gives "error5". A name without a
    // row gets plain "error".
    const NUVString key = listed >= 0 ? NUVString("error" + std::to_string(listed + 1)) : NUVString("error");
    ShowAlreadyExists(importDialog_, key, line.name, AtLine(imported.number));
    return true;
  }
  if (created == NUV_E_ALREADY_EXISTS) {  // another process made it since it was looked up
    ShowAlreadyExists(importDialog_, "error", line.name, AtLine(imported.number));
    return true;
  }
  if (FAILED(created)) {
    ShowError(line.name, line.windowsFolder, created, AtLine(imported.number));
    return false;
  }
  // Must come before AppendRow: the present size of rows_ is the number the new row will get. With
  // 5 rows it is 5, and after the append it would be 6.
  rows.byName.emplace(line.name, static_cast<int>(rows_.size()));
  AppendRow(line.name, line.windowsFolder, line.unixFolder);
  return false;
}

// ---- boxes --------------------------------------------------------------------------------------

NUVUnicodeString NUVFmuDLNameConfigure::Resource(const char* key, const char* defaultText) const {
  NUVUnicodeString text;
  // A key without a resource gives the built-in text, so the dialog stays readable when its
  // resource file lacks an entry.
  if (!GetResourceValueFromKey(key, text)) text = defaultText;
  return text;
}

// Picks the text by the result and puts its subject in front: the Windows folder when the folder
// is at fault, otherwise the DLName. Import adds the line of the file at the end through where.
void NUVFmuDLNameConfigure::ShowError(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder, HRESULT rc,
                                      const NUVUnicodeString& where) {
  // Zero and positive results mean success, and no box is shown for them.
  if (rc >= 0) return;
  NUVUnicodeString message;
  if (rc == NUV_E_NAME_USED_BY_FILE)
    message = windowsFolder +
              Resource("FolderNotFound", "\nFolder not found.\nPlease verify that the folder name is correct.");
  else if (rc == NUV_E_LOCKED)
    message =
        name + Resource("LockedDLName", "\nDLName locked by your administrator.\nYou are not allowed to modify it.");
  else
    message = name + Resource("InternalError", "\nInternal error.");
  NUVFmuDLNameShowBox(this, "error", kErrorStyle, message + where, Resource("ErrorDLName", "DLName"));
}

// The caller gives the parent so that the box belongs to the dialog in use: Rename passes this
// dialog, the import its file dialog.
void NUVFmuDLNameConfigure::ShowAlreadyExists(NUVDialog* parent, const NUVString& key, const NUVUnicodeString& name,
                                              const NUVUnicodeString& where) {
  NUVFmuDLNameShowBox(
      parent, key.c_str(), kErrorStyle,
      name + Resource("RenameError", "\nThe DLName already exists.\nYou must enter a different name.") + where,
      Resource("ErrorDLName", "DLName"));
}
