// NUVDLNameRegistryAdoption.cpp
// How the registry adopts the stores on disk. It keeps the last read state of the workspace store (with
// its journal) and of the reference store and reads a file again only when its identity (device, inode,
// size, modification time) changed. A change takes an advisory lock beside the store, reads the store
// again when another process changed it or its journal, applies itself to the definitions and writes
// itself through: appended to the journal, or, for a small store and whenever the journal would grow
// past the store, with the whole store by the safe write (the journal is then folded in and removed). A
// change that cannot be written is undone in memory.
#include "NUVDLNameRegistryState.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <unordered_map>

#include "NUVDurableAppend.h"
#include "NUVProcess.h"

namespace nuvregistry {

namespace {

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
  // Sound when every definition is reached from the roots down: each definition is the child of exactly
  // one name, so none is reached twice, and one below an undefined parent or in a cycle is never reached.
  std::size_t reached = 0;
  std::vector<const NUVDLNameTable::Names*> below;
  if (const NUVDLNameTable::Names* roots = level.table.Children(NUVUnicodeString())) below.push_back(roots);
  while (!below.empty()) {
    const NUVDLNameTable::Names* names = below.back();
    below.pop_back();
    reached += names->size();
    for (const NUVUnicodeString& n : *names)
      if (const NUVDLNameTable::Names* children = level.table.Children(n)) below.push_back(children);
  }
  if (reached == level.table.Size()) return;
  // Each definition is walked once, up its parents until one already walked: 1 being walked, 2 done.
  std::unordered_map<const NUVDLNameDefinition*, char> state;
  state.reserve(level.table.Size());
  std::vector<const NUVDLNameDefinition*> path;
  for (const auto& [name, d] : level.table.All()) {
    const NUVDLNameDefinition* parent = d.parent.IsEmpty() ? nullptr : level.table.Find(d.parent);
    if (!d.parent.IsEmpty() && !parent && !other.Find(d.parent))
      report("the parent " + Quoted(d.parent) + " of " + Quoted(name) + " is not defined");
    if (state[&d] == 2) continue;
    path.clear();
    const NUVDLNameDefinition* x = &d;
    while (x) {
      char& seen = state[x];
      if (seen != 0) break;
      seen = 1;
      path.push_back(x);
      x = x == &d ? parent : x->parent.IsEmpty() ? nullptr : level.table.Find(x->parent);
    }
    if (x && state[x] == 1) report(Quoted(x->name) + " is its own ancestor (a parent cycle)");
    for (const NUVDLNameDefinition* p : path) state[p] = 2;
  }
  if (more) std::fprintf(stderr, "DLName registry: %s: %d more problems\n", level.path.c_str(), more);
}

void SetProblem(Level& level, HRESULT code, std::string why) {
  level.table.Clear();
  level.problem = std::move(why);
  level.problemCode = code;
}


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

HRESULT EnsureStores(bool prove) {
  Registry& r = State();
  std::string path = NUVDLNameStorePath();
  if (r.workspace.path != path) r.savepoint.clear();
  HRESULT ref = Refresh(r.reference, NUVDLNameReferenceStorePath(), true, r.workspace.table);
  HRESULT ws = RefreshWorkspace(r.workspace, path, r.reference.table, prove);
  if (FAILED(ws)) return Fail(ws, r.workspace.problem);
  if (FAILED(ref)) return Fail(ref, r.reference.problem);
  return S_OK;
}

}  // namespace

Identity IdentityOf(const NUVFileIdentity& file) {
  Identity id;
  id.exists = file.exists;
  id.device = file.device;
  id.inode = file.inode;
  id.size = file.size;
  id.mtimeNs = file.mtimeNs;
  return id;
}

HRESULT Ensure() { return EnsureStores(false); }

HRESULT EnsureUnderLock() { return EnsureStores(true); }

HRESULT CheckStoreWritable(const std::string& path, const std::string& folder, const NUVFileIdentity& store) {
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
namespace {
constexpr std::uint64_t journalFromBytes = 4096;
}  // namespace

HRESULT WriteThrough(Level& ws, const std::string& path, const Change& made) {
  const std::string journal = NUVDLNameJournalPath(path);
  const bool belongs = ws.journalState.belongs;
  const std::uint64_t at = belongs ? ws.journalState.end : 0;
  // A store written whole holds the change: its journal lines are made only for the journal.
  const bool journalFits = !ws.stamp.empty() && ws.bytes >= journalFromBytes && at < ws.bytes;
  const std::string change = journalFits ? made.JournalText() : std::string();
  if (journalFits ? change.empty() : !made.Differs()) return S_OK;
  const std::string text = belongs ? change : NUVDLNameJournalHeader(ws.stamp, ws.bytes) + change;
  if (journalFits && at + text.size() <= ws.bytes) {
    // The journal holds what the store holds: no one may read it who may not read the store. (Only a
    // journal that is made takes the mode.)
    NUVStat64 status;
    const unsigned int mode =
        !ws.journal.exists && SUCCEEDED(NUVGetFileInfo(path.c_str(), status)) ? status.mode & 0777 : 0600;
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

}  // namespace nuvregistry
