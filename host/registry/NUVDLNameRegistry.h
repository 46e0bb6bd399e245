// NUVDLNameRegistry.h
// The DLName registry service: stores and resolves DLName definitions (name, Unix folder, Windows
// folder, parent, lock) in the workspace's store file, with the site's reference level above it.
//
// Out texts are allocated by the service (NUVNewString) or left null; lists come as a count and an
// array of text pointers. The caller releases them with NUVReleaseString / NUVReleaseStringArray
// (host/system/NUVRelease.h), or holds them in NUVOwnedString / NUVOwnedStrings at once.
// Results: 0 success, negative failure:
//   E_FAIL (0x80004005)                 unknown DLName, unknown parent, parent cycle, sub-DLNames left
//   NUV_E_PATH_NOT_FOUND (0x80070003)   the DLName's folder cannot be created (a missing part)
//   NUV_E_ACCESS_DENIED (0x80070005)    the folder or the store cannot be written; the store (or its
//                                       journal) is not a regular file (a named pipe, a device, a
//                                       folder); a reference definition cannot be removed or renamed
//                                       in the workspace
//   NUV_E_FILE_TOO_LARGE (0x800700DF)   the store (or its journal) is larger than 256 MB
//   NUV_E_INVALID_NAME (0x8007007B)     a bad name or folder text
//   NUV_E_NAME_USED_BY_FILE (0x8007010B) a file stands where the folder should be
//   NUV_E_LOCKED (0x800700D4)           a locked definition ('R', or 'O' in user mode)
//   NUV_E_ALREADY_EXISTS (0x800700B7)   a rename to a name in use
//   NUV_E_BAD_FORMAT (0x8007000B)       the store file is damaged (see NUVDLNameStoreProblem)
#pragma once
#include "NUVRegistryExport.h"
#include <string>
#include <vector>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// Which of a DLName's two folders a platform uses.
enum class NUVDLNameFolderSlot { Unix, Windows };
// The slot of the running platform: the Windows folder on Windows, the Unix folder elsewhere. Every rule of
// the registry about "the folder" (the folder handed out, resolved, created and checked) reads this slot;
// the other folder is kept as it is given.
inline constexpr NUVDLNameFolderSlot NUVDLNamePlatformSlot =
#ifdef _WIN32
    NUVDLNameFolderSlot::Windows;
#else
    NUVDLNameFolderSlot::Unix;
#endif

// Every DLName, in name order. Both first arguments are reserved and passed null.
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameList(const NUVUnicodeString* reserved1, const NUVUnicodeString* reserved2, unsigned int& count,
                         NUVUnicodeString**& names);
// The count NUVGetDLNameList gives, without handing out the names: its cost grows with the number of
// reference definitions only.
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameCount(unsigned int& count);
// The direct sub-DLNames of parent in name order; null or empty parent: the root DLNames.
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameSubList(const NUVUnicodeString* parent, unsigned int& count, NUVUnicodeString**& names);

// The folder of the running platform (NUVDLNamePlatformSlot), empty for a DLName defined only for the
// other platform. E_FAIL for an empty or unknown name.
NUVREGISTRY_EXPORT HRESULT NUVGetDLName(const NUVUnicodeString& name, NUVUnicodeString*& folder);
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameMulti(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                          NUVUnicodeString*& windowsFolder);
// parent is present and empty for a root DLName.
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameMultiEx(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                            NUVUnicodeString*& windowsFolder, NUVUnicodeString*& parent);

// Creates or redefines a DLName and creates the folder of the running platform when missing. That folder
// is absolute (NUVDLNameIsAbsoluteFolder), or empty for a DLName defined only for the other platform (no
// folder is created); a relative one is refused (NUV_E_INVALID_NAME). The other folder is only checked
// for control characters. A redefinition keeps the lock;
// NUVSetDLNameMulti keeps the parent (a new DLName is a root), NUVSetDLNameMultiEx sets it (null or
// empty: a root). Succeeds without writing when nothing changes.
NUVREGISTRY_EXPORT HRESULT NUVSetDLNameMulti(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                          const NUVUnicodeString& windowsFolder);
NUVREGISTRY_EXPORT HRESULT NUVSetDLNameMultiEx(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                            const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent);
// Creates a new DLName as NUVSetDLNameMultiEx does, but only when no DLName of that name exists when
// the store is read under its lock (another process may have made it since this one last looked):
// NUV_E_ALREADY_EXISTS then, and nothing is changed.
NUVREGISTRY_EXPORT HRESULT NUVCreateDLNameMultiEx(const NUVUnicodeString& name, const NUVUnicodeString& unixFolder,
                               const NUVUnicodeString& windowsFolder, const NUVUnicodeString* parent);

// One DLName of a batch of creations (NUVCreateDLNamesMultiEx): its definition, and what creating it gave.
struct NUVDLNameCreation {
  NUVUnicodeString name;
  NUVUnicodeString unixFolder;
  NUVUnicodeString windowsFolder;
  NUVUnicodeString parent;    // empty: a root
  HRESULT result = S_OK;      // set by NUVCreateDLNamesMultiEx
};
// Creates the DLNames of batch in its order, each as NUVCreateDLNameMultiEx would create it after the ones
// before it (a DLName may have an earlier one of the batch as parent; a name given twice is refused the
// second time with NUV_E_ALREADY_EXISTS), in one change of the store: written with one flush, so that after
// a crash the store holds every DLName of the batch that was created or none of them. Each entry's result
// is the code NUVCreateDLNameMultiEx gives it; a refused entry leaves the others to be created. S_OK when
// the change was written (or nothing was to be created); when the store cannot be read or written, that
// failure, every entry that was to be created (and not refused) carries it, and nothing is changed.
NUVREGISTRY_EXPORT HRESULT NUVCreateDLNamesMultiEx(std::vector<NUVDLNameCreation>& batch);

