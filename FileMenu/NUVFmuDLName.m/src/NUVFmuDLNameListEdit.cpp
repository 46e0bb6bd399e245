// NUVFmuDLNameListEdit.cpp
// The DLName list's changes in place: renaming, folder changes (typed or chosen with the folder
// chooser), the lock toggle and the context menu.
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushItem.h"
#include "NUVDlgStdFile.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameListRules.h"
#include "NUVFmuDLNameTree.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"

namespace {

// The errors of a change, with their catalog keys and default texts.
enum class ModifyError { None, NameInUse, BadName, CannotRename, CannotRenameLinks, CannotRenamePaths,
                         // The member functions hand these values on as plain int, because the
                         // enum is local to this file; ModifyDLName casts them back before it
                         // looks up the text.
                         CannotReplacePath, CannotReplaceSubPath, RenameLocked, RenameRemoved, RenameRefused };

// With withName set, ModifyDLName passes two message parameters, the new name first and the
// refusal reason second; otherwise the message gets none.
struct ModifyErrorText {
  const char* key;
  const char* text;
  bool withName;
};

// The switch has no default case, so a new error needs its own case here; without one it falls
// through to the empty key and text at the end.
ModifyErrorText TextOf(ModifyError error) {
  switch (error) {
    case ModifyError::NameInUse:
      return {"Error.Rename.NameInUse.Text", "\nThe DLName already exists.\nYou must enter a different name.", true};
    case ModifyError::BadName:
      return {"Error.Rename.BadName.Text", "\nBad new DLName name.\nKeep the old one.", true};
    case ModifyError::CannotRename:
      return {"Error.Rename.CannotRename.Text", "", false};
    case ModifyError::CannotRenameLinks:
      return {"Error.Rename.CannotRenameLink.Text",
              "\nCannot rename the DLName cause of bad update of subDLNames links.\nKeep the old one.", true};
    case ModifyError::CannotRenamePaths:
      return {"Error.Rename.CannotRenamePath.Text",
              "\nCannot rename the DLName cause of bad update of subDLNames paths.\nKeep the old one.", true};
    case ModifyError::CannotReplacePath:
      return {"Error.Rename.CannotReplacePath.Text", "\nCannot replace the path for the DLName.\nKeep the old one.",
              true};
    case ModifyError::CannotReplaceSubPath:
      return {"Error.Rename.CannotReplaceSubPath.Text",
              "\nCannot replace the path for the sub-DLName.\nKeep the old one.", true};
    // The registry refused the rename of a valid name: /P02 is its reason.
    case ModifyError::RenameLocked:
      return {"Error.Rename.Locked.Text",
              "\nThe DLName cannot be renamed: it or one of its sub-DLNames is locked (/P02).\nKeep the old one.", true};
    case ModifyError::RenameRemoved:
      return {"Error.Rename.Removed.Text", "\nThe DLName cannot be renamed: another user removed it meanwhile.", true};
    case ModifyError::RenameRefused:
      return {"Error.Rename.Refused.Text", "\nThe DLName cannot be renamed: /P02.\nKeep the old one.", true};
    case ModifyError::None:
      break;
  }
  return {"", "", false};
}

// Why the registry refused to rename oldName to a name that passed the list's own checks.
ModifyError RenameRefusal(const NUVUnicodeString& oldName, HRESULT result) {
  if (result == NUV_E_INVALID_NAME) return ModifyError::CannotRename;  // the name is the cause
  if (result == NUV_E_ALREADY_EXISTS) return ModifyError::NameInUse;   // taken meanwhile
  // This test comes before the lock test, so a DLName that is gone from the tree is reported as
  // removed even when the result was NUV_E_LOCKED. The two tests above concern the new name and
  // need no look at the old one.
  if (!NUVFmuDLNameTree::IsDLName(oldName)) return ModifyError::RenameRemoved;
  if (result == NUV_E_LOCKED) return ModifyError::RenameLocked;
  return ModifyError::RenameRefused;                                   // a reference DLName, a failed write
}

// Is name one of the DLNames, at any level?
bool IsDLNameInUse(const NUVUnicodeString& name) {
  return NUVFmuDLNameTree::AllDLNames(nullptr).names.Contains(name);
}

// A definition as the registry holds it.
struct Definition {
  NUVUnicodeString unixFolder;
  NUVUnicodeString windowsFolder;
  NUVUnicodeString parent;
  bool unixPresent = false;
  bool windowsPresent = false;
};

// Answers false and leaves definition untouched when the tree has no DLName of that name, so
// callers must test the result before using the fields.
bool ReadDefinition(const NUVUnicodeString& name, Definition& definition) {
  const std::optional<NUVFmuDLNameTree::Definition> d = NUVFmuDLNameTree::DefinitionOf(name);
  if (!d) return false;
  definition.unixFolder = d->unixFolder;
  definition.windowsFolder = d->windowsFolder;
  definition.parent = d->parent;
  definition.unixPresent = d->unixPresent;
  definition.windowsPresent = d->windowsPresent;
  return true;
}

// The folders and the parent are written together, so a caller that changes one of them passes the
// others back as it read them. An empty parent goes to the registry as a null pointer, not as an
// empty string.
HRESULT WriteDefinition(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                        const NUVUnicodeString& windowsFolder, const NUVUnicodeString& parent) {
  return NUVSetDLNameMultiEx(name, unixFolder, windowsFolder, parent.IsEmpty() ? nullptr : &parent);
}

// A trailing "\" goes unless what remains is empty or a bare drive ("C:\" stays).
NUVUnicodeString NormalisedWindowsFolder(const NUVUnicodeString& folder) {
  // One separator is removed at most: "C:\data\" gives "C:\data". For "C:\" the rest is "C:", two
  // characters with a colon, so the folder is returned unchanged, and a lone "\" stays because its
  // rest is empty.
  const int length = folder.GetLengthInChar();
  if (length == 0 || folder[length - 1] != u'\\') return folder;
  NUVUnicodeString rest = folder.SubString(0, length - 1);
  const bool bareDrive = rest.GetLengthInChar() == 2 && rest[1] == u':';
  return rest.IsEmpty() || bareDrive ? folder : rest;
}

// A trailing "/" goes when the folder has at least two characters ("/" stays).
NUVUnicodeString NormalisedUnixFolder(const NUVUnicodeString& folder) {
  const int length = folder.GetLengthInChar();
  return length >= 2 && folder[length - 1] == u'/' ? folder.SubString(0, length - 1) : folder;
}

// The folder above path ("" when path has none).
std::string ParentFolderOf(const std::string& path) {
  // The loop leaves at just behind the last separator. For "/a/b" it stops at 3 and the answer is
  // the first two characters, "/a"; for "C:\x\y" it stops at 5 and the answer is "C:\x". Without a
  // separator it reaches 0.
  std::size_t at = path.size();
  while (at > 0 && path[at - 1] != '/' && path[at - 1] != '\\') --at;
  // The empty answer for a folder directly under the top is what ends the upward walk in
  // NoteFoldersToMake. Reading path[1] is within bounds because at == 3 means at least three
  // characters.
  if (at <= 1 || (at == 3 && path[1] == ':')) return std::string();  // "/x", "C:\x": the top is kept
  return path.substr(0, at - 1);
}

// A failed identity query counts as a missing folder, just like a successful one that reports that
// nothing exists.
bool FolderExists(const std::string& path) {
  NUVFileIdentity identity;
  return SUCCEEDED(NUVGetFileIdentity(path, identity)) && identity.exists;
}

}  // namespace

