// NUVFmuDLNameDLNCombo.cpp
#include "NUVFmuDLNameDLNCombo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgIconNames.h"
#include "NUVDlgCombo.h"
#include "NUVDlgStyles.h"
#include "NUVDlgLabel.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameTree.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"

// Shows the current DLName in a drop-down with an Up button and tells the father when the user
// changes it. SetDLName leaves a single line in the combo, and currentDLName_ remembers it;
// opening the drop-down replaces that line with the roots and the chain down to the current
// DLName. A pick or an Up press reads the selected line, goes back through SetDLName to the
// one-line state and then sends the shared notification.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDLNCombo, NUVDlgFrame::MetaObject());

namespace {

using Tree = NUVFmuDLNameTree;

constexpr NUVStyle kFrameStyle = NUVDlgStyles::Frame;
constexpr NUVStyle kComboStyle = NUVDlgStyles::DropDownCombo | NUVDlgStyles::ComboIcons;
const NUVString kIconFolder(NUVDlgIconNames::Folder);
const NUVString kIconFolderOpen(NUVDlgIconNames::FolderOpen);
const NUVString kIconBlank(NUVDlgIconNames::RootLine);
constexpr int kMaxVisibleLines = 15;

// The order handed to Tree::Roots: the strings are compared as they are by == and <, and 0 is
// returned for equal strings alone.
int CompareExactly(const NUVUnicodeString& a, const NUVUnicodeString& b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

NUVFmuDLNameDLNCombo::NUVFmuDLNameDLNCombo(NUVDialog* parent, const NUVString& key, NUVStyle)
    : NUVDlgFrame(parent, key, kFrameStyle) {
  label_ = new NUVDlgLabel(this, "LookIn", 0);
  combo_ = new NUVDlgCombo(this, "Combo", kComboStyle);
  upButton_ = new NUVDlgPushButton(this, "Up", 0);
  label_->SetGrid(0, 0, 1, 1, NUVDlgStyles::JustifyLeft);
  combo_->SetGrid(0, 1, 1, 1, NUVDlgStyles::JustifyStretch);
  upButton_->SetGrid(0, 2, 1, 1, NUVDlgStyles::JustifyLeft);
  SetGridColumnResizable(1);

  AddAnalyseNotificationCB(upButton_, upButton_->GetPushBActivateNotification(), &NUVFmuDLNameDLNCombo::OnUpButton);
  AddAnalyseNotificationCB(combo_, combo_->GetComboSelectNotification(), &NUVFmuDLNameDLNCombo::OnComboSelect);
  AddAnalyseNotificationCB(combo_, combo_->GetComboDropNotification(), &NUVFmuDLNameDLNCombo::OnComboDrop);

  rootLineText_ = NUVMsgCatalog::BuildMessage("NUVFmuDLNameDLNCombo", "ROOTDLNAME.Text", nullptr, 0, "Root DLNames");
}

NUVFmuDLNameDLNCombo::~NUVFmuDLNameDLNCombo() = default;

NUVString NUVFmuDLNameDLNCombo::GetResourceFilename(int index) const {
  if (index == 0) return "NUVFmuDLNameDLNCombo";
  return NUVDlgFrame::GetResourceFilename(index - 1);
}

// The callers clear the combo first: the line is appended, and selecting row 0 picks it only when
// nothing stands before it. Up is made insensitive because no level lies above the roots.
void NUVFmuDLNameDLNCombo::ShowRootLine() {
  combo_->SetLine(rootLineText_, -1, NUVDlgCombo::Append);
  combo_->SetSelect(0, 0);
  currentDLName_.Reset();
  upButton_->SetSensitivity(Insensitive);
}

HRESULT NUVFmuDLNameDLNCombo::SetDLName(const NUVUnicodeString& name) {
  if (!combo_) return E_FAIL;
  if (name.IsEmpty()) {
    combo_->ClearLine(-1);
    ShowRootLine();
    return S_OK;
  }
  // The registry is asked before anything is shown, so a DLName that has gone leaves the root line
  // and an empty currentDLName_, with E_FAIL for the caller.
  const bool known = Tree::IsDLName(name);
  combo_->ClearLine(-1);
  if (!known) {
    ShowRootLine();
    return E_FAIL;
  }
  combo_->SetLine(name, kIconFolderOpen, -1, NUVDlgCombo::Append);
  combo_->SetSelect(0, 0);
  currentDLName_ = name;
  // From a root DLName, Up leads to the root line: sensitive whether or not there is a parent.
  upButton_->SetSensitivity(Sensitive);
  return S_OK;
}

void NUVFmuDLNameDLNCombo::GetDLName(NUVUnicodeString& name) const {
  if (!combo_) return;
  // NameOfLine takes off the indentation that the opened list puts before a name. The root line's
  // text is then turned into an empty name, the form SetDLName expects for the root level.
  name = Tree::NameOfLine(combo_->GetLine(combo_->GetSelect()));
  if (name == rootLineText_) name.Reset();
}

void NUVFmuDLNameDLNCombo::SetVisibleTextWidth(int characters) {
  if (combo_) combo_->SetVisibleTextWidth(characters);
}

void NUVFmuDLNameDLNCombo::SetComboDisabled(bool disabled) {
  if (combo_) combo_->SetSensitivity(disabled ? Insensitive : Sensitive);
}

void NUVFmuDLNameDLNCombo::OnComboDrop(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!combo_) return;
  const Tree::Names roots = Tree::Roots(CompareExactly);
  if (roots.names.IsEmpty()) return;   // the combo stays as it is

  // The chain shows only under a root of the list; an empty or unknown current DLName, or one whose
  // climb meets a DLName twice, has none.
  const Tree::Layout layout = Tree::LookInLines(roots.names, Tree::ClimbToRoot(currentDLName_));
  combo_->ClearLine(-1);
  combo_->SetLine(rootLineText_, kIconBlank, -1, NUVDlgCombo::Append);
  int width = rootLineText_.GetLengthInChar();
  for (int i = 0; i < static_cast<int>(layout.lines.size()); ++i) {
    const NUVUnicodeString text = Tree::TreeLine(layout.lines[static_cast<std::size_t>(i)]);
    // currentLine is -1 when the current DLName has no line; no row equals it, so no open folder
    // is drawn.
    combo_->SetLine(text, i == layout.currentLine ? kIconFolderOpen : kIconFolder, -1, NUVDlgCombo::Append);
    width = std::max(width, text.GetLengthInChar());
  }
  // One is added for the root line, which is not part of the layout: 3 lines give a height of 4,
  // and 20 lines are cut to 15 and give 16.
  combo_->SetVisibleTextHeight(std::min(static_cast<int>(layout.lines.size()), kMaxVisibleLines) + 1);
  dropDownTextWidth_ = width;
  Changed();
  // The current DLName's line; the root line when it is not under one of the roots.
  combo_->SetSelect(layout.currentLine + 1, 0);
}

void NUVFmuDLNameDLNCombo::OnComboSelect(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString name;
  // The name must be read before SetDLName, which clears the lines and with them the user's
  // selection.
  GetDLName(name);
  SetDLName(name);
  SendNotification(GetFather(), &changedNotification_);
}

void NUVFmuDLNameDLNCombo::OnUpButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString name;
  GetDLName(name);
  // A root, or a failed query, leads to the root line.
  SetDLName(Tree::ParentOf(name));
  SendNotification(GetFather(), &changedNotification_);
}

void NUVFmuDLNameDLNCombo::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDlgFrame::DescribeState(attributes, details);
  // The width appears once the drop-down has been opened, since OnComboDrop is what computes it.
  if (dropDownTextWidth_ > 0) attributes.push_back("dropWidth=" + std::to_string(dropDownTextWidth_));
}
