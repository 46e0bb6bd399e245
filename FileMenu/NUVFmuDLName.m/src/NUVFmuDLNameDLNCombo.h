// NUVFmuDLNameDLNCombo.h
// The "Look in" row of the DLName chooser, the search dialog and the administration frame: a label,
// a drop-down of DLNames and an Up button. Closed, the combo shows one line, the current DLName or
// the root line (no DLName: the root DLNames). Opened, it lists every root DLName and, under the root
// that leads to the current DLName, the chain down to it, indented by five blanks per level. Every
// change the user makes is reported to the parent window by one notification; SetDLName sends none.
#pragma once
#include "NUVDlgFrame.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVNotification.h"
#include "NUVUnicodeString.h"

class NUVDlgCombo;
class NUVDlgLabel;
class NUVDlgPushButton;

class NUVFmuDLNameDLNCombo : public NUVDlgFrame {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDLNCombo);

public:
  // Builds the frame (style 0xC0000) with its three widgets; the combo holds no line until the owner
  // calls SetDLName. key: "Combo" or "Cmb"; style: 4 or 8 (same behaviour).
  NUVFmuDLNameDLNCombo(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameDLNCombo() override;

  NUVString GetResourceFilename(int index) const override;

  // Shows name (one line, selected): 0; the root line and E_FAIL when name is not a known DLName;
  // the root line and 0 for an empty name; E_FAIL when the combo is missing. Sends nothing.
  HRESULT SetDLName(const NUVUnicodeString& name);
  // The DLName of the selected line without its indentation; empty for the root line.
  void GetDLName(NUVUnicodeString& name) const;
  // Sent to the parent after each pick or Up press; owners register on this frame for it.
  NUVNotification* GetDLNameChangedNotification() { return &changedNotification_; }
  // The combo's visible text width, in characters.
  void SetVisibleTextWidth(int characters);
  // True: the combo cannot be used (16); false: it can (8). The Up button is not touched.
  void SetComboDisabled(bool disabled);

  // The text of the root line ("Root DLNames" unless the catalog says otherwise).
  const NUVUnicodeString& GetRootLineText() const { return rootLineText_; }
  // The width of the opened list, in characters: the longest of its lines.
  int GetDropDownTextWidth() const { return dropDownTextWidth_; }
  // The current DLName (empty: the root line).
  const NUVUnicodeString& GetCurrentDLName() const { return currentDLName_; }

  void DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const override;

private:
  void OnUpButton(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnComboSelect(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnComboDrop(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void ShowRootLine();

  NUVDlgLabel* label_ = nullptr;
  NUVDlgCombo* combo_ = nullptr;
  NUVDlgPushButton* upButton_ = nullptr;
  NUVUnicodeString rootLineText_;
  NUVUnicodeString currentDLName_;
  int dropDownTextWidth_ = 0;
  NUVNotification changedNotification_{0};
};
