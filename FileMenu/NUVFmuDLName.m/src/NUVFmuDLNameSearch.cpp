// NUVFmuDLNameSearch.cpp
// The search dialog and its search engine.
#include "NUVFmuDLNameSearch.h"

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgIconNames.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgStyles.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgServices.h"
#include "NUVDocEnvSettings.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameAdminController.h"
#include "NUVFmuDLNameDLNCombo.h"
#include "NUVFmuDLNameMessageBoxes.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDLNameSortedView.h"
#include "NUVFmuDLNameToolsFileView.h"
#include "NUVFmuDLNameToolsMatch.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFmuDevelFlags.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"
#include "NUVSysPreferenceRepository.h"
#include "NUVTime.h"

// Searches the DLName tree and, in the files mode, the folders behind it, and shows the hits in a
// sortable list. OnSelectPBSearch reads the widgets, Search walks one snapshot of the tree, and
// the hits become records in records_, which UpdateList sorts and hands to the list. For the
// detailed list, SearchFolders matches file names first; StartPendingFiles then reads statuses in
// batches, and FinishPendingFiles makes the records and closes the directories. A cancellation
// travels through these steps in stopped_. Selecting rows fills resultNotification_, which OK
// sends to the father and closing sends empty.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameSearch_SearchNotification, NUVNotification::MetaObject());
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameSearch, NUVDlgDialog::MetaObject());

namespace {

// The notification class is known to the object model once the library is loaded.
[[maybe_unused]] const NUVMetaClass* const kSearchNotificationMeta = NUVFmuDLNameSearch_SearchNotification::MetaObject();

using FileView = NUVFmuDLNameToolsFileView;

constexpr NUVStyle kWindowStyle = 0x80601;
constexpr int kLeft = NUVDlgStyles::JustifyLeft;
constexpr int kStretched = NUVDlgStyles::JustifyStretch;
constexpr int kOn = NUVDlgCheckButton::On;
constexpr int kOff = NUVDlgCheckButton::Off;
constexpr const char* kCatalog = "NUVFmuDLNameSearch";
constexpr const char* kPreferences = "DLNamesPreferences";

NUVUnicodeString Text(const char* key, const char* defaultText) {
  return NUVMsgCatalog::BuildMessage(kCatalog, key, nullptr, 0, NUVUnicodeString(defaultText));
}

// The administrator's value of an option (on when it reads 1) and whether a site locked it.
struct AdminOption {
  bool on = false;
  bool locked = false;
};

// The results of the two calls are not looked at. value starts at 0 and lock at '0', so whatever a
// call leaves untouched reads as off and unlocked.
AdminOption ReadAdminOption(HRESULT (*get)(unsigned char&), HRESULT (*info)(NUVSettingInfo&)) {
  AdminOption option;
  unsigned char value = 0;
  get(value);
  option.on = value == 1;
  NUVSettingInfo settingInfo;
  info(settingInfo);
  char lock = '0';
  settingInfo.GetLock(lock);
  option.locked = lock == 'R' || lock == 'r';
  return option;
}

struct AdminOptions {
  AdminOption dlnameOnly, subDLName, rootDLName, caseSensitive;
};

// Nothing is cached: the options are read again at each call, so WriteDLNamePreferences sees a
// lock set after the dialog was opened.
AdminOptions ReadAdminOptions() {
  using C = NUVFmuDLNameAdminController;
  AdminOptions o;
  o.dlnameOnly = ReadAdminOption(C::GetDLNameOnlySettings, C::GetDLNameOnlyInfo);
  o.subDLName = ReadAdminOption(C::GetSubDLNameSettings, C::GetSubDLNameInfo);
  o.rootDLName = ReadAdminOption(C::GetRootDLNameSettings, C::GetRootDLNameInfo);
  o.caseSensitive = ReadAdminOption(C::GetOptCasesSettings, C::GetOptCasesInfo);
  return o;
}

// A missing button counts as off. The conditions for searching files therefore test dlnameOnly_
// itself as well, since a null button would otherwise look like an unchecked one.
bool IsOn(const NUVDlgCheckButton* button) { return button && button->GetState() == kOn; }

// The part of a display path after its last "/" (the whole path without one).
NUVUnicodeString LastComponent(const NUVUnicodeString& path) {
  // For "/A/B" slash is 2 and SubString(3, 1) gives "B"; a path that ends in "/" gives an empty
  // name.
  const int slash = path.SearchLastChar(u'/');
  return slash < 0 ? path : path.SubString(slash + 1, path.GetLengthInChar() - slash - 1);
}

// The icon of a result row.
NUVString RowIcon(const FileView* record) {
  if (record->GetKind() == FileView::DLNameKind) return NUVDlgIconNames::Folder;
  if (record->GetKind() != FileView::FileKind) return NUVDlgIconNames::File;
  const NUVUnicodeString& type = record->GetType();
  if (type == NUVUnicodeString("model")) return "I_NUVModel";
  if (type == NUVUnicodeString("catalog")) return "I_NUVCatalog";
  // A type such as "NUVPart" gives the icon "I_NUVPart". "NUVModel" and "NUVCatalog" are kept out
  // of this rule and get the general file icon, because the model and catalog icons belong to the
  // types "model" and "catalog" tested above.
  if (type.SubString(0, 3) == NUVUnicodeString("NUV") && type != NUVUnicodeString("NUVModel") &&
      type != NUVUnicodeString("NUVCatalog"))
    return NUVString("I_") + type.ConvertToString();
  return NUVDlgIconNames::File;
}

}  // namespace

// ---- the result notification ----------------------------------------------------------------------

NUVFmuDLNameSearch_SearchNotification::NUVFmuDLNameSearch_SearchNotification() : NUVNotification(0) {}
NUVFmuDLNameSearch_SearchNotification::~NUVFmuDLNameSearch_SearchNotification() = default;

// The two lists run in parallel: entry i of one belongs to entry i of the other. A selected DLName
// is therefore appended with an empty file name rather than with none, which would shift the later
// pairs.
void NUVFmuDLNameSearch_SearchNotification::Append(const NUVUnicodeString& dlname, const NUVUnicodeString& fileName) {
  dlnames_.Append(dlname);
  fileNames_.Append(fileName);
}

