// NUVDlgDialog.cpp
#include "NUVDlgDialog.h"

#include <algorithm>

#include "NUVApplication.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgDialog, NUVDialog)

namespace {
struct WindowList {
  std::vector<NUVDlgDialog*> windows;
};
WindowList& Windows() {
  static WindowList list;
  return list;
}
}  // namespace

NUVDlgDialog::NUVDlgDialog(NUVDialog* parent, const NUVString& key, NUVStyle style) : NUVDialog(parent, key, style) {
  InitVisibility(Hidden);
  Windows().windows.push_back(this);
}

NUVDlgDialog::~NUVDlgDialog() {
  auto& w = Windows().windows;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void NUVDlgDialog::SetDefaultButton(int button) {
  defaultButton_ = button;
  Changed();
}

int NUVDlgDialog::UserNotify(NUVNotification* notification) {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  Notify(notification);
  return 1;
}

int NUVDlgDialog::UserPressOK() { return UserNotify(&okNotification_); }
int NUVDlgDialog::UserPressCancel() { return UserNotify(&cancelNotification_); }
int NUVDlgDialog::UserCloseWindow() { return UserNotify(&closeNotification_); }

void NUVDlgDialog::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDialog::DescribeState(attributes, details);
  NUVRect r;
  GetRectDimensions(r);
  if (r.x || r.y || r.dx || r.dy)
    attributes.push_back("rect=" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.dx) +
                         "x" + std::to_string(r.dy));
  if (defaultButton_ >= 0) attributes.push_back("default-button=" + std::to_string(defaultButton_));
}

std::vector<NUVDlgDialog*> NUVDlgDialog::GetWindows() { return Windows().windows; }

std::vector<NUVDlgDialog*> NUVDlgDialog::GetShownWindows() {
  std::vector<NUVDlgDialog*> shown;
  for (NUVDlgDialog* w : Windows().windows)
    if (w->IsShownOnScreen()) shown.push_back(w);
  return shown;
}

std::string NUVDlgDialog::RenderShownWindows() {
  std::string out;
  for (NUVDlgDialog* w : GetShownWindows()) out += w->Render();
  return out;
}
