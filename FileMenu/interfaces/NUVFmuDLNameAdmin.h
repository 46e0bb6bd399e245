// NUVFmuDLNameAdmin.h
// The DLName administration panel: a "Look in" DLName combo, the Delete, Create, Import, Export and
// Search buttons, the DLName list of the level shown with the lock of the DLName definitions, and
// the four search options with their site locks. It decides which commands are available from the
// mode, that lock and the selection, keeps the combo and the list on the same level, and opens the
// search dialog and the import and export commands.
//
// Use (the dialog that holds it):
//   auto* admin = new NUVFmuDLNameAdmin(this, "AdmDLName", 0);
//   admin->SetDefault();
#pragma once
#include "NUVFmuDLNameExport.h"

#include <vector>

#include "NUVCommand.h"
#include "NUVDlgFrame.h"
#include "NUVSettingInfo.h"
#include "NUVUnicodeString.h"

class NUVDlgCheckButton;
class NUVDlgLock;
class NUVDlgPushButton;
class NUVFmuDLNameDLNCombo;
class NUVFmuDLNameList;

class NUVFMUDLNAME_EXPORT NUVFmuDLNameAdmin : public NUVDlgFrame {
public:
  // Modes of the frame.
  static constexpr int UserMode = 0;
  static constexpr int AdministratorMode = 2;
  // The four search options, in the order of the option table.
  static constexpr int OptionCount = 4;

  // Builds every widget (the frame's own style is 0xC0000; style is not used) and reads the mode,
  // NO_DLNAME_CREATION_ON_ROOT_AS_USER and the lock of the DLName definitions. The widgets stay
  // empty until SetDefault.
  NUVFmuDLNameAdmin(NUVDialog* parent, const NUVString& key, NUVStyle style);
  // Releases the import and export commands still waiting for the user.
  ~NUVFmuDLNameAdmin() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;
  NUVString GetResourceFilename(int index) const override;

  // The starting state: the options read, the root level in the combo and the list, the buttons
  // set. Called by the owner once, and by the frame after each import or export.
  void SetDefault();

  int GetMode() const { return mode_; }
  bool IsListLocked() const { return listLocked_ != 0; }
  // The information of the DLName definitions' setting (empty when the host could not give it).
  const NUVSettingInfo& GetListSettingInfo() const { return listInfo_; }

private:
  // Construction steps.
  void ReadListLock();
  void BuildCommands();
  void BuildList();
  void BuildOptions();
  void RegisterHandlers();

  // The availability rules.
  void ApplyCreateRule(const NUVUnicodeString& level);
  void SetSensitive(NUVDlgPushButton* button, bool sensitive);
  // Shows level in the combo, then in the list the level the combo then shows.
  void ShowLevel(const NUVUnicodeString& level);
  NUVUnicodeString ComboLevel() const;

  // Handlers.
  void OnSelectCombo(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnActivateList(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSelectList(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnCreateCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDeleteCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnRenameCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnImportCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnExportCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnSearchCmd(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void ManageCheckButton(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDismissSearch(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnDismissImpExp(NUVCommand*, NUVNotification*, NUVCommandClientData);
  // Starts an import (style 4096) or an export (8192).
  void StartImpExp(const char* key, int style);

  NUVDlgFrame* commandFrame_ = nullptr;
  NUVFmuDLNameDLNCombo* combo_ = nullptr;
  NUVDlgPushButton* deleteButton_ = nullptr;
  NUVDlgPushButton* createButton_ = nullptr;
  NUVDlgPushButton* importButton_ = nullptr;
  NUVDlgPushButton* exportButton_ = nullptr;
  NUVDlgPushButton* searchButton_ = nullptr;
  NUVDlgLock* listLock_ = nullptr;
  NUVFmuDLNameList* list_ = nullptr;
  NUVDlgFrame* optionFrame_ = nullptr;
  NUVDlgCheckButton* options_[OptionCount] = {};  // DLNames only, sub-DLNames, case, root DLNames
  NUVDlgLock* optionLocks_[OptionCount] = {};
  int mode_ = UserMode;
  int noRootCreation_ = 0;
  unsigned short listLocked_ = 0;
  NUVSettingInfo listInfo_;
  std::vector<NUVCommandRef> commands_;  // import and export commands not released yet
};
