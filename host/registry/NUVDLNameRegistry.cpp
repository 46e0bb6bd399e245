// NUVDLNameRegistry.cpp
// The registry keeps the last read state of the workspace store (with its journal) and of the reference
// store and reads a file again only when its identity (device, inode, size, modification time) changed.
// A change takes an advisory lock beside the store, reads the store again when another process changed
// it or its journal, applies itself to the definitions and writes itself through: appended to the
// journal, or, for a small store and whenever the journal would grow past the store, with the whole
// store by the safe write (the journal is then folded in and removed). A change that cannot be written
// is undone in memory.
#include "NUVDLNameRegistry.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "NUVDLNameJournal.h"
#include "NUVDLNameStore.h"
#include "NUVDurableAppend.h"
#include "NUVEnv.h"
#include "NUVFileLock.h"
#include "NUVFiles.h"
#include "NUVProcess.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"

namespace {

// ---- files and their identity ------------------------------------------------------------------

// The file's identity as the registry compares it: the status change time is left out.
struct Identity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  long long mtimeNs = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

Identity IdentityOf(const NUVFileIdentity& file) {
  Identity id;
  id.exists = file.exists;
  id.device = file.device;
  id.inode = file.inode;
  id.size = file.size;
  id.mtimeNs = file.mtimeNs;
  return id;
}

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// File times advance in coarse ticks, and a freed inode may be given to the next file: a file
// rewritten within a tick of the moment its identity was taken may show the same identity. Such an
// identity is trusted by a lookup only once it is older than the margin, or when the file still starts
// with the stamp that the registry wrote into it. A time without a fraction of a second comes from a
// file system that keeps whole seconds (or two of them): its margin covers that tick. A change trusts no
// identity: under the lock it proves the state it read current by the stamp (see RefreshWorkspace).
constexpr long long identityMarginNs = 50'000'000;
constexpr long long coarseTickNs = 2'000'000'000;

long long MarginFor(const Identity& id) {
  return id.mtimeNs % 1'000'000'000 == 0 ? coarseTickNs + identityMarginNs : identityMarginNs;
}

// A new stamp for every write: unique across processes (also forked ones) and writes.
std::string NewStamp() {
  static std::mt19937_64 generator{std::random_device{}()};
  char text[64];
  std::snprintf(text, sizeof text, "%x-%llx-%016llx", static_cast<unsigned int>(NUVCurrentProcessId()),
                static_cast<unsigned long long>(NowNs()), static_cast<unsigned long long>(generator()));
  return text;
}

// The stamp in the first bytes of the file at path.
std::string StampOfFile(const std::string& path) {
  std::string head;
  NUVFileKind kind = NUVFileKind::Missing;
  std::uint64_t size = 0;
  if (FAILED(NUVReadFileHead(path, 1024, head, kind, size)) || head.empty()) return std::string();
  return NUVDLNameStampOf(head);
}

// One store file as last read.
struct Level {
  std::string path;
  bool current = false;      // table and problem reflect the file of identity
  Identity identity;
  long long takenNs = 0;     // when identity was taken
  Identity traced;           // the file whose damage was last reported
  std::string stamp;         // the stamp of the file as read
  NUVDLNameTable table;
  std::string problem;       // why the file cannot be used; empty when it can
  HRESULT problemCode = S_OK;
  bool fresh = false;        // the last Refresh read the file
  std::uint64_t bytes = 0;   // the size of the store text as read or written
  Identity journal;          // the workspace store's journal as last read or written
  NUVDLNameJournalState journalState;
};

using Savepoint = std::map<NUVUnicodeString, std::optional<NUVDLNameDefinition>>;

struct Registry {
  Level workspace;
  Level reference;
  Savepoint savepoint;       // the definitions as they were at the last commit, for the names changed since
  std::string lastFailure;
};

Registry& State() {
  static Registry registry;
  return registry;
}

std::string Quoted(const NUVUnicodeString& s) {
  std::string quoted(1, '"');
  quoted += NUVDLNameEscapeField(s);
  quoted += '"';
  return quoted;
}

HRESULT Fail(HRESULT code, std::string why) {
  State().lastFailure = std::move(why);
  return code;
}

HRESULT Succeed() {
  State().lastFailure.clear();
  return S_OK;
}

const char* Describe(HRESULT h) {
  switch (h) {
    case NUV_E_PATH_NOT_FOUND: return "a part of the path does not exist";
    case NUV_E_ACCESS_DENIED: return "access denied";
    case NUV_E_DISK_FULL: return "disk full";
    case NUV_E_NAME_USED_BY_FILE: return "a file is in the way";
    case NUV_E_INVALID_NAME: return "invalid path name";
    case NUV_E_WRITE_FAULT: return "write error";
    case E_OUTOFMEMORY: return "out of memory";
    default: return "failed";
  }
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Loud about definitions that a parseable store holds but that do not form a forest.
void TraceDamage(const Level& level, const NUVDLNameTable& other) {
  int reported = 0, more = 0;
  auto report = [&](const std::string& text) {
    if (reported < 10) {
      std::fprintf(stderr, "DLName registry: %s: %s\n", level.path.c_str(), text.c_str());
      ++reported;
    } else {
      ++more;
    }
  };
  std::unordered_map<NUVUnicodeString, int> state;  // 1 being walked, 2 done
  for (const auto& [name, d] : level.table.All()) {
    if (!d.parent.IsEmpty() && !level.table.Find(d.parent) && !other.Find(d.parent))
      report("the parent " + Quoted(d.parent) + " of " + Quoted(name) + " is not defined");
    if (state[name] == 2) continue;
    std::vector<NUVUnicodeString> path;
    NUVUnicodeString x = name;
    while (!x.IsEmpty() && state[x] == 0) {
      state[x] = 1;
      path.push_back(x);
      const NUVDLNameDefinition* px = level.table.Find(x);
      x = px ? px->parent : NUVUnicodeString();
    }
    if (!x.IsEmpty() && state[x] == 1) report(Quoted(x) + " is its own ancestor (a parent cycle)");
    for (const auto& p : path) state[p] = 2;
  }
  if (more) std::fprintf(stderr, "DLName registry: %s: %d more problems\n", level.path.c_str(), more);
}

void SetProblem(Level& level, HRESULT code, std::string why) {
  level.table.Clear();
  level.problem = std::move(why);
  level.problemCode = code;
}

// What path names when it is no regular file, for messages.
const char* KindName(NUVFileKind kind) {
  switch (kind) {
    case NUVFileKind::Directory: return "a folder";
    case NUVFileKind::Pipe: return "a named pipe";
    case NUVFileKind::Socket: return "a socket";
    case NUVFileKind::Device: return "a device";
    default: return "not a regular file";
  }
}

// A store is read into memory whole: a larger file is refused rather than read.
constexpr std::uint64_t kStoreSizeLimit = 256ull * 1024 * 1024;

// Brings level up to date with the file at path (none when path is empty). With prove, an unchanged
// identity is not enough: the file must still hold the stamp it was read with, else it is read again.
HRESULT Refresh(Level& level, const std::string& path, bool reference, const NUVDLNameTable& other, bool prove = false) {
  if (level.path != path) {
    level = Level();
    level.path = path;
  }
  level.fresh = false;
  if (path.empty()) {
    level.current = true;
    return S_OK;
  }
  NUVFileIdentity file;
  if (HRESULT h = NUVGetFileIdentity(path, file); FAILED(h)) {
    level.current = false;
    SetProblem(level, h, "cannot read " + path + ": " + NUVLastErrorText());
    return level.problemCode;
  }
  const Identity now = IdentityOf(file);
  if (file.exists && file.kind != NUVFileKind::Regular) {
    level.current = false;
    SetProblem(level, NUV_E_ACCESS_DENIED, "the DLName store " + path + " is " + KindName(file.kind) + "; it is not read");
    return level.problemCode;
  }
  if (file.exists && file.size > kStoreSizeLimit) {
    level.current = false;
    SetProblem(level, NUV_E_FILE_TOO_LARGE, "the DLName store " + path + " is larger than 256 MB; it is not read");
    return level.problemCode;
  }
  if (level.current && now == level.identity) {
    if (!now.exists) return level.problemCode;
    const bool settled = now.mtimeNs + MarginFor(now) < level.takenNs;
    if (settled && !prove) return level.problemCode;
    // Seen unchanged at a moment well after its last change: from now on its identity tells.
    const long long checking = NowNs();
    if (!level.stamp.empty() && StampOfFile(path) == level.stamp) {
      if (!settled) level.takenNs = checking;
      return level.problemCode;
    }
  }

  level.current = false;
  if (!now.exists) {
    SetProblem(level, S_OK, std::string());
    level.identity = now;
    level.stamp.clear();
    level.bytes = 0;
    level.current = true;
    level.fresh = true;
    return S_OK;
  }
  const long long taken = NowNs();
  std::string text;
  NUVFileIdentity read;
  if (HRESULT h = NUVReadWholeFile(path, text, &read, kStoreSizeLimit); FAILED(h)) {
    SetProblem(level, h == NUV_E_FILE_NOT_FOUND ? NUV_E_PATH_NOT_FOUND : h, "cannot read " + path + ": " + NUVLastErrorText());
    return level.problemCode;
  }
  const Identity opened = IdentityOf(read);
  std::string error;
  if (NUVDLNameParseStore(text, path, reference, level.table, error)) {
    level.problem.clear();
    level.problemCode = S_OK;
    if (!(opened == level.traced)) TraceDamage(level, other);
    level.traced = opened;
  } else {
    SetProblem(level, NUV_E_BAD_FORMAT, "the DLName store is damaged and is left as it is: " + error);
  }
  level.identity = opened;
  level.takenNs = taken;
  level.stamp = NUVDLNameStampOf(text);
  level.bytes = text.size();
  level.current = true;
  level.fresh = true;
  return level.problemCode;
}

// Brings the workspace level up to date with its store and the store's journal. The journal is read
// after the store, and the store looked at once more after that: a store written whole in between
// (its journal folded in and removed) is read again, so that no change that returned is missed.
//
// With prove (a change, under the lock) the state kept is used only when the files prove it current:
// the store still holds the stamp it was read with (every write gives a new one), and the journal,
// which only grows while the store keeps its stamp, ends where its last whole change was read to
// end. A journal with bytes past that end (a change a crash cut short, or one another process wrote
// over it at the same size and second) is read again.
HRESULT RefreshWorkspace(Level& level, const std::string& path, const NUVDLNameTable& other, bool prove = false) {
  const std::string journal = path.empty() ? std::string() : NUVDLNameJournalPath(path);
  for (int attempt = 0;; ++attempt) {
    HRESULT h = Refresh(level, path, false, other, prove);
    if (FAILED(h) || path.empty()) return h;
    NUVFileIdentity file;
    if (HRESULT j = NUVGetFileIdentity(journal, file); FAILED(j)) {
      level.current = false;
      SetProblem(level, j, "cannot read " + journal + ": " + NUVLastErrorText());
      return level.problemCode;
    }
    if (!level.fresh) {
      const bool provenJournal =
          !level.journal.exists || (level.journalState.belongs && level.journal.size == level.journalState.end);
      if (IdentityOf(file) == level.journal && (!prove || provenJournal)) return S_OK;
      level.current = false;  // another process changed the journal: store and journal are read again
      continue;
    }
    level.journal = IdentityOf(file);
    level.journalState = NUVDLNameJournalState();
    if (file.exists && file.kind != NUVFileKind::Regular) {
      level.current = false;
      SetProblem(level, NUV_E_ACCESS_DENIED, "the DLName journal " + journal + " is " + KindName(file.kind) + "; it is not read");
      return level.problemCode;
    }
    if (file.exists) {
      std::string text;
      NUVFileIdentity read;
      // The journal never grows past the store it belongs to: the store's limit holds for it too.
      HRESULT j = NUVReadWholeFile(journal, text, &read, kStoreSizeLimit);
      if (j == NUV_E_FILE_NOT_FOUND) {
        level.journal = Identity();
      } else if (j == NUV_E_FILE_TOO_LARGE) {
        level.current = false;
        SetProblem(level, j, "the DLName journal " + journal + " is larger than 256 MB; it is not read");
        return level.problemCode;
      } else if (FAILED(j)) {
        level.current = false;
        SetProblem(level, j, "cannot read " + journal + ": " + NUVLastErrorText());
        return level.problemCode;
      } else {
        level.journal = IdentityOf(read);
        std::string error;
        if (!NUVDLNameApplyJournal(text, journal, level.stamp, level.bytes, level.table, level.journalState, error)) {
          level.current = false;  // read again at every call, until a person mends it
          SetProblem(level, NUV_E_BAD_FORMAT, "the DLName store is damaged and is left as it is: " + error);
          return level.problemCode;
        }
      }
    }
    NUVFileIdentity again;
    if (attempt >= 8 || (SUCCEEDED(NUVGetFileIdentity(path, again)) && IdentityOf(again) == level.identity)) return S_OK;
    level.current = false;
  }
}

// Both stores up to date; a failure names the store that cannot be used. prove: for a change, under
// the store's lock (see RefreshWorkspace).
HRESULT Ensure(bool prove = false) {
  Registry& r = State();
  std::string path = NUVDLNameStorePath();
  if (r.workspace.path != path) r.savepoint.clear();
  HRESULT ref = Refresh(r.reference, NUVDLNameReferenceStorePath(), true, r.workspace.table);
  HRESULT ws = RefreshWorkspace(r.workspace, path, r.reference.table, prove);
  if (FAILED(ws)) return Fail(ws, r.workspace.problem);
  if (FAILED(ref)) return Fail(ref, r.reference.problem);
  return S_OK;
}

bool IsAdministrator() {
  char mode = 'u';
  NUVSettingRepository::GetMode(mode);
  return mode != 'u' && mode != 'U';
}

// ---- the view the callers see: the reference level over the workspace --------------------------

struct Found {
  const NUVDLNameDefinition* def = nullptr;
  bool reference = false;  // the definition is the reference level's
  char lock = 'V';
  explicit operator bool() const { return def != nullptr; }
};

// A locked reference definition wins; else the workspace's; else an unlocked reference definition.
Found Lookup(const NUVDLNameTable& ws, const NUVDLNameTable& ref, const NUVUnicodeString& name) {
  const NUVDLNameDefinition* r = ref.IsEmpty() ? nullptr : ref.Find(name);
  if (r && r->lock == 'O') return {r, true, 'R'};
  if (const NUVDLNameDefinition* w = ws.Find(name)) return {w, false, w->lock == 'O' ? 'O' : 'V'};
  if (r) return {r, true, 'V'};
  return {};
}

std::vector<NUVUnicodeString> ChildrenOf(const NUVDLNameTable& ws, const NUVDLNameTable& ref,
                                         const NUVUnicodeString& parent) {
  std::vector<NUVUnicodeString> out;
  const NUVDLNameTable::Names* a = ws.Children(parent);
  const NUVDLNameTable::Names* b = ref.IsEmpty() ? nullptr : ref.Children(parent);
  if (!b) {
    if (a) out.assign(a->begin(), a->end());
    if (ref.IsEmpty()) return out;
  } else {
    std::set<NUVUnicodeString> both(b->begin(), b->end());
    if (a) both.insert(a->begin(), a->end());
    out.assign(both.begin(), both.end());
  }
  std::vector<NUVUnicodeString> kept;
  kept.reserve(out.size());
  for (auto& c : out) {
    Found f = Lookup(ws, ref, c);
    if (f && f.def->parent == parent) kept.push_back(std::move(c));
  }
  return kept;
}

void HandOut(const std::vector<NUVUnicodeString>& list, unsigned int& count, NUVUnicodeString**& names) {
  count = static_cast<unsigned int>(list.size());
  names = NUVNewStringArray(count);
  for (unsigned int i = 0; i < count; ++i) names[i] = NUVNewString(list[i]);
}

// ---- changes -----------------------------------------------------------------------------------

// One change, applied to the workspace definitions; what the names it touched were is kept, to undo the
// change when it cannot be written and for rollback.
struct Change {
  Change(NUVDLNameTable& workspace, const NUVDLNameTable& reference) : ws(workspace), ref(reference) {}

  NUVDLNameTable& ws;
  const NUVDLNameTable& ref;
  bool admin = false;
  bool record = true;        // keep what changed names were, for rollback
  bool changed = false;
  Savepoint before;
  std::vector<std::pair<std::string, std::string>> foldersMade;  // folder, outermost folder made for it

  // Removes the folders this change made (each only while empty): a change that fails leaves none.
  void RemoveFoldersMade() const {
    for (auto it = foldersMade.rbegin(); it != foldersMade.rend(); ++it) NUVRemoveEmptyFolders(it->first, it->second);
  }

  Found Get(const NUVUnicodeString& name) const { return Lookup(ws, ref, name); }
  std::vector<NUVUnicodeString> Children(const NUVUnicodeString& parent) const { return ChildrenOf(ws, ref, parent); }
  void Touch(const NUVUnicodeString& name) {
    if (before.count(name)) return;
    const NUVDLNameDefinition* d = ws.Find(name);
    before.emplace(name, d ? std::optional<NUVDLNameDefinition>(*d) : std::nullopt);
  }
  void Put(const NUVDLNameDefinition& d) {
    Touch(d.name);
    ws.Put(d);
    changed = true;
  }
  void Erase(const NUVUnicodeString& name) {
    Touch(name);
    ws.Erase(name);
    changed = true;
  }
  // Puts back what the touched names were.
  void Undo() {
    for (const auto& [name, was] : before) {
      if (was) ws.Put(*was);
      else ws.Erase(name);
    }
  }
  // The journal lines of the change: every touched name as it now stands; empty when none differs.
  std::string JournalText() const {
    std::string text;
    for (const auto& [name, was] : before) {
      const NUVDLNameDefinition* now = ws.Find(name);
      if (now && !(was && *was == *now)) NUVDLNameJournalDefine(text, *now);
      else if (!now && was) NUVDLNameJournalRemove(text, name);
    }
    if (!text.empty()) NUVDLNameJournalEnd(text);
    return text;
  }
  // True when child is parent or one of its ancestors (stops at a damaged cycle).
  bool IsAncestorOrSelf(const NUVUnicodeString& child, const NUVUnicodeString& parent) const {
    std::unordered_set<NUVUnicodeString> seen;
    NUVUnicodeString x = parent;
    while (!x.IsEmpty() && seen.insert(x).second) {
      if (x == child) return true;
      Found f = Get(x);
      if (!f) break;
      x = f.def->parent;
    }
    return false;
  }
};

// The store can be written: it is a regular file or does not exist yet, and its folder lets this
// process make files. Checked before anything is made or written.
HRESULT CheckStoreWritable(const std::string& path, const std::string& folder) {
  NUVFileIdentity store;
  HRESULT h = NUVGetFileIdentity(path, store);
  if (FAILED(h)) return Fail(h, "cannot use the DLName store " + path + ": " + NUVLastErrorText());
  if (store.exists && store.kind != NUVFileKind::Regular)
    return Fail(NUV_E_ACCESS_DENIED, "the DLName store " + path + " is " + KindName(store.kind) + "; nothing is changed");
  const std::string place = folder.empty() ? std::string(".") : folder;
  if (NUVFileAccess(NUVUnicodeString::FromUtf8(place), 2) != 0)
    return Fail(NUV_E_ACCESS_DENIED, "the DLName store " + path + (store.exists ? " cannot be replaced" : " cannot be created") +
                                         ": its folder " + place + " is not writable; nothing is changed");
  return S_OK;
}

// A store smaller than this is written whole at every change: it costs about what an append costs and
// leaves the whole state in the one file a person reads.
constexpr std::uint64_t journalFromBytes = 4096;

// Writes one change (its journal lines; nothing when empty) of the workspace definitions, which already
// hold it, through to disk, under the store's lock.
HRESULT WriteThrough(Level& ws, const std::string& path, const std::string& change) {
  if (change.empty()) return S_OK;
  const std::string journal = NUVDLNameJournalPath(path);
  const bool belongs = ws.journalState.belongs;
  const std::uint64_t at = belongs ? ws.journalState.end : 0;
  const std::string text = belongs ? change : NUVDLNameJournalHeader(ws.stamp, ws.bytes) + change;
  if (!ws.stamp.empty() && ws.bytes >= journalFromBytes && at + text.size() <= ws.bytes) {
    // The journal holds what the store holds: no one may read it who may not read the store.
    NUVStat64 status;
    const unsigned int mode = SUCCEEDED(NUVGetFileInfo(path.c_str(), status)) ? status.mode & 0777 : 0600;
    NUVFileIdentity written;
    if (HRESULT h = NUVAppendDurably(journal, at, text, written, mode); FAILED(h)) {
      ws.current = false;  // the journal may hold a part of it, which readers pass over
      return Fail(h, "cannot write the DLName store " + path + " (its journal " + journal + "): " + Describe(h) +
                         "; it is left as it was");
    }
    ws.journal = IdentityOf(written);
    ws.journalState.belongs = true;
    ws.journalState.end = at + text.size();
    return S_OK;
  }

  // The whole store, with the journal's changes folded in; a journal that a crash leaves beside the new
  // store names the old one and is passed over.
  NUVRemoveStaleTemporaries(path);
  const std::string stamp = NewStamp();
  const std::string store = NUVDLNameFormatStore(ws.table, stamp);
  if (HRESULT h = NUVSafeWriteFile(path, store); FAILED(h))
    return Fail(h, "cannot write the DLName store " + path + ": " + Describe(h) + "; it is left as it was");
  const long long taken = NowNs();
  if (NUVFileIdentity written; SUCCEEDED(NUVGetFileIdentity(path, written)) && written.exists) {
    ws.identity = IdentityOf(written);
    ws.takenNs = taken;
    ws.stamp = stamp;
    ws.bytes = store.size();
    ws.current = true;
  } else {
    ws.current = false;
  }
  if (ws.journal.exists) NUVDeleteFile(NUVUnicodeString(journal.c_str()));
  NUVFileIdentity left;
  if (FAILED(NUVGetFileIdentity(journal, left))) ws.current = false;
  ws.journal = IdentityOf(left);
  ws.journalState = NUVDLNameJournalState();
  return S_OK;
}

// Runs apply on the current definitions under the store's lock and writes the result through.
template <class Apply>
HRESULT Transact(bool record, Apply&& apply) {
  Registry& r = State();
  const std::string path = NUVDLNameStorePath();
  const std::string folder = FolderOf(path);
  NUVFileIdentity folderStatus;
  if (!folder.empty() && (FAILED(NUVGetFileIdentity(folder, folderStatus)) || !folderStatus.exists)) {
    HRESULT h = NUVMakeDirectories(folder);
    if (FAILED(h)) return Fail(h, "cannot create the folder of the DLName store " + folder + ": " + Describe(h));
  }
  if (HRESULT h = CheckStoreWritable(path, folder); FAILED(h)) return h;
  NUVFileLock lock(path);
  if (FAILED(lock.Result())) return Fail(lock.Result(), lock.Why());
  HRESULT h = Ensure(true);
  if (FAILED(h)) return h;

  Change change(r.workspace.table, r.reference.table);
  change.admin = IsAdministrator();
  change.record = record;
  h = apply(change);
  if (SUCCEEDED(h) && change.changed) h = WriteThrough(r.workspace, path, change.JournalText());
  if (FAILED(h)) {
    change.Undo();
    change.RemoveFoldersMade();
    return h;
  }
  if (record)
    for (auto& [name, was] : change.before) r.savepoint.emplace(name, std::move(was));
  return Succeed();
}

HRESULT CheckFolders(const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder) {
  std::string why;
  if (FAILED(NUVDLNameCheckFolder(unixFolder, &why)) || FAILED(NUVDLNameCheckFolder(windowsFolder, &why)))
    return Fail(NUV_E_INVALID_NAME, why);
  // An empty folder of the running platform is a definition for the other platform only.
  NUVDLNameDefinition d;
  d.unixFolder = unixFolder;
  d.windowsFolder = windowsFolder;
  if (FAILED(NUVDLNameCheckPlatformFolder(d, &why))) return Fail(NUV_E_INVALID_NAME, why);
  return S_OK;
}

// Creates the folder of the running platform when missing.
HRESULT MakeFolder(Change& c, const NUVUnicodeString& platformFolder) {
  if (platformFolder.IsEmpty()) return S_OK;  // no folder on this platform
  const std::string folder = platformFolder.ConvertToChar();
  std::string made;
  HRESULT h = NUVMakeDirectories(folder, &made);
  if (!made.empty()) c.foldersMade.emplace_back(folder, made);
  if (FAILED(h)) return Fail(h, "cannot create the folder " + Quoted(platformFolder) + ": " + Describe(h));
  return S_OK;
}

HRESULT CheckChangeable(const Change& c, const Found& f, const NUVUnicodeString& name) {
  if (f.lock == 'R') return Fail(NUV_E_LOCKED, Quoted(name) + " is locked at the reference level");
  if (f.lock == 'O' && !c.admin) return Fail(NUV_E_LOCKED, Quoted(name) + " is locked; only an administrator may change it");
  return S_OK;
}

HRESULT CheckParent(const Change& c, const NUVUnicodeString& name, const NUVUnicodeString& parent) {
  if (parent.IsEmpty()) return S_OK;
  if (parent == name) return Fail(E_FAIL, "a DLName cannot be its own parent");
  if (!c.Get(parent)) return Fail(E_FAIL, "the parent " + Quoted(parent) + " is not a DLName");
  if (c.IsAncestorOrSelf(name, parent))
    return Fail(E_FAIL, Quoted(parent) + " is below " + Quoted(name) + ": it cannot be its parent");
  return S_OK;
}

// Creates or redefines d in the change (import and the two set operations).
HRESULT Define(Change& c, NUVDLNameDefinition d, bool keepLock) {
  Found f = c.Get(d.name);
  if (f && f.def->unixFolder == d.unixFolder && f.def->windowsFolder == d.windowsFolder &&
      f.def->parent == d.parent && (keepLock || f.def->lock == d.lock))
    return S_OK;
  if (f) {
    HRESULT h = CheckChangeable(c, f, d.name);
    if (FAILED(h)) return h;
  }
  if (!f || f.def->parent != d.parent) {
    HRESULT h = CheckParent(c, d.name, d.parent);
    if (FAILED(h)) return h;
  }
  HRESULT h = MakeFolder(c, d.Folder());
  if (FAILED(h)) return h;
  if (keepLock) d.lock = f && !f.reference ? f.def->lock : 'V';
  c.Put(d);
  return S_OK;
}

HRESULT SetDefinition(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                      const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent, bool keepParent) {
  std::string why;
  if (FAILED(NUVDLNameCheckName(name, &why))) return Fail(NUV_E_INVALID_NAME, why);
  HRESULT h = CheckFolders(unixFolder, windowsFolder);
  if (FAILED(h)) return h;
  return Transact(true, [&](Change& c) {
    NUVDLNameDefinition d;
    d.name = name;
    d.unixFolder = unixFolder;
    d.windowsFolder = windowsFolder;
    Found f = c.Get(name);
    d.parent = keepParent ? (f ? f.def->parent : NUVUnicodeString()) : (parent ? *parent : NUVUnicodeString());
    return Define(c, d, true);
  });
}

}  // namespace

// ---- paths -------------------------------------------------------------------------------------

std::string NUVDLNameStorePath() {
  if (const char* s = NUVGetEnv("NUV_DLNAME_STORE"); s && *s) return s;
  return NUVHomeFolder() + "/dlnames";
}

std::string NUVDLNameReferenceStorePath() {
  const char* r = NUVGetEnv("NUVReferenceSettingPath");
  if (!r || !*r) return std::string();
  std::string folder = r;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/dlnames";
}

std::string NUVDLNameStoreProblem(HRESULT* code) {
  const HRESULT h = Ensure();
  if (code) *code = SUCCEEDED(h) ? S_OK : h;
  if (SUCCEEDED(h)) return std::string();
  return State().lastFailure;
}

std::string NUVDLNameLastFailure() { return State().lastFailure; }

// ---- reading -----------------------------------------------------------------------------------

HRESULT NUVGetDLNameList(const NUVUnicodeString*, const NUVUnicodeString*, unsigned int& count,
                         NUVUnicodeString**& names) {
  count = 0;
  names = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  std::vector<NUVUnicodeString> all;
  all.reserve(r.workspace.table.Size() + r.reference.table.Size());
  auto a = r.workspace.table.All().begin(), ae = r.workspace.table.All().end();
  auto b = r.reference.table.All().begin(), be = r.reference.table.All().end();
  while (a != ae || b != be) {
    if (b == be || (a != ae && a->first < b->first)) all.push_back((a++)->first);
    else if (a == ae || b->first < a->first) all.push_back((b++)->first);
    else { all.push_back(a->first); ++a; ++b; }
  }
  HandOut(all, count, names);
  return Succeed();
}

HRESULT NUVGetDLNameSubList(const NUVUnicodeString* parent, unsigned int& count, NUVUnicodeString**& names) {
  count = 0;
  names = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  NUVUnicodeString p = parent ? *parent : NUVUnicodeString();
  if (!p.IsEmpty() && !Lookup(r.workspace.table, r.reference.table, p))
    return Fail(E_FAIL, Quoted(p) + " is not a DLName");
  HandOut(ChildrenOf(r.workspace.table, r.reference.table, p), count, names);
  return Succeed();
}

namespace {
HRESULT Definition(const NUVUnicodeString& name, const NUVDLNameDefinition*& d, char* lock = nullptr) {
  d = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  Found f = Lookup(r.workspace.table, r.reference.table, name);
  if (!f) return Fail(E_FAIL, name.IsEmpty() ? std::string("no DLName given") : Quoted(name) + " is not a DLName");
  d = f.def;
  if (lock) *lock = f.lock;
  return Succeed();
}
}  // namespace

HRESULT NUVGetDLName(const NUVUnicodeString& name, NUVUnicodeString*& folder) {
  folder = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  folder = NUVNewString(d->Folder());
  return S_OK;
}

HRESULT NUVGetDLNameMulti(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                          NUVUnicodeString*& windowsFolder) {
  unixFolder = windowsFolder = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  unixFolder = NUVNewString(d->unixFolder);
  windowsFolder = NUVNewString(d->windowsFolder);
  return S_OK;
}

HRESULT NUVGetDLNameMultiEx(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                            NUVUnicodeString*& windowsFolder, NUVUnicodeString*& parent) {
  unixFolder = windowsFolder = parent = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  unixFolder = NUVNewString(d->unixFolder);
  windowsFolder = NUVNewString(d->windowsFolder);
  parent = NUVNewString(d->parent);
  return S_OK;
}

HRESULT NUVGetLockDLName(const NUVUnicodeString& name, char& lock) {
  const NUVDLNameDefinition* d = nullptr;
  char found = 'V';
  HRESULT h = Definition(name, d, &found);
  if (FAILED(h)) return h;
  lock = found;
  return S_OK;
}

HRESULT NUVGetDLNameExp(const NUVUnicodeString& expression, NUVUnicodeString*& path, NUVUnicodeString*& name, int) {
  path = name = nullptr;
  NUVUnicodeString e = expression;
  const NUVUnicodeString scheme("dlname://");
  if (e.SearchSubString(scheme) == 0) e = e.SubString(scheme.GetLengthInChar(), e.GetLengthInChar());
  int cut = -1;
  for (int i = 0; i < e.GetLengthInChar(); ++i)
    if (e[i] == u'/' || e[i] == u'\\') { cut = i; break; }
  NUVUnicodeString dlname = cut < 0 ? e : e.SubString(0, cut);
  NUVUnicodeString rest = cut < 0 ? NUVUnicodeString() : e.SubString(cut + 1, e.GetLengthInChar());
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(dlname, d);
  if (FAILED(h)) return h;
  const NUVUnicodeString& folder = d->Folder();
  if (folder.IsEmpty() && !rest.IsEmpty())  // never a path relative to the current folder
    return Fail(E_FAIL, Quoted(dlname) + " has no folder on this platform");
  // A path below a DLName stays in its folder: no component may climb out of it.
  for (int start = 0; start <= rest.GetLengthInChar();) {
    int end = start;
    while (end < rest.GetLengthInChar() && rest[end] != u'/' && rest[end] != u'\\') ++end;
    const NUVUnicodeString part = rest.SubString(start, end - start);
    if (part == NUVUnicodeString(".") || part == NUVUnicodeString(".."))
      return Fail(NUV_E_INVALID_NAME, "the path " + Quoted(rest) + " below " + Quoted(dlname) +
                                          " holds \"" + part.ConvertToChar() + "\": a path below a DLName stays in its folder");
    start = end + 1;
  }
  NUVUnicodeString full;
  NUVMakePath(folder, rest, full);
  path = NUVNewString(full);
  name = NUVNewString(dlname);
  return S_OK;
}

HRESULT NUVDLNameSnapshot(std::vector<NUVDLNameView>& all) {
  all.clear();
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  HRESULT h = NUVGetDLNameList(nullptr, nullptr, count, names);  // brings the state up to date once
  if (FAILED(h)) return h;
  const Registry& r = State();
  all.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    Found f = Lookup(r.workspace.table, r.reference.table, *names[i]);
    if (!f) continue;
    all.push_back({f.def->name, f.def->unixFolder, f.def->windowsFolder, f.def->parent, f.lock});
  }
  return Succeed();
}

