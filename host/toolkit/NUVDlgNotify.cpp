// NUVDlgNotify.cpp
#include "NUVDlgNotify.h"

#include <algorithm>

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Runs a message box in two ways: blocked, where the application's modal handler supplies the
// answer, or shown, where each user press is checked against the buttons the style offers before
// that button's notification goes out.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgNotify, NUVDlgDialog)

NUVDlgNotify::~NUVDlgNotify() = default;

void NUVDlgNotify::Accept(NUVDlgVisitor& visitor) { visitor.VisitNotify(*this); }

void NUVDlgNotify::SetText(const NUVUnicodeString& text) {
  text_ = text;
  Changed(NUVDlgProperty::Text);
}

std::vector<int> NUVDlgNotify::GetButtons() const {
  NUVStyle style = GetStyle();
  // The yes/no bit is tested first, so it wins when both bits are set. Style 0x08200200 gives OK
  // and Cancel, 0x08100200 only OK.
  if (style & 0x00800000u) return {YesButton, NoButton};
  if (style & 0x00200000u) return {OKButton, CancelButton};
  return {OKButton};
}

int NUVDlgNotify::DisplayBlocked(const NUVUnicodeString& text, const NUVUnicodeString& title) {
  SetText(text);
  SetTitle(title);
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return CancelButton;
  NUVCommandRef self(this);
  SetVisibility(Shown);
  NUVModalBox box;
  box.key = GetKey();
  box.style = GetStyle();
  box.title = title;
  box.text = text;
  box.box = this;
  // Code run during the modal call may destroy this box, hence the reference taken earlier and
  // checked before any member is touched again.
  int answer = app->RunModal(box);
  if (self.IsAlive()) SetVisibility(Hidden);
  return answer;
}

int NUVDlgNotify::Press(int button, NUVNotification* notification) {
  std::vector<int> buttons = GetButtons();
  if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) return 0;
  return UserNotify(notification);
}

int NUVDlgNotify::UserPressOK() { return Press(OKButton, &okNotification_); }
int NUVDlgNotify::UserPressCancel() { return Press(CancelButton, &cancelNotification_); }
int NUVDlgNotify::UserPressYes() { return Press(YesButton, &yesNotification_); }
int NUVDlgNotify::UserPressNo() { return Press(NoButton, &noNotification_); }
