// NUVDlgPushItem.h
// An item of a contextual menu: the user chooses it in its shown menu, which hides the menu and sends
// the item's activate notification.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVDlgContextualMenu;

class NUVTOOLKIT_EXPORT NUVDlgPushItem : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgPushItem);

public:
  NUVDlgPushItem(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgPushItem() override;
  void Accept(NUVDlgVisitor& visitor) override;

  NUVNotification* GetMenuIActivateNotification() { return &activateNotification_; }
  // The user chooses the item in its shown menu.
  int UserPress();

private:
  friend class NUVDlgContextualMenu;
  NUVNotification activateNotification_{0};
};