bool NUVDLNameIsKnown(const NUVUnicodeString& name) {
  if (name.IsEmpty() || FAILED(Ensure())) return false;
  const Registry& r = State();
  return static_cast<bool>(Lookup(r.workspace.table, r.reference.table, name));
}

// ---- changing ----------------------------------------------------------------------------------

HRESULT NUVSetDLNameMulti(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                          const NUVUnicodeString& windowsFolder) {
  return SetDefinition(name, unixFolder, windowsFolder, nullptr, true);
}

HRESULT NUVSetDLNameMultiEx(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                            const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent) {
  return SetDefinition(name, unixFolder, windowsFolder, parent, false);
}

HRESULT NUVRemoveDLName(const NUVUnicodeString& name) {
  return Transact(true, [&](Change& c) {
    Found f = c.Get(name);
    if (!f) return Fail(E_FAIL, Quoted(name) + " is not a DLName");
    HRESULT h = CheckChangeable(c, f, name);
    if (FAILED(h)) return h;
    if (f.reference) return Fail(NUV_E_ACCESS_DENIED, Quoted(name) + " is defined at the reference level");
    if (!c.Children(name).empty()) return Fail(E_FAIL, Quoted(name) + " has sub-DLNames; remove them first");
    c.Erase(name);
    return S_OK;
  });
}

