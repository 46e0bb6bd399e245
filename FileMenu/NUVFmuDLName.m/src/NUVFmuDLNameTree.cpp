// NUVFmuDLNameTree.cpp
#include "NUVFmuDLNameTree.h"

#include <unordered_map>
#include <unordered_set>

#include "NUVDLNameRegistry.h"
#include "NUVDocEnvSettings.h"
#include "NUVFmuPath.h"
#include "NUVLogicalPath.h"
#include "NUVRelease.h"

namespace {

// Made of plain spaces because NameOfLine strips nothing else when it turns a line back into its
// name.
const NUVUnicodeString kIndent("     ");

// The names of a registry list, nulls skipped, sorted by order (kept as given without one).
NUVFmuDLNameTree::Names ListOf(HRESULT rc, unsigned int count, NUVUnicodeString** names, NUVStringCompare order) {
  // answered stays apart from an empty list: a failed call returns with it unset, while a call
  // that succeeds with no names returns an empty list with it set.
  NUVFmuDLNameTree::Names list;
  if (FAILED(rc)) return list;
  list.answered = true;
  for (unsigned int i = 0; names && i < count; ++i)
    if (names[i]) list.names.Append(*names[i]);
  if (order) list.names.QuickSort(order);
  return list;
}

// A null parent asks for the roots. The owner is tied to count and names before the call fills
// them, and ListOf copies the texts while it is still in scope, so the returned list does not
// depend on the registry's array.
NUVFmuDLNameTree::Names SubList(const NUVUnicodeString* parent, NUVStringCompare order) {
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  const HRESULT rc = NUVGetDLNameSubList(parent, count, names);
  return ListOf(rc, count, names, order);
}

}  // namespace

bool NUVFmuDLNameTree::IsTreeMode() {
  return NUVDocEnvSettings::Get(NUVDocEnvSettings::Presentation) == NUVDocEnvSettings::TreeMode;
}

// ---- names --------------------------------------------------------------------------------------

NUVFmuDLNameTree::Names NUVFmuDLNameTree::AllDLNames(NUVStringCompare order) {
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  const HRESULT rc = NUVGetDLNameList(nullptr, nullptr, count, names);
  return ListOf(rc, count, names, order);
}

NUVFmuDLNameTree::Names NUVFmuDLNameTree::Roots(NUVStringCompare order) { return SubList(nullptr, order); }

NUVFmuDLNameTree::Names NUVFmuDLNameTree::SubDLNames(const NUVUnicodeString& parent, NUVStringCompare order) {
  return SubList(&parent, order);
}

// Existence is decided by whether the registry lookup succeeds; the three texts are fetched only
// because the call wants somewhere to put them.
bool NUVFmuDLNameTree::IsDLName(const NUVUnicodeString& name) {
  if (name.IsEmpty()) return false;
  NUVOwnedString unixFolder, windowsFolder, parent;
  return SUCCEEDED(NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parent.Out()));
}

// Empty has three causes the caller cannot tell apart: an empty name, a name the registry does not
// know, and a root without a parent. ClimbToRoot ends its climb on each of them.
NUVUnicodeString NUVFmuDLNameTree::ParentOf(const NUVUnicodeString& name) {
  if (name.IsEmpty()) return NUVUnicodeString();
  NUVOwnedString unixFolder, windowsFolder, parent;
  if (FAILED(NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parent.Out()))) return NUVUnicodeString();
  return parent.Value();
}

// ---- the climb and the "Look in" lines ----------------------------------------------------------

