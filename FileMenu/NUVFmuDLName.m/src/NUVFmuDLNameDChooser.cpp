// NUVFmuDLNameDChooser.cpp
#include "NUVFmuDLNameDChooser.h"

#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgStyles.h"
#include "NUVFmuDLNameDLNCombo.h"
#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuDLNameTree.h"
#include "NUVMsgCatalog.h"

// Lets the user pick one existing DLName. The combo holds the level being looked at, the list
// shows the DLNames of that level, and the editor holds the text that OK checks and GetSelection
// turns into a path. A pick in the combo, an activated list row or a search result moves combo and
// list together, whereas a plain selection in the list changes the editor alone. OK reaches the
// father once the editor names a DLName the registry knows; until then the dialog stays and tells
// the user why.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDChooser, NUVDlgDialog::MetaObject());

namespace {

constexpr const char* kCatalog = "NUVFmuDLNameDChooser";
constexpr NUVStyle kComboStyle = 4;

NUVUnicodeString Message(const char* key, const char* defaultText, const NUVUnicodeString* parameter = nullptr) {
  return NUVMsgCatalog::BuildMessage(kCatalog, key, parameter, parameter ? 1 : 0, NUVUnicodeString(defaultText));
}

}  // namespace

NUVFmuDLNameDChooser::NUVFmuDLNameDChooser(NUVDialog* parent, const NUVString& key, NUVStyle)
    : NUVDlgDialog(parent, key, NUVDlgStyles::OKCancelDialog) {
  // The frame comes first because the combo and the Search button are created as its children; the
  // list, the label and the editor belong to the dialog itself.
  commandFrame_ = new NUVDlgFrame(this, "FrameCmd", NUVDlgStyles::Frame);
  combo_ = new NUVFmuDLNameDLNCombo(commandFrame_, "Combo", kComboStyle);
  list_ = new NUVFmuDLNameList(this, "Liste", NUVFmuDLNameList::ChooserStyle);
  editorLabel_ = new NUVDlgLabel(this, "LabelEditor", 0);
  editor_ = new NUVDlgEditor(this, "Editor", 0);
  searchButton_ = new NUVDlgPushButton(commandFrame_, "PBSearch", 0);

  // The combo and the Search button side by side, the combo stretching; the list below, growing
  // with the window; the editor's label and the editor at the bottom.
  commandFrame_->SetGrid(0, 0, 1, 2, NUVDlgStyles::JustifyStretch);
  combo_->SetGrid(0, 0, 1, 1, NUVDlgStyles::JustifyStretch);
  searchButton_->SetGrid(0, 1, 1, 1, NUVDlgStyles::JustifyLeft);
  commandFrame_->SetGridColumnResizable(0);
  list_->SetGrid(1, 0, 1, 2, NUVDlgStyles::JustifyStretch);
  SetGridRowResizable(1);
  editorLabel_->SetGrid(2, 0, 1, 1, NUVDlgStyles::JustifyLabel);
  editor_->SetGrid(2, 1, 1, 1, NUVDlgStyles::JustifyStretch);
  SetGridColumnResizable(1);

  AddAnalyseNotificationCB(combo_, combo_->GetDLNameChangedNotification(), &NUVFmuDLNameDChooser::OnSelectCombo);
  AddAnalyseNotificationCB(list_, list_->GetDLNameActivatedNotification(), &NUVFmuDLNameDChooser::OnActivateList);
  AddAnalyseNotificationCB(list_, list_->GetDLNameSelectedNotification(), &NUVFmuDLNameDChooser::OnSelectList);
  AddAnalyseNotificationCB(searchButton_, searchButton_->GetPushBActivateNotification(),
                           &NUVFmuDLNameDChooser::OnSearchCmd);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameDChooser::OnOKNotification);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &NUVFmuDLNameDChooser::OnWindClose);

  // The combo has no line until SetDLName is called, and SetDLName sends no notification, so the
  // list has to be filled here by hand.
  combo_->SetDLName(NUVUnicodeString());
  list_->FillList(NUVUnicodeString(), 1);
}

NUVFmuDLNameDChooser::~NUVFmuDLNameDChooser() = default;

NUVString NUVFmuDLNameDChooser::GetResourceFilename(int index) const {
  if (index == 0) return "NUVFmuDLNameDChooser";
  return NUVDlgDialog::GetResourceFilename(index - 1);
}

// Returns what the combo shows afterwards, not what was asked for: SetDLName falls back to the
// root line for an unknown name, and GetDLName then gives an empty string, which stands for the
// root level.
NUVUnicodeString NUVFmuDLNameDChooser::ShowLevel(const NUVUnicodeString& dlname) {
  combo_->SetDLName(dlname);
  NUVUnicodeString shown;
  combo_->GetDLName(shown);
  return shown;
}

