// NUVDlgRadioButton.h
// One button of a radio group (the radio buttons of one parent): at most one of them is on
// (0x40000), the others off (0x80000). Each button whose state changes sends its modify
// notification, after the states of the group are all updated.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgRadioButton : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgRadioButton);

public:
  static constexpr int On = 0x40000;
  static constexpr int Off = 0x80000;

  NUVDlgRadioButton(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgRadioButton() override;

  // Turning a button on turns the others of its group off. With notify 1 every button that changed
  // sends its modify notification before the call returns.
  void SetState(int state, int notify = 0);
  int GetState() const { return state_; }
  NUVNotification* GetRadBModifyNotification() { return &modifyNotification_; }

  // The user chooses this button: nothing happens when it is on already.
  int UserChoose();

  void Accept(NUVDlgVisitor& visitor) override;

private:
  // Sets the state of the group; answers the buttons that changed, this one first.
  std::vector<NUVDlgRadioButton*> Apply(int state);

  int state_ = Off;
  NUVNotification modifyNotification_{0};
};
