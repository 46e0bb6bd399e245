// NUVFmuDLNameDChooser.h
// The DLName chooser: a "Look in" combo with a Search button, the DLNames of the level the combo
// shows, and an editor with the chosen DLName's name. OK is passed on to the opener only when the
// editor names an existing DLName; GetSelection then gives its logical path.
//
// Use (the opener registers on its own window, with the chooser as sender):
//   auto* chooser = new NUVFmuDLNameDChooser(this, "Chooser", 0);
//   AddAnalyseNotificationCB(chooser, chooser->GetDiaOKNotification(), &Opener::OnChosen);
//   chooser->SetVisibility(2);
#pragma once
#include "NUVFmuDLNameExport.h"

#include "NUVDlgDialog.h"
#include "NUVUnicodeString.h"

class NUVDlgEditor;
class NUVDlgFrame;
class NUVDlgLabel;
class NUVDlgPushButton;
class NUVFmuDLNameDLNCombo;
class NUVFmuDLNameList;

class NUVFMUDLNAME_EXPORT NUVFmuDLNameDChooser : public NUVDlgDialog {
public:
  // The window is a dialog with OK and Cancel whatever style is passed; it starts on the root
  // DLNames and is shown by its owner.
  NUVFmuDLNameDChooser(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameDChooser() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;
  NUVString GetResourceFilename(int index) const override;

  // The logical path of the DLName the editor names; path is left as it was when the editor is
  // empty or no path can be made.
  void GetSelection(NUVUnicodeString& path) const;

private:
  void OnSelectCombo(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnActivateList(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnSelectList(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnSearchCmd(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnDismissSearch(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnOKNotification(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnWindClose(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  // The level the combo shows after SetDLName(dlname): dlname, or the roots when it is gone.
  NUVUnicodeString ShowLevel(const NUVUnicodeString& dlname);
  void ShowSelectionError(const char* key, const char* defaultText, const NUVUnicodeString* parameter);

  NUVDlgFrame* commandFrame_ = nullptr;
  NUVFmuDLNameDLNCombo* combo_ = nullptr;
  NUVFmuDLNameList* list_ = nullptr;
  NUVDlgLabel* editorLabel_ = nullptr;
  NUVDlgEditor* editor_ = nullptr;
  NUVDlgPushButton* searchButton_ = nullptr;
};