void NUVFmuDLNameDChooser::OnSelectCombo(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!combo_ || !list_) return;
  NUVUnicodeString dlname;
  combo_->GetDLName(dlname);
  list_->FillList(dlname, 1);
  editor_->SetText(dlname);
  // SetDLName sends nothing, so this call cannot bring control back into this handler.
  combo_->SetDLName(dlname);
}

void NUVFmuDLNameDChooser::OnActivateList(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  auto* activated = dynamic_cast<NUVFmuDLNameList_DLNameActivatedNotification*>(notification);
  if (!combo_ || !list_ || !activated) return;
  const NUVUnicodeString dlname = activated->dlname;
  // The list shows the level the combo then shows: the roots for a DLName gone meanwhile.
  const NUVUnicodeString level = ShowLevel(dlname);
  editor_->SetText(dlname);
  list_->FillList(level, 1);
}

void NUVFmuDLNameDChooser::OnSelectList(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  auto* selected = dynamic_cast<NUVFmuDLNameList_DLNameSelectedNotification*>(notification);
  // A notification of another type empties the editor, and OK then asks for a selection.
  editor_->SetText(selected ? selected->selectedDLName : NUVUnicodeString());
}

void NUVFmuDLNameDChooser::OnSearchCmd(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // The search dialog is not waited for here: its result arrives in OnDismissSearch, which also
  // asks for its destruction.
  auto* search = new NUVFmuDLNameSearch(this, "Search", NUVFmuDLNameSearch::DLNamesOnlyMode);
  search->SetSearchString("*");
  NUVUnicodeString from;
  if (combo_) combo_->GetDLName(from);
  search->SetSearchPath(from);
  AddAnalyseNotificationCB(search, search->GetFileSelectedNotification(), &NUVFmuDLNameDChooser::OnDismissSearch);
}

void NUVFmuDLNameDChooser::OnDismissSearch(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData) {
  if (!sender) return;
  auto* result = dynamic_cast<NUVFmuDLNameSearch_SearchNotification*>(notification);
  if (result && result->GetCount() > 0) {
    // The list counts from 1, and its first DLName alone is taken. The combo and the list go to
    // the parent of the DLName found, so that it appears among its neighbours, while the editor
    // gets the DLName itself.
    const NUVUnicodeString found = result->GetDLNameList()[1];
    if (NUVFmuDLNameTree::IsDLName(found)) {
      const NUVUnicodeString level = ShowLevel(NUVFmuDLNameTree::ParentOf(found));
      editor_->SetText(found);
      list_->FillList(level, 0);
    }
  }
  // Reached with or without a usable result, so that the search dialog does not pile up. The
  // destruction is delayed because the sender is the dialog whose notification is being handled.
  sender->RequestDelayedDestruction();
}

void NUVFmuDLNameDChooser::OnOKNotification(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!editor_) return;
  const NUVUnicodeString text = editor_->GetText();
  if (text.IsEmpty()) {
    ShowSelectionError("Error.Selection.NoDLNameSelected.Title", "Select one DLName.", nullptr);
    return;
  }
  // The registry as it is now: a DLName another process removed since the list was filled is refused.
  if (NUVFmuDLNameTree::IsDLName(text)) {
    SendNotification(GetFather(), GetDiaOKNotification());
    return;
  }
  ShowSelectionError("Error.Selection.DLNameDoesNotExist.Title",
                     "The selected DLName, /P01, does not exists.\nSelect a valid DLName.", &text);
}

void NUVFmuDLNameDChooser::OnWindClose(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(this, GetDiaCANCELNotification());
}

void NUVFmuDLNameDChooser::ShowSelectionError(const char* key, const char* defaultText,
                                              const NUVUnicodeString* parameter) {
  auto* box = new NUVDlgNotify(this, "error", NUVDlgStyles::ErrorBox);
  box->DisplayBlocked(Message(key, defaultText, parameter), Message("Error.Selection.Title", "DLName Selection Error"));
  box->RequestDelayedDestruction();
}

// Leaves path as it was when the editor is empty or its text has no logical path, so the caller
// must give path a known value first.
void NUVFmuDLNameDChooser::GetSelection(NUVUnicodeString& path) const {
  if (!editor_) return;
  const NUVUnicodeString text = editor_->GetText();
  if (text.IsEmpty()) return;
  if (const std::optional<NUVUnicodeString> logical = NUVFmuDLNameTree::LogicalPathOf(text)) path = *logical;
}
