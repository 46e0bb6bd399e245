// NUVDLNameRegistryChanges.cpp
// The registry's changes, each of one shape: take the store's lock, read again, change the
// definitions, write the change through, then adopt it (or undo it when it cannot be written).
#include "NUVDLNameRegistryState.h"

#include "NUVFileLock.h"

namespace nuvregistry {

// Runs apply on a Change over the workspace and reference tables; success means that what it
// changed is on disk. After apply has run, a failure of its own or of the write takes back the
// definitions and the folders made. With record false, which rollback passes, the change adds
// nothing to the savepoint.
HRESULT Transact(bool record, const std::function<HRESULT(Change&)>& apply) {
  Registry& r = State();
  const std::string path = NUVDLNameStorePath();
  const std::string folder = FolderOf(path);
  NUVFileIdentity store;
  if (HRESULT h = NUVGetFileIdentity(path, store); FAILED(h))
    return Fail(h, "cannot use the DLName store " + path + ": " + NUVLastErrorText());
  NUVFileIdentity folderStatus;
  // A store that exists has its folder.
  if (!store.exists && !folder.empty() && (FAILED(NUVGetFileIdentity(folder, folderStatus)) || !folderStatus.exists)) {
    HRESULT h = NUVMakeDirectories(folder);
    if (FAILED(h)) return Fail(h, "cannot create the folder of the DLName store " + folder + ": " + Describe(h));
  }
  // Tested ahead of the lock, so that a store that cannot be replaced is reported with its own
  // reason and not as a lock failure.
  if (HRESULT h = CheckStoreWritable(path, folder, store); FAILED(h)) return h;
  NUVFileLock lock(path);
  if (FAILED(lock.Result())) return Fail(lock.Result(), lock.Why());
  // Must follow the lock: a state read earlier could be replaced by another process before the
  // write, and writing the whole store would then drop that process's change.
  HRESULT h = EnsureUnderLock();
  if (FAILED(h)) return h;

  Change change(r.workspace.table, r.reference.table);
  change.admin = IsAdministrator();
  change.record = record;
  h = apply(change);
  if (SUCCEEDED(h) && change.changed) h = WriteThrough(r.workspace, path, change);
  // The change was applied to the tables that later lookups read, so leaving it there would hand
  // out definitions that the store does not hold.
  if (FAILED(h)) {
    change.Undo();
    change.RemoveFoldersMade();
    return h;
  }
  if (record) {
    // What a name was at the last commit is kept: only names this change touched first are added.
    if (r.savepoint.empty()) r.savepoint = std::move(change.before);
    else
      for (auto& [name, was] : change.before) r.savepoint.emplace(name, std::move(was));
  }
  return Succeed();
}

// Looks at the texts alone and not at the store, so callers run it before they take the lock. Both
// folders pass the general check; the platform rule then needs the pair as a definition.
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

namespace {

// Creates the folder of the running platform when missing.
HRESULT MakeFolder(Change& c, const NUVUnicodeString& platformFolder) {
  if (platformFolder.IsEmpty()) return S_OK;  // no folder on this platform
  const std::string folder = platformFolder.ConvertToChar();
  std::string made;
  HRESULT h = NUVMakeDirectories(folder, &made);
  // Recorded before the result is looked at: a call that fails halfway may have made some of the
  // upper folders, and the clean-up works from this list.
  if (!made.empty()) c.foldersMade.emplace_back(folder, made);
  if (FAILED(h)) return Fail(h, "cannot create the folder " + Quoted(platformFolder) + ": " + Describe(h));
  return S_OK;
}

// 'R' stops everyone, administrators included, while 'O' stops user mode only.
HRESULT CheckChangeable(const Change& c, const Found& f, const NUVUnicodeString& name) {
  if (f.lock == 'R') return Fail(NUV_E_LOCKED, Quoted(name) + " is locked at the reference level");
  if (f.lock == 'O' && !c.admin) return Fail(NUV_E_LOCKED, Quoted(name) + " is locked; only an administrator may change it");
  return S_OK;
}

// defined: name is a DLName as the change reads it (the caller has looked it up).
HRESULT CheckParent(const Change& c, const NUVUnicodeString& name, const NUVUnicodeString& parent, bool defined) {
  if (parent.IsEmpty()) return S_OK;
  // Comes before the lookup: a new DLName given itself as parent would otherwise be told that the
  // parent is not a DLName.
  if (parent == name) return Fail(E_FAIL, "a DLName cannot be its own parent");
  if (!c.Get(parent)) return Fail(E_FAIL, "the parent " + Quoted(parent) + " is not a DLName");
  // Example: B has the parent A. Giving A the parent B would close a cycle that no root reaches,
  // so it is refused.
  if (c.IsAncestorOrSelf(name, parent, defined))
    return Fail(E_FAIL, Quoted(parent) + " is below " + Quoted(name) + ": it cannot be its parent");
  return S_OK;
}

}  // namespace

// Shared step of setting and creating. The order matters: refusals come first, then the folder is
// made, and the definition is put last, so that a failure leaves the definitions untouched. With
// LockFrom::Existing the lock in d is ignored and replaced.
HRESULT Define(Change& c, NUVDLNameDefinition d, LockFrom lock) {
  const bool keepLock = lock == LockFrom::Existing;
  Found f = c.Get(d.name);
  // Compared before the lock is checked, so repeating the values of a locked DLName succeeds in
  // user mode too.
  if (f && f.def->unixFolder == d.unixFolder && f.def->windowsFolder == d.windowsFolder &&
      f.def->parent == d.parent && (keepLock || f.def->lock == d.lock))
    return S_OK;
  if (f) {
    HRESULT h = CheckChangeable(c, f, d.name);
    if (FAILED(h)) return h;
  }
  // A parent that stays the same is not checked again, so the folders of a DLName can be changed
  // even when the store names a parent that is not defined.
  if (!f || f.def->parent != d.parent) {
    HRESULT h = CheckParent(c, d.name, d.parent, static_cast<bool>(f));
    if (FAILED(h)) return h;
  }
  HRESULT h = MakeFolder(c, d.Folder());
  if (FAILED(h)) return h;
  // A new DLName starts unlocked, and so does the workspace definition that takes over from one at
  // the reference level; the reference definition's own lock is not copied.
  if (keepLock) d.lock = f && !f.reference ? f.def->lock : 'V';
  c.Put(std::move(d));
  return S_OK;
}

}  // namespace nuvregistry