// Refused (E_FAIL) while the DLName has sub-DLNames.
NUVREGISTRY_EXPORT HRESULT NUVRemoveDLName(const NUVUnicodeString& name);
// Refuses a name in use; the sub-DLNames follow to the new name.
NUVREGISTRY_EXPORT HRESULT NUVRenameDLName(const NUVUnicodeString& oldName, const NUVUnicodeString& newName);

// 'V' unlocked, 'O' locked (an administrator may unlock), 'R' locked at the reference level.
NUVREGISTRY_EXPORT HRESULT NUVGetLockDLName(const NUVUnicodeString& name, char& lock);
// lock nonzero locks ('O'), 0 unlocks (administrator mode only).
NUVREGISTRY_EXPORT HRESULT NUVSetLockDLName(const NUVUnicodeString& name, int lock);

// Savepoints: commit keeps the changes this process made so far; rollback restores the definitions
// (names, folders, parents, locks) this process changed since the last commit, and writes them.
NUVREGISTRY_EXPORT HRESULT NUVCommitDLName();
NUVREGISTRY_EXPORT HRESULT NUVRollbackDLName();

// Writes every definition to a file opened with NUVFOpen (export format: see NUVDLNameStore.h),
// parents before their sub-DLNames. 0 success, E_FAIL definitions unreadable, 112 disk full, another
// nonzero value a write failure; count is the number of definitions written.
NUVREGISTRY_EXPORT HRESULT NUVSysExportDLNames(unsigned int descriptor, unsigned int& count);

// Reads definitions from a file opened with NUVFOpen: one entry per definition line (name, Unix
// folder, Windows folder, optional parent, optional lock); a UTF-8 byte-order mark that begins the file
// is skipped. names and statuses are arrays of count
// entries, released with NUVReleaseStringValueArray and NUVReleaseIntArray. Status 0 imported, 1 the
// DLName existed (overwritten unless mode is exactly 'u'), a negative HRESULT refused with the code that
// NUVSetDLNameMultiEx gives the same definition: NUV_E_INVALID_NAME for a name that breaks the name rules
// (the entry carries the name field as the file writes it) or a bad folder, E_FAIL for an unknown parent.
// A line that cannot be read as a definition (a NUL byte, not UTF-8, the wrong number of fields, a bad
// escape or lock) is refused with NUV_E_BAD_FORMAT and carries its raw text as name. flags (16) and
// reserved (0) are not used.
NUVREGISTRY_EXPORT HRESULT NUVSysImportDLNames(char mode, int flags, unsigned int descriptor, int reserved, NUVUnicodeString*& names,
                            int*& statuses, unsigned int& count);

// Resolves a DLName expression ("D", "D/relative/path" or a logical path "dlname://D/...") to the
// physical path on the running platform, below the folder of its slot. name, when present, receives the
// DLName's name. A DLName without a folder for this platform resolves to an empty path, and an expression
// below it fails (E_FAIL).
NUVREGISTRY_EXPORT HRESULT NUVGetDLNameExp(const NUVUnicodeString& expression, NUVUnicodeString*& path, NUVUnicodeString*& name,
                        int flags);

// ---- host administration (nuvhost, tests) -------------------------------------------------------

// The store file in use: $NUV_DLNAME_STORE, else $NUV_HOME/dlnames.
NUVREGISTRY_EXPORT std::string NUVDLNameStorePath();
// The reference store, $NUVReferenceSettingPath/dlnames; empty when the variable is not set.
NUVREGISTRY_EXPORT std::string NUVDLNameReferenceStorePath();
// Empty when the stores can be read; otherwise why not, naming the file and the line. code, when
// given, receives the result that the operations give (S_OK when there is no problem).
NUVREGISTRY_EXPORT std::string NUVDLNameStoreProblem(HRESULT* code = nullptr);
// One DLName as the callers see it: its definition and the lock it reads ('V', 'O' or 'R').
struct NUVDLNameView {
  NUVUnicodeString name;
  NUVUnicodeString unixFolder;
  NUVUnicodeString windowsFolder;
  NUVUnicodeString parent;
  char lock = 'V';
};
// Every DLName in name order, all read from one state of the stores (a listing made of one call per
// name could mix the states before and after another process's change). Fails as NUVGetDLNameList.
NUVREGISTRY_EXPORT HRESULT NUVDLNameSnapshot(std::vector<NUVDLNameView>& all);
// True when name is a DLName (workspace or reference level).
NUVREGISTRY_EXPORT bool NUVDLNameIsKnown(const NUVUnicodeString& name);
// Why the last failed operation of this process failed, in a user's words (empty after a success).
NUVREGISTRY_EXPORT std::string NUVDLNameLastFailure();

// ---- test seam ----------------------------------------------------------------------------------

// Told of every call of this service as it starts, by the call's name ("NUVGetDLNameList", ...),
// before any lock is taken; null stops it. A test counts the calls a dialog makes, or changes the store
// from another process at the moment a change starts. The observer must not call the service.
using NUVDLNameCallObserver = void (*)(const char* call, void* data);
NUVREGISTRY_EXPORT void NUVDLNameSetCallObserver(NUVDLNameCallObserver observer, void* data);
// The number of names every list call of this process has handed out so far.
NUVREGISTRY_EXPORT unsigned long long NUVDLNameNamesHandedOut();