void NUVFmuDLNameSearch_SearchNotification::RemoveAll() {
  dlnames_.RemoveAll();
  fileNames_.RemoveAll();
}

// ---- construction -------------------------------------------------------------------------------

struct NUVFmuDLNameSearch::PendingFolder {
  // Open handle owned by this entry from the moment it joins pendingFolders_; FinishPendingFiles
  // closes it after the statuses are read, or the dialog's destructor if it is still waiting then.
  NUVDirectory* directory = nullptr;
  NUVUnicodeString dlname;
  NUVUnicodeString path;   // the level's display path
  std::vector<NUVUnicodeString> names;
  // Names only: the names whose status is read (the others are files by their listing), and their
  // places in names; empty with every status read.
  bool everyStatus = true;
  // With names {a, b, c} where the listing tells the type of a and c only, asked is {b} and
  // askedAt is {1}. Both grow together and askedAt rises, which FinishPendingFiles relies on to
  // step through them once.
  std::vector<NUVUnicodeString> asked;
  std::vector<std::size_t> askedAt;
};

// A level noted during the walk whose files are searched afterwards. The folder is taken from the
// walk's snapshot, so opening it later needs no further question to the registry.
struct NUVFmuDLNameSearch::FileLevel {
  NUVUnicodeString dlname;
  NUVUnicodeString path;     // the level's display path
  NUVUnicodeString folder;
};

NUVFmuDLNameSearch::NUVFmuDLNameSearch(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgDialog(parent, key, kWindowStyle) {
  // Only the files flag alone selects the files mode: a style with both flags, or with neither,
  // gives DLNamesOnlyMode.
  mode_ = (style & (DLNamesAndFilesMode | DLNamesOnlyMode)) == DLNamesAndFilesMode ? DLNamesAndFilesMode
                                                                                   : DLNamesOnlyMode;
  compact_ = NUVFmuDevelFlags::IsDLNameNewUI() && !NUVFmuDLNameTree::IsTreeMode();

  BuildWidgets();
  // Needs the check buttons of BuildWidgets and comes before the callbacks are attached, so that
  // setting the buttons from the preferences cannot run WriteDLNamePreferences and write them
  // straight back.
  ReadDLNamePreferences();

  AddAnalyseNotificationCB(searchButton_, searchButton_->GetPushBActivateNotification(),
                           &NUVFmuDLNameSearch::OnSelectPBSearch);
  AddAnalyseNotificationCB(editor_, editor_->GetEditModifyExtNotification(), &NUVFmuDLNameSearch::OnSelectPBSearch);
  if (dlnameOnly_)
    AddAnalyseNotificationCB(dlnameOnly_, dlnameOnly_->GetChkBModifyNotification(),
                             &NUVFmuDLNameSearch::WriteDLNamePreferences);
  AddAnalyseNotificationCB(subDLName_, subDLName_->GetChkBModifyNotification(),
                           &NUVFmuDLNameSearch::WriteDLNamePreferences);
  AddAnalyseNotificationCB(caseSensitive_, caseSensitive_->GetChkBModifyNotification(),
                           &NUVFmuDLNameSearch::WriteDLNamePreferences);
  AddAnalyseNotificationCB(rootDLName_, rootDLName_->GetChkBModifyNotification(),
                           &NUVFmuDLNameSearch::WriteDLNamePreferences);
  // The second callback on this button: the one above stores the option, this one switches the
  // combo.
  AddAnalyseNotificationCB(rootDLName_, rootDLName_->GetChkBModifyNotification(),
                           &NUVFmuDLNameSearch::SetRootDLNameOption);
  AddAnalyseNotificationCB(resultList_, resultList_->GetListSelectNotification(),
                           &NUVFmuDLNameSearch::OnMLSelectNotification);
  AddAnalyseNotificationCB(resultList_, resultList_->GetListColumnActivateNotification(),
                           &NUVFmuDLNameSearch::OnMLColumnActivateNotification);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameSearch::OnDismiss);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &NUVFmuDLNameSearch::OnCloseDlg);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &NUVFmuDLNameSearch::OnCloseDlg);  // Cancel, Escape

  SetRectDimensions(250, 250, 500, 1130);
  SetTitle(Text("Window.Title", "Search results"));
  SetVisibility(Shown);

  // No DLName is called "*": the combo shows its root line.
  combo_->SetDLName("*");
  editor_->SetText(NUVUnicodeString(), 0);
  // From here on records_ is set; Search and UpdateList use it without a null test.
  records_ = std::make_shared<NUVFmuDLNameSortedView>();
}

NUVFmuDLNameSearch::~NUVFmuDLNameSearch() {
  // After a completed search nothing waits here, since StartPendingFiles takes the whole list
  // over. The loop covers directories still open when the dialog goes away before that.
  for (PendingFolder& folder : pendingFolders_) NUVCloseDirectory(folder.directory);
}

NUVString NUVFmuDLNameSearch::GetResourceFilename(int index) const {
  // The dialog's own resource file comes first and those of the base class follow, shifted by one:
  // index 1 asks the base for its index 0.
  if (index == 0) return "NUVFmuDLNameSearch";
  return NUVDlgDialog::GetResourceFilename(index - 1);
}