using namespace nuvregistry;

namespace {

// Where the parent of a definition set by name and folders comes from.
enum class ParentFrom {
  Existing,  // the parent the DLName has (a new DLName is a root)
  Given,     // the parent given (null or empty: a root)
};

// What a set operation does with a DLName that exists when the store is read under its lock.
enum class WhenExists {
  Redefine,  // NUVSetDLNameMulti, NUVSetDLNameMultiEx
  Refuse,    // NUVCreateDLNameMultiEx
};

// Name and folder texts are refused before the lock is taken. Whether the DLName exists, and which
// parent it has, is looked up inside the transaction, where the state read is current.
HRESULT SetDefinition(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                      const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent, ParentFrom from,
                      WhenExists exists = WhenExists::Redefine) {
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
    if (f && exists == WhenExists::Refuse) return Fail(NUV_E_ALREADY_EXISTS, "the name " + Quoted(name) + " is in use");
    d.parent = from == ParentFrom::Existing ? (f ? f.def->parent : NUVUnicodeString())
                                            : (parent ? *parent : NUVUnicodeString());
    return Define(c, d, LockFrom::Existing);
  });
}

}  // namespace

// ---- changing ----------------------------------------------------------------------------------

HRESULT NUVSetDLNameMulti(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                          const NUVUnicodeString& windowsFolder) {
  Observe("NUVSetDLNameMulti");
  return SetDefinition(name, unixFolder, windowsFolder, nullptr, ParentFrom::Existing);
}

