// NUVFmuDLNameDLNCombo.cpp
#include "NUVFmuDLNameDLNCombo.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgCombo.h"
#include "NUVDlgLabel.h"
#include "NUVDlgPushButton.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"

NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDLNCombo, NUVDlgFrame::MetaObject());

namespace {

constexpr NUVStyle kFrameStyle = 0xC0000;
constexpr NUVStyle kComboStyle = 0x1040000;
const NUVUnicodeString kIndent("     ");  // five blanks per depth level
const NUVString kIconFolder("I_Folder");
const NUVString kIconFolderOpen("I_FolderOpen");
const NUVString kIconBlank("I_blank");
constexpr int kMaxVisibleLines = 15;

int CompareExactly(const NUVUnicodeString& a, const NUVUnicodeString& b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// The text without its leading blanks (character 32).
NUVUnicodeString WithoutLeadingBlanks(const NUVUnicodeString& text) {
  int start = 0;
  while (start < text.GetLengthInChar() && text[start] == u' ') ++start;
  return text.SubString(start, text.GetLengthInChar() - start);
}

// The parent of name when the registry answers it; false for a root, an unknown name or a failure.
bool ParentOf(const NUVUnicodeString& name, NUVUnicodeString& parent) {
  NUVOwnedString unixFolder, windowsFolder, parentName;
  HRESULT rc = NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parentName.Out());
  if (FAILED(rc) || !parentName.IsPresentAndNotEmpty()) return false;
  parent = parentName.Value();
  return true;
}

// The chain from the top ancestor down to name (chain[0] the top ancestor, the last entry name) and
// its depth (parent steps). A chain that meets a DLName twice (a damaged store) counts as no chain:
// depth 0 and no top ancestor.
struct Climb {
  std::vector<NUVUnicodeString> chain;   // top ancestor first
  int depth = 0;
  bool hasTop = false;
};

Climb ClimbFrom(const NUVUnicodeString& name) {
  Climb climb;
  NUVUnicodeString parent;
  if (name.IsEmpty() || !ParentOf(name, parent)) {
    // An empty name has no top ancestor; a known root is its own.
    if (!name.IsEmpty()) {
      NUVOwnedString a, b, c;
      if (SUCCEEDED(NUVGetDLNameMultiEx(name, a.Out(), b.Out(), c.Out()))) {
        climb.chain.push_back(name);
        climb.hasTop = true;
      }
    }
    return climb;
  }
  std::vector<NUVUnicodeString> upward{name};
  std::unordered_set<NUVUnicodeString> met{name};
  NUVUnicodeString current = parent;
  for (;;) {
    if (!met.insert(current).second) return Climb{};   // a cycle of parent links
    upward.push_back(current);
    if (!ParentOf(current, parent)) break;
    current = parent;
  }
  climb.chain.assign(upward.rbegin(), upward.rend());
  climb.depth = static_cast<int>(upward.size()) - 1;
  climb.hasTop = true;
  return climb;
}

}  // namespace

NUVFmuDLNameDLNCombo::NUVFmuDLNameDLNCombo(NUVDialog* parent, const NUVString& key, NUVStyle)
    : NUVDlgFrame(parent, key, kFrameStyle) {
  label_ = new NUVDlgLabel(this, "LookIn", 0);
  combo_ = new NUVDlgCombo(this, "Combo", kComboStyle);
  upButton_ = new NUVDlgPushButton(this, "Up", 0);
  label_->SetGrid(0, 0, 1, 1, 2);
  combo_->SetGrid(0, 1, 1, 1, 0x1E);
  upButton_->SetGrid(0, 2, 1, 1, 2);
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
  HRESULT known;
  {
    NUVOwnedString folder;
    known = NUVGetDLName(name, folder.Out());
  }
  combo_->ClearLine(-1);
  if (FAILED(known)) {
    ShowRootLine();
    return E_FAIL;
  }
  combo_->SetLine(name, kIconFolderOpen, -1, NUVDlgCombo::Append);
  combo_->SetSelect(0, 0);
  currentDLName_ = name;
  NUVOwnedString unixFolder, windowsFolder, parent;
  // From a root DLName, Up leads to the root line: sensitive whether or not there is a parent.
  if (SUCCEEDED(NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parent.Out())))
    upButton_->SetSensitivity(Sensitive);
  return S_OK;
}

void NUVFmuDLNameDLNCombo::GetDLName(NUVUnicodeString& name) const {
  if (!combo_) return;
  name = WithoutLeadingBlanks(combo_->GetLine(combo_->GetSelect()));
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
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  HRESULT rc = NUVGetDLNameSubList(nullptr, count, names);
  NUVListValNUVUnicodeString roots;
  if (SUCCEEDED(rc))
    for (unsigned int i = 0; i < count; ++i)
      if (names[i]) roots.Append(*names[i]);
  if (roots.IsEmpty()) return;   // the combo stays as it is
  roots.QuickSort(CompareExactly);

  const Climb climb = ClimbFrom(currentDLName_);
  const int k = climb.hasTop ? roots.Locate(climb.chain.front()) : 0;
  const int d = k > 0 ? climb.depth : 0;   // the chain shows only under a root of the list

  struct Line {
    NUVUnicodeString text;
    NUVString icon;
  };
  std::vector<Line> lines;
  const int n = roots.Size();
  lines.reserve(static_cast<std::size_t>(n + d));
  for (int i = 1; i <= k; ++i) lines.push_back({roots[i], kIconFolder});
  for (int level = 1; level <= d; ++level) {
    NUVUnicodeString text;
    for (int r = 0; r < level; ++r) text += kIndent;
    text += climb.chain[static_cast<std::size_t>(level)];
    lines.push_back({text, kIconFolder});
  }
  if (k > 0) lines[static_cast<std::size_t>(k - 1 + d)].icon = kIconFolderOpen;
  for (int i = k + 1; i <= n; ++i) lines.push_back({roots[i], kIconFolder});

  combo_->ClearLine(-1);
  combo_->SetLine(rootLineText_, kIconBlank, -1, NUVDlgCombo::Append);
  int width = rootLineText_.GetLengthInChar();
  for (const Line& line : lines) {
    combo_->SetLine(line.text, line.icon, -1, NUVDlgCombo::Append);
    width = std::max(width, line.text.GetLengthInChar());
  }
  combo_->SetVisibleTextHeight(std::min(n + d, kMaxVisibleLines) + 1);
  dropDownTextWidth_ = width;
  Changed();
  // The current DLName's line; the root line when it is not under one of the roots.
  combo_->SetSelect(k > 0 ? k + d : 0, 0);
}

void NUVFmuDLNameDLNCombo::OnComboSelect(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString name;
  GetDLName(name);
  SetDLName(name);
  SendNotification(GetFather(), &changedNotification_);
}

void NUVFmuDLNameDLNCombo::OnUpButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVUnicodeString name;
  GetDLName(name);
  NUVUnicodeString target;
  {
    NUVOwnedString unixFolder, windowsFolder, parent;
    // A failed query leads to the root line (its outputs are not read).
    if (SUCCEEDED(NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parent.Out())) &&
        parent.IsPresentAndNotEmpty())
      target = parent.Value();
  }
  SetDLName(target);
  SendNotification(GetFather(), &changedNotification_);
}

void NUVFmuDLNameDLNCombo::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDlgFrame::DescribeState(attributes, details);
  if (dropDownTextWidth_ > 0) attributes.push_back("dropWidth=" + std::to_string(dropDownTextWidth_));
}