void NUVFmuDLNameSearch::BuildWidgets() {
  const bool withFiles = mode_ == DLNamesAndFilesMode;
  searchLabel_ = new NUVDlgLabel(this, withFiles ? "LblSearchDLandF" : "LblSearchDL", 0);
  dummy_ = new NUVDlgLabel(this, "Dummy", 0);
  patternLabel_ = new NUVDlgLabel(this, "LblEdt", 0);
  editor_ = new NUVDlgEditor(this, "Edt", 0);
  editor_->SetVisibleTextWidth(25);
  combo_ = new NUVFmuDLNameDLNCombo(this, "Cmb", 8);
  combo_->SetVisibleTextWidth(25);
  searchButton_ = new NUVDlgPushButton(this, "Pb", 0);
  dummy2_ = new NUVDlgLabel(this, "Dummy2", 0);
  optionsLabel_ = new NUVDlgLabel(this, "SearchOptions", 0);
  // Built in the files mode only and null otherwise, so code that touches dlnameOnly_ has to test
  // it, as the loop that places the options below does.
  if (withFiles) dlnameOnly_ = new NUVDlgCheckButton(this, "DLNameOnly", 0);
  subDLName_ = new NUVDlgCheckButton(this, "SubDLName", 0);
  caseSensitive_ = new NUVDlgCheckButton(this, "CaseSensitif", 0);
  rootDLName_ = new NUVDlgCheckButton(this, "RootDLName", 0);
  detailFrame_ = new NUVDlgFrame(this, "FrmRes1", NUVDlgStyles::MainFrame);
  resultList_ = new NUVDlgMultiList(this, "Ml", withFiles ? NUVDlgStyles::ColumnList | NUVDlgMultiList::MultipleSelection
                                                        : NUVDlgStyles::ColumnList);
  labelTitle_ = new NUVDlgLabel(detailFrame_, "LabelTitle", 0);
  labelName_ = new NUVDlgLabel(detailFrame_, "LabelName", 0);
  labelLocation_ = new NUVDlgLabel(detailFrame_, "LabelLocation", 0);
  labelSize_ = new NUVDlgLabel(detailFrame_, "LabelSize", 0);
  labelType_ = new NUVDlgLabel(detailFrame_, "LabelYype", 0);
  labelModified_ = new NUVDlgLabel(detailFrame_, "LabelModified", 0);
  labelDummy_ = new NUVDlgLabel(detailFrame_, "LabelDummy", 0);
  dummy_->SetTitle(NUVUnicodeString());
  dummy2_->SetTitle(NUVUnicodeString());

  // Result columns: 0 unused and hidden, then Name, Location, Size, Type, Modified.
  if (compact_) {
    resultList_->SetColumnTitles({NUVUnicodeString(), Text("Column.Name", "Name"), Text("Column.Location", "Location")});
    const int widths[] = {0, 15, 24};
    for (int c = 0; c < 3; ++c) resultList_->SetColumnTextWidth(c, widths[c]);
    // Columns 3 to 5 get no title here but still need hiding, because UpdateList gives the list
    // six cells per row in both layouts.
    for (int c : {0, 3, 4, 5}) resultList_->SetColumnVisibility(c, Hidden);
  } else {
    resultList_->SetColumnTitles({NUVUnicodeString(), Text("Column.Name", "Name"), Text("Column.Location", "Location"),
                                  Text("Column.Size", "Size"), Text("Column.Type", "Type"),
                                  Text("Column.Modified", "Modified")});
    const int widths[] = {0, 15, 24, 6, 12, 12};
    for (int c = 0; c < 6; ++c) resultList_->SetColumnTextWidth(c, widths[c]);
    resultList_->SetColumnVisibility(0, Hidden);
  }

  // Grid: row, column, rows high, columns wide, justification.
  searchLabel_->SetGrid(0, 0, 1, 2, kLeft);
  detailFrame_->SetGrid(0, 2, 4, 1, kStretched);
  dummy_->SetGrid(1, 0, 1, 2, kStretched);
  patternLabel_->SetGrid(2, 0, 1, 1, kStretched);
  editor_->SetGrid(2, 1, 1, 1, kStretched);
  combo_->SetGrid(3, 0, 1, 2, kLeft);
  searchButton_->SetGrid(4, 0, 1, 1, kLeft);
  // The list ends level with the last option button. With files it covers rows 4 to 10 and the
  // four options rows 7 to 10; without files there are three options, so it covers rows 4 to 9.
  // Adding an option changes this height too.
  resultList_->SetGrid(4, 2, withFiles ? 7 : 6, 1, kStretched);
  dummy2_->SetGrid(5, 0, 1, 2, kStretched);
  optionsLabel_->SetGrid(6, 0, 1, 2, kLeft);
  int row = 7;
  for (NUVDlgCheckButton* option : {dlnameOnly_, subDLName_, caseSensitive_, rootDLName_})
    if (option) option->SetGrid(row++, 0, 1, 2, kLeft);
  // row has moved past the last option placed, so row - 1 is that option's row: 10 with files, 9
  // without. It takes the spare height, and column 2, with the result list, the spare width.
  SetGridRowResizable(row - 1);
  SetGridColumnResizable(2);
  labelTitle_->SetGrid(0, 0, 1, 1, kLeft);
  int detailRow = 0;
  for (NUVDlgLabel* label : {labelName_, labelLocation_, labelSize_, labelType_, labelModified_, labelDummy_})
    label->SetGrid(detailRow++, 1, 1, 1, kLeft);
  detailFrame_->SetGridColumnResizable(1);
}

// ---- options ------------------------------------------------------------------------------------

void NUVFmuDLNameSearch::ReadDLNamePreferences() {
  AdminOptions admin = ReadAdminOptions();
  NUVSysPreferenceRepository* preferences = NUVSysPreferenceRepository::GetPreferenceRepository(kPreferences);
  struct Option {
    AdminOption* admin;
    const char* key;
    NUVDlgCheckButton* button;
  };
  const Option options[] = {{&admin.dlnameOnly, "DLNameOnly", dlnameOnly_},
                            {&admin.subDLName, "Inc_Sub_DLName", subDLName_},
                            {&admin.rootDLName, "Opt_RootDLName", rootDLName_},
                            {&admin.caseSensitive, "Case_Sensitif", caseSensitive_}};
  for (const Option& option : options) {
    // Precedence of the values: the administrator's value comes first, and the person's stored one
    // replaces it only when the option is not locked. Without a preference repository the
    // administrator's value stands.
    bool on = option.admin->on;
    if (preferences) {
      if (!option.admin->locked) {
        // 2 stands for "nothing stored". If ReadSetting leaves it, or reads anything other than 0
        // or 1, the administrator's value is kept.
        int stored = 2;
        preferences->ReadSetting(option.key, stored);
        if (stored == 1 || stored == 0) on = stored == 1;
      } else if (option.button) {
        option.button->SetSensitivity(Insensitive);
      }
    }
    if (option.button) option.button->SetState(on ? kOn : kOff, 0);
  }
}

