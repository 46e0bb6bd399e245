// NUVFmuDLNameNewConfigure.h
// The administration dialog: the settings page of the DLName environment from compatibility level
// 18 on. It holds the administration panel, whose every change goes to the registry when it is
// made; OK, Cancel and closing the window only hide the dialog (nothing to commit or undo) and pass
// the notification on to the dialog's father, and its owner keeps it for later requests.
#pragma once
#include "NUVDlgDialog.h"
#include "NUVFmuDLNameRegistration.h"

class NUVFmuDLNameAdmin;

class NUVFmuDLNameNewConfigure : public NUVDlgDialog {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameNewConfigure);

public:
  // Window style: (style & 0x200) | 0x80400. The panel "AdmDLName" is built, set to its starting
  // state and shown. The dialog itself starts hidden.
  NUVFmuDLNameNewConfigure(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameNewConfigure() override;

  NUVString GetResourceFilename(int index) const override;

  NUVFmuDLNameAdmin* GetAdministrationFrame() const { return admin_; }
  // The style the dialog was asked for.
  NUVStyle GetRequestedStyle() const { return requestedStyle_; }

private:
  void OnClose(NUVCommand*, NUVNotification* notification, NUVCommandClientData);

  NUVFmuDLNameAdmin* admin_ = nullptr;
  NUVStyle requestedStyle_ = 0;
};