// ---- folders a failed change made ---------------------------------------------------------------

void NUVFmuDLNameList::NoteFoldersToMake(const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder) {
  // Must run before the matching WriteDefinition: once the registry has made the folder, it would
  // be found existing and nothing would be noted. Only the folder of the platform in use is looked
  // at.
  const NUVUnicodeString& folder = NUVDLNamePlatformSlot == NUVDLNameFolderSlot::Windows ? windowsFolder : unixFolder;
  if (folder.IsEmpty()) return;
  const std::string path = folder.ConvertToChar();
  std::string outermost;
  // Climbs from the folder to the first existing one and keeps the last missing one. If "/a"
  // exists and "/a/b/c" is wanted, the walk passes "/a/b/c" and "/a/b", stops at "/a", and the
  // pair noted is "/a/b/c" with "/a/b". A folder that already exists adds no entry.
  for (std::string at = path; !at.empty() && !FolderExists(at); at = ParentFolderOf(at)) outermost = at;
  if (!outermost.empty()) foldersMade_.emplace_back(path, outermost);
}

void NUVFmuDLNameList::RemoveFoldersMade() {
  // Newest first, because a folder noted later can lie inside one noted earlier, and the outer one
  // is empty only after the inner one has gone.
  for (auto it = foldersMade_.rbegin(); it != foldersMade_.rend(); ++it) NUVRemoveEmptyFolders(it->first, it->second);
  foldersMade_.clear();
}