void NUVFmuDLNameSearch::WriteDLNamePreferences(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Runs for a change of any option button and writes the whole set of unlocked options, not just
  // the one changed. The repository is saved once, after the loop.
  const AdminOptions admin = ReadAdminOptions();
  NUVSysPreferenceRepository* preferences = NUVSysPreferenceRepository::GetPreferenceRepository(kPreferences);
  if (!preferences) return;
  struct Option {
    const AdminOption* admin;
    const char* key;
    NUVDlgCheckButton* button;
    bool written;
  };
  // DLNameOnly is left out in the DLNames-only mode: that dialog has no such button, and writing a
  // value would overwrite the choice made in a files dialog, which shares the same preference key.
  const Option options[] = {{&admin.dlnameOnly, "DLNameOnly", dlnameOnly_, mode_ == DLNamesAndFilesMode},
                            {&admin.subDLName, "Inc_Sub_DLName", subDLName_, true},
                            {&admin.rootDLName, "Opt_RootDLName", rootDLName_, true},
                            {&admin.caseSensitive, "Case_Sensitif", caseSensitive_, true}};
  for (const Option& option : options) {
    if (!option.written || option.admin->locked) continue;   // a locked option is never written
    const bool on = option.button ? IsOn(option.button) : option.admin->on;
    preferences->WriteSetting(option.key, on ? 1 : 0);
  }
  preferences->SaveRepository();
}

void NUVFmuDLNameSearch::SetRootDLNameOption(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  ApplyRootDLNameOption();
}

void NUVFmuDLNameSearch::ApplyRootDLNameOption() {
  // Called when the option is toggled and when SetSearchPath gives a new path. The combo is where
  // OnSelectPBSearch reads its starting point, so this decides where a search begins. searchPath_
  // is not touched while the option is on, so turning it off brings the last path back.
  if (!combo_) return;
  if (IsOn(rootDLName_)) {
    // The root line text names no DLName: the combo shows its root line.
    combo_->SetDLName(
        NUVMsgCatalog::BuildMessage("NUVFmuDLNameDLNCombo", "ROOTDLNAME.Text", nullptr, 0, "Root DLNames"));
    combo_->SetComboDisabled(true);
  } else {
    combo_->SetDLName(searchPath_);
    combo_->SetComboDisabled(false);
  }
}

// ---- public operations --------------------------------------------------------------------------

void NUVFmuDLNameSearch::SetSearchString(const NUVUnicodeString& text) {
  if (editor_) editor_->SetText(text, 0);
  // listState_ goes from -1 to 1 to 0. The first call shows a placeholder row "None" and selects
  // it; OnMLSelectNotification finds state 1, clears the row and sets 0. The state must be 1
  // before SetSelect, or the handler would take "None" for a result and put it into
  // resultNotification_. Later calls only replace the text and leave the results standing.
  if (listState_ == -1 && records_) {
    listState_ = 1;
    records_ = std::make_shared<NUVFmuDLNameSortedView>();
    FileView::AddRecord(records_->Records(), "None", NUVUnicodeString(), NUVUnicodeString(), FileView::DLNameKind, "I_Folder", 0,
                        NUVTime());
    UpdateList(mode_, FileView::SortByName);
    ClearSearchStatus();
    // Selecting with notification: the placeholder row goes again at once (list state 1).
    const int first = 0;
    if (resultList_) resultList_->SetSelect(&first, 1, 1);
  } else if (listState_ != -1) {
    listState_ = 0;
  }
}

void NUVFmuDLNameSearch::SetSearchPath(const NUVUnicodeString& dlname) {
  searchPath_ = dlname;
  ApplyRootDLNameOption();
}

int NUVFmuDLNameSearch::GetShownRecordCount() const {
  if (!resultList_) return 0;
  const int rows = resultList_->GetLineCount();
  const int records = records_ ? records_->GetRowCount() : 0;
  // The two counts can differ: once the placeholder row is cleared, the list has no rows while
  // records_ still holds the record "None". The smaller count, here 0, keeps that record from
  // being given out as a result.
  return rows < records ? rows : records;
}

const NUVFmuDLNameToolsFileView* NUVFmuDLNameSearch::GetShownRecord(int row) const {
  // Null for a row outside the shown ones. When the test passes, the count is above 0, so records_
  // is known to be set.
  if (row < 0 || row >= GetShownRecordCount()) return nullptr;
  return records_->RecordAt(row);
}

// ---- search -------------------------------------------------------------------------------------

void NUVFmuDLNameSearch::OnSelectPBSearch(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!combo_ || !editor_) return;
  NUVUnicodeString path;
  combo_->GetDLName(path);
  NUVUnicodeString pattern = editor_->GetText();
  // An empty pattern starts nothing, and because the return comes before the rows are cleared, the
  // previous results stay in the list.
  if (pattern.IsEmpty()) return;
  std::uint64_t flags = mode_;
  // The flag and the pattern must change together: without CaseSensitiveFlag the search calls
  // MatchLowered, which goes with a lowered pattern. Lowering has to happen before the matcher is
  // built below.
  if (!caseSensitive_ || IsOn(caseSensitive_))
    flags |= CaseSensitiveFlag;
  else
    pattern.ToLower();
  const NUVFmuDLNameToolsMatch matcher(pattern);
  // The rows of the last search go with it; its records, no longer read, take the new results.
  if (resultList_) resultList_->SetRows(0, 0, nullptr);
  // UpdateList hands records_ to the list as a shared pointer. A count of 1 means that nobody else
  // holds the view, so it is emptied and reused; otherwise a new one is made and the other holder
  // keeps its records.
  if (records_.use_count() == 1) records_->RemoveAll();
  else records_ = std::make_shared<NUVFmuDLNameSortedView>();
  // The selection of the last search goes too; otherwise OK could report files that are no longer
  // listed.
  resultNotification_.RemoveAll();
  Search(path, matcher, flags);
  UpdateList(flags, FileView::SortByName);
}

