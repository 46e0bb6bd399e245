// NUVDlgContextualMenu.h
// A pop-up menu attached to a widget (its parent, or the command set as its father). Each showing
// starts without the items of the earlier one: the visibility notification comes with visibility 2,
// its handlers add the items, then the menu shows them. Choosing an item hides the menu and sends
// the item's activate notification.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"
#include "NUVDlgPushItem.h"

class NUVTOOLKIT_EXPORT NUVDlgContextualMenu : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgContextualMenu);

public:
  NUVDlgContextualMenu(NUVDialog* parent, const NUVString& key, NUVStyle style = 0);
  ~NUVDlgContextualMenu() override;
  void Accept(NUVDlgVisitor& visitor) override;

  // The items now in the menu, in order.
  std::vector<NUVDlgPushItem*> GetItems() const;

  // User actions (1 done, 0 refused). UserShow is what opening the context menu of its widget does.
  int UserShow();
  int UserChooseItem(const char* itemKey);
  int UserDismiss();
};
