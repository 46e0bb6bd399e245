// NUVFmuDLNameAdmin.cpp
// The DLName administration panel.
#include "NUVFmuDLNameAdmin.h"

#include "NUVDlgCheckButton.h"
#include "NUVDlgLock.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgStyles.h"
#include "NUVEnv.h"
#include "NUVFmuDLNameAdminController.h"
#include "NUVFmuDLNameDLNCombo.h"
#include "NUVFmuDLNameImpExp.h"
#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVISysDLNameSettingAtt.h"
#include "NUVInstantiateComponent.h"
#include "NUVInterfaceRef.h"
#include "NUVSettingRepository.h"
#include "NUVSysDLNameSettingCtrl.h"

// Runs a panel in which DLNames are browsed level by level and created, deleted, imported,
// exported or searched. The combo holds the current level and the list shows its content; a change
// in either goes through ShowLevel, which sets both and then the buttons. Button sensitivity
// follows three stored facts, namely the user or administrator mode, the refusal of root creation
// and the lock on the list, together with what the list reports as selected. The constructor
// builds the widgets, while SetDefault gives them their starting content and runs again after an
// import or export ends. The check buttons write straight to the controller's settings.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameAdmin, NUVDlgFrame::MetaObject())

namespace {

using Controller = NUVFmuDLNameAdminController;

// The option widgets, in the order of the option table (the controller's order).
struct OptionKeys {
  Controller::Option option;
  // The names under which BuildOptions creates the check button and its lock. They are used
  // exactly as spelled here, so a change renames the widget.
  const char* button;
  const char* lock;
};
// The position in this table is also the index into options_ and optionLocks_, and the number used
// in kWriteOrder. Moving an entry means revising kWriteOrder and moves the widget in the grid too.
constexpr OptionKeys kOptions[NUVFmuDLNameAdmin::OptionCount] = {
    {Controller::DLNameOnly, "DLNamesonly", "_opt_DLNameOnly"},
    {Controller::SubDLName, "SubDLNames", "_opt_SubDLNames"},
    {Controller::OptCases, "CaseSensitif", "_opt_CaseSensetivity"},
    {Controller::RootDLName, "RootDLName", "_opt_RootDLName"},
};
// The order in which a change of any check button writes the options.
constexpr int kWriteOrder[NUVFmuDLNameAdmin::OptionCount] = {1, 0, 2, 3};

constexpr NUVStyle kSearchStyle = 0x4000;  // the search dialog's DLNames-only mode
// A locked list keeps the detailed display and adds the read-only bit.
constexpr NUVStyle kLockedListStyle = NUVFmuDLNameList::DetailedStyle | NUVFmuDLNameList::ReadOnlyStyle;

}  // namespace

// The order matters: BuildList uses the lock that ReadListLock finds, and RegisterHandlers asks
// the widgets for their notifications, so they must exist by then. The options are not read here
// and the list is not filled; SetDefault does both.
NUVFmuDLNameAdmin::NUVFmuDLNameAdmin(NUVDialog* parent, const NUVString& key, NUVStyle)
    : NUVDlgFrame(parent, key, NUVDlgStyles::Frame) {
  char mode = 0;
  NUVSettingRepository::GetMode(mode);
  // A character other than 'u' or 'U' means administrator mode, including the 0 that stays when no
  // mode is delivered.
  mode_ = (mode == 'u' || mode == 'U') ? UserMode : AdministratorMode;
  noRootCreation_ = NUVGetEnv("NO_DLNAME_CREATION_ON_ROOT_AS_USER") ? 1 : 0;
  ReadListLock();
  BuildCommands();
  BuildList();
  BuildOptions();
  RegisterHandlers();
}

// Import and export commands still referenced when the panel goes are asked to destroy themselves.
// A reference whose command has already gone gives null and is skipped.
NUVFmuDLNameAdmin::~NUVFmuDLNameAdmin() {
  for (const NUVCommandRef& ref : commands_)
    if (const NUVCommand* command = ref.Get()) const_cast<NUVCommand*>(command)->RequestDelayedDestruction();
}

NUVString NUVFmuDLNameAdmin::GetResourceFilename(int index) const {
  // Index 0 is this class's own resource file, and higher ones move down by one for the base
  // class: index 2 here is index 1 there.
  if (index == 0) return "NUVFmuDLNameAdmin";
  return NUVDlgFrame::GetResourceFilename(index - 1);
}

// ---- construction -------------------------------------------------------------------------------