void NUVFmuDLNameSearch::Search(const NUVUnicodeString& path, const NUVFmuDLNameToolsMatch& matcher,
                                std::uint64_t flags) {
  // Depth first: each DLName is matched before the levels below it are walked, and a level's files
  // are searched once all its sub-DLNames are done.
  const bool caseSensitive = (flags & CaseSensitiveFlag) != 0;
  // visit returns this to the walk and so decides whether it goes deeper: with the option off, the
  // sub-DLNames of the starting level are tested but nothing below them.
  const bool walkBelow = IsOn(subDLName_);
  stopped_ = false;
  // One state of the registry for the whole walk: no call to it per DLName.
  const NUVFmuDLNameTree::Snapshot tree = NUVFmuDLNameTree::Snapshot::Take();
  const auto visit = [&](const NUVFmuDLNameTree::Level& level, const NUVUnicodeString& sub) {
    if (stopped_) return false;
    // Noted for SearchFiles, which in the compact list passes over a directory entry with the name
    // of a sub-DLName the walk has already tested. Root DLNames are not noted, because the empty
    // level above them has no folder to list.
    if (!level.DLName().IsEmpty()) skipList_.Append(sub);
    const int match = caseSensitive ? matcher.Match(sub) : matcher.MatchLowered(sub);
    if (match == 0) {
      // A DLName that matches but has no folder in the snapshot gets no record.
      if (const std::optional<NUVUnicodeString> folder = tree.FolderOf(sub)) {
        if (compact_) {
          FileView::AddRecord(records_->Records(), sub, level.Path(), level.DLName(), FileView::EntryKind, NUVUnicodeString(), 0,
                              NUVTime());
        } else if (namesOnly_) {
          FileView::AddRecord(records_->Records(), sub, level.Path(), level.DLName(), FileView::DLNameKind, "DLName", 0,
                              NUVTime());
        } else {
          // Only the full detailed list pays for a status read per matching DLName, to show the
          // folder's date. If the read fails, the row is still added, with an empty time.
          NUVStat64 status;
          const std::string folderPath = folder->ConvertToChar();
          const NUVTime time = SUCCEEDED(NUVGetFileInfo(folderPath.c_str(), status)) ? NUVTime(status.mtime) : NUVTime();
          FileView::AddRecord(records_->Records(), sub, level.Path(), level.DLName(), FileView::DLNameKind, "DLName", 0, time);
        }
      }
    }
    return walkBelow;
  };
  // The compact list searches each level's files as the walk leaves it; the detailed one searches
  // the folders of the levels met, in the walk's order, once the walk is done, many at once.
  std::vector<FileLevel> levels;
  const bool files = (flags & DLNamesAndFilesMode) && dlnameOnly_ && !IsOn(dlnameOnly_);
  const auto leave = [&](const NUVFmuDLNameTree::Level& level) {
    if (compact_) {
      // The path is passed as a function, so that a level without a matching file does not build
      // it.
      SearchFiles(level.DLName(), [&level] { return level.Path(); }, matcher, flags);
      return;
    }
    if (!files || stopped_ || level.DLName().IsEmpty()) return;
    if (std::optional<NUVUnicodeString> folder = tree.FolderOf(level.DLName()))
      levels.push_back({level.DLName(), level.Path(), std::move(*folder)});
  };
  // The walk starts from a name, not a path: "/A/B" starts it at B.
  NUVFmuDLNameTree::Walk(tree, LastComponent(path), visit, leave);
  // The compact list notes no levels, so this returns without opening anything.
  SearchFolders(levels, matcher, flags);
  AddPendingFiles();
  records_->ForgetSort();
}

void NUVFmuDLNameSearch::SearchFiles(const NUVUnicodeString& dlname, const std::function<NUVUnicodeString()>& levelPath,
                                     const NUVFmuDLNameToolsMatch& matcher, std::uint64_t flags) {
  if (stopped_ || dlname.IsEmpty() || !(flags & DLNamesAndFilesMode) || !dlnameOnly_ || IsOn(dlnameOnly_)) return;
  const std::optional<NUVUnicodeString> folder = NUVFmuDLNameTree::FolderOf(dlname);
  if (!folder) return;
  NUVDirectory* directory = nullptr;
  if (const HRESULT opened = NUVOpenDirectory(*folder, directory); FAILED(opened)) {
    // Only a cancellation ends the whole search. A folder that cannot be opened for another reason
    // is skipped and the walk goes on.
    stopped_ = opened == NUV_E_CANCELLED;  // nothing opened, nothing to close
    return;
  }

  const bool caseSensitive = (flags & CaseSensitiveFlag) != 0;
  const NUVUnicodeString dot("."), dotdot("..");
  NUVDirEntry entry;
  NUVUnicodeString path;       // the level's path, built at the first file listed
  bool pathBuilt = false;
  NUVUnicodeString location;   // path + "/" + name, rebuilt in place for each record
  auto locationOf = [&](const NUVUnicodeString& name) -> const NUVUnicodeString& {
    if (!pathBuilt) {
      path = levelPath();
      pathBuilt = true;
    }
    location = path;
    // For the path "/A/B" and the name "x.txt" this gives "/A/B/x.txt"; with an empty path the
    // name stands alone, without a leading "/".
    if (!path.IsEmpty()) location.Append(u'/');
    location += name;
    return location;
  };
  // The matching names wait, with their folder open, until the statuses of several folders are read
  // in one call.
  std::vector<NUVUnicodeString> matched;
  int end = 0;
  while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) {
    const NUVUnicodeString& name = entry.name;
    if (name == dot || name == dotdot) continue;
    if (compact_) {
      // Locate answering 0 means the name is not noted. A noted name is removed when it is met, so
      // it hides one entry only: a file of the same name in another folder is still tested.
      if (const int pending = skipList_.Locate(name)) {
        skipList_.RemovePosition(pending);
        continue;
      }
      if ((caseSensitive ? matcher.Match(name) : matcher.MatchLowered(name)) != 0) continue;
      // No status is read here, so the record does not tell a file from a folder;
      // OnMLSelectNotification finds that out when the row is selected.
      FileView::AddRecord(records_->Records(), name, locationOf(name), dlname, FileView::EntryKind, NUVUnicodeString(), 0,
                          NUVTime());
      continue;
    }
    // The name is tested before the status is read: a name that does not match is skipped either way.
    if ((caseSensitive ? matcher.Match(name) : matcher.MatchLowered(name)) != 0) continue;
    matched.push_back(name);
  }
  // Nothing is left to read from the folder, so it is closed here. Past this point the open
  // directory belongs to pendingFolders_ and must not be closed in this method.
  if (compact_ || matched.empty()) {
    NUVCloseDirectory(directory);
    return;
  }
  // Counted before the next line moves matched away and leaves its size unspecified.
  pendingNames_ += matched.size();
  pendingFolders_.push_back({directory, dlname, levelPath(), std::move(matched), true, {}, {}});
  // A batch of names, or of open folders, goes at once.
  if (pendingNames_ >= 8192 || pendingFolders_.size() >= 64) AddPendingFiles();
}

