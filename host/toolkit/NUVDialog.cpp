// NUVDialog.cpp
#include "NUVDialog.h"

#include <algorithm>

#include "NUVApplication.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgRenderText.h"
#include "NUVResourceFiles.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDialog, NUVCommand)

namespace {
NUVDlgObserver* gObserver = nullptr;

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

NUVDlgObserver::~NUVDlgObserver() = default;

std::vector<NUVDialog*> NUVDialog::GetRootWidgets() { return Roots().roots; }

void NUVDialog::SetObserver(NUVDlgObserver* observer) { gObserver = observer; }

NUVDialog::NUVDialog(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVCommand(key), parent_(parent), style_(style) {
  if (parent_) parent_->children_.push_back(this);
  else Roots().roots.push_back(this);
  if (gObserver) gObserver->OnWidgetCreated(this);
}

NUVDialog::~NUVDialog() {
  while (!children_.empty()) delete children_.back();  // each child leaves the list as it goes
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->SetAttachment(this, 0);
  } else {
    auto& roots = Roots().roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  if (gObserver) gObserver->OnWidgetDestroyed(this);
}

void NUVDialog::Changed() {
  if (gObserver) gObserver->OnWidgetChanged(this);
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
  while (current && start <= all.size()) {
    std::size_t slash = all.find('/', start);
    if (slash == std::string::npos) slash = all.size();
    std::string key = all.substr(start, slash - start);
    if (!key.empty()) current = FindBelow(current, key);
    start = slash + 1;
  }
  return const_cast<NUVDialog*>(current == this ? nullptr : current);
}

std::string NUVDialog::GetKeyPath() const {
  std::string path;
  for (const NUVDialog* w = this; w && !w->IsWindow(); w = w->parent_)
    path = path.empty() ? w->GetKey().Str() : w->GetKey().Str() + "/" + path;
  return path;
}

// --- texts ---

void NUVDialog::SetTitle(const NUVUnicodeString& title) {
  title_ = title;
  titleSet_ = true;
  Changed();
}

NUVUnicodeString NUVDialog::GetTitle() const {
  if (titleSet_) return title_;
  NUVUnicodeString text;
  LookupWidgetText("Title", text);
  return text;
}

void NUVDialog::SetIconName(const NUVString& icon) {
  icon_ = icon;
  Changed();
}

void NUVDialog::SetShortHelp(const NUVUnicodeString& text) {
  shortHelp_ = text;
  shortHelpSet_ = true;
  Changed();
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
  Changed();
}

NUVUnicodeString NUVDialog::GetLongHelp() const {
  if (longHelpSet_) return longHelp_;
  NUVUnicodeString text;
  LookupWidgetText("LongHelp", text);
  return text;
}

bool NUVDialog::LookupWidgetText(const char* suffix, NUVUnicodeString& text) const {
  if (GetResourceValueFromKey(suffix, text)) return true;
  const std::string key = GetKey().Str();
  if (key.empty()) return false;
  std::string relative = key;
  for (const NUVDialog* a = parent_; a; a = a->parent_) {
    if (a->GetResourceValueFromKey(relative + "." + suffix, text)) return true;
    if (relative != key && a->GetResourceValueFromKey(key + "." + suffix, text)) return true;
    if (!a->GetKey().IsEmpty()) relative = a->GetKey().Str() + "." + relative;
  }
  return false;
}

// --- state ---

void NUVDialog::SetVisibility(int state, int notify) {
  if (state != Shown && state != Hidden) return;
  visibility_ = state;
  Changed();
  if (notify) Notify(&visibilityNotification_);
}

void NUVDialog::SetSensitivity(int state) {
  if (state != Sensitive && state != Insensitive) return;
  sensitivity_ = state;
  Changed();
}

int NUVDialog::GetSensitivity() const {
  if (const auto* holder = static_cast<const NUVDialog*>(sensitivityHolder_.Get()))
    if (holder->HoldsSensitivity()) return Insensitive;
  return sensitivity_;
}

void NUVDialog::SetSensitivityHolder(const NUVDialog* holder) {
  sensitivityHolder_ = NUVCommandRef(holder);
  Changed();
}

int NUVDialog::IsShownOnScreen() const {
  for (const NUVDialog* w = this; w; w = w->parent_)
    if (w->visibility_ != Shown) return 0;
  return 1;
}

int NUVDialog::IsAvailableToUser() const {
  for (const NUVDialog* w = this; w; w = w->parent_)
    if (w->visibility_ != Shown || w->GetSensitivity() != Sensitive) return 0;
  return 1;
}

// --- layout data ---

void NUVDialog::SetGrid(int row, int column, int rowSpan, int columnSpan, int justification) {
  grid_ = NUVGridPlacement{row, column, rowSpan, columnSpan, justification};
  Changed();
}

void NUVDialog::SetGridRowResizable(int row, int resizable) {
  resizableRows_.erase(std::remove(resizableRows_.begin(), resizableRows_.end(), row), resizableRows_.end());
  if (resizable) resizableRows_.push_back(row);
  Changed();
}

void NUVDialog::SetGridColumnResizable(int column, int resizable) {
  resizableColumns_.erase(std::remove(resizableColumns_.begin(), resizableColumns_.end(), column),
                          resizableColumns_.end());
  if (resizable) resizableColumns_.push_back(column);
  Changed();
}

int NUVDialog::IsGridRowResizable(int row) const {
  return std::find(resizableRows_.begin(), resizableRows_.end(), row) != resizableRows_.end() ? 1 : 0;
}

int NUVDialog::IsGridColumnResizable(int column) const {
  return std::find(resizableColumns_.begin(), resizableColumns_.end(), column) != resizableColumns_.end() ? 1 : 0;
}

void NUVDialog::SetAttachment(NUVDialog* child, int sides) {
  int before = GetAttachment(child);
  sides = child ? sides & AttachAll : 0;
  if (before == sides) return;
  attachments_.erase(std::remove_if(attachments_.begin(), attachments_.end(),
                                    [child](const std::pair<const NUVDialog*, int>& a) { return a.first == child; }),
                     attachments_.end());
  if (sides) attachments_.emplace_back(child, sides);
  Changed();
}

int NUVDialog::GetAttachment(const NUVDialog* child) const {
  for (const auto& a : attachments_)
    if (a.first == child) return a.second;
  return 0;
}

void NUVDialog::SetVisibleTextWidth(int characters) {
  visibleTextWidth_ = characters;
  Changed();
}

void NUVDialog::SetVisibleTextHeight(int lines) {
  visibleTextHeight_ = lines;
  Changed();
}

void NUVDialog::SetRectDimensions(int x, int y, int height, int width) {
  rect_ = NUVRect{x, y, height, width};
  Changed();
}

void NUVDialog::SetRectDimensions(const NUVRect& rect) {
  rect_ = rect;
  Changed();
}

// --- resources ---

NUVString NUVDialog::GetResourceFilename(int) const { return NUVString(); }

int NUVDialog::GetResourceValueFromKey(const NUVString& key, NUVUnicodeString& text) const {
  if (key.IsEmpty()) return 0;
  for (int i = 0; i < 64; ++i) {
    NUVString file = GetResourceFilename(i);
    if (file.IsEmpty()) break;
    if (NUVResourceFiles::Find(file.Str() + NUVResourceFiles::ResourceExtension, key.Str(), text)) return 1;
  }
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

int NUVDialog::UserOpenContextMenu() {
  if (!IsAvailableToUser()) return 0;
  const NUVDialog* top = this;
  while (top->parent_ && !top->IsWindow()) top = top->parent_;
  NUVDlgContextualMenu* menu = MenuOf(this, top);
  if (!menu) return 0;
  return menu->UserShow();
}

// --- seeing ---

void NUVDialog::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>&) const {
  NUVUnicodeString title = GetTitle();
  if (!title.IsEmpty()) attributes.push_back("title=" + NUVDlgQuote(title));
  if (!icon_.IsEmpty()) attributes.push_back("icon=" + icon_.Str());
  if (IsWindow())
    attributes.push_back(visibility_ == Shown ? "shown" : "hidden");
  else if (visibility_ != Shown)
    attributes.push_back("hidden");
  if (GetSensitivity() != Sensitive) attributes.push_back("insensitive");
}

std::string NUVDialog::Render(int depth) const {
  std::string out;
  RenderInto(out, depth, true);
  return out;
}

void NUVDialog::RenderInto(std::string& out, int depth, bool withChildren) const {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  std::vector<std::string> attributes, details;
  DescribeState(attributes, details);
  out += indent + IsA() + " " + NUVDlgQuote(GetKey().Str());
  for (const std::string& a : attributes) out += " " + a;
  out += "\n";
  for (const std::string& d : details) out += indent + "  | " + d + "\n";
  if (!withChildren) return;
  for (const NUVDialog* child : children_) child->RenderInto(out, depth + 1, !child->IsWindow());
}