// ---- cells -------------------------------------------------------------------------------------

void NUVFmuDLNameList::SetDLNameCell(int row, const NUVUnicodeString& name) {
  multiList_->SetColumnItem(DLNameColumn, name, NUVFmuDLNameFolderIcon, row, NUVDlgMultiList::Replace);
}

// Puts the registry's values back over what was typed. If the DLName no longer exists, the cells
// stay as they are.
void NUVFmuDLNameList::ShowRegistryFolders(int row, const NUVUnicodeString& name) {
  const std::optional<NUVFmuDLNameTree::Definition> d = NUVFmuDLNameTree::DefinitionOf(name);
  if (!d) return;
  multiList_->SetColumnItem(WindowsFolderColumn, d->windowsFolder, row, NUVDlgMultiList::Replace);
  multiList_->SetColumnItem(UnixFolderColumn, d->unixFolder, row, NUVDlgMultiList::Replace);
}

// A lock letter that the look-up does not know leaves the cell's present icon in place.
void NUVFmuDLNameList::SetLockCell(int row, char lock, int mode) {
  const NUVFmuDLNameLockLook look = NUVFmuDLNameLockLookOf(lock, mode == AdministratorMode);
  if (look.known) multiList_->SetColumnItem(LockColumn, NUVUnicodeString(), look.icon, row, NUVDlgMultiList::Replace);
}

void NUVFmuDLNameList::FoldersForEdit(const NUVUnicodeString& name, int editedColumn, const NUVUnicodeString& edited,
                                      NUVUnicodeString& unixFolder, NUVUnicodeString& windowsFolder) const {
  // The folder not edited is taken from the registry, so another process's change to it is kept.
  const std::optional<NUVFmuDLNameTree::Definition> registry = NUVFmuDLNameTree::DefinitionOf(name);
  // If the registry has no such DLName, the folder not edited comes from its cell in the list
  // instead.
  const bool known = registry.has_value();
  const int row = RowOf(name);
  if (editedColumn == WindowsFolderColumn) {
    windowsFolder = edited;
    unixFolder = known ? registry->unixFolder : multiList_->GetColumnItem(UnixFolderColumn, row);
  } else {
    unixFolder = edited;
    windowsFolder = known ? registry->windowsFolder : multiList_->GetColumnItem(WindowsFolderColumn, row);
  }
}

// ---- editing -----------------------------------------------------------------------------------

void NUVFmuDLNameList::OnCellModify(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  int row = -1, column = -1;
  if (!multiList_ || !multiList_->GetModifiedCell(row, column)) return;
  // The cell already holds the typed text at this point. After an edit of the name column this is
  // the new name, and the old one is known only from selectedDLName_; after a folder edit it is
  // the unchanged name.
  const NUVUnicodeString text = multiList_->GetColumnItem(DLNameColumn, row);
  // The list may be destroyed while ModifyDLName runs. This reference tells so afterwards, before
  // renamedNotification_ or any other member is touched.
  const NUVCommandRef self(this);
  if (column == DLNameColumn) {
    ModifyDLName(selectedDLName_, text, NUVUnicodeString(), NUVUnicodeString(), RenameKind, row);
  } else if (column == WindowsFolderColumn || column == UnixFolderColumn) {
    NUVUnicodeString unixFolder, windowsFolder;
    // Only one folder was typed, but a definition is written with both, so the other one is
    // fetched here.
    FoldersForEdit(selectedDLName_, column, multiList_->GetColumnItem(column, row), unixFolder, windowsFolder);
    ModifyDLName(selectedDLName_, selectedDLName_, unixFolder, windowsFolder, FoldersKind, row);
  } else {
    return;
  }
  if (!self.IsAlive()) return;
  renamedNotification_.kind = column == DLNameColumn          ? NUVFmuDLNameList_DLNameRenamedNotification::NameKind
                              : column == WindowsFolderColumn ? NUVFmuDLNameList_DLNameRenamedNotification::WindowsFolderKind
                                                              : NUVFmuDLNameList_DLNameRenamedNotification::UnixFolderKind;
  renamedNotification_.dlname = text;
  SendNotification(GetFather(), &renamedNotification_);
}

