// NUVDlgPushButton.h
// A button the user presses; each press sends its activate notification.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgPushButton : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgPushButton);

public:
  NUVDlgPushButton(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgPushButton() override;
  void Accept(NUVDlgVisitor& visitor) override;

  NUVNotification* GetPushBActivateNotification() { return &activateNotification_; }
  // The user presses the button (1 done, 0 refused: hidden or insensitive).
  int UserPress();

private:
  NUVNotification activateNotification_{0};
};