HRESULT NUVRenameDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName) {
  std::string why;
  if (FAILED(NUVDLNameCheckName(newName, &why))) return Fail(NUV_E_INVALID_NAME, why);
  return Transact(true, [&](Change& c) {
    Found f = c.Get(oldName);
    if (!f) return Fail(E_FAIL, Quoted(oldName) + " is not a DLName");
    if (oldName == newName) return S_OK;
    if (c.Get(newName)) return Fail(NUV_E_ALREADY_EXISTS, "the name " + Quoted(newName) + " is in use");
    HRESULT h = CheckChangeable(c, f, oldName);
    if (FAILED(h)) return h;
    if (f.reference) return Fail(NUV_E_ACCESS_DENIED, Quoted(oldName) + " is defined at the reference level");
    std::vector<NUVUnicodeString> children = c.Children(oldName);
    std::vector<NUVDLNameDefinition> moved;
    for (const auto& child : children) {
      Found k = c.Get(child);
      h = CheckChangeable(c, k, child);
      if (FAILED(h)) return h;
      NUVDLNameDefinition kd = *k.def;
      kd.parent = newName;
      if (k.reference) kd.lock = 'V';
      moved.push_back(std::move(kd));
    }
    NUVDLNameDefinition d = *f.def;
    d.name = newName;
    c.Erase(oldName);
    c.Put(d);
    for (const auto& kd : moved) c.Put(kd);
    return S_OK;
  });
}