HRESULT NUVFmuDLNameList::ModifyDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName,
                                       const NUVUnicodeString& unixFolder, const NUVUnicodeString& windowsFolder,
                                       int kind, int row) {
  if (!multiList_) return E_FAIL;
  ModifyError error = ModifyError::None;
  // Entries left from an earlier change must not be here when this one fails, or RemoveFoldersMade
  // would work on folders that do not belong to it.
  foldersMade_.clear();
  if (oldName.IsEmpty()) error = ModifyError::BadName;
  else if (kind == RenameKind) error = static_cast<ModifyError>(RenameDLName(oldName, newName, row));
  else error = static_cast<ModifyError>(ChangeFolders(oldName, unixFolder, windowsFolder, row));
  if (error == ModifyError::None) {
    // After a success the new folders are in use, so they are forgotten without being removed.
    foldersMade_.clear();
    return S_OK;
  }
  // The definitions are back as they were: the folders the registry made for the change go too
  // (each only while it is empty).
  RemoveFoldersMade();
  const ModifyErrorText text = TextOf(error);
  // The order fixes the numbering in the texts: refusalReason_ is second and so fills /P02. It is
  // set only when NUVRenameDLName refuses in RenameDLName, and the default texts that use /P02
  // belong to errors of that branch.
  const NUVUnicodeString parameters[] = {newName, refusalReason_};
  ShowError("Error.Rename.Title", "Rename DLName Error", text.key, text.text, text.withName ? parameters : nullptr,
            text.withName ? 2 : 0);
  return E_FAIL;
}

// Kind 1. Answers a ModifyError.
int NUVFmuDLNameList::RenameDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName, int row) {
  // An unchanged name has to leave before the check below, which would find the DLName itself and
  // report its name as already in use.
  if (newName == oldName) return static_cast<int>(ModifyError::None);
  ModifyError error = ModifyError::None;
  if (IsDLNameInUse(newName)) error = ModifyError::NameInUse;
  else if (newName.IsEmpty()) error = ModifyError::BadName;
  else if (NUVFmuDLNameHasForbiddenCharacter(newName)) error = ModifyError::CannotRename;
  else if (const HRESULT rc = NUVRenameDLName(oldName, newName); FAILED(rc)) {
    // The reason is fetched at once, before RenameRefusal asks the tree about the old name, so
    // that no later call can replace it.
    refusalReason_ = NUVUnicodeString::FromUtf8(NUVDLNameLastFailure());
    error = RenameRefusal(oldName, rc);
  }
  if (error != ModifyError::None) {
    // The registry is unchanged here, but the cell still shows the rejected text, so only the cell
    // has to be put back.
    SetDLNameCell(row, oldName);
    return static_cast<int>(error);
  }

  // The sub-DLNames' parent links follow the new name.
  unsigned int count = 0;
  NUVUnicodeString** subs = nullptr;
  NUVOwnedStrings owned(count, subs);
  // The registry rename is already done, so the sub-DLNames are asked for under the new name. From
  // here on a failure has to rename back and not just restore the cell.
  if (FAILED(NUVGetDLNameSubList(&newName, count, subs))) error = ModifyError::CannotRenameLinks;
  for (unsigned int i = 0; i < count && error == ModifyError::None; ++i) {
    Definition sub;
    if (!subs[i] || !ReadDefinition(*subs[i], sub)) {
      error = ModifyError::CannotRenameLinks;
      break;
    }
    // The write below is meant to change only the parent, yet it passes the folders too, and the
    // registry may make them if they are missing; hence the note beforehand.
    NoteFoldersToMake(sub.unixFolder, sub.windowsFolder);
    if (FAILED(WriteDefinition(*subs[i], sub.unixFolder, sub.windowsFolder, newName)))
      error = ModifyError::CannotRenameLinks;
  }
  if (error == ModifyError::None && mode_ == UserMode)
    error = static_cast<ModifyError>(MoveFoldersWithName(oldName, newName, row));

  if (error == ModifyError::None) {
    SetDLNameCell(row, newName);
    // OnCellModify takes the old name of the next edit from this member, so it has to follow the
    // rename.
    selectedDLName_ = newName;
  } else {
    NUVRenameDLName(newName, oldName);
    SetDLNameCell(row, oldName);
  }
  return static_cast<int>(error);
}

