// NUVFmuDLNameList.cpp
// The DLName list: construction, fill, selection and activation, creation and deletion. Renaming,
// folder changes, locks and the context menu are in NUVFmuDLNameListEdit.cpp.
#include "NUVFmuDLNameList.h"

#include "NUVDLNameRegistry.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgRenderText.h"
#include "NUVDlgStyles.h"
#include "NUVEnv.h"
#include "NUVFmuDLNameListRules.h"
#include "NUVFmuDLNameTree.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"
#include "NUVTrace.h"

// Shows one level of the DLName tree as a table and turns user actions into registry calls and
// notifications to the father window. FillList asks NUVFmuDLNameTree for the names of the level
// and FillRow writes each row; the father then learns of selections and activations through
// notification objects that are members of the list and are reused for each report. CreateDLName
// and DeleteDLNames change the registry first and the table only after the registry accepted, so
// that a refusal leaves the rows as they were. The multi list must exist before the other
// operations, which return early while it is null. The firstFill state is shared by the lists of
// the process and links FillList, RunFirstFill, CreateDLName and OnListSelect.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_DLNameSelectedNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_DLNameActivatedNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_DLNameCreatedNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_DLNameDeletedNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_DLNameRenamedNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_CmdImportNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList_CmdExportNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameList, NUVDlgFrame::MetaObject());

NUVFmuDLNameList_DLNameSelectedNotification::NUVFmuDLNameList_DLNameSelectedNotification() : NUVNotification(0) {}
NUVFmuDLNameList_DLNameSelectedNotification::~NUVFmuDLNameList_DLNameSelectedNotification() = default;
NUVFmuDLNameList_DLNameActivatedNotification::NUVFmuDLNameList_DLNameActivatedNotification() : NUVNotification(0) {}
NUVFmuDLNameList_DLNameActivatedNotification::~NUVFmuDLNameList_DLNameActivatedNotification() = default;
NUVFmuDLNameList_DLNameCreatedNotification::NUVFmuDLNameList_DLNameCreatedNotification() : NUVNotification(0) {}
NUVFmuDLNameList_DLNameCreatedNotification::~NUVFmuDLNameList_DLNameCreatedNotification() = default;
NUVFmuDLNameList_DLNameDeletedNotification::NUVFmuDLNameList_DLNameDeletedNotification() : NUVNotification(0) {}
NUVFmuDLNameList_DLNameDeletedNotification::~NUVFmuDLNameList_DLNameDeletedNotification() = default;
NUVFmuDLNameList_DLNameRenamedNotification::NUVFmuDLNameList_DLNameRenamedNotification() : NUVNotification(0) {}
NUVFmuDLNameList_DLNameRenamedNotification::~NUVFmuDLNameList_DLNameRenamedNotification() = default;
NUVFmuDLNameList_CmdImportNotification::NUVFmuDLNameList_CmdImportNotification() : NUVNotification(0) {}
NUVFmuDLNameList_CmdImportNotification::~NUVFmuDLNameList_CmdImportNotification() = default;
NUVFmuDLNameList_CmdExportNotification::NUVFmuDLNameList_CmdExportNotification() : NUVNotification(0) {}
NUVFmuDLNameList_CmdExportNotification::~NUVFmuDLNameList_CmdExportNotification() = default;

