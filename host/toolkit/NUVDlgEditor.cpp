// NUVDlgEditor.cpp
#include "NUVDlgEditor.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Holds one text and announces each change to it. SetText notifies only on request; the user
// actions refuse an unavailable field, and typing stores the text before the modify notification,
// so handlers read the new value.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgEditor, NUVDialog)

NUVDlgEditor::~NUVDlgEditor() = default;

void NUVDlgEditor::Accept(NUVDlgVisitor& visitor) { visitor.VisitEditor(*this); }

void NUVDlgEditor::SetText(const NUVUnicodeString& text, int notify) {
  text_ = text;
  Changed(NUVDlgProperty::Text);
  if (notify) Notify(&modifyNotification_);
}

void NUVDlgEditor::ClearLine(int) {
  text_.Reset();
  Changed(NUVDlgProperty::Text);
}

int NUVDlgEditor::UserType(const NUVUnicodeString& text) {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  text_ = text;
  Changed(NUVDlgProperty::Text);
  Notify(&modifyNotification_);
  return 1;
}

int NUVDlgEditor::UserTypeKeys(const NUVUnicodeString& text) {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  NUVCommandRef self(this);
  for (char16_t c : text.Units()) {
    // A modify handler can delete or disable the field between two characters; the remaining ones
    // are then dropped and the call still returns 1.
    if (!self.IsAlive() || !IsAvailableToUser()) break;
    text_.Append(c);
    Changed(NUVDlgProperty::Text);
    Notify(&modifyNotification_);
  }
  return 1;
}

int NUVDlgEditor::UserPressEnter() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  enterTaken_ = false;
  NUVCommandRef self(this);
  const bool taken = Notify(&modifyExtNotification_);
  if (self.IsAlive()) enterTaken_ = taken;
  return 1;
}