// User mode: a sub-DLName whose folders end with its old name gets folders ending with the new
// one, and its sub-DLNames follow. Answers a ModifyError.
int NUVFmuDLNameList::MoveFoldersWithName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName, int row) {
  // The definition is read under the new name because RenameDLName has already renamed it in the
  // registry.
  Definition d;
  if (!ReadDefinition(newName, d)) return static_cast<int>(ModifyError::CannotRenamePaths);
  // Both folders must end with the old name; if only one does, neither is changed. A DLName
  // without a parent keeps its folders as well, and these cases count as success.
  if (d.parent.IsEmpty() || !NUVFmuDLNameEndsWithComponent(d.unixFolder, oldName, false) ||
      !NUVFmuDLNameEndsWithComponent(d.windowsFolder, oldName, true))
    return static_cast<int>(ModifyError::None);
  // With oldName "LIB", newName "LIBX" and the folder "/data/LIB", 9 - 3 leaves the first 6
  // characters, "/data/", and the result is "/data/LIBX". The ending test above ensures that the
  // length does not go below zero.
  const int oldLength = oldName.GetLengthInChar();
  const NUVUnicodeString newUnix = d.unixFolder.SubString(0, d.unixFolder.GetLengthInChar() - oldLength) + newName;
  const NUVUnicodeString newWindows =
      d.windowsFolder.SubString(0, d.windowsFolder.GetLengthInChar() - oldLength) + newName;
  ModifyError error = ModifyError::None;
  NoteFoldersToMake(newUnix, newWindows);
  // The DLName's own definition is written first, then those below it. UpdateSubDLNamePaths takes
  // back its own writes when it fails, so only this one definition is left to restore below.
  if (FAILED(WriteDefinition(newName, newUnix, newWindows, d.parent))) error = ModifyError::CannotReplacePath;
  else if (FAILED(UpdateSubDLNamePaths(newName, d.windowsFolder, newWindows, d.unixFolder, newUnix)))
    error = ModifyError::CannotRenamePaths;
  if (error == ModifyError::None) {
    multiList_->SetColumnItem(WindowsFolderColumn, newWindows, row, NUVDlgMultiList::Replace);
    multiList_->SetColumnItem(UnixFolderColumn, newUnix, row, NUVDlgMultiList::Replace);
  } else {
    // This restores the folders under the new name; RenameDLName then sees the error and renames
    // the DLName back.
    WriteDefinition(newName, d.unixFolder, d.windowsFolder, d.parent);
  }
  return static_cast<int>(error);
}