HRESULT NUVSetDLNameMultiEx(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                            const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent) {
  Observe("NUVSetDLNameMultiEx");
  return SetDefinition(name, unixFolder, windowsFolder, parent, ParentFrom::Given);
}

HRESULT NUVCreateDLNameMultiEx(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                               const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent) {
  Observe("NUVCreateDLNameMultiEx");
  return SetDefinition(name, unixFolder, windowsFolder, parent, ParentFrom::Given, WhenExists::Refuse);
}

HRESULT NUVCreateDLNamesMultiEx(std::vector<NUVDLNameCreation>& batch) {
  Observe("NUVCreateDLNamesMultiEx");
  // What the registry refuses whatever the store holds is refused before the store is locked.
  std::vector<bool> checked(batch.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    NUVDLNameCreation& e = batch[i];
    std::string why;
    e.result = FAILED(NUVDLNameCheckName(e.name, &why)) ? Fail(NUV_E_INVALID_NAME, why)
                                                        : CheckFolders(e.unixFolder, e.windowsFolder);
    checked[i] = SUCCEEDED(e.result);
    any = any || checked[i];
  }
  // With no entry left to create, which includes an empty batch, the store is not locked; the
  // refusals stand in the entries.
  if (!any) return Succeed();
  const HRESULT h = Transact(true, [&](Change& c) {
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (!checked[i]) continue;
      NUVDLNameCreation& e = batch[i];
      // The change already holds the entries put before this one. In a batch A, B, A the second A
      // is therefore found and refused, and B may name A as its parent.
      if (c.Get(e.name)) {
        e.result = NUV_E_ALREADY_EXISTS;
        continue;
      }
      NUVDLNameDefinition d;
      d.name = e.name;
      d.unixFolder = e.unixFolder;
      d.windowsFolder = e.windowsFolder;
      d.parent = e.parent;
      // A refused entry leaves none of the folders it made, as a refused change does.
      const std::size_t made = c.foldersMade.size();
      e.result = Define(c, d, LockFrom::Existing);
      if (FAILED(e.result)) {
        for (std::size_t k = c.foldersMade.size(); k > made; --k)
          NUVRemoveEmptyFolders(c.foldersMade[k - 1].first, c.foldersMade[k - 1].second);
        // Dropped from the list as well, so that a later undo of the whole batch does not go over
        // them again. With 2 records before the entry and 3 after it, the list goes back to 2.
        c.foldersMade.resize(made);
      }
    }
    // Success even when entries were refused: a failure here would make Transact undo the entries
    // that were created.
    return S_OK;
  });
  if (FAILED(h)) {
    // Entries that pass the checks hold S_OK from then on, so this also reaches them when Transact
    // failed before it ran the change. Refused entries keep their own code.
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (checked[i] && SUCCEEDED(batch[i].result)) batch[i].result = h;
    return h;
  }
  return Succeed();
}

HRESULT NUVRemoveDLName(const NUVUnicodeString& name) {
  Observe("NUVRemoveDLName");
  return Transact(true, [&](Change& c) {
    Found f = c.Get(name);
    if (!f) return Fail(E_FAIL, Quoted(name) + " is not a DLName");
    HRESULT h = CheckChangeable(c, f, name);
    if (FAILED(h)) return h;
    // WriteThrough writes the workspace store alone, so a definition that comes from the reference
    // store cannot be removed here.
    if (f.reference) return Fail(NUV_E_ACCESS_DENIED, Quoted(name) + " is defined at the reference level");
    // Sub-DLNames refer to their parent by name and would be left with one that is not defined.
    if (!c.Children(name).empty()) return Fail(E_FAIL, Quoted(name) + " has sub-DLNames; remove them first");
    c.Erase(name);
    return S_OK;
  });
}

