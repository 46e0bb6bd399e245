// NUVDLNameRegistryState.h
// What the parts of the DLName registry service share inside the library: the last read state of the
// stores, how a failure is told, the view the callers see (the reference level over the workspace)
// and the one shape of every change. Not installed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "NUVDLNameJournal.h"
#include "NUVDLNameRegistry.h"
#include "NUVDLNameStore.h"
#include "NUVFiles.h"
#include "NUVHResult.h"

namespace nuvregistry {

// ---- the stores as last read (NUVDLNameRegistryAdoption.cpp) -----------------------------------

// The file's identity as the registry compares it: the status change time is left out.
struct Identity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  long long mtimeNs = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

Identity IdentityOf(const NUVFileIdentity& file);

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

// ---- the state and failures (NUVDLNameRegistryState.cpp) ---------------------------------------

Registry& State();
// name between double quotes, escaped as in the store.
std::string Quoted(const NUVUnicodeString& s);
// Keeps why for NUVDLNameLastFailure and answers code.
HRESULT Fail(HRESULT code, std::string why);
HRESULT Succeed();
// A failure's code in a user's words.
const char* Describe(HRESULT h);
// The folder of a file's path: "" when it names none, "/" for a file at the root.
std::string FolderOf(const std::string& path);
// What path names when it is no regular file, for messages.
const char* KindName(NUVFileKind kind);
// A store is read into memory whole: a larger file is refused rather than read.
inline constexpr std::uint64_t kStoreSizeLimit = 256ull * 1024 * 1024;

// True in the settings' administrator mode.
bool IsAdministrator();

// Both stores up to date; a failure names the store that cannot be used.
HRESULT Ensure();
// Ensure for a change, under the store's lock: the state kept is used only when the files prove it
// current, not on their identity alone.
HRESULT EnsureUnderLock();

// ---- the view the callers see: the reference level over the workspace --------------------------

struct Found {
  const NUVDLNameDefinition* def = nullptr;
  bool reference = false;  // the definition is the reference level's
  char lock = 'V';
  explicit operator bool() const { return def != nullptr; }
};

// A locked reference definition wins; else the workspace's; else an unlocked reference definition.
Found Lookup(const NUVDLNameTable& ws, const NUVDLNameTable& ref, const NUVUnicodeString& name);
// The names whose definition as the callers see it has parent parent, in name order.
std::vector<NUVUnicodeString> ChildrenOf(const NUVDLNameTable& ws, const NUVDLNameTable& ref,
                                         const NUVUnicodeString& parent);
// Hands list out as the service's text arrays.
void HandOut(const std::vector<NUVUnicodeString>& list, unsigned int& count, NUVUnicodeString**& names);

// Tells the test seam's observer (NUVDLNameSetCallObserver) that call starts.
void Observe(const char* call);

// ---- changes (NUVDLNameRegistryChanges.cpp) -----------------------------------------------------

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
  void Put(NUVDLNameDefinition&& d) {
    Touch(d.name);
    ws.Put(std::move(d));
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
  // True when a touched name differs from what it was.
  bool Differs() const {
    for (const auto& [name, was] : before) {
      const NUVDLNameDefinition* now = ws.Find(name);
      if (now ? !(was && *was == *now) : was.has_value()) return true;
    }
    return false;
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
  //
  // The climb keeps no set of the names met: a cycle is found as Brent's algorithm finds one, with a
  // mark left at the name reached after each power of two of steps. A climb that enters a cycle meets
  // its mark again within twice the climb's length before the cycle and the cycle's length, by which
  // time it has met every name of the cycle and before it: none is missed.
  // childDefined: child is a DLName as Get reads it (the caller knows it from its own lookup).
  bool IsAncestorOrSelf(const NUVUnicodeString& child, const NUVUnicodeString& parent, bool childDefined) const {
    // A climb meets a name only as a definition's parent or as a defined name: a name no definition has
    // and none names as its parent (a new DLName, most often) is on no climb but its own.
    if (!childDefined && !ws.Children(child) && !ref.Children(child)) return child == parent;
    const NUVUnicodeString* x = &parent;
    const NUVUnicodeString* mark = nullptr;
    std::size_t steps = 0, window = 1;
    while (!x->IsEmpty()) {
      if (*x == child) return true;
      if (mark && *x == *mark) return false;  // a cycle that child is not part of
      if (++steps == window) {
        mark = x;
        steps = 0;
        window *= 2;
      }
      Found f = Get(*x);
      if (!f) break;
      x = &f.def->parent;
    }
    return false;
  }
};

// The store (of identity store, as just looked at) can be written: it is a regular file or does not exist
// yet, and its folder lets this process make files. Checked before anything is made or written.
HRESULT CheckStoreWritable(const std::string& path, const std::string& folder, const NUVFileIdentity& store);
// Writes one change of the workspace definitions, which already hold it, through to disk, under the
// store's lock: its journal lines appended to the journal, or the whole store (nothing when no name
// differs).
HRESULT WriteThrough(Level& ws, const std::string& path, const Change& change);

// Runs apply on the current definitions under the store's lock and writes the result through.
HRESULT Transact(bool record, const std::function<HRESULT(Change&)>& apply);
// The folder texts of a definition: no control characters, the running platform's empty or absolute.
HRESULT CheckFolders(const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder);

// Which lock a definition that Define puts takes.
enum class LockFrom {
  Existing,  // the lock the DLName has ('V' for a new one, and for one of the reference level)
  Given,     // the lock of the definition given
};
// Creates or redefines d in the change (import and the two set operations).
HRESULT Define(Change& c, NUVDLNameDefinition d, LockFrom lock);

}  // namespace nuvregistry