// The host's component tells whether a site locked the DLName definitions; without it the list is
// not locked and the information stays empty.
void NUVFmuDLNameAdmin::ReadListLock() {
  void* answer = nullptr;
  if (NUVInstantiateComponent(NUVSysDLNameSettingCtrl::ComponentName, IID_NUVISysDLNameSettingAtt, &answer) < 0 ||
      !answer)
    return;
  NUVInterfaceRef<NUVISysDLNameSettingAtt> setting(NUVInterfaceCast<NUVISysDLNameSettingAtt>(answer));
  NUVSettingInfo info;
  // The information is read into a local first, so a failed call leaves listInfo_ as it was.
  if (FAILED(setting->GetDLNameSettingInfo(info))) return;
  listInfo_ = info;
  char lock = 0;
  listInfo_.GetLock(lock);
  // The letter 'R' in either case locks the list. Other letters, and the 0 set above, leave it
  // editable.
  listLocked_ = (lock == 'R' || lock == 'r') ? 1 : 0;
}

void NUVFmuDLNameAdmin::BuildCommands() {
  commandFrame_ = new NUVDlgFrame(this, "FrameCmd", NUVDlgStyles::Frame);
  commandFrame_->SetGrid(0, 0, 1, 2);
  combo_ = new NUVFmuDLNameDLNCombo(commandFrame_, "Combo", 8);
  combo_->SetGrid(0, 0);
  // The combo occupies column 0, so the counter starts at 1 and the five buttons take columns 1
  // (PBDelete) to 5 (PBSearch) in the order of the calls below.
  int column = 1;
  auto button = [&](const char* key) {
    auto* b = new NUVDlgPushButton(commandFrame_, key, 0);
    b->SetGrid(0, column++);
    return b;
  };
  deleteButton_ = button("PBDelete");
  createButton_ = button("PBCreate");
  importButton_ = button("PBImport");
  exportButton_ = button("PBExport");
  searchButton_ = button("PBSearch");
  // Delete and Export need something to act on, so they start insensitive until OnSelectList
  // reports a selection and a count.
  deleteButton_->SetSensitivity(Insensitive);
  exportButton_->SetSensitivity(Insensitive);
}

void NUVFmuDLNameAdmin::BuildList() {
  listLock_ = new NUVDlgLock(this, "LKListe", listInfo_, 0);
  listLock_->SetGrid(1, 0);
  // The style is chosen once, at construction, which is why the lock has to be known before the
  // list is built.
  list_ = new NUVFmuDLNameList(this, "Liste", listLocked_ ? kLockedListStyle : NUVFmuDLNameList::DetailedStyle);
  list_->SetGrid(1, 1);
  SetGridRowResizable(1);
  SetGridColumnResizable(1);
}

void NUVFmuDLNameAdmin::BuildOptions() {
  optionFrame_ = new NUVDlgFrame(this, "FrameSearch", 0);
  optionFrame_->SetGrid(2, 0, 1, 2);
  for (int i = 0; i < OptionCount; ++i) {
    NUVSettingInfo info;
    Controller::GetInfo(kOptions[i].option, info);
    // Two options share a row, each as a lock followed by its button. Option 3 gives row 1 and
    // column 2, so its lock is at (1, 2) and its button at (1, 3).
    const int row = i / 2;
    const int column = (i % 2) * 2;
    optionLocks_[i] = new NUVDlgLock(optionFrame_, kOptions[i].lock, info, 0);
    optionLocks_[i]->SetGrid(row, column);
    options_[i] = new NUVDlgCheckButton(optionFrame_, kOptions[i].button, 0);
    options_[i]->SetGrid(row, column + 1);
    optionLocks_[i]->AddAssociatedDialog(options_[i]);
  }
}