HRESULT NUVRenameDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName) {
  Observe("NUVRenameDLName");
  std::string why;
  if (FAILED(NUVDLNameCheckName(newName, &why))) return Fail(NUV_E_INVALID_NAME, why);
  return Transact(true, [&](Change& c) {
    Found f = c.Get(oldName);
    if (!f) return Fail(E_FAIL, Quoted(oldName) + " is not a DLName");
    // Has to precede the test for a name in use, which would find the DLName itself.
    if (oldName == newName) return S_OK;
    if (c.Get(newName)) return Fail(NUV_E_ALREADY_EXISTS, "the name " + Quoted(newName) + " is in use");
    HRESULT h = CheckChangeable(c, f, oldName);
    if (FAILED(h)) return h;
    if (f.reference) return Fail(NUV_E_ACCESS_DENIED, Quoted(oldName) + " is defined at the reference level");
    std::vector<NUVUnicodeString> children = c.Children(oldName);
    std::vector<NUVDLNameDefinition> moved;
    // The parent link is a name, so each direct child needs a new definition; deeper ones keep
    // theirs. All children are checked and copied before the first change, and one locked child
    // refuses the whole rename.
    for (const auto& child : children) {
      Found k = c.Get(child);
      h = CheckChangeable(c, k, child);
      if (FAILED(h)) return h;
      NUVDLNameDefinition kd = *k.def;
      kd.parent = newName;
      if (k.reference) kd.lock = 'V';
      moved.push_back(std::move(kd));
    }
    // Copied before the erase, because f.def points to the definition about to be removed.
    NUVDLNameDefinition d = *f.def;
    d.name = newName;
    c.Erase(oldName);
    c.Put(d);
    for (const auto& kd : moved) c.Put(kd);
    return S_OK;
  });
}

HRESULT NUVSetLockDLName(const NUVUnicodeString& name, int lock) {
  Observe("NUVSetLockDLName");
  const char wanted = lock ? 'O' : 'V';
  return Transact(true, [&](Change& c) {
    Found f = c.Get(name);
    if (!f) return Fail(E_FAIL, Quoted(name) + " is not a DLName");
    if (f.lock == 'R') return Fail(NUV_E_LOCKED, Quoted(name) + " is locked at the reference level");
    // Asking for the lock already in place succeeds in user mode too. Past this line an 'O' means
    // that unlocking was asked for, which is why the next test needs no look at wanted.
    if (f.lock == wanted) return S_OK;
    if (f.lock == 'O' && !c.admin) return Fail(NUV_E_LOCKED, "only an administrator may unlock " + Quoted(name));
    // The whole definition is copied, so locking a DLName known from the reference level puts its
    // folders and parent into the workspace along with the lock.
    NUVDLNameDefinition d = *f.def;
    d.lock = wanted;
    c.Put(d);
    return S_OK;
  });
}

// Writes nothing, since each change reached the disk in its own Transact. Clearing the savepoint
// makes the present state the one that the next rollback returns to.
HRESULT NUVCommitDLName() {
  Observe("NUVCommitDLName");
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  State().savepoint.clear();
  return Succeed();
}

HRESULT NUVRollbackDLName() {
  Observe("NUVRollbackDLName");
  Registry& r = State();
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  if (r.savepoint.empty()) return Succeed();
  h = Transact(false, [&](Change& c) {
    // Put and Erase are called directly, without the checks of Define: a DLName locked since the
    // last commit is restored in user mode too, and parents need not come before their children.
    for (const auto& [name, was] : r.savepoint) {
      // An entry without a former definition stands for a name that this process created since the
      // commit. It is erased if the workspace still has it; another process may have removed it
      // meanwhile.
      if (was) c.Put(*was);
      else if (c.ws.Find(name)) c.Erase(name);
    }
    return S_OK;
  });
  // Kept after a failure, so that the rollback can be tried again.
  if (SUCCEEDED(h)) r.savepoint.clear();
  return h;
}
