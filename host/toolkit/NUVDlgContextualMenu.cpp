// NUVDlgContextualMenu.cpp
#include "NUVDlgContextualMenu.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Runs a pop-up menu whose items are child widgets supplied anew for each showing. UserShow
// deletes the old items and makes the menu visible with a notification, during which handlers can
// add new ones. UserChooseItem looks an item up by key and leaves the rest to its UserPress, which
// hides the menu first and then notifies. Refused actions return 0 and change nothing.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgContextualMenu, NUVDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgPushItem, NUVDialog)

NUVDlgContextualMenu::NUVDlgContextualMenu(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDialog(parent, key, style) {
  InitVisibility(Hidden);
}

NUVDlgContextualMenu::~NUVDlgContextualMenu() = default;

NUVDlgPushItem::~NUVDlgPushItem() = default;

void NUVDlgContextualMenu::Accept(NUVDlgVisitor& visitor) { visitor.VisitContextualMenu(*this); }

void NUVDlgPushItem::Accept(NUVDlgVisitor& visitor) { visitor.VisitPushItem(*this); }

std::vector<NUVDlgPushItem*> NUVDlgContextualMenu::GetItems() const {
  std::vector<NUVDlgPushItem*> items;
  for (NUVDialog* child : GetChildren())
    if (auto* item = dynamic_cast<NUVDlgPushItem*>(child)) items.push_back(item);
  return items;
}

int NUVDlgContextualMenu::UserShow() {
  const NUVDialog* owner = GetParent();
  if (owner && !owner->IsAvailableToUser()) return 0;
  if (GetSensitivity() != Sensitive) return 0;
  NUVEventScope event;
  // The loop walks the separate vector GetItems returns, so deleting items doesn't disturb the
  // walk.
  for (NUVDlgPushItem* item : GetItems()) delete item;  // a showing starts without the earlier items
  SetVisibility(Shown, 1);
  return 1;
}

int NUVDlgContextualMenu::UserChooseItem(const char* itemKey) {
  NUVDlgPushItem* item = itemKey ? FindAs<NUVDlgPushItem>(itemKey) : nullptr;
  return item ? item->UserPress() : 0;
}

int NUVDlgContextualMenu::UserDismiss() {
  if (GetVisibility() != Shown) return 0;
  NUVEventScope event;
  SetVisibility(Hidden, 1);
  return 1;
}

int NUVDlgPushItem::UserPress() {
  auto* menu = dynamic_cast<NUVDlgContextualMenu*>(GetParent());
  if (!menu || menu->GetVisibility() != Shown || GetVisibility() != Shown || GetSensitivity() != Sensitive) return 0;
  NUVEventScope event;
  // A handler of the hide notification may delete this item; the reference tells whether it still
  // exists before its own notification is sent.
  NUVCommandRef self(this);
  menu->SetVisibility(Hidden, 1);
  if (self.IsAlive()) Notify(&activateNotification_);
  return 1;
}
