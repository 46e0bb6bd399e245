// NUVDlgEditor.h
// A text field. Each change the user types sends the modify notification; confirming with Enter
// sends the extended modify notification.
#pragma once
#include "NUVToolkitExport.h"
#include <cstddef>
#include <functional>
#include <vector>

#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgEditor : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgEditor);

public:
  NUVDlgEditor(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgEditor() override;

  // With notify 1 the modify notification is sent before the call returns.
  void SetText(const NUVUnicodeString& text, int notify = 0);
  NUVUnicodeString GetText() const { return text_; }
  void GetText(NUVUnicodeString& text) const { text = text_; }
  // Empties the text (-1: all of it; the editor has one line).
  void ClearLine(int row = -1);

  NUVNotification* GetEditModifyNotification() { return &modifyNotification_; }
  NUVNotification* GetEditModifyExtNotification() { return &modifyExtNotification_; }

  // The user replaces the whole text by text (one modify notification).
  int UserType(const NUVUnicodeString& text);
  // The user types text at the end, one character at a time (a modify notification for each).
  int UserTypeKeys(const NUVUnicodeString& text);
  // The user confirms with Enter.
  int UserPressEnter();
  // The texts the program offers to complete what the person typed: those that begin with the typed
  // text (as the program compares names), at most max of them. A front end shows them as the person
  // types; without a source, none.
  using CompletionSource = std::function<std::vector<NUVUnicodeString>(const NUVUnicodeString& typed, std::size_t max)>;
  void SetCompletionSource(CompletionSource source) { completions_ = std::move(source); }
  std::vector<NUVUnicodeString> Completions(const NUVUnicodeString& typed, std::size_t max) const {
    return completions_ ? completions_(typed, max) : std::vector<NUVUnicodeString>();
  }

  // Whether a program took the last Enter (a callback handled its extended modify); when none did,
  // a front end lets the window's default button have it.
  bool WasEnterTaken() const { return enterTaken_; }

  void Accept(NUVDlgVisitor& visitor) override;

private:
  NUVUnicodeString text_;
  NUVNotification modifyNotification_{0};
  NUVNotification modifyExtNotification_{0};
  bool enterTaken_ = false;
  CompletionSource completions_;
};