void NUVFmuDLNameSearch::SearchFolders(const std::vector<FileLevel>& levels, const NUVFmuDLNameToolsMatch& matcher,
                                       std::uint64_t flags) {
  // A batch of folders is opened at once: enough to keep the workers busy, few enough open files.
  constexpr std::size_t kFolders = 64;
  const bool caseSensitive = (flags & CaseSensitiveFlag) != 0;
  const NUVUnicodeString dot("."), dotdot("..");
  // A batch of folders being opened: the next batch opens while this one is matched.
  struct Batch {
    std::size_t first = 0, count = 0;
    std::vector<NUVDirectory*> directories;
    std::vector<HRESULT> results;
    NUVDirectoriesOpening* opening = nullptr;
  };
  // One buffer serves both batches. That works because a batch's opening is finished before the
  // next one starts, so the paths are not rewritten under an opening still running.
  std::vector<NUVUnicodeString> folders;
  const auto open = [&](Batch& batch, std::size_t first) {
    batch.first = first;
    // The last batch takes what is left: 150 levels open as 64, 64 and 22.
    batch.count = std::min(kFolders, levels.size() - first);
    folders.clear();
    for (std::size_t i = 0; i < batch.count; ++i) folders.push_back(levels[first + i].folder);
    batch.directories.assign(batch.count, nullptr);
    batch.results.assign(batch.count, S_OK);
    if (FAILED(NUVStartOpenDirectories(folders.data(), batch.count, batch.directories.data(), batch.results.data(),
                                       batch.opening)))
      batch.count = 0;
  };
  // Waits for the batch's folders; false when the person cancelled (nothing is open then).
  const auto opened = [](Batch& batch) { return NUVFinishOpenDirectories(batch.opening) != NUV_E_CANCELLED; };
  NUVUnicodeString name;
  // The statuses of the last batch of names are read while the next batch's folders are opened and
  // matched; a batch's records are added once the next batch is reading.
  std::unique_ptr<PendingRead> reading;
  // Starting before finishing lets the new read run while the records of the previous one are
  // made. As reads are finished in the order they were started, records keep the walk's order.
  // With nothing pending, StartPendingFiles gives null and only the earlier read is finished.
  const auto next = [&] {
    std::unique_ptr<PendingRead> started = StartPendingFiles();
    FinishPendingFiles(std::move(reading));
    reading = std::move(started);
  };
  Batch batches[2];
  bool ahead = false;   // batches[1] is being opened
  if (!levels.empty()) {
    open(batches[1], 0);
    ahead = true;
  }
  while (ahead && !stopped_) {
    // Puts the batch being opened into place 0, where it is matched, and frees place 1 for the one
    // after it.
    std::swap(batches[0], batches[1]);
    ahead = false;
    Batch& batch = batches[0];
    if (!opened(batch)) {
      stopped_ = true;   // nothing opened, nothing to close
      break;
    }
    // A batch whose opening could not be started has count 0, and then no further batch is opened
    // and the loop ends.
    if (batch.first + batch.count < levels.size() && batch.count > 0) {
      open(batches[1], batch.first + batch.count);
      ahead = true;
    }
    for (std::size_t i = 0; i < batch.count; ++i) {
      NUVDirectory* directory = batch.directories[i];
      if (!directory) continue;   // a folder that cannot be read holds no file found
      // stopped_ can turn true within this loop, when next() finishes a cancelled read. The
      // remaining folders are already open, so the loop runs on just to close them.
      if (stopped_) {
        NUVCloseDirectory(directory);
        continue;
      }
      // The name is tested before the status is read: a name that does not match is skipped either way,
      // and so is an entry the listing tells is a folder.
      PendingFolder found;
      found.everyStatus = !namesOnly_;
      NUVEntryType type = NUVEntryType::Unknown;
      int end = 0;
      while (SUCCEEDED(NUVReadDirectoryName(directory, name, type, end)) && end == 0) {
        // An entry of unknown type passes here even if it is a folder; its status is read later
        // and FinishPendingFiles drops it then.
        if (type == NUVEntryType::Folder || name == dot || name == dotdot) continue;
        if ((caseSensitive ? matcher.Match(name) : matcher.MatchLowered(name)) != 0) continue;
        if (namesOnly_ && type == NUVEntryType::Unknown) {
          // Taken before the name is added, so the size is the index the name is about to get.
          found.askedAt.push_back(found.names.size());
          found.asked.push_back(name);
        }
        found.names.push_back(name);
      }
      if (found.names.empty()) {
        NUVCloseDirectory(directory);
        continue;
      }
      const FileLevel& level = levels[batch.first + i];
      // Counts the statuses to read, not the names: a names-only folder with 100 files of known
      // type adds 0, so it does not push the batch towards its limit.
      pendingNames_ += found.everyStatus ? found.names.size() : found.asked.size();
      found.directory = directory;
      found.dlname = level.dlname;
      found.path = level.path;
      pendingFolders_.push_back(std::move(found));
      if (pendingNames_ >= 8192) next();
    }
    // Starts the read of whatever the batch still has pending, so no folder waits in
    // pendingFolders_ once the loop ends.
    next();
  }
  // Stopped with a batch still opening: what it opened is closed unread.
  if (ahead && opened(batches[1]))
    for (NUVDirectory*& directory : batches[1].directories) NUVCloseDirectory(directory);
  // The last read started has no later next() to finish it; without this its records would be
  // missing and its directories left open.
  FinishPendingFiles(std::move(reading));
}

