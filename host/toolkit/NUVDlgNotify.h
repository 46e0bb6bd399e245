// NUVDlgNotify.h
// A message box. Blocking use: DisplayBlocked(text, title) hands the box to the application's modal
// handler and answers the button pressed. Non-blocking use: SetText, SetVisibility(2), and handlers
// on its OK, Cancel, Yes and No notifications. Styles: 0x10000200 and 0x10100200 errors, 0x08000200,
// 0x08100200 (OK) and 0x08200200 (OK, Cancel) warnings, 0x08800200 yes/no question, 0x00100200
// notice.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDlgDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgNotify : public NUVDlgDialog {
  NUV_TOOLKIT_CLASS(NUVDlgNotify);

public:
  // Buttons, as DisplayBlocked answers them.
  static constexpr int OKButton = 1;
  static constexpr int CancelButton = 2;
  static constexpr int YesButton = 3;
  static constexpr int NoButton = 4;

  NUVDlgNotify(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDlgDialog(parent, key, style) {}
  ~NUVDlgNotify() override;

  void SetText(const NUVUnicodeString& text);
  NUVUnicodeString GetText() const { return text_; }

  // Shows the box with text and title until the person answers; answers the button pressed. The box
  // is hidden again when this returns.
  int DisplayBlocked(const NUVUnicodeString& text, const NUVUnicodeString& title);
  // The buttons the style offers, in order.
  std::vector<int> GetButtons() const;

  NUVNotification* GetNfyOKNotification() { return &okNotification_; }
  NUVNotification* GetNfyCancelNotification() { return &cancelNotification_; }
  NUVNotification* GetNfyYesNotification() { return &yesNotification_; }
  NUVNotification* GetNfyNoNotification() { return &noNotification_; }

  // User actions on a box shown without blocking; a button the style lacks is refused.
  int UserPressOK() override;
  int UserPressCancel() override;
  int UserPressYes();
  int UserPressNo();

  void Accept(NUVDlgVisitor& visitor) override;

private:
  int Press(int button, NUVNotification* notification);
  NUVUnicodeString text_;
  NUVNotification okNotification_{0};
  NUVNotification cancelNotification_{0};
  NUVNotification yesNotification_{0};
  NUVNotification noNotification_{0};
};