NUVFmuDLNameTree::Chain NUVFmuDLNameTree::ClimbToRoot(const NUVUnicodeString& start) {
  // met holds every name on the way up, so parents that form a ring end the loop. With a under b
  // and b under a, the climb from a meets a again and gives up.
  std::vector<NUVUnicodeString> upward{start};
  std::unordered_set<NUVUnicodeString> met{start};
  for (NUVUnicodeString parent = ParentOf(start); !parent.IsEmpty(); parent = ParentOf(parent)) {
    if (!met.insert(parent).second) {
      // The names gathered so far are dropped: a damaged chain holds just the start, which then
      // stands as its own top.
      Chain damaged;
      damaged.names.push_back(start);
      damaged.damaged = true;
      return damaged;
    }
    upward.push_back(parent);
  }
  Chain chain;
  // Turned round so that the root comes first and the index of a name is its level: c under b
  // under a gives a, b, c, with c at level 2. LookInLines relies on this when it reads names by
  // level.
  chain.names.assign(std::make_move_iterator(upward.rbegin()), std::make_move_iterator(upward.rend()));
  return chain;
}

NUVFmuDLNameTree::Layout NUVFmuDLNameTree::LookInLines(const NUVListValNUVUnicodeString& sortedRoots,
                                                       const Chain& chain) {
  // The chain is opened out right below its root. With roots A, B, C and the chain B, x, y, k is 2
  // and d is 2: the lines are A, B, x, y, C, and currentLine is 2 - 1 + 2 = 3, the 0-based index
  // of y. List positions count from 1, line indexes from 0. When the top is not among the roots,
  // the lines are the roots alone and currentLine is -1.
  Layout layout;
  const int n = sortedRoots.Size();
  const int k = sortedRoots.Locate(chain.Top());
  const int d = k > 0 ? chain.Depth() : 0;
  layout.topPosition = k;
  layout.chainDepth = d;
  layout.lines.reserve(static_cast<std::size_t>(n + d));
  for (int i = 1; i <= k; ++i) layout.lines.push_back({sortedRoots[i], 0});
  for (int level = 1; level <= d; ++level) layout.lines.push_back({chain.names[static_cast<std::size_t>(level)], level});
  for (int i = k + 1; i <= n; ++i) layout.lines.push_back({sortedRoots[i], 0});
  layout.currentLine = k > 0 ? k - 1 + d : -1;
  return layout;
}

NUVUnicodeString NUVFmuDLNameTree::TreeLine(const NUVUnicodeString& name, int depth) {
  NUVUnicodeString line;
  // Levels deeper than MaxIndentDepth share the deepest indent, so the depth cannot always be read
  // back from a line.
  for (int i = 0; i < depth && i < MaxIndentDepth; ++i) line += kIndent;
  line += name;
  return line;
}

NUVUnicodeString NUVFmuDLNameTree::NameOfLine(const NUVUnicodeString& line) {
  int start = 0;
  while (start < line.GetLengthInChar() && line[start] == u' ') ++start;
  return line.SubString(start, line.GetLengthInChar() - start);
}

// ---- the walk -----------------------------------------------------------------------------------

const NUVUnicodeString& NUVFmuDLNameTree::Level::DLName() const {
  return frames_[static_cast<std::size_t>(depth_)].dlname;
}

// Names from the start of the walk down to this level, joined by '/': a walk begun at the roots
// that stands in y below x gives "x/y", without a leading slash.
NUVUnicodeString NUVFmuDLNameTree::Level::Path() const {
  NUVUnicodeString path;
  for (int i = 0; i <= depth_; ++i) {
    const NUVUnicodeString& name = frames_[static_cast<std::size_t>(i)].dlname;
    if (name.IsEmpty()) continue;  // the level of the roots
    if (!path.IsEmpty()) path.Append(u'/');
    path += name;
  }
  return path;
}

void NUVFmuDLNameTree::Walk(const NUVUnicodeString& start, const Visit& visit, const Leave& leave) {
  WalkWith(start, visit, leave, [](Level::Frame& frame) {
    // The registry is asked once per level, on entering it. A sub-list that fails comes back
    // empty, so that DLName is walked as one without sub-DLNames.
    Names subs = frame.dlname.IsEmpty() ? Roots(nullptr) : SubDLNames(frame.dlname, nullptr);
    frame.subDLNames.assign(subs.names.begin(), subs.names.end());
  });
}

