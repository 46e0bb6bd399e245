// NUVDlgCheckButton.h
// A button with a check state, 0x40000 on and 0x80000 off; the user toggles it.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgCheckButton : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgCheckButton);

public:
  static constexpr int On = 0x40000;
  static constexpr int Off = 0x80000;

  NUVDlgCheckButton(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgCheckButton() override;

  // 0x40000 or 0x80000; with notify 1 the modify notification is sent before the call returns.
  void SetState(int state, int notify = 0);
  int GetState() const { return state_; }
  NUVNotification* GetChkBModifyNotification() { return &modifyNotification_; }

  // The user clicks the button: its state flips and the modify notification is sent.
  int UserToggle();

  void Accept(NUVDlgVisitor& visitor) override;

private:
  int state_ = Off;
  NUVNotification modifyNotification_{0};
};