// One batch of folders with the buffers its status read fills. requests holds raw pointers into
// folders, statuses and results, so these must not be resized or released until the read is
// finished. Being held by unique_ptr, the object keeps its address when it is handed on.
struct NUVFmuDLNameSearch::PendingRead {
  std::vector<PendingFolder> folders;
  std::vector<std::vector<NUVStat64>> statuses;
  std::vector<std::vector<HRESULT>> results;
  std::vector<NUVDirectoryStatuses> requests;
  NUVDirectoriesStatusesRead* read = nullptr;
  bool failed = false;   // the read could not be started: no status is known
};

// The waiting form: the statuses are read and their records added before it returns.
void NUVFmuDLNameSearch::AddPendingFiles() { FinishPendingFiles(StartPendingFiles()); }

std::unique_ptr<NUVFmuDLNameSearch::PendingRead> NUVFmuDLNameSearch::StartPendingFiles() {
  if (pendingFolders_.empty()) return nullptr;
  auto pending = std::make_unique<PendingRead>();
  pending->folders = std::move(pendingFolders_);
  // A moved-from vector is left in an unspecified state; clearing it makes it fit for the folders
  // of the next batch.
  pendingFolders_.clear();
  pendingNames_ = 0;
  const std::size_t count = pending->folders.size();
  // Sized for every folder before the loop takes pointers into the inner vectors. Both are indexed
  // by folder, not by request, since a folder with nothing to ask adds no request.
  pending->statuses.resize(count);
  pending->results.resize(count);
  pending->requests.reserve(count);
  for (std::size_t f = 0; f < count; ++f) {
    PendingFolder& folder = pending->folders[f];
    const std::vector<NUVUnicodeString>& names = folder.everyStatus ? folder.names : folder.asked;
    pending->statuses[f].assign(names.size(), NUVStat64());
    pending->results[f].assign(names.size(), S_OK);
    if (names.empty()) continue;   // names only, every name a file by its listing
    pending->requests.push_back(
        {folder.directory, names.data(), names.size(), pending->statuses[f].data(), pending->results[f].data()});
  }
  if (!pending->requests.empty() &&
      FAILED(NUVStartDirectoriesStatuses(pending->requests.data(), pending->requests.size(), pending->read)))
    pending->failed = true;
  return pending;
}

void NUVFmuDLNameSearch::FinishPendingFiles(std::unique_ptr<PendingRead> pending) {
  if (!pending) return;
  // Cancelled, the files whose statuses were read are found; the others fail and are left out.
  if (pending->failed || FAILED(NUVFinishDirectoriesStatuses(pending->read))) stopped_ = true;
  NUVUnicodeString location;
  for (std::size_t f = 0; f < pending->folders.size(); ++f) {
    PendingFolder& folder = pending->folders[f];
    // With names {a, b, c} and askedAt {1}: a has no status and counts as a file, b takes
    // statuses[f][0] and asked becomes 1, and c finds no entry left and counts as a file too.
    std::size_t asked = 0;   // names only: the next name whose status was read
    // If the read could not be started, the names are passed over but the loop over the folders
    // still runs, because the directories have to be closed below.
    for (std::size_t i = 0; i < folder.names.size() && !pending->failed; ++i) {
      // Names only, a name whose status was not read is a file by its listing.
      const NUVStat64* status = nullptr;
      if (folder.everyStatus) {
        status = &pending->statuses[f][i];
        if (FAILED(pending->results[f][i])) continue;
      } else if (asked < folder.askedAt.size() && folder.askedAt[asked] == i) {
        status = &pending->statuses[f][asked];
        // asked moves on even when the status failed. Otherwise the next name asked about would no
        // longer meet its own place in askedAt.
        if (FAILED(pending->results[f][asked++])) continue;
      }
      if (status && (status->mode & NUVStatDirectoryBit)) continue;
      location = folder.path;
      if (!location.IsEmpty()) location.Append(u'/');
      location += folder.names[i];
      if (namesOnly_)
        FileView::AddRecord(records_->Records(), folder.names[i], location, folder.dlname, FileView::FileKind,
                            NUVUnicodeString(), 0, NUVTime());
      else
        FileView::AddRecord(records_->Records(), folder.names[i], location, folder.dlname, FileView::FileKind,
                            NUVDlgServices::GetFileExtensionName(folder.names[i]), FileView::SizeInKB(status->size),
                            NUVTime(status->mtime));
    }
    NUVCloseDirectory(folder.directory);
  }
}

// ---- the result list ----------------------------------------------------------------------------

void NUVFmuDLNameSearch::UpdateList(std::uint64_t, int key) {
  if (!resultList_ || !labelName_ || !labelLocation_ || !labelSize_ || !labelType_ || !labelModified_) return;
  // Held as records, not as row numbers, because the sort below gives them other rows.
  std::vector<const FileView*> chosen;  // the selected results, whose rows are selected again below
  for (int row : resultList_->GetSelectedRows())
    if (const FileView* record = records_->RecordAt(row)) chosen.push_back(record);
  records_->SortBy(key);
  // The rows are written when they are first read; column 0 stays empty, the name carries the icon.
  using View = NUVFmuDLNameSortedView;
  View::ShowRows(records_, *resultList_, {View::Blank, View::Name, View::Location, View::Size, View::Type, View::Date},
                 RowIcon);
  // Indexed by the value of the sort key, so the order must follow FileView's keys and agree with
  // the switch in OnMLColumnActivateNotification. The key with -1 has no column of its own and
  // shows no indicator.
  static const int columns[FileView::SortKeyCount] = {1, 2, -1, 4, 3, 5};  // each key's column
  resultList_->SetSortIndicator(key >= 0 && key < FileView::SortKeyCount ? columns[key] : -1,
                                records_->GetDirection() >= 0);
  // What the list shows selected is what OK reports.
  std::vector<int> again;
  for (int row = 0; row < resultList_->GetLineCount() && row < records_->GetRowCount(); ++row)
    if (std::find(chosen.begin(), chosen.end(), records_->RecordAt(row)) != chosen.end()) again.push_back(row);
  // The last argument 0 selects without a notification, so OnMLSelectNotification does not run and
  // resultNotification_, which already names these results, stays as it is.
  if (!again.empty()) resultList_->SetSelect(again.data(), static_cast<int>(again.size()), 0);
}