HRESULT NUVSetLockDLName(const NUVUnicodeString& name, int lock) {
  const char wanted = lock ? 'O' : 'V';
  return Transact(true, [&](Change& c) {
    Found f = c.Get(name);
    if (!f) return Fail(E_FAIL, Quoted(name) + " is not a DLName");
    if (f.lock == 'R') return Fail(NUV_E_LOCKED, Quoted(name) + " is locked at the reference level");
    if (f.lock == wanted) return S_OK;
    if (f.lock == 'O' && !c.admin) return Fail(NUV_E_LOCKED, "only an administrator may unlock " + Quoted(name));
    NUVDLNameDefinition d = *f.def;
    d.lock = wanted;
    c.Put(d);
    return S_OK;
  });
}

HRESULT NUVCommitDLName() {
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  State().savepoint.clear();
  return Succeed();
}

HRESULT NUVRollbackDLName() {
  Registry& r = State();
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  if (r.savepoint.empty()) return Succeed();
  h = Transact(false, [&](Change& c) {
    for (const auto& [name, was] : r.savepoint) {
      if (was) c.Put(*was);
      else if (c.ws.Find(name)) c.Erase(name);
    }
    return S_OK;
  });
  if (SUCCEEDED(h)) r.savepoint.clear();
  return h;
}