// What a snapshot holds: each parent's sub-DLNames ("" the roots) in the registry's order (by name,
// as its sub-lists give them) and each DLName's folder on the running platform.
struct NUVFmuDLNameTree::Snapshot::Data {
  std::unordered_map<NUVUnicodeString, std::vector<NUVUnicodeString>> children;
  std::unordered_map<NUVUnicodeString, NUVUnicodeString> folders;
};

NUVFmuDLNameTree::Snapshot NUVFmuDLNameTree::Snapshot::Take() {
  auto data = std::make_shared<Data>();
  std::vector<NUVDLNameView> all;
  // When the registry gives no snapshot, data stays empty but is still set: walks then visit
  // nothing and plain names have no folder.
  if (SUCCEEDED(NUVDLNameSnapshot(all))) {
    // The snapshot comes in name order, the order of the registry's sub-lists.
    data->folders.reserve(all.size());
    for (NUVDLNameView& d : all) {
      // The name is copied here before the next statement moves it out of d; the two must keep
      // this order.
      data->children[d.parent].push_back(d.name);
      data->folders.emplace(std::move(d.name), std::move(NUVDLNamePlatformSlot == NUVDLNameFolderSlot::Windows
                                                             ? d.windowsFolder
                                                             : d.unixFolder));
    }
  }
  Snapshot snapshot;
  snapshot.data_ = std::move(data);
  return snapshot;
}

std::optional<NUVUnicodeString> NUVFmuDLNameTree::Snapshot::FolderOf(const NUVUnicodeString& dlname) const {
  // A name that reads as more than a DLName's name (a path below one, a logical path) is resolved
  // as FolderOf resolves it; no DLName is called so.
  static const NUVUnicodeString scheme("dlname://");
  if (dlname.SearchChar(u'/') >= 0 || dlname.SearchChar(u'\\') >= 0 || dlname.SearchSubString(scheme) == 0)
    return NUVFmuDLNameTree::FolderOf(dlname);
  if (!data_) return std::nullopt;
  const auto found = data_->folders.find(dlname);
  if (found == data_->folders.end()) return std::nullopt;
  return found->second;
}

void NUVFmuDLNameTree::Walk(const Snapshot& snapshot, const NUVUnicodeString& start, const Visit& visit,
                            const Leave& leave) {
  // Static because frames keep a pointer to it after the fill function has returned.
  static const std::vector<NUVUnicodeString> none;
  WalkWith(start, visit, leave, [&snapshot](Level::Frame& frame) {
    // A name that is no DLName has no sub-DLNames, as the registry's sub-list of it fails.
    if (!snapshot.data_ || (!frame.dlname.IsEmpty() && !snapshot.data_->folders.count(frame.dlname))) {
      frame.shared = &none;
      return;
    }
    const auto found = snapshot.data_->children.find(frame.dlname);
    // The frame points into the snapshot's own list instead of copying it, so the snapshot must
    // stay alive until the walk ends.
    frame.shared = found == snapshot.data_->children.end() ? &none : &found->second;
  });
}

// Depth first with an explicit stack, so a deep tree does not deepen the call stack. If A holds B
// and C, B holds D, and visit always agrees, the order is visit B, visit D, leave D, leave B,
// visit C, leave C, leave A. The start is left but never visited.
void NUVFmuDLNameTree::WalkWith(const NUVUnicodeString& start, const Visit& visit, const Leave& leave,
                                const std::function<void(Level::Frame& frame)>& fill) {
  std::unordered_set<NUVUnicodeString> met;
  // With the start already met, a ring that leads back to it does not visit it again.
  if (!start.IsEmpty()) met.insert(start);
  std::vector<Level::Frame> frames;
  auto enter = [&frames, &fill](const NUVUnicodeString& dlname) {
    Level::Frame frame;
    frame.dlname = dlname;
    fill(frame);
    frames.push_back(std::move(frame));
  };
  enter(start);
  while (!frames.empty()) {
    const int depth = static_cast<int>(frames.size()) - 1;
    Level::Frame& frame = frames.back();
    if (frame.next < frame.Subs().size()) {
      // The name is copied and next advanced before anything is entered: entering pushes onto
      // frames, which may move its elements and leave the frame reference dangling.
      const NUVUnicodeString sub = frame.Subs()[frame.next++];
      // A name is visited at most once per walk, even when it is listed under several parents or
      // when visit declined to enter it.
      if (!met.insert(sub).second) continue;
      if (visit(Level(frames, depth), sub)) enter(sub);  // frame is not used past this point
      continue;
    }
    // Called before the pop, so the level's name and path still include the DLName being left.
    if (leave) leave(Level(frames, depth));
    frames.pop_back();
  }
}

