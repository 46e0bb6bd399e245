// NUVDialog.cpp
#include "NUVDialog.h"

#include <algorithm>
#include <deque>

#include "NUVApplication.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgRenderText.h"
#include "NUVDlgVisitor.h"
#include "NUVResourceFiles.h"

// Keeps the widget tree and reports what happens in it to the observers. A constructor links the
// widget to its parent, or to the root list, and queues it; AnnounceNewWidgets later tells the
// observers, and only from then on do setters report through Changed. The destructor deletes the
// children, unlinks the widget and reports it gone, or takes it off the queue if it was never
// announced. Texts that were not set are looked up in resource files up the parent chain, and
// availability to the user is worked out over that same chain.
NUV_TOOLKIT_CLASS_IMPL(NUVDialog, NUVCommand)

namespace {
// Tests a child, then everything below it, before the next sibling. A deeper match under an
// earlier child therefore wins over a direct child that comes later.
const NUVDialog* FindBelow(const NUVDialog* from, const std::string& key) {
  for (const NUVDialog* child : from->GetChildren()) {
    if (child->GetKey().Str() == key) return child;
    if (const NUVDialog* found = FindBelow(child, key)) return found;
  }
  return nullptr;
}
}  // namespace

namespace {
struct RootList {
  std::vector<NUVDialog*> roots;
};
RootList& Roots() {
  static RootList list;
  return list;
}
}  // namespace

// --- observers ---

namespace {
// The observers, and the widgets made since the last announcement, oldest first.
struct Observers {
  std::vector<NUVDlgObserver*> observers;  // null: removed while they were being told
  int telling = 0;
  std::deque<NUVDialog*> unannounced;

  // Calls tell(observer) for each observer there when it starts and still there at its turn.
  template <class F>
  void Tell(F tell) {
    // Counts nested rounds, since an observer may cause another change while being told. Slots are
    // compacted only when the outermost round ends, so indexes stay valid: with A, B, C, if A
    // removes B the list reads A, null, C and C is still told.
    ++telling;
    // Fixed at the start, so an observer added during the round waits for the next one. Indexing
    // rather than iterators survives the vector growing.
    const std::size_t count = observers.size();
    for (std::size_t i = 0; i < count; ++i)
      if (NUVDlgObserver* o = observers[i]) tell(o);
    if (--telling == 0) observers.erase(std::remove(observers.begin(), observers.end(), nullptr), observers.end());
  }
};
Observers& TheObservers() {
  static Observers list;
  return list;
}
}  // namespace

NUVDlgObserver::~NUVDlgObserver() { NUVDialog::RemoveObserver(this); }

