// NUVFmuDLNameNewConfigure.cpp
#include "NUVFmuDLNameNewConfigure.h"

#include "NUVFmuDLNameAdmin.h"

// Wraps the administration panel in a dialog that is hidden, not destroyed, when closed. The
// constructor builds the panel and routes OK, Cancel and window closing to the single handler
// OnClose. That handler forwards the notification it received, so the father can still tell the
// three apart.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameNewConfigure, NUVDlgDialog::MetaObject())

namespace {
constexpr NUVStyle kKeptStyleBits = 0x200;
// These bits are always added: a requested 0x201 keeps only 0x200 and gives 0x80600.
constexpr NUVStyle kWindowStyle = 0x80400;
}  // namespace

NUVFmuDLNameNewConfigure::NUVFmuDLNameNewConfigure(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgDialog(parent, key, (style & kKeptStyleBits) | kWindowStyle), requestedStyle_(style) {
  admin_ = new NUVFmuDLNameAdmin(this, "AdmDLName", 0);
  admin_->SetDefault();
  admin_->SetVisibility(Shown);
  Attach4Sides(admin_);
  SetRectDimensions(250, 250, 500, 500);
  SetDefaultButton(0);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameNewConfigure::OnClose);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &NUVFmuDLNameNewConfigure::OnClose);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &NUVFmuDLNameNewConfigure::OnClose);
}

NUVFmuDLNameNewConfigure::~NUVFmuDLNameNewConfigure() = default;

NUVString NUVFmuDLNameNewConfigure::GetResourceFilename(int index) const {
  if (index == 0) return "NUVFmuDLNameNewConfigure";
  // Index 0 is this class's own resource, so the base class counts from one lower.
  return NUVDlgDialog::GetResourceFilename(index - 1);
}

// Every change already went to the registry: closing only hides, and tells the window that opened
// the dialog.
void NUVFmuDLNameNewConfigure::OnClose(NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
  // Hiding comes first, so the father is notified after the dialog was told to hide.
  SetVisibility(Hidden);
  if (NUVCommand* father = GetFather()) SendNotification(father, notification);
}
