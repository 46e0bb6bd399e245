// NUVDlgDialog.cpp
#include "NUVDlgDialog.h"

#include <algorithm>

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Lists each window from construction to destruction and turns user actions on it into
// notifications. OK, Cancel and close go through UserNotify, which refuses when the window isn't
// available to the user, while UserPlaceWindow only stores the rectangle. The static queries read
// the list in creation order.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgDialog, NUVDialog)

namespace {
struct WindowList {
  std::vector<NUVDlgDialog*> windows;
};
// Built on first use, so a window constructed during static initialisation in another source file
// finds the list ready.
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

void NUVDlgDialog::Accept(NUVDlgVisitor& visitor) { visitor.VisitWindow(*this); }

void NUVDlgDialog::SetDefaultButton(int button) {
  defaultButton_ = button;
  Changed(NUVDlgProperty::Buttons);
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

int NUVDlgDialog::UserPlaceWindow(const NUVRect& rect) {
  if (GetVisibility() != Shown || rect.dx <= 0 || rect.dy <= 0) return 0;
  KeepShownRect(rect);
  return 1;
}

// Returns a copy: windows may come and go while a caller walks it, but a pointer in it can outlive
// its window.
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