void NUVFmuDLNameAdmin::RegisterHandlers() {
  using A = NUVFmuDLNameAdmin;
  // Create, delete, import and export can each start from the list or from a button, and both
  // sources lead to the same handler. Such a handler therefore cannot count on one type of
  // notification.
  AddAnalyseNotificationCB(combo_, combo_->GetDLNameChangedNotification(), &A::OnSelectCombo);
  AddAnalyseNotificationCB(list_, list_->GetDLNameActivatedNotification(), &A::OnActivateList);
  AddAnalyseNotificationCB(list_, list_->GetDLNameSelectedNotification(), &A::OnSelectList);
  AddAnalyseNotificationCB(list_, list_->GetDLNameCreatedNotification(), &A::OnCreateCmd);
  AddAnalyseNotificationCB(createButton_, createButton_->GetPushBActivateNotification(), &A::OnCreateCmd);
  AddAnalyseNotificationCB(list_, list_->GetDLNameDeletedNotification(), &A::OnDeleteCmd);
  AddAnalyseNotificationCB(deleteButton_, deleteButton_->GetPushBActivateNotification(), &A::OnDeleteCmd);
  AddAnalyseNotificationCB(list_, list_->GetDLNameRenamedNotification(), &A::OnRenameCmd);
  AddAnalyseNotificationCB(list_, list_->GetCmdImportNotification(), &A::OnImportCmd);
  AddAnalyseNotificationCB(importButton_, importButton_->GetPushBActivateNotification(), &A::OnImportCmd);
  AddAnalyseNotificationCB(list_, list_->GetCmdExportNotification(), &A::OnExportCmd);
  AddAnalyseNotificationCB(exportButton_, exportButton_->GetPushBActivateNotification(), &A::OnExportCmd);
  AddAnalyseNotificationCB(searchButton_, searchButton_->GetPushBActivateNotification(), &A::OnSearchCmd);
  for (NUVDlgCheckButton* option : options_)
    AddAnalyseNotificationCB(option, option->GetChkBModifyNotification(), &A::ManageCheckButton);
}

// ---- the starting state -------------------------------------------------------------------------

void NUVFmuDLNameAdmin::SetDefault() {
  // Every option is read before any button is set, and the buttons are set without notification:
  // reading the options never writes them.
  unsigned char values[OptionCount] = {};
  for (int i = 0; i < OptionCount; ++i) Controller::GetSetting(kOptions[i].option, values[i]);
  // A value other than 1 shows as Off, including the 0 that stays when a setting delivers nothing.
  for (int i = 0; i < OptionCount; ++i)
    options_[i]->SetState(values[i] == 1 ? NUVDlgCheckButton::On : NUVDlgCheckButton::Off, 0);

  // The empty DLName stands for the root level, in the combo and in the list alike.
  combo_->SetDLName(NUVUnicodeString());
  list_->FillList(NUVUnicodeString(), 1);

  if (mode_ == UserMode) {
    // At the root, user mode allows creation if neither the root refusal nor the list lock
    // applies. Administrator mode looks at the lock alone. This matches ApplyCreateRule for an
    // empty level.
    SetSensitive(createButton_, !noRootCreation_ && !listLocked_);
    SetSensitive(deleteButton_, false);
  } else {
    SetSensitive(createButton_, !listLocked_);
  }
  SetSensitive(importButton_, !listLocked_);
}

// ---- the availability rules ---------------------------------------------------------------------

void NUVFmuDLNameAdmin::SetSensitive(NUVDlgPushButton* button, bool sensitive) {
  if (button) button->SetSensitivity(sensitive ? Sensitive : Insensitive);
}

void NUVFmuDLNameAdmin::ApplyCreateRule(const NUVUnicodeString& level) {
  // Root creation is refused when three things coincide: user mode, an empty level and
  // noRootCreation_. With a level of "A" the same user can create, provided the list is not
  // locked.
  const bool rootRefused = mode_ == UserMode && level.IsEmpty() && noRootCreation_;
  SetSensitive(createButton_, !listLocked_ && !rootRefused);
}

NUVUnicodeString NUVFmuDLNameAdmin::ComboLevel() const {
  NUVUnicodeString level;
  if (combo_) combo_->GetDLName(level);
  return level;
}

// The combo falls back to its root line for a DLName that is gone: the list then shows the roots
// too, so both always show the same level.
void NUVFmuDLNameAdmin::ShowLevel(const NUVUnicodeString& level) {
  combo_->SetDLName(level);
  // The level is read back because the combo may not have accepted the one it was given; the list
  // and the create rule must use what the combo really shows.
  const NUVUnicodeString shown = ComboLevel();
  list_->FillList(shown, 1);
  ApplyCreateRule(shown);
  // The refilled list needs a new selection before Delete makes sense, and OnSelectList turns the
  // button on again.
  SetSensitive(deleteButton_, false);
}

// ---- handlers -----------------------------------------------------------------------------------

void NUVFmuDLNameAdmin::OnSelectCombo(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!combo_ || !list_) return;
  ShowLevel(ComboLevel());
}

void NUVFmuDLNameAdmin::OnActivateList(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  auto* activated = dynamic_cast<NUVFmuDLNameList_DLNameActivatedNotification*>(notification);
  // A notification of another type gives null in the cast and changes nothing.
  if (!combo_ || !list_ || !activated) return;
  ShowLevel(activated->dlname);
}