namespace {

// The notification classes are known to the object model once the library is loaded.
[[maybe_unused]] const NUVMetaClass* const kNotificationMetas[] = {
    NUVFmuDLNameList_DLNameSelectedNotification::MetaObject(),
    NUVFmuDLNameList_DLNameActivatedNotification::MetaObject(),
    NUVFmuDLNameList_DLNameCreatedNotification::MetaObject(),
    NUVFmuDLNameList_DLNameDeletedNotification::MetaObject(),
    NUVFmuDLNameList_DLNameRenamedNotification::MetaObject(),
    NUVFmuDLNameList_CmdImportNotification::MetaObject(),
    NUVFmuDLNameList_CmdExportNotification::MetaObject(),
};

constexpr NUVStyle kFrameStyle = NUVDlgStyles::Frame;
constexpr NUVStyle kListStyle = NUVDlgStyles::ColumnList;
constexpr NUVStyle kMenuStyle = NUVDlgStyles::ContextMenu;
// Five columns although the named ones run from 1 to 4: column 0 has no title, has width 0 and is
// hidden.
constexpr int kColumnCount = 5;

// How many free names a creation tries when other processes take them first.
constexpr int kCreateAttempts = 100;

// The first-fill state, one for every list of the process.
enum class FirstFill { NeverFilled, CreatedAutomatically, RemovalPending, Normal };
// The state goes from NeverFilled to CreatedAutomatically while RunFirstFill calls CreateDLName,
// to RemovalPending once a name was stored, and to Normal when the selection handler has removed
// it. Normal is never left again, so a second list, or a later fill of an empty level, does not
// repeat the sequence.
FirstFill firstFill = FirstFill::NeverFilled;

// The three-way order handed to NUVFmuDLNameTree for the rows: negative, zero or positive as the
// string's own operators decide.
int CompareExactly(const NUVUnicodeString& a, const NUVUnicodeString& b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// Whether NO_DLNAME_CREATION_ON_ROOT_AS_USER is defined, read once for the whole process.
bool RootCreationForbiddenForUsers() {
  // Only the presence of the variable counts: a value of 0 forbids the creation too. A change of
  // the environment after the first call is not seen.
  static const bool forbidden = NUVGetEnv("NO_DLNAME_CREATION_ON_ROOT_AS_USER") != nullptr;
  return forbidden;
}

// name + separator + child, without doubling a separator that folder already ends with.
NUVUnicodeString Below(const NUVUnicodeString& folder, char16_t separator, const NUVUnicodeString& child) {
  NUVUnicodeString path(folder);
  const int length = folder.GetLengthInChar();
  // The length is tested first, so an empty folder never indexes character -1; it yields the
  // separator and the child. Either kind of slash counts as an ending: "/tmp" and DLNAME1 give
  // "/tmp/DLNAME1", and "C:\" and DLNAME1 give "C:\DLNAME1" with a single backslash.
  if (length == 0 || (folder[length - 1] != u'/' && folder[length - 1] != u'\\')) path.Append(separator);
  path += child;
  return path;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

NUVFmuDLNameList::NUVFmuDLNameList(NUVDialog* parent, const NUVString&, NUVStyle style)
    : NUVDlgFrame(parent, "DLNameFrame", kFrameStyle), styleFlags_(style) {
  static NUVTrace trace("FMUDLNAME", "STDOUT", 1024);  // the administration classes' channel
  // The preset 'u' means that a GetMode that writes nothing leaves the list in user mode. A
  // written letter other than 'U' or 'u' selects administrator mode.
  char mode = 'u';
  NUVSettingRepository::GetMode(mode);
  mode_ = (mode == 'U' || mode == 'u') ? UserMode : AdministratorMode;
  readOnly_ = (styleFlags_ & ReadOnlyStyle) != 0 ? 1 : 0;
  noRootCreation_ = NUVGetEnv("NO_DLNAME_CREATION_ON_ROOT_AS_USER") != nullptr ? 1 : 0;
  // mode_, styleFlags_ and readOnly_ must be set by now, since BuildMultiList reads the style and
  // readOnly_ to choose single selection and editable columns. The context menu comes afterwards
  // because the multi list is its parent.
  BuildMultiList();
  // A chooser list gets its menu even when it is read-only; a detailed list gets one only when it
  // can be edited.
  if (IsChooserList() || (IsDetailed() && !readOnly_)) BuildContextMenu();
}

NUVFmuDLNameList::~NUVFmuDLNameList() = default;

NUVString NUVFmuDLNameList::GetResourceFilename(int index) const {
  // Index 0 names this class's own resource file and higher indexes are passed to the base class
  // one lower, so index 1 here is index 0 of NUVDlgFrame. A derived class can extend the chain in
  // the same way.
  if (index == 0) return "NUVFmuDLNameList";
  return NUVDlgFrame::GetResourceFilename(index - 1);
}

void NUVFmuDLNameList::BuildMultiList() {
  // A chooser list selects a single row; the others allow several, which DeleteDLNames and
  // GetSelectedDLNames are written for.
  multiList_ = new NUVDlgMultiList(this, "DLNameList", kListStyle | (IsChooserList() ? 0 : NUVDlgMultiList::MultipleSelection));
  Attach4Sides(multiList_);
  multiList_->SetColumnTitles({NUVUnicodeString(), NUVUnicodeString(),
                               NUVFmuDLNameListText("Column.DLName", "DLName"),
                               NUVFmuDLNameListText("Column.WindowsFolder", "Windows Folder"),
                               NUVFmuDLNameListText("Column.UnixFolder", "Unix Folder")});
  const int widths[kColumnCount] = {0, 1, 9, 12, 12};
  for (int column = 0; column < kColumnCount; ++column) multiList_->SetColumnTextWidth(column, widths[column]);
  // This opens whole columns for editing. FillRow then settles it row by row, from the lock of
  // each DLName.
  if (!readOnly_)
    for (int column : {DLNameColumn, WindowsFolderColumn, UnixFolderColumn}) multiList_->SetColumnEditable(column, 1);
  multiList_->SetColumnVisibility(0, Hidden);
  AddAnalyseNotificationCB(multiList_, multiList_->GetListActivateNotification(), &NUVFmuDLNameList::OnListActivate);
  AddAnalyseNotificationCB(multiList_, multiList_->GetListSelectNotification(), &NUVFmuDLNameList::OnListSelect);
  AddAnalyseNotificationCB(multiList_, multiList_->GetListCellModifyNotification(), &NUVFmuDLNameList::OnCellModify);
}

void NUVFmuDLNameList::BuildContextMenu() {
  contextMenu_ = new NUVDlgContextualMenu(multiList_, "CtxMenu", kMenuStyle);
  AddAnalyseNotificationCB(contextMenu_, contextMenu_->GetVisibilityNotification(),
                           &NUVFmuDLNameList::OnContextMenuShow);
}

// ---- fill --------------------------------------------------------------------------------------

void NUVFmuDLNameList::FillList(const NUVUnicodeString& level, int notify) {
  if (!multiList_) return;
  multiList_->ClearLine(-1);
  // The level is copied before selectedDLName_ is cleared and the parameter is not read after
  // that, so a caller may pass a reference to selectedDLName_ or to currentLevel_ itself, as
  // DeleteDLNames does.
  currentLevel_ = level;
  selectedDLName_ = NUVUnicodeString();

  const NUVFmuDLNameTree::Names shown = currentLevel_.IsEmpty()
                                            ? NUVFmuDLNameTree::Roots(CompareExactly)
                                            : NUVFmuDLNameTree::SubDLNames(currentLevel_, CompareExactly);
  // RunFirstFill stands last in the condition because it creates a DLName: it runs only when the
  // first fill of the process finds an empty level in an editable detailed list. When it returns
  // true the fill ends here and notify is not acted on.
  if (firstFill == FirstFill::NeverFilled && shown.names.IsEmpty() && IsDetailed() && !readOnly_ && RunFirstFill())
    return;

  firstFill = FirstFill::Normal;
  // When the registry did not answer, the table stays empty, the column layout is left alone and
  // no selection is reported, even with notify set.
  if (!shown.answered) return;
  // Rows count from 0 while the name list counts from 1, hence row + 1: row 0 shows names[1].
  for (int row = 0; row < shown.names.Size(); ++row) FillRow(row, shown.names[row + 1]);
  SetColumnLayout();
  if (notify) SendSelected(NUVUnicodeString(), 0);
}

// The first fill of the process found an empty level: one DLName is made, selected and, by that
// selection, removed again with its row. False when the creation was refused (the fill goes on).
bool NUVFmuDLNameList::RunFirstFill() {
  // Set before the call because CreateDLName tests for this state and, after a success, moves it
  // on to RemovalPending. Any other state after the call means that no DLName was stored.
  firstFill = FirstFill::CreatedAutomatically;
  CreateDLName();
  if (firstFill != FirstFill::RemovalPending) {
    firstFill = FirstFill::Normal;
    return false;
  }
  multiList_->SetSelect(0, 1);
  // If the selection has already been handled, OnListSelect has removed the row and cleared the
  // selection, and the count is 0. Otherwise the name is taken from the selected row, so that the
  // handler removes the DLName the table really shows.
  if (multiList_->GetSelectCount() > 0) automaticDLName_ = FirstSelectedDLName();
  return true;
}

void NUVFmuDLNameList::FillRow(int row, const NUVUnicodeString& name) {
  bool editable = true;
  bool editabilityKnown = false;
  if (IsDetailed() && !readOnly_) {
    // A lock that cannot be read, or whose look is not known, leaves editabilityKnown false: the
    // row gets no icon and SetRowEditable is not called for it.
    if (const std::optional<char> lock = NUVFmuDLNameTree::LockOf(name)) {
      const NUVFmuDLNameLockLook look = NUVFmuDLNameLockLookOf(*lock, mode_ == AdministratorMode);
      if (look.known) {
        multiList_->SetColumnItem(LockColumn, NUVUnicodeString(), look.icon, row, NUVDlgMultiList::Append);
        editable = look.editable;
        editabilityKnown = true;
      }
    }
  } else {
    // Read-only lists and lists without details never ask for the lock; their rows are simply
    // closed for editing.
    editable = false;
    editabilityKnown = true;
  }
  multiList_->SetColumnItem(DLNameColumn, name, NUVFmuDLNameFolderIcon, row, NUVDlgMultiList::Append);
  if (editabilityKnown) multiList_->SetRowEditable(row, editable ? 1 : 0);
  if (IsDetailed()) {
    // Each folder is written only when the definition has it, so a DLName defined for one platform
    // shows an empty cell for the other.
    if (const std::optional<NUVFmuDLNameTree::Definition> d = NUVFmuDLNameTree::DefinitionOf(name)) {
      if (d->windowsPresent) multiList_->SetColumnItem(WindowsFolderColumn, d->windowsFolder, row, NUVDlgMultiList::Append);
      if (d->unixPresent) multiList_->SetColumnItem(UnixFolderColumn, d->unixFolder, row, NUVDlgMultiList::Append);
    }
  }
}

void NUVFmuDLNameList::SetColumnLayout() {
  // Columns are hidden here but never shown again, so repeated fills give the same layout. In user
  // mode the Windows column takes over the width of the hidden Unix column: 12 + 12 = 24.
  if (mode_ == UserMode) {
    multiList_->SetColumnVisibility(UnixFolderColumn, Hidden);
    multiList_->SetColumnTextWidth(WindowsFolderColumn, 24);
  }
  // Without details the name column takes the width of both folder columns as well: 9 + 12 + 12 =
  // 33. This comes second, so it also hides the Windows column that user mode has just widened.
  if (!IsDetailed()) {
    for (int column : {WindowsFolderColumn, UnixFolderColumn, LockColumn}) multiList_->SetColumnVisibility(column, Hidden);
    multiList_->SetColumnTextWidth(DLNameColumn, 33);
  }
}

// ---- selection and activation ------------------------------------------------------------------

void NUVFmuDLNameList::OnListSelect(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!multiList_) return;
  // This selection was made by RunFirstFill and not by the user: the automatic DLName is removed
  // with its row and nothing is reported. The state becomes Normal before the calls that follow,
  // so a selection event raised by them takes the ordinary path.
  if (firstFill == FirstFill::RemovalPending) {
    firstFill = FirstFill::Normal;
    NUVRemoveDLName(automaticDLName_);
    const int row = RowOf(automaticDLName_);
    if (row >= 0) multiList_->ClearLine(row);
    multiList_->ClearSelect(0);
    return;
  }
  selectedDLName_ = FirstSelectedDLName();
  if (multiList_->GetSelectCount() == 0) {
    SendSelected(NUVUnicodeString(), 0);
    return;
  }
  // A copy, so that the lock change and the report below keep working on the same name if
  // selectedDLName_ changes in between.
  const NUVUnicodeString name = selectedDLName_;
  const std::optional<char> read = NUVFmuDLNameTree::LockOf(name);
  const char lock = read.value_or('v');
  if (!read) {
    // The row shows a DLName another process removed: the parent is told that no DLName is selected,
    // so that it never acts on the one selected before.
    SendSelected(NUVUnicodeString(), 0);
    return;
  }
  // A selection in the lock column acts as a click on the lock, but only for an administrator in
  // an editable detailed list with exactly one row selected. The ordinary selection report is sent
  // in either case.
  if (multiList_->GetSelectedColumn() == LockColumn && mode_ == AdministratorMode && IsDetailed() && !readOnly_ &&
      multiList_->GetSelectCount() == 1)
    ToggleLock(name, lock, multiList_->GetSelectedRows().front());
  SendSelected(name, NUVFmuDLNameIsHighLock(lock) ? 1 : 0);
}

void NUVFmuDLNameList::OnListActivate(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Activation in a folder or lock column does not open the level. The name sent is the one
  // OnListSelect stored, so with several rows selected it is the first of them.
  if (!multiList_ || multiList_->GetSelectedColumn() != DLNameColumn || multiList_->GetSelectCount() == 0) return;
  SendActivated(selectedDLName_);
}

void NUVFmuDLNameList::SendSelected(const NUVUnicodeString& name, int highLock) {
  // The one notification object is overwritten by each report, so a receiver that needs the values
  // later must copy them. All four fields are set each time, so nothing is left over from the
  // report before.
  selectedNotification_.selectedDLName = name;
  selectedNotification_.currentLevel = currentLevel_;
  selectedNotification_.highLock = highLock;
  selectedNotification_.dlnameCount = GetDLNameCount();
  SendNotification(GetFather(), &selectedNotification_);
}

void NUVFmuDLNameList::SendActivated(const NUVUnicodeString& dlname) {
  activatedNotification_.dlname = dlname;
  SendNotification(GetFather(), &activatedNotification_);
}

// The count of the whole list without its names: every report of the list carries it, so walking
// down a chain of DLNames level by level costs time linear in its depth, not in depth times size.
int NUVFmuDLNameList::GetDLNameCount() const {
  unsigned int count = 0;
  // A failed count is reported as 0, which the father cannot tell from an empty registry.
  if (FAILED(NUVGetDLNameCount(count))) return 0;
  return static_cast<int>(count);
}

int NUVFmuDLNameList::RowOf(const NUVUnicodeString& name) const {
  // Names are compared exactly and the first match wins. A null list and an absent name both give
  // -1.
  for (int row = 0; multiList_ && row < multiList_->GetLineCount(); ++row)
    if (multiList_->GetColumnItem(DLNameColumn, row) == name) return row;
  return -1;
}

NUVUnicodeString NUVFmuDLNameList::FirstSelectedDLName() const {
  if (!multiList_) return NUVUnicodeString();
  const std::vector<int> rows = multiList_->GetSelectedRows();
  return rows.empty() ? NUVUnicodeString() : multiList_->GetColumnItem(DLNameColumn, rows.front());
}

void NUVFmuDLNameList::GetSelectedDLNames(NUVListValNUVUnicodeString& names) const {
  if (!multiList_) return;
  const int count = multiList_->GetSelectCount();
  // Returns before the buffer is made, so GetSelect is never called with a count of 0. GetSelect
  // may deliver fewer names than the count announced, and only those delivered are appended.
  if (count == 0) return;
  std::vector<NUVUnicodeString> texts(static_cast<std::size_t>(count));
  const int given = multiList_->GetSelect(DLNameColumn, texts.data(), count);
  for (int i = 0; i < given; ++i) names.Append(texts[static_cast<std::size_t>(i)]);
}

// ---- creation ----------------------------------------------------------------------------------

HRESULT NUVFmuDLNameList::CreateDLName() {
  if (!multiList_) return E_FAIL;
  const NUVUnicodeString prefix = NUVFmuDLNameListText("DefaultDLNamePrefix.Text", "DLNAME");
  // All DLNames are read, not just those of the level shown, because a name in use anywhere in the
  // tree is not free.
  const NUVFmuDLNameTree::Names existing = NUVFmuDLNameTree::AllDLNames(nullptr);
  // In user mode at the root level the variable refuses the creation without a box; the caller
  // sees only E_FAIL.
  if (RootCreationForbiddenForUsers() && currentLevel_.IsEmpty() && mode_ != AdministratorMode) return E_FAIL;

  NUVUnicodeString baseUnix, baseWindows;
  // An administrator, or anyone at the root level, starts from one environment value used for both
  // platforms, with "/tmp" and "C:" when it gives nothing. A user below the root starts from the
  // folders of the parent DLName.
  if (mode_ == AdministratorMode || currentLevel_.IsEmpty()) {
    const char* value = NUVGetEnv("NUVDefaultDLName");
    baseUnix = baseWindows = NUVUnicodeString::FromUtf8(value ? value : "");
    if (baseUnix.IsEmpty()) baseUnix = "/tmp";
    if (baseWindows.IsEmpty()) baseWindows = "C:";
  } else {
    // A parent folder that is missing or empty gives no folder to create the new one in.
    const std::optional<NUVFmuDLNameTree::Definition> parent = NUVFmuDLNameTree::DefinitionOf(currentLevel_);
    if (!parent || parent->unixFolder.IsEmpty() || parent->windowsFolder.IsEmpty()) return E_FAIL;
    baseUnix = parent->unixFolder;
    baseWindows = parent->windowsFolder;
  }

  // The free name is read from the list, but another process may take it before this one stores it:
  // the registry refuses a name in use under its lock, and the next free name is tried.
  // A list that cannot be read gives no name, which the registry refuses.
  NUVUnicodeString name, unixFolder, windowsFolder;
  HRESULT rc = E_FAIL;
  int n = 0;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    // The counter n lives outside the attempts, so a name refused once is not tried again. With
    // DLNAME1 and DLNAME2 in the list the first attempt takes DLNAME3; if another process has just
    // stored that one, the next attempt starts at DLNAME4.
    if (existing.answered) {
      do {
        name = prefix + NUVUnicodeString().BuildFromNum(++n, "%d");
      } while (existing.names.Contains(name));
    }
    unixFolder = Below(baseUnix, u'/', name);
    windowsFolder = Below(baseWindows, u'\\', name);
    rc = NUVCreateDLNameMultiEx(name, unixFolder, windowsFolder, currentLevel_.IsEmpty() ? nullptr : &currentLevel_);
    // Only a name taken in the meantime is worth another attempt. Without an answered list the
    // name stays empty and a repeat would ask the same again. After 100 collisions the last
    // refusal is shown like any other error.
    if (rc != NUV_E_ALREADY_EXISTS || !existing.answered) break;
  }
  if (SUCCEEDED(rc)) {
    // The new row goes below the last one, whatever its name; the sorted order returns with the
    // next FillList.
    const int row = multiList_->GetLineCount();
    if (mode_ == AdministratorMode)
      multiList_->SetColumnItem(LockColumn, NUVUnicodeString(), NUVFmuDLNameUnlockedIcon, row, NUVDlgMultiList::Append);
    multiList_->SetColumnItem(DLNameColumn, name, NUVFmuDLNameFolderIcon, row, NUVDlgMultiList::Append);
    multiList_->SetColumnItem(WindowsFolderColumn, windowsFolder, row, NUVDlgMultiList::Append);
    multiList_->SetColumnItem(UnixFolderColumn, unixFolder, row, NUVDlgMultiList::Append);
    multiList_->SetRowEditable(row, 1);
    // Only a creation started by RunFirstFill is marked for removal; one the user asked for leaves
    // the state alone.
    if (firstFill == FirstFill::CreatedAutomatically) {
      firstFill = FirstFill::RemovalPending;
      automaticDLName_ = name;
    }
    return S_OK;
  }
  const NUVFmuDLNameCreateError error = NUVFmuDLNameCreateErrorOf(rc);
  ShowError("Error.Create.Title", "Create DLName Error", error.key, error.text, nullptr);
  return S_OK;
}

// ---- deletion ----------------------------------------------------------------------------------

void NUVFmuDLNameList::CollectSubDLNames(const NUVUnicodeString& dlname, NUVListValNUVUnicodeString& names) const {
  for (const NUVUnicodeString& name : NUVFmuDLNameTree::Descendants(dlname)) names.Append(name);
}

HRESULT NUVFmuDLNameList::DeleteDLNames(const NUVListValNUVUnicodeString& names) {
  const int n = names.Size();
  if (!multiList_ || n == 0) return E_FAIL;
  // Finds the row of each name before anything is deleted. A name without a row keeps -1 and the
  // whole call is refused. The same happens to a name given twice, because each row is assigned to
  // the first matching entry only.
  std::vector<int> rows(static_cast<std::size_t>(n), -1);
  for (int row = 0; row < multiList_->GetLineCount(); ++row) {
    const NUVUnicodeString text = multiList_->GetColumnItem(DLNameColumn, row);
    for (int i = 0; i < n; ++i)
      if (names[i + 1] == text) {
        rows[static_cast<std::size_t>(i)] = row;
        break;
      }
  }
  for (int row : rows)
    if (row < 0) return E_FAIL;
  // A row shows what the registry held at the last fill: a DLName that another process has moved
  // to another level, or removed, is not deleted from here; the list shows the level anew.
  for (int i = 1; i <= n; ++i)
    if (!NUVFmuDLNameIsSubDLNameOf(names[i], currentLevel_)) {
      ShowError("Error.Delete.Title", "Delete DLName Error", "Error.Delete.CantDeleteDLName.Text",
                "Cannot delete the specifed DLName.\nStop deleting.", nullptr);
      FillList(currentLevel_, 1);
      return E_FAIL;
    }

  enum class Stop { None, DLNameNotDeleted, SubDLNameNotDeleted };
  Stop stop = Stop::None;
  bool leftByAnswer = false;
  std::vector<bool> pending(static_cast<std::size_t>(n), true);
  // Each pass takes the pending name with the greatest row, so the table shrinks from the bottom
  // and the row numbers still to be used stay valid. Rows 1, 4 and 2 are handled as 4, 2, 1;
  // clearing row 1 first would have moved row 4 up to 3.
  for (int pass = 0; pass < n && stop == Stop::None; ++pass) {
    int chosen = -1;
    for (int i = 0; i < n; ++i)
      if (pending[static_cast<std::size_t>(i)] &&
          (chosen < 0 || rows[static_cast<std::size_t>(i)] > rows[static_cast<std::size_t>(chosen)]))
        chosen = i;
    if (chosen < 0) continue;
    const NUVUnicodeString& name = names[chosen + 1];
    NUVListValNUVUnicodeString subDLNames;
    CollectSubDLNames(name, subDLNames);
    bool remains = false;
    if (!subDLNames.IsEmpty()) {
      // Any answer other than Yes keeps this DLName with its sub-DLNames, but the loop goes on
      // with the other names.
      if (AskDeleteSubDLNames(name, subDLNames) == NUVDlgNotify::YesButton) {
        // The collected list has each DLName before its own sub-DLNames, so walking it backwards
        // removes children before their parents: A, B below A, C below B go as C, B, A. On a
        // failure the ones already removed stay removed, the DLName itself is kept, and no further
        // names are tried.
        for (int i = subDLNames.Size(); i >= 1; --i)
          if (FAILED(NUVRemoveDLName(subDLNames[i]))) {
            stop = Stop::SubDLNameNotDeleted;
            remains = true;
            break;
          }
      } else {
        remains = true;
        leftByAnswer = true;
      }
    }
    if (!remains) {
      // The row is cleared only after the registry removed the DLName, so a failed removal stays
      // visible in the table.
      if (SUCCEEDED(NUVRemoveDLName(name))) multiList_->ClearLine(rows[static_cast<std::size_t>(chosen)]);
      else stop = Stop::DLNameNotDeleted;
    }
    pending[static_cast<std::size_t>(chosen)] = false;
  }

  // After a full run, even one with a refused question, the father is told that nothing is
  // selected and gets the new count. After an error the selection stays as it is and no report is
  // sent.
  if (stop == Stop::None) {
    multiList_->ClearSelect(0);
    selectedDLName_ = NUVUnicodeString();
    SendSelected(NUVUnicodeString(), 0);
  }
  // One No is enough for E_FAIL: with X deleted and Y kept by the answer, the last box below is
  // shown although X is gone.
  if (stop == Stop::None && !leftByAnswer) return S_OK;
  if (stop == Stop::DLNameNotDeleted)
    ShowError("Error.Delete.Title", "Delete DLName Error", "Error.Delete.CantDeleteDLName.Text",
              "Cannot delete the specifed DLName.\nStop deleting.", nullptr);
  else if (stop == Stop::SubDLNameNotDeleted)
    ShowError("Error.Delete.Title", "Delete DLName Error", "Error.Delete.CantDeleteSubDLName.Text",
              "Cannot delete a sub DLName.\nStop deleting.", nullptr);
  else
    ShowError("Error.Delete.Title", "Delete DLName Error", "Error.Delete.AllDLNameNotDeleted.Text",
              "All DLNames are not deleted.", nullptr);
  return E_FAIL;
}

int NUVFmuDLNameList::AskDeleteSubDLNames(const NUVUnicodeString& name, const NUVListValNUVUnicodeString& subDLNames) {
  NUVUnicodeString text;
  if (subDLNames.Size() == 1) {
    text = NUVMsgCatalog::BuildMessage(
        NUVFmuDLNameListCatalog, "Warning.DeleteSubDLName.One.Text", &name, 1,
        "There's a SubDLName to delete with this DLName.\nDo you still want to delete this DLName and it's sub-DLName...?");
  } else {
    text = NUVMsgCatalog::BuildMessage(NUVFmuDLNameListCatalog, "Warning.DeleteSubDLName.MoreThanOne.Text", &name, 1,
                                       "They're SubDLNames to delete with this DLName.\nDo you still want to delete "
                                       "this DLName and it's sub-DLNames...?");
    // At most nine names are listed to keep the box small, so of twelve sub-DLNames the first nine
    // appear. With a single sub-DLName the text does not list it.
    for (int i = 1; i <= subDLNames.Size() && i <= 9; ++i) {
      text.Append(u'\n');
      text += subDLNames[i];
    }
  }
  const NUVUnicodeString title = NUVFmuDLNameListText("Warning.DeleteSubDLName.Title", "Delete DLName Warning");
  auto* box = new NUVDlgNotify(this, "warning", NUVDlgStyles::QuestionYesNoBox);
  // Blocks until the user answers, so the rows computed by DeleteDLNames wait unchanged in its
  // local variables meanwhile. The box is released only after its answer has been read.
  const int answer = box->DisplayBlocked(text, title);
  box->RequestDelayedDestruction();
  return answer;
}

void NUVFmuDLNameList::ShowError(const char* titleKey, const char* titleDefault, const char* textKey,
                                 const char* textDefault, const NUVUnicodeString* parameters, int count) {
  const NUVUnicodeString title = NUVFmuDLNameListText(titleKey, titleDefault);
  // The count matters only when parameters are given; with null it is replaced by 0, so callers
  // may leave the default of 1.
  const NUVUnicodeString text =
      NUVMsgCatalog::BuildMessage(NUVFmuDLNameListCatalog, textKey, parameters, parameters ? count : 0, textDefault);
  auto* box = new NUVDlgNotify(this, "error", NUVDlgStyles::ErrorBox);
  box->DisplayBlocked(text, title);
  box->RequestDelayedDestruction();
}

void NUVFmuDLNameList::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  // The base class writes its part first and this class appends to the same list. The level is
  // quoted, so an empty one, the roots, still shows as a value.
  NUVDlgFrame::DescribeState(attributes, details);
  attributes.push_back("level=" + NUVDlgQuote(currentLevel_));
  attributes.push_back(mode_ == AdministratorMode ? "administrator" : "user");
  if (readOnly_) attributes.push_back("read-only");
}
