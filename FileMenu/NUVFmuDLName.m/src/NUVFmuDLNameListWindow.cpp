// NUVFmuDLNameListWindow.cpp
#include "NUVFmuDLNameListWindow.h"

#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameTree.h"

NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameListWindow, NUVDlgDialog::MetaObject());

namespace {
constexpr NUVStyle kWindowStyle = 0x80601;  // the search dialog's kind of window
}  // namespace

NUVFmuDLNameListWindow::NUVFmuDLNameListWindow(NUVDialog* parent, const NUVString& key)
    : NUVDlgDialog(parent, key, kWindowStyle) {
  list_ = new NUVFmuDLNameList(this, "DLNameFrame", NUVFmuDLNameList::DetailedStyle);
  Attach4Sides(list_);
  AddAnalyseNotificationCB(list_, list_->GetDLNameActivatedNotification(), &NUVFmuDLNameListWindow::OnActivateList);
  AddAnalyseNotificationCB(list_, list_->GetDLNameCreatedNotification(), &NUVFmuDLNameListWindow::OnCreateDLName);
  AddAnalyseNotificationCB(list_, list_->GetDLNameDeletedNotification(), &NUVFmuDLNameListWindow::OnDeleteDLNames);
  list_->FillList(NUVUnicodeString(), 1);
}

NUVFmuDLNameListWindow::~NUVFmuDLNameListWindow() = default;

NUVString NUVFmuDLNameListWindow::GetResourceFilename(int index) const {
  if (index == 0) return "NUVFmuDLNameListWindow";
  return NUVDlgDialog::GetResourceFilename(index - 1);
}

void NUVFmuDLNameListWindow::OnActivateList(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // A DLName gone meanwhile (another process) shows the root DLNames rather than an empty level.
  const NUVUnicodeString& level = list_->GetDLNameActivatedNotification()->dlname;
  list_->FillList(NUVFmuDLNameTree::IsDLName(level) ? level : NUVUnicodeString(), 1);
}

void NUVFmuDLNameListWindow::OnCreateDLName(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  list_->CreateDLName();
}

void NUVFmuDLNameListWindow::OnDeleteDLNames(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // As the delete button does: whatever is still selected (nothing after a complete run).
  NUVListValNUVUnicodeString names;
  list_->GetSelectedDLNames(names);
  if (!names.IsEmpty()) list_->DeleteDLNames(names);
}