// ---- export and import -------------------------------------------------------------------------

HRESULT NUVSysExportDLNames(unsigned int descriptor, unsigned int& count) {
  count = 0;
  if (FAILED(Ensure())) return E_FAIL;
  const Registry& r = State();
  const NUVDLNameTable& ws = r.workspace.table;
  const NUVDLNameTable& ref = r.reference.table;

  // Every root with its sub-DLNames below it, depth first; then what no root reaches (a damaged store).
  std::vector<NUVUnicodeString> order;
  std::unordered_set<NUVUnicodeString> seen;
  std::vector<NUVUnicodeString> stack;
  std::vector<NUVUnicodeString> roots = ChildrenOf(ws, ref, NUVUnicodeString());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    NUVUnicodeString n = std::move(stack.back());
    stack.pop_back();
    if (!seen.insert(n).second) continue;
    order.push_back(n);
    std::vector<NUVUnicodeString> kids = ChildrenOf(ws, ref, n);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  auto addRest = [&](const NUVDLNameTable& t) {
    for (const auto& [name, d] : t.All())
      if (!seen.count(name) && Lookup(ws, ref, name).def == &d && seen.insert(name).second) order.push_back(name);
  };
  addRest(ws);
  addRest(ref);

  auto write = [&](const std::string& line) -> HRESULT {
    HRESULT h = NUVFWrite(descriptor, line.data(), line.size());
    if (SUCCEEDED(h)) return S_OK;
    if (h == NUV_E_DISK_FULL) return Fail(112, "disk full");
    return Fail(h, std::string("cannot write the export file: ") + Describe(h));
  };
  HRESULT h = write(std::string(NUVDLNameExportHeader) + "\n");
  if (h != S_OK) return h;
  for (const auto& name : order) {
    Found f = Lookup(ws, ref, name);
    h = write(NUVDLNameFormatLine(*f.def, f.lock) + "\n");
    if (h != S_OK) return h;
    ++count;
  }
  return Succeed();
}