// Kind 2. Answers a ModifyError.
int NUVFmuDLNameList::ChangeFolders(const NUVUnicodeString& name, NUVUnicodeString unixFolder,
                                    NUVUnicodeString windowsFolder, int row) {
  // The trailing separators go before anything else, so the registry, the cells and the prefixes
  // given to UpdateSubDLNamePaths all get the same form.
  windowsFolder = NormalisedWindowsFolder(windowsFolder);
  unixFolder = NormalisedUnixFolder(unixFolder);
  ModifyError error = ModifyError::None;
  Definition old;
  // Both folders are required. If either is empty, the change ends before the registry is read or
  // written.
  if (unixFolder.IsEmpty() || windowsFolder.IsEmpty()) {
    error = ModifyError::BadName;
  } else if (!ReadDefinition(name, old)) {
    error = ModifyError::CannotReplacePath;
  } else {
    NoteFoldersToMake(unixFolder, windowsFolder);
    // The parent is passed back as read, so a folder change does not move the DLName in the tree.
    // In user mode the sub-DLNames follow; in administrator mode only this definition changes.
    if (FAILED(WriteDefinition(name, unixFolder, windowsFolder, old.parent))) error = ModifyError::CannotReplacePath;
    else if (mode_ == UserMode &&
             FAILED(UpdateSubDLNamePaths(name, old.windowsFolder, windowsFolder, old.unixFolder, unixFolder)))
      error = ModifyError::CannotReplaceSubPath;
    if (error == ModifyError::None) {
      // The cells are written even though one was just typed, because normalising may have changed
      // its text.
      multiList_->SetColumnItem(WindowsFolderColumn, windowsFolder, row, NUVDlgMultiList::Replace);
      multiList_->SetColumnItem(UnixFolderColumn, unixFolder, row, NUVDlgMultiList::Replace);
    } else {
      WriteDefinition(name, old.unixFolder, old.windowsFolder, old.parent);
    }
  }
  // Covers each kind of failure, including an empty folder: the rejected text in the cell gives
  // way to the registry's folders.
  if (error != ModifyError::None) ShowRegistryFolders(row, name);
  return static_cast<int>(error);
}

HRESULT NUVFmuDLNameList::UpdateSubDLNamePaths(const NUVUnicodeString& dlname, const NUVUnicodeString& oldWindowsPrefix,
                                               const NUVUnicodeString& newWindowsPrefix,
                                               const NUVUnicodeString& oldUnixPrefix,
                                               const NUVUnicodeString& newUnixPrefix) {
  // With an empty prefix there is nothing to match against, so the answer is success and no
  // sub-DLName moves. This happens, for example, when the old definition had only one of its two
  // folders.
  if (mode_ == AdministratorMode || dlname.IsEmpty() || oldWindowsPrefix.IsEmpty() || newWindowsPrefix.IsEmpty() ||
      oldUnixPrefix.IsEmpty() || newUnixPrefix.IsEmpty())
    return S_OK;
  if (!NUVFmuDLNameTree::IsDLName(dlname)) return E_FAIL;
  const NUVListValNUVUnicodeString descendants = NUVFmuDLNameTree::Descendants(dlname);

  // Every descendant must lie in the old folders before any is moved.
  std::vector<Definition> before;
  for (const NUVUnicodeString& sub : descendants) {
    Definition d;
    // One descendant that lacks a folder or lies outside the old ones, on either platform, refuses
    // the whole change while nothing has been written yet.
    if (!ReadDefinition(sub, d) || !d.unixPresent || !d.windowsPresent ||
        !NUVFmuDLNameIsAtOrBelow(d.unixFolder, oldUnixPrefix, false) ||
        !NUVFmuDLNameIsAtOrBelow(d.windowsFolder, oldWindowsPrefix, true))
      return E_FAIL;
    // An entry is added for each descendant or the function has returned, so before[i] belongs to
    // descendant i + 1. The copies also serve to undo the writes below.
    before.push_back(d);
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The list of names counts from 1 and the vector from 0, hence the + 1 here and in the undo
    // loop.
    const NUVUnicodeString& sub = descendants[static_cast<int>(i) + 1];
    const Definition& d = before[i];
    const NUVUnicodeString unixFolder = NUVFmuDLNameReplacePrefix(d.unixFolder, oldUnixPrefix, newUnixPrefix);
    const NUVUnicodeString windowsFolder = NUVFmuDLNameReplacePrefix(d.windowsFolder, oldWindowsPrefix, newWindowsPrefix);
    NoteFoldersToMake(unixFolder, windowsFolder);
    if (FAILED(WriteDefinition(sub, unixFolder, windowsFolder, d.parent))) {
      // Goes back over the writes that succeeded, not the one that failed. If i is 2, j takes the
      // values 1 and 0, which restores descendants 2 and 1; testing before decrementing keeps the
      // unsigned j from wrapping below zero.
      for (std::size_t j = i; j-- > 0;)
        WriteDefinition(descendants[static_cast<int>(j) + 1], before[j].unixFolder, before[j].windowsFolder,
                        before[j].parent);
      return E_FAIL;
    }
  }
  return S_OK;
}

