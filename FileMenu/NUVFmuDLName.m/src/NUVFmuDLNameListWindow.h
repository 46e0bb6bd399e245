// NUVFmuDLNameListWindow.h
// A window that shows the DLName list on its own, as the tool "window dlname-list" opens it: the
// detailed list over the root DLNames, moving between levels, creating and deleting DLNames as its
// notifications ask. Import and export belong to the administration dialog and are not offered here.
#pragma once
#include "NUVDlgDialog.h"
#include "NUVFmuDLNameRegistration.h"

class NUVFmuDLNameList;

class NUVFmuDLNameListWindow : public NUVDlgDialog {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameListWindow);

public:
  // Builds the window and its list and fills the list with the root DLNames; hidden until shown.
  NUVFmuDLNameListWindow(NUVDialog* parent, const NUVString& key);
  ~NUVFmuDLNameListWindow() override;

  NUVString GetResourceFilename(int index) const override;
  NUVFmuDLNameList* GetList() const { return list_; }

private:
  void OnActivateList(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnCreateDLName(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);
  void OnDeleteDLNames(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData data);

  NUVFmuDLNameList* list_ = nullptr;
};