void NUVFmuDLNameSearch::OnMLColumnActivateNotification(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!resultList_) return;
  int key = -1;
  // The column numbers are those set up in BuildWidgets. Any other column, such as the hidden
  // column 0, leaves the order as it is.
  switch (resultList_->GetSelectedColumn()) {
    case 1: key = FileView::SortByName; break;
    case 2: key = FileView::SortByLocation; break;
    case 3: key = FileView::SortBySize; break;
    case 4: key = FileView::SortByType; break;
    case 5: key = FileView::SortByDate; break;
    default: return;
  }
  UpdateList(mode_, key);
}

void NUVFmuDLNameSearch::ClearSearchStatus() {
  if (labelTitle_) labelTitle_->SetTitle(compact_ ? NUVUnicodeString()
                                                  : Text("SelectAnItem.Title", "Select an item to view it's description."));
  const NUVUnicodeString lineFeed("\n");
  for (NUVDlgLabel* label : {labelName_, labelLocation_, labelSize_, labelType_, labelModified_, labelDummy_})
    if (label) label->SetTitle(lineFeed);
}

void NUVFmuDLNameSearch::OnMLSelectNotification(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!resultList_) return;
  // The placeholder row from SetSearchString is taken away here, and the return comes before
  // resultNotification_ is filled. The state is set to 0 first, so that the next selection is
  // handled as a real result.
  if (listState_ == 1) {
    listState_ = 0;
    resultList_->ClearSelect(0);
    resultList_->ClearLine(-1);
    ClearSearchStatus();
    return;
  }
  // The notification is rebuilt from the whole selection at each change, so an empty selection
  // leaves it empty and OK then reports nothing chosen.
  resultNotification_.RemoveAll();
  const std::vector<int> rows = resultList_->GetSelectedRows();
  const int n = static_cast<int>(rows.size());
  if (n == 0) {
    ClearSearchStatus();
    return;
  }
  if (!compact_ && labelTitle_) labelTitle_->SetTitle(Text("SearchResult.Title", "Search Result :   "));
  const bool details = n == 1 && !compact_;
  std::uint64_t total = 0;   // KB of the selected files, summed without wrapping
  for (int row : rows) {
    const FileView* record = records_->RecordAt(row);
    if (!record) continue;
    if (record->GetKind() == FileView::DLNameKind) {
      // A DLName is reported with an empty file name and adds nothing to the total size.
      resultNotification_.Append(record->GetName(), NUVUnicodeString());
      if (details) {
        labelName_->SetTitle(record->GetName());
        labelLocation_->SetTitle(NUVUnicodeString());
        labelSize_->SetTitle(NUVUnicodeString());
        labelType_->SetTitle(Text("IsADLName.Title", " Is a DLName"));
        labelModified_->SetTitle(NUVUnicodeString());
      }
      continue;
    }
    // In the compact list a DLName that matched is an EntryKind record too, so it is reported here
    // as its parent DLName and its own name, with the parent empty for a root DLName.
    resultNotification_.Append(record->GetDLName(), record->GetName());
    // The compact search read no statuses, so whether the entry is a folder is checked only now,
    // for the selected rows.
    if (compact_ && dlnameOnly_ && !IsOn(dlnameOnly_)) {
      bool isFolder = false;
      const std::optional<NUVUnicodeString> folder = NUVFmuDLNameTree::FolderOf(record->GetDLName());
      if (folder && !folder->IsEmpty()) {
        NUVUnicodeString full;
        NUVStat64 status;
        if (SUCCEEDED(NUVMakePath(*folder, record->GetName(), full)) &&
            SUCCEEDED(NUVGetFileInfo(full.ConvertToChar().c_str(), status)))
          isFolder = (status.mode & NUVStatDirectoryBit) != 0;
      } else {
        // A record without a DLName, or whose DLName has no folder, has no path to test, so its
        // name is looked up as a DLName instead.
        isFolder = NUVFmuDLNameTree::IsDLName(record->GetName());
      }
      if (isFolder) NUVFmuDLNameShowFolderSelected(this);
    }
    if (details) {
      labelName_->SetTitle(Text("File.Title", "File : ") + record->GetName());
      labelLocation_->SetTitle(Text("InFolder.Title", "In Folder : ") + record->GetDLName());
      labelSize_->SetTitle(Text("Size.Title", "Size : ") + record->GetSizeText());
      labelType_->SetTitle(Text("IsA.Title", "Is a ") + record->GetType());
      labelModified_->SetTitle(Text("LastModi.Title", "Last modification : ") + record->GetDateText());
    } else if (n != 1) {
      total += record->GetSizeInKB();
    }
  }
  // With the default texts, three files of 10, 20 and 5 KB give "3 Items selected" and "Total File
  // Size : 35 Ko". A selected DLName counts as an item but not in the size.
  if (n > 1 && !compact_) {
    NUVUnicodeString count, size;
    count.BuildFromNum(static_cast<long long>(n));
    size.BuildFromNum(static_cast<unsigned long long>(total));
    labelName_->SetTitle(count + Text("ItemsSelected.Title", " Items selected"));
    labelLocation_->SetTitle(NUVUnicodeString());
    labelSize_->SetTitle(Text("TotFileSize.Title", "Total File Size : ") + size + Text("Unit.Title", " Ko"));
    labelType_->SetTitle(NUVUnicodeString());
    labelModified_->SetTitle(NUVUnicodeString());
  }
}

// ---- dismissal ----------------------------------------------------------------------------------

void NUVFmuDLNameSearch::OnDismiss(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // The notification is a member passed by address, and the next selection or search refills it,
  // so a receiver that needs the lists later has to copy them. With nothing selected both lists
  // are empty, just as after Cancel.
  SendNotification(GetFather(), &resultNotification_);
  SetVisibility(Hidden);
}

void NUVFmuDLNameSearch::OnCloseDlg(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Emptied before it is sent: the father gets the same notification as for OK and can see only
  // from the empty lists that nothing was chosen.
  resultNotification_.RemoveAll();
  SendNotification(GetFather(), &resultNotification_);
  SetVisibility(Hidden);
}
