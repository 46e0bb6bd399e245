// NUVDlgDialog.h
// A window: title, rectangle, default button, and the OK, Cancel and window-close notifications.
// OK, Cancel and closing only notify; the window stays as it is until its program hides or disposes
// of it. Windows start hidden. Every window alive is listed, in creation order.
#pragma once
#include "NUVToolkitExport.h"
#include <vector>

#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgDialog : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgDialog);

public:
  NUVDlgDialog(NUVDialog* parent, const NUVString& key, NUVStyle style = 0);
  ~NUVDlgDialog() override;

  int IsWindow() const override { return 1; }

  NUVNotification* GetDiaOKNotification() { return &okNotification_; }
  NUVNotification* GetDiaCANCELNotification() { return &cancelNotification_; }
  NUVNotification* GetWindCloseNotification() { return &closeNotification_; }

  // A window that stands for the host application's own frame: the dialogs of a request open from
  // it and show while it is shown, but no front end draws it (the host has its own main window).
  void SetApplicationFrame() { applicationFrame_ = true; }
  bool IsApplicationFrame() const { return applicationFrame_; }

  // The button Enter presses (0: the OK button); kept and rendered.
  void SetDefaultButton(int button);
  int GetDefaultButton() const { return defaultButton_; }

  // User actions (1 done, 0 refused: the window is hidden or insensitive).
  virtual int UserPressOK();
  virtual int UserPressCancel();
  virtual int UserCloseWindow();
  // The person moved or resized the window on the desktop: its rectangle is the one the desktop
  // shows (no change is announced, the picture already shows it). 0 when the window is not shown.
  int UserPlaceWindow(const NUVRect& rect);

  void Accept(NUVDlgVisitor& visitor) override;

  // Every window alive, in creation order; the shown ones only.
  static std::vector<NUVDlgDialog*> GetWindows();
  static std::vector<NUVDlgDialog*> GetShownWindows();
  // The text rendering of every shown window.
  static std::string RenderShownWindows();

protected:
  // Runs one user action that sends notification from this window.
  int UserNotify(NUVNotification* notification);

private:
  NUVNotification okNotification_{0};
  NUVNotification cancelNotification_{0};
  NUVNotification closeNotification_{0};
  int defaultButton_ = -1;
  bool applicationFrame_ = false;
};