void NUVDialog::AddObserver(NUVDlgObserver* observer) {
  auto& list = TheObservers().observers;
  if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void NUVDialog::RemoveObserver(NUVDlgObserver* observer) {
  Observers& o = TheObservers();
  auto it = std::find(o.observers.begin(), o.observers.end(), observer);
  // The null test matters during a round, when a search for null could find a slot already
  // emptied.
  if (it == o.observers.end() || !observer) return;
  if (o.telling) *it = nullptr;
  else o.observers.erase(it);
}

void NUVDialog::AnnounceNewWidgets() {
  Observers& o = TheObservers();
  // The queue is read again on each pass, so widgets that an observer creates while being told are
  // announced in this same call.
  while (!o.unannounced.empty()) {
    NUVDialog* widget = o.unannounced.front();
    o.unannounced.pop_front();
    // Set before the observers are told, so a change made from within OnWidgetCreated is reported
    // too.
    widget->announced_ = true;
    o.Tell([widget](NUVDlgObserver* observer) { observer->OnWidgetCreated(widget); });
  }
}

void NUVDialog::Changed(const NUVDlgChange& change) {
  // Before the announcement there is nothing to report: observers read the finished state when
  // they first hear of the widget.
  if (!announced_ || going_) return;
  Observers& o = TheObservers();
  if (o.observers.empty()) return;
  o.Tell([this, &change](NUVDlgObserver* observer) { observer->OnWidgetChanged(this, change); });
}

// --- tree ---

std::vector<NUVDialog*> NUVDialog::GetRootWidgets() { return Roots().roots; }

NUVDialog::NUVDialog(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVCommand(key), parent_(parent), style_(style) {
  // The parent is not passed to NUVCommand as father. GetDefaultFather answers it, so SetFather
  // can still redirect notifications without moving the widget in the tree.
  if (parent_) parent_->children_.push_back(this);
  else Roots().roots.push_back(this);
  // Told once the constructors of its own kind have run (AnnounceNewWidgets).
  TheObservers().unannounced.push_back(this);
}

NUVDialog::~NUVDialog() {
  // Must precede the deletion of the children, because an attached child makes its parent report a
  // layout change as it leaves.
  going_ = true;  // what its children's going changes of it is told to nobody: it goes too
  while (!children_.empty()) delete children_.back();  // each child leaves the list as it goes
  // Unlinking comes before the observers are told, so one that walks the tree from
  // OnWidgetDestroyed no longer meets this widget.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Removes the entry keyed by this address, which a later widget could otherwise inherit if it
    // were allocated at the same place.
    parent_->SetAttachment(this, 0);
  } else {
    auto& roots = Roots().roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  Observers& o = TheObservers();
  // Observers hear of a destruction only if they heard of the creation. A widget that dies while
  // queued leaves the queue, or AnnounceNewWidgets would use a dangling pointer.
  if (announced_) {
    o.Tell([this](NUVDlgObserver* observer) { observer->OnWidgetDestroyed(this); });
  } else {
    auto it = std::find(o.unannounced.begin(), o.unannounced.end(), this);
    if (it != o.unannounced.end()) o.unannounced.erase(it);
  }
}

void NUVDialog::SetStyle(NUVStyle style) {
  if (style_ == style) return;
  style_ = style;
  Changed(NUVDlgProperty::Style);
}

NUVDialog* NUVDialog::GetWindow() const {
  for (const NUVDialog* w = this; w; w = w->parent_)
    if (w->IsWindow()) return const_cast<NUVDialog*>(w);
  return nullptr;
}

NUVDialog* NUVDialog::Find(const char* path) const {
  if (!path) return nullptr;
  std::string all = path;
  const NUVDialog* current = this;
  std::size_t start = 0;
  // For "Frame/LookIn" (12 characters) the first pass takes "Frame" and sets start to 6, the
  // second takes "LookIn" and sets it to 13, which ends the loop. Empty keys are skipped, so a
  // doubled or trailing slash changes nothing.
  while (current && start <= all.size()) {
    std::size_t slash = all.find('/', start);
    if (slash == std::string::npos) slash = all.size();
    std::string key = all.substr(start, slash - start);
    if (!key.empty()) current = FindBelow(current, key);
    start = slash + 1;
  }
  // Still at this widget means the path held no key at all, which counts as not found.
  return const_cast<NUVDialog*>(current == this ? nullptr : current);
}

std::string NUVDialog::GetKeyPath() const {
  std::string path;
  // Built from the bottom up: "LookIn" first, then "Frame/LookIn", stopping before the window. A
  // window itself gives an empty path.
  for (const NUVDialog* w = this; w && !w->IsWindow(); w = w->parent_)
    path = path.empty() ? w->GetKey().Str() : w->GetKey().Str() + "/" + path;
  return path;
}

// --- texts ---

void NUVDialog::SetTitle(const NUVUnicodeString& title) {
  title_ = title;
  titleSet_ = true;
  Changed(NUVDlgProperty::Title);
}

NUVUnicodeString NUVDialog::GetTitle() const {
  // A separate flag, not a test for empty text, lets a title deliberately set to empty hide the
  // resource text.
  if (titleSet_) return title_;
  NUVUnicodeString text;
  LookupWidgetText("Title", text);
  return text;
}

void NUVDialog::SetIconName(const NUVString& icon) {
  icon_ = icon;
  Changed(NUVDlgProperty::Icon);
}

void NUVDialog::SetShortHelp(const NUVUnicodeString& text) {
  shortHelp_ = text;
  shortHelpSet_ = true;
  Changed(NUVDlgProperty::Help);
}

NUVUnicodeString NUVDialog::GetShortHelp() const {
  if (shortHelpSet_) return shortHelp_;
  NUVUnicodeString text;
  LookupWidgetText("ShortHelp", text);
  return text;
}

void NUVDialog::SetLongHelp(const NUVUnicodeString& text) {
  longHelp_ = text;
  longHelpSet_ = true;
  Changed(NUVDlgProperty::Help);
}

NUVUnicodeString NUVDialog::GetLongHelp() const {
  if (longHelpSet_) return longHelp_;
  NUVUnicodeString text;
  LookupWidgetText("LongHelp", text);
  return text;
}

// For LookIn inside Frame inside a window, the tries are "Title" in its own files, "LookIn.Title"
// in those of Frame, then "Frame.LookIn.Title" and "LookIn.Title" in those of the window. The
// first hit wins, so nearer files override farther ones.
bool NUVDialog::LookupWidgetText(const char* suffix, NUVUnicodeString& text) const {
  if (GetResourceValueFromKey(suffix, text)) return true;
  const std::string key = GetKey().Str();
  if (key.empty()) return false;
  std::string relative = key;
  for (const NUVDialog* a = parent_; a; a = a->parent_) {
    if (a->GetResourceValueFromKey(relative + "." + suffix, text)) return true;
    // The short key is tried only once the relative one has grown longer; before that both are the
    // same lookup.
    if (relative != key && a->GetResourceValueFromKey(key + "." + suffix, text)) return true;
    // Ancestors without a key add no part to the path, though their files are still searched.
    if (!a->GetKey().IsEmpty()) relative = a->GetKey().Str() + "." + relative;
  }
  return false;
}

// --- state ---

void NUVDialog::SetVisibility(int state, int notify) {
  // Any other value is ignored entirely: nothing is stored, reported or sent.
  if (state != Shown && state != Hidden) return;
  visibility_ = state;
  Changed(NUVDlgProperty::Visibility);
  // Sent last, since a callback may destroy this widget and no member is used after it returns.
  if (notify) Notify(&visibilityNotification_);
}

void NUVDialog::SetSensitivity(int state) {
  if (state != Sensitive && state != Insensitive) return;
  sensitivity_ = state;
  Changed(NUVDlgProperty::Sensitivity);
}

int NUVDialog::GetSensitivity() const {
  // Get answers null once the holder is destroyed, so the widget then reads its own value again.
  // The cast holds because SetSensitivityHolder accepts only a NUVDialog.
  if (const auto* holder = static_cast<const NUVDialog*>(sensitivityHolder_.Get()))
    if (holder->HoldsSensitivity()) return Insensitive;
  return sensitivity_;
}

void NUVDialog::SetSensitivityHolder(const NUVDialog* holder) {
  sensitivityHolder_ = NUVCommandRef(holder);
  Changed(NUVDlgProperty::Sensitivity);
}

int NUVDialog::IsShownOnScreen() const {
  for (const NUVDialog* w = this; w; w = w->parent_)
    if (w->visibility_ != Shown) return 0;
  return 1;
}

int NUVDialog::IsAvailableToUser() const {
  // The walk goes on past windows to the root, so a window below a hidden or insensitive parent is
  // unavailable as well.
  for (const NUVDialog* w = this; w; w = w->parent_)
    if (w->visibility_ != Shown || w->GetSensitivity() != Sensitive) return 0;
  return 1;
}

// --- layout data ---

void NUVDialog::SetGrid(int row, int column, int rowSpan, int columnSpan, int justification) {
  grid_ = NUVGridPlacement{row, column, rowSpan, columnSpan, justification};
  Changed(NUVDlgProperty::Layout);
}

void NUVDialog::SetGridRowResizable(int row, int resizable) {
  // Erasing first keeps at most one entry for a row however often it is set, and does the whole
  // job when resizable is 0.
  resizableRows_.erase(std::remove(resizableRows_.begin(), resizableRows_.end(), row), resizableRows_.end());
  if (resizable) resizableRows_.push_back(row);
  Changed(NUVDlgProperty::Layout);
}

void NUVDialog::SetGridColumnResizable(int column, int resizable) {
  resizableColumns_.erase(std::remove(resizableColumns_.begin(), resizableColumns_.end(), column),
                          resizableColumns_.end());
  if (resizable) resizableColumns_.push_back(column);
  Changed(NUVDlgProperty::Layout);
}

int NUVDialog::IsGridRowResizable(int row) const {
  return std::find(resizableRows_.begin(), resizableRows_.end(), row) != resizableRows_.end() ? 1 : 0;
}

int NUVDialog::IsGridColumnResizable(int column) const {
  return std::find(resizableColumns_.begin(), resizableColumns_.end(), column) != resizableColumns_.end() ? 1 : 0;
}

void NUVDialog::SetAttachment(NUVDialog* child, int sides) {
  int before = GetAttachment(child);
  // Unknown bits are masked off: 19 & 15 leaves 3, top and left. The result replaces the earlier
  // sides and is not added to them.
  sides = child ? sides & AttachAll : 0;
  // Detaching a child that was never attached stops here, so most likely nothing is reported when
  // such a widget is destroyed.
  if (before == sides) return;
  attachments_.erase(std::remove_if(attachments_.begin(), attachments_.end(),
                                    [child](const std::pair<const NUVDialog*, int>& a) { return a.first == child; }),
                     attachments_.end());
  if (sides) attachments_.emplace_back(child, sides);
  Changed(NUVDlgProperty::Layout);
}

int NUVDialog::GetAttachment(const NUVDialog* child) const {
  for (const auto& a : attachments_)
    if (a.first == child) return a.second;
  return 0;
}

void NUVDialog::SetVisibleTextWidth(int characters) {
  visibleTextWidth_ = characters;
  Changed(NUVDlgProperty::Layout);
}

void NUVDialog::SetVisibleTextHeight(int lines) {
  visibleTextHeight_ = lines;
  Changed(NUVDlgProperty::Layout);
}

void NUVDialog::SetRectDimensions(int x, int y, int height, int width) {
  // Height comes before width, matching dy and dx in NUVRect; swapping them would still compile.
  rect_ = NUVRect{x, y, height, width};
  Changed(NUVDlgProperty::Layout);
}

void NUVDialog::SetRectDimensions(const NUVRect& rect) {
  rect_ = rect;
  Changed(NUVDlgProperty::Layout);
}

// --- resources ---

NUVString NUVDialog::GetResourceFilename(int) const { return NUVString(); }

int NUVDialog::GetResourceValueFromKey(const NUVString& key, NUVUnicodeString& text) const {
  if (key.IsEmpty()) return 0;
  // An empty name normally ends the list. The bound of 64 stops the loop if an override never
  // returns one.
  for (int i = 0; i < 64; ++i) {
    NUVString file = GetResourceFilename(i);
    if (file.IsEmpty()) break;
    if (NUVResourceFiles::Find(file.Str() + NUVResourceFiles::ResourceExtension, key.Str(), text)) return 1;
  }
  // Added paths come after the class's own files and in the order they were added. With path
  // "Frame.LookIn", the key "Title" is looked up as "Frame.LookIn.Title".
  for (const auto& [file, path] : resourcePaths_) {
    std::string full = path.IsEmpty() ? key.Str() : path.Str() + "." + key.Str();
    if (NUVResourceFiles::Find(file.Str() + NUVResourceFiles::ResourceExtension, full, text)) return 1;
  }
  return 0;
}

void NUVDialog::AddResourcePath(const NUVString& file, const NUVString& path) {
  if (file.IsEmpty()) return;
  for (const auto& p : resourcePaths_)
    if (p.first == file && p.second == path) return;
  resourcePaths_.emplace_back(file, path);
}

// --- user actions ---

namespace {
NUVDlgContextualMenu* MenuOf(const NUVDialog* widget, const NUVDialog* from) {
  NUVDlgContextualMenu* found = nullptr;  // the latest menu attached to widget
  for (NUVDialog* child : from->GetChildren()) {
    if (auto* menu = dynamic_cast<NUVDlgContextualMenu*>(child))
      if (menu->GetParent() == widget || menu->GetFather() == widget) found = menu;
    if (NUVDlgContextualMenu* below = MenuOf(widget, child)) found = below;
  }
  return found;
}
}  // namespace

NUVDlgContextualMenu* NUVDialog::GetContextMenu() const {
  const NUVDialog* top = this;
  while (top->parent_ && !top->IsWindow()) top = top->parent_;
  // The search starts at the top of the window, not at this widget, because a menu tied to it only
  // as father need not be below it.
  return MenuOf(this, top);
}

int NUVDialog::UserOpenContextMenu() {
  // Checked before the menu is looked for, so a widget under a hidden or insensitive ancestor
  // refuses even when it has one.
  if (!IsAvailableToUser()) return 0;
  NUVDlgContextualMenu* menu = GetContextMenu();
  if (!menu) return 0;
  return menu->UserShow();
}

// --- seeing ---

void NUVDialog::Accept(NUVDlgVisitor& visitor) { visitor.VisitWidget(*this); }

void NUVDialog::DescribeState(std::vector<std::string>&, std::vector<std::string>&) const {}

std::string NUVDialog::Render(int depth) const { return NUVDlgRenderText(*this, depth); }