namespace {
// The number of bytes NUVFGets read into buffer, NUL bytes of the line included. buffer was filled with
// '\n' before the read, and the read stops after the first newline: the first '\n' is either the line's
// own newline (the terminating NUL follows it) or the first byte after the terminating NUL.
std::size_t ReadLength(const char* buffer, std::size_t size) {
  const void* found = std::memchr(buffer, '\n', size);
  if (!found) return size - 1;  // a full buffer without newline
  const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
  if (at + 1 < size && buffer[at + 1] == '\0') return at + 1;
  return at == 0 ? 0 : at - 1;
}
}  // namespace

HRESULT NUVSysImportDLNames(char mode, int, unsigned int descriptor, int, NUVUnicodeString*& names, int*& statuses,
                            unsigned int& count) {
  names = nullptr;
  statuses = nullptr;
  count = 0;

  std::vector<std::string> lines;
  std::string line;
  char buffer[4096];
  HRESULT read = S_OK;
  std::uint64_t total = 0;  // bytes read: no more than a store may hold is read
  for (;;) {
    std::memset(buffer, '\n', sizeof buffer);
    if ((read = NUVFGets(buffer, sizeof buffer, descriptor)) != S_OK) break;
    const std::size_t length = ReadLength(buffer, sizeof buffer);
    if ((total += length) > kStoreSizeLimit) {
      read = NUV_E_FILE_TOO_LARGE;
      break;
    }
    line.append(buffer, length);
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (read == E_INVALIDARG) return Fail(E_INVALIDARG, "the import file is not open");
  if (read == NUV_E_FILE_TOO_LARGE)
    return Fail(NUV_E_FILE_TOO_LARGE, "the import file is larger than 256 MB, more than a store holds; nothing is imported");
  if (!line.empty()) lines.push_back(std::move(line));

  struct Entry {
    NUVUnicodeString name;
    int status = 0;
    bool parsed = false;
    bool decided = false;
    NUVDLNameDefinition d;
  };
  std::vector<Entry> entries;
  for (auto& l : lines) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (NUVDLNameIsNoDefinitionLine(l)) continue;
    Entry e;
    std::string why;
    if (!NUVDLNameParseFields(l, 3, true, e.d, why)) {
      e.name = NUVUnicodeString::FromUtf8(l);
      e.status = NUV_E_BAD_FORMAT;
    } else if (FAILED(NUVDLNameCheckName(e.d.name, &why))) {
      // A name that breaks the name rules is refused as NUVSetDLNameMultiEx refuses it, under the
      // name field as the file writes it.
      e.name = NUVUnicodeString::FromUtf8(l.substr(0, l.find('\t')));
      e.status = NUV_E_INVALID_NAME;
    } else {
      e.parsed = true;
      e.name = e.d.name;
    }
    entries.push_back(std::move(e));
  }

  const bool overwrite = mode != 'u';
  const bool admin = mode != 'u' && mode != 'U';
  HRESULT h = S_OK;
  bool any = false;
  for (const auto& e : entries) any = any || e.parsed;
  if (any) {
    h = Transact(true, [&](Change& c) {
      c.admin = admin;
      for (auto& e : entries) {
        if (!e.parsed) continue;
        e.decided = true;
        Found f = c.Get(e.d.name);
        if (f && !overwrite) { e.status = 1; continue; }
        HRESULT one = CheckFolders(e.d.unixFolder, e.d.windowsFolder);
        if (SUCCEEDED(one)) one = Define(c, e.d, false);
        e.status = FAILED(one) ? one : (f ? 1 : 0);
      }
      return S_OK;
    });
    if (FAILED(h)) {
      for (auto& e : entries)
        if (e.parsed && (!e.decided || e.status == 0 || (e.status == 1 && overwrite))) e.status = h;
    }
  }

  count = static_cast<unsigned int>(entries.size());
  names = NUVNewStringValueArray(count);
  statuses = NUVNewIntArray(count);
  for (unsigned int i = 0; i < count; ++i) {
    names[i] = entries[i].name;
    statuses[i] = entries[i].status;
  }
  if (FAILED(h)) return h;
  return Succeed();
}