void NUVFmuDLNameAdmin::OnSelectList(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  // These defaults serve a notification of another type: it counts as the root level with nothing
  // selected and nothing to export.
  NUVUnicodeString selected, level;
  int highLock = 0;
  int count = 0;
  if (auto* report = dynamic_cast<NUVFmuDLNameList_DLNameSelectedNotification*>(notification)) {
    selected = report->selectedDLName;
    level = report->currentLevel;
    highLock = report->highLock;
    count = report->dlnameCount;
  }
  ApplyCreateRule(level);
  // Delete depends on the selection and Export on the number of DLNames. With three listed and a
  // selected one whose highLock is set, Export is sensitive and Delete is not.
  SetSensitive(deleteButton_, !selected.IsEmpty() && !highLock && !listLocked_);
  SetSensitive(exportButton_, count > 0 && !listLocked_);
}

void NUVFmuDLNameAdmin::OnCreateCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!list_) return;
  list_->CreateDLName();
  SetSensitive(exportButton_, !listLocked_);
}

void NUVFmuDLNameAdmin::OnDeleteCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!list_) return;
  NUVListValNUVUnicodeString names;
  list_->GetSelectedDLNames(names);
  // An empty selection stops here, so the list is not asked to delete nothing.
  if (names.Size() > 0) list_->DeleteDLNames(names);
}

void NUVFmuDLNameAdmin::OnRenameCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {}

void NUVFmuDLNameAdmin::OnImportCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  StartImpExp("Import_DLName", NUVFmuDLNameImpExp::ImportStyle);
}

void NUVFmuDLNameAdmin::OnExportCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  StartImpExp("Export_DLName", NUVFmuDLNameImpExp::ExportStyle);
}

void NUVFmuDLNameAdmin::StartImpExp(const char* key, int style) {
  auto* command = new NUVFmuDLNameImpExp(this, key, style);
  // The reference kept here lets the destructor reach a command that is still running.
  // OnDismissImpExp removes it at the end of the run.
  commands_.push_back(NUVCommandRef(command));
  if (command->GetDirection() == NUVFmuDLNameImpExp::ImportDirection)
    AddAnalyseNotificationCB(command, command->GetImportStatusNotification(), &NUVFmuDLNameAdmin::OnDismissImpExp);
  else
    AddAnalyseNotificationCB(command, command->GetExportStatusNotification(), &NUVFmuDLNameAdmin::OnDismissImpExp);
}

// Whatever the status, the run is over: its command goes, and the frame starts again.
void NUVFmuDLNameAdmin::OnDismissImpExp(NUVCommand* sender, NUVNotification*, NUVCommandClientData) {
  // Destruction is delayed because the sender is still delivering its notification. The request
  // must come before the clean-up below, which recognises finished commands by it.
  if (sender) sender->RequestDelayedDestruction();
  std::erase_if(commands_, [](const NUVCommandRef& ref) {
    const NUVCommand* command = ref.Get();
    return !command || command->IsDestructionRequested();
  });
  SetDefault();
}

void NUVFmuDLNameAdmin::OnSearchCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // No member keeps the search dialog; OnDismissSearch receives it as the sender and requests its
  // destruction there.
  auto* search = new NUVFmuDLNameSearch(this, "Search", kSearchStyle);
  search->SetSearchString("*");
  search->SetSearchPath(ComboLevel());
  AddAnalyseNotificationCB(search, search->GetFileSelectedNotification(), &NUVFmuDLNameAdmin::OnDismissSearch);
}

void NUVFmuDLNameAdmin::OnDismissSearch(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData) {
  if (!sender) return;
  auto* result = dynamic_cast<NUVFmuDLNameSearch_SearchNotification*>(notification);
  if (result && result->GetFileNameList().Size() > 0 && result->GetDLNameList().Size() > 0 && combo_ && list_) {
    // The list counts from 1, so this is the first DLName found, and the size tests above
    // guarantee that it exists. As in ShowLevel, the list is filled from what the combo accepted.
    combo_->SetDLName(result->GetDLNameList()[1]);
    list_->FillList(ComboLevel(), 1);
  }
  sender->RequestDelayedDestruction();
}

void NUVFmuDLNameAdmin::ManageCheckButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // A change of one button writes the four options again, in the order SubDLName, DLNameOnly,
  // OptCases, RootDLName. A missing button is written as 0.
  for (int i : kWriteOrder) {
    const bool on = options_[i] && options_[i]->GetState() == NUVDlgCheckButton::On;
    Controller::SetSetting(kOptions[i].option, on ? 1 : 0);
  }
}
