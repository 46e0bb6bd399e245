// NUVFmuDLNameDocEnv.h
// The DLName document environment: at the host's request it hands out the DLName file dialog (or
// the DLName chooser), the document chooser over it, its flag, and the dialog of its settings page.
#pragma once
#include "NUVFmuDLNameExport.h"
#include <cstdint>

#include "NUVCommand.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDocEnv.h"

class NUVFmuDLNameDocEnv : public NUVFmuDocEnv {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocEnv);

public:
  // The style bit by which the host asks GetDialogBox for a Save As dialog.
  static constexpr std::uint32_t SaveAsRequestStyle = 0x80000000u;

  NUVFmuDLNameDocEnv();
  // Forgets the configuration dialog without destroying it: it belongs to its parent window.
  ~NUVFmuDLNameDocEnv() override;

  // Slot 1: a new DLName file dialog's NUVIFmuDialogBox in box (bit 31 of style becomes the dialog's
  // Save As bit 0x800000); the dialog lives until the host destroys it through the interface. A
  // style with bit 0x10000000 (the DLName chooser, not built yet) answers E_FAIL with a null box.
  HRESULT GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                       NUVDocument* document) override;
  // Slot 2: a new document chooser's NUVIFmuDocChooser in chooser, built with parent, name, style
  // and the location source unchanged; the two integers are not used.
  HRESULT GetDocChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        int first, int second, NUVIFmuDocChooser*& chooser) override;
  // Slot 3: writes 1 and answers 0.
  HRESULT GetFlag(int& flag) override;
  // The compatibility level from which the settings page is the administration dialog; below it,
  // the configuration dialog.
  static constexpr int AdministrationDialogLevel = 18;

  // Slot 4: the dialog of the environment's settings page: the administration dialog when the
  // compatibility gate AdministrationDialogLevel answers true, else the configuration dialog. Built
  // once per environment and answered again (whatever the arguments) while it lives; once its parent
  // window destroyed it, the next request builds a new one. The caller shows it; it belongs to parent.
  HRESULT GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style, NUVDialog*& dialog) override;

private:
  NUVCommandRef configurationDialog_;  // empty until first requested; not owned
};

// Creator of the environment's NUVIFmuDocEnv adapter.
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv(NUVBaseUnknown* object, NUVBaseUnknown* outer);