// ---- locks -------------------------------------------------------------------------------------

void NUVFmuDLNameList::ToggleLock(const NUVUnicodeString& name, char lock, int row) {
  // Upper and lower case of a letter are treated alike, and a lock with any other letter is left
  // alone.
  if (lock == 'O' || lock == 'o') NUVSetLockDLName(name, 0);
  else if (lock == 'V' || lock == 'v') NUVSetLockDLName(name, 1);
  else return;
  // The lock is read back instead of assumed, so if the registry did not take the change, the cell
  // shows the state that really holds.
  if (const std::optional<char> now = NUVFmuDLNameTree::LockOf(name)) SetLockCell(row, *now, mode_);
}

// ---- context menu ------------------------------------------------------------------------------

void NUVFmuDLNameList::OnContextMenuShow(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!contextMenu_ || contextMenu_->GetVisibility() != Shown || !multiList_) return;
  const bool selected = multiList_->GetSelectCount() > 0;
  const NUVUnicodeString name = FirstSelectedDLName();
  // With several rows selected, the lock read is that of the first one, and the delete and path
  // items depend on it.
  const std::optional<char> read = IsDetailed() && selected ? NUVFmuDLNameTree::LockOf(name) : std::nullopt;
  const bool lockRead = read.has_value();
  // The 0 merely fills in when no lock was read; lockRead keeps it from being judged as a lock
  // letter below.
  const char lock = read.value_or(0);
  const bool administrator = mode_ == AdministratorMode;
  const bool editable = IsDetailed() && !readOnly_;
  const bool deletable = selected && editable && lockRead && !NUVFmuDLNameIsHighLock(lock);

  using Handler = void (NUVFmuDLNameList::*)(NUVCommand*, NUVNotification*, NUVCommandClientData);
  struct Item {
    const char* key;
    bool shown;
    Handler handler;
  };
  // The order here is the order in the menu. The path item needs a deletable DLName with the
  // Windows folder column selected, and outside administrator mode also the top level. The create
  // item is missing only if the list is not editable, or if noRootCreation_ is set and a user who
  // is not administrator is at the top level.
  const Item items[] = {
      {"UPCtxt", !currentLevel_.IsEmpty(), &NUVFmuDLNameList::OnUpItem},
      {"DownCtxt", selected, &NUVFmuDLNameList::OnDownItem},
      {"DeleteCtxt", deletable, &NUVFmuDLNameList::OnDeleteItem},
      {"PathCtxt",
       deletable && multiList_->GetSelectedColumn() == WindowsFolderColumn && (administrator || currentLevel_.IsEmpty()),
       &NUVFmuDLNameList::OnPathItem},
      {"CreateCtxt", editable && !(!administrator && currentLevel_.IsEmpty() && noRootCreation_),
       &NUVFmuDLNameList::OnCreateItem},
      {"ImportCtxt", IsDetailed(), &NUVFmuDLNameList::OnImportItem},
      {"ExportCtxt", IsDetailed(), &NUVFmuDLNameList::OnExportItem},
  };
  for (const Item& item : items) {
    if (!item.shown) continue;
    auto* pushItem = new NUVDlgPushItem(contextMenu_, item.key, 0);
    AddAnalyseNotificationCB(pushItem, pushItem->GetMenuIActivateNotification(), item.handler);
  }
}

void NUVFmuDLNameList::OnUpItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Neither this handler nor the next one changes currentLevel_; both just announce the level to
  // go to.
  SendActivated(NUVFmuDLNameTree::ParentOf(currentLevel_));
}

void NUVFmuDLNameList::OnDownItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!multiList_ || multiList_->GetSelectCount() == 0) return;
  SendActivated(FirstSelectedDLName());
}