// Each DLName comes before those below it, and dlname itself is not included. An empty name gives
// an empty list, although Walk would take it as the roots.
NUVListValNUVUnicodeString NUVFmuDLNameTree::Descendants(const NUVUnicodeString& dlname) {
  NUVListValNUVUnicodeString below;
  if (dlname.IsEmpty()) return below;
  Walk(dlname, [&below](const Level&, const NUVUnicodeString& sub) {
    below.Append(sub);
    return true;
  });
  return below;
}

// ---- folders and logical paths ------------------------------------------------------------------

std::optional<NUVFmuDLNameTree::Definition> NUVFmuDLNameTree::DefinitionOf(const NUVUnicodeString& name) {
  NUVOwnedString unixFolder, windowsFolder, parent;
  if (name.IsEmpty() || FAILED(NUVGetDLNameMultiEx(name, unixFolder.Out(), windowsFolder.Out(), parent.Out())))
    return std::nullopt;
  // The two presence flags keep a folder that was not given apart from one that is an empty text.
  return Definition{unixFolder.Value(), windowsFolder.Value(), parent.Value(), unixFolder.IsPresent(),
                    windowsFolder.IsPresent()};
}

std::optional<char> NUVFmuDLNameTree::LockOf(const NUVUnicodeString& name) {
  char lock = 'V';
  if (name.IsEmpty() || FAILED(NUVGetLockDLName(name, lock))) return std::nullopt;
  return lock;
}

std::optional<NUVUnicodeString> NUVFmuDLNameTree::FolderOf(const NUVUnicodeString& dlname) {
  NUVOwnedString path, unread;
  // A call that succeeds without delivering a path counts as no folder, just as a failed one does.
  // The second text is asked for but not used.
  if (FAILED(NUVGetDLNameExp(dlname, path.Out(), unread.Out(), 0)) || !path.IsPresent()) return std::nullopt;
  return path.Value();
}

std::optional<NUVUnicodeString> NUVFmuDLNameTree::LogicalPathOf(const NUVUnicodeString& dlnameOrFolder,
                                                                const NUVUnicodeString* file) {
  NUVOwnedString logical;
  if (FAILED(NUVMakeLogicalPath(dlnameOrFolder, file, logical.Out())) || !logical.IsPresent()) return std::nullopt;
  return logical.Value();
}

std::optional<NUVUnicodeString> NUVFmuDLNameTree::LogicalPathOfName(const NUVUnicodeString& dlname,
                                                                    const NUVUnicodeString& name) {
  NUVFmuPath parts(name);
  const NUVUnicodeString location = parts.GetDocLocation();
  // A name without a location is taken as a file under dlname. Otherwise its own location replaces
  // dlname, and the file is put together again from its parts: "abc" and "txt" give "abc.txt".
  if (location.IsEmpty()) return LogicalPathOf(dlname, &name);
  NUVUnicodeString file = parts.GetDocName();
  const NUVUnicodeString extension = parts.GetDocExtension();
  if (!extension.IsEmpty()) file += NUVUnicodeString(".") + extension;  // never "abc."
  return LogicalPathOf(location, &file);
}

std::optional<NUVUnicodeString> NUVFmuDLNameTree::PrintableOf(const NUVUnicodeString& path) {
  NUVOwnedString text;
  if (FAILED(NUVGetPrintablePath(path, text.Out())) || !text.IsPresent()) return std::nullopt;
  return text.Value();
}
