// NUVFmuDLNameDocEnv.h
// The DLName document environment: at the host's request it hands out the DLName file dialog (or
// the DLName chooser), the document chooser over it, its flag, and the dialog of its settings page.
#pragma once
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDocEnv.h"

class NUVFmuDLNameDocEnv : public NUVFmuDocEnv {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocEnv);

public:
  NUVFmuDLNameDocEnv();
  // Forgets the configuration dialog without destroying it: it belongs to its parent window.
  ~NUVFmuDLNameDocEnv() override;

  // Slot 1: a new DLName file dialog's NUVIFmuDialogBox in box.
  HRESULT GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                       NUVDocument* document) override;
  // Slot 2: a new document chooser's NUVIFmuDocChooser in chooser.
  HRESULT GetDocChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        int first, int second, NUVIFmuDocChooser*& chooser) override;
  // Slot 3: writes 1 and answers 0.
  HRESULT GetFlag(int& flag) override;
  // Slot 4: the dialog of the environment's settings page, built once per environment.
  HRESULT GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style, NUVDialog*& dialog) override;

private:
  NUVDialog* configurationDialog_ = nullptr;  // null until first requested; not owned
};

// Creator of the environment's NUVIFmuDocEnv adapter.
extern "C" NUVBaseUnknown* CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv(NUVBaseUnknown* object, NUVBaseUnknown* outer);