void NUVFmuDLNameList::OnDeleteItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVListValNUVUnicodeString names;
  GetSelectedDLNames(names);
  if (names.IsEmpty()) return;
  // Same precaution as in OnCellModify: the list may be gone once DeleteDLNames returns, and
  // deletedNotification_ is a member of it.
  const NUVCommandRef self(this);
  DeleteDLNames(names);
  if (self.IsAlive()) SendNotification(GetFather(), &deletedNotification_);
}

void NUVFmuDLNameList::OnCreateItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Creation, like import and export below, is left to the father; the list only sends the
  // request.
  SendNotification(GetFather(), &createdNotification_);
}

void NUVFmuDLNameList::OnImportItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(GetFather(), &importNotification_);
}

void NUVFmuDLNameList::OnExportItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(GetFather(), &exportNotification_);
}

// ---- folder chooser ----------------------------------------------------------------------------

void NUVFmuDLNameList::OnPathItem(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!multiList_ || multiList_->GetSelectedColumn() != WindowsFolderColumn || multiList_->GetSelectCount() == 0) return;
  // The chooser is for the first selected row: the selection is reduced to that row (another row
  // showing the same Windows folder is another DLName), and its DLName is remembered by name.
  const int row = multiList_->GetSelectedRows().front();
  if (multiList_->GetSelectCount() > 1) {
    multiList_->ClearSelect(0);
    multiList_->SetSelect(row, 0);
  }
  // One chooser at a time: a new request replaces the one still open.
  if (folderChooserRef_.IsAlive()) folderChooser_->RequestDelayedDestruction();
  folderChooserDLName_ = multiList_->GetColumnItem(DLNameColumn, row);
  folderChooser_ = new NUVDlgStdFile(this, "FolderChooser", NUVDlgFile::OpenStyle);
  // The plain pointer cannot tell whether the chooser still exists, so the next request tests this
  // reference before it uses the pointer.
  folderChooserRef_ = NUVCommandRef(folderChooser_);
  if (!lastFolder_.IsEmpty()) folderChooser_->SetDirectory(lastFolder_);
  // OK, Cancel and closing the window lead to the same handler, so the chooser is hidden and
  // destroyed whichever way it ends.
  AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetDiaOKNotification(), &NUVFmuDLNameList::OnFolderChosen);
  AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetDiaCANCELNotification(),
                           &NUVFmuDLNameList::OnFolderChosen);
  AddAnalyseNotificationCB(folderChooser_, folderChooser_->GetWindCloseNotification(),
                           &NUVFmuDLNameList::OnFolderChosen);
  folderChooser_->SetVisibility(Shown);
}

void NUVFmuDLNameList::OnFolderChosen(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData) {
  auto* chooser = dynamic_cast<NUVDlgStdFile*>(sender);
  if (!chooser) return;
  chooser->SetVisibility(Hidden);
  // A chooser that was replaced is destroyed with a delay and could still report OK. By then
  // folderChooserDLName_ names the DLName of the newer one, so the folder must not be applied.
  if (notification == chooser->GetDiaOKNotification() && chooser == folderChooser_) {
    // The chooser does not block: it acts for the DLName it was opened for, wherever its row is now.
    const NUVUnicodeString name = folderChooserDLName_;
    const int row = RowOf(name);
    const NUVUnicodeString folder = chooser->GetDirectory();
    // If the DLName is no longer in the list or no folder was given, nothing changes and only the
    // chooser is cleaned up.
    if (row >= 0 && !folder.IsEmpty()) {
      NUVUnicodeString unixFolder, windowsFolder;
      FoldersForEdit(name, WindowsFolderColumn, folder, unixFolder, windowsFolder);
      ModifyDLName(name, name, unixFolder, windowsFolder, FoldersKind, row);
      // The next chooser opens in this folder, even if the registry refused it for the DLName.
      lastFolder_ = folder;
    }
  }
  // When an outdated chooser closes, the pointer already belongs to its successor and must stay.
  if (chooser == folderChooser_) folderChooser_ = nullptr;
  // The destruction is delayed because this code runs inside a notification that the chooser
  // itself sent.
  chooser->RequestDelayedDestruction();
}
