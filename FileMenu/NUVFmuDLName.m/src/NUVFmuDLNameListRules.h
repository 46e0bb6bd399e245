// NUVFmuDLNameListRules.h
// The rules the DLName list applies to what it shows and changes: its catalog, the lock icons by
// lock state and mode, the texts of a refused creation, the names a DLName may take, and folder
// prefixes matched at path-component boundaries.
#pragma once
#include "NUVHResult.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVUnicodeString.h"

inline constexpr const char* NUVFmuDLNameListCatalog = "NUVFmuDLNameList";
inline constexpr const char* NUVFmuDLNameFolderIcon = "I_Folder";
inline constexpr const char* NUVFmuDLNameLockedIcon = "CheckLock";
inline constexpr const char* NUVFmuDLNameUnlockedIcon = "CheckUnlock";
inline constexpr const char* NUVFmuDLNameHighLockIcon = "CheckHighLock";

// A text of the list's catalog.
NUVUnicodeString NUVFmuDLNameListText(const char* key, const char* defaultText);

// How a row shows a lock state: its icon (empty for none) and whether the row may be edited.
// known is false for a character that is no lock state.
struct NUVFmuDLNameLockLook {
  bool known = false;
  const char* icon = "";
  bool editable = true;
};
NUVFmuDLNameLockLook NUVFmuDLNameLockLookOf(char lock, bool administrator);
// 'R' or 'r': locked above this level.
bool NUVFmuDLNameIsHighLock(char lock);

// The catalog key and default text of a creation the registry refused with result.
struct NUVFmuDLNameCreateError {
  const char* key;
  const char* text;
};
NUVFmuDLNameCreateError NUVFmuDLNameCreateErrorOf(HRESULT result);

// A name holds one of " * / < > ? \ or a control character: refused before the registry is asked.
bool NUVFmuDLNameHasForbiddenCharacter(const NUVUnicodeString& name);

// Whether folder ends with name as its last path component ("/p/A" ends with "A", "/p/DATA" does
// not); separators are "/" and, for a Windows folder, "\" too.
bool NUVFmuDLNameEndsWithComponent(const NUVUnicodeString& folder, const NUVUnicodeString& name, bool windows);
// Whether folder is prefix or lies below it ("/p/A" and "/p/A/x" for "/p/A", not "/p/AX").
bool NUVFmuDLNameIsAtOrBelow(const NUVUnicodeString& folder, const NUVUnicodeString& prefix, bool windows);
// folder with its leading oldPrefix replaced by newPrefix.
NUVUnicodeString NUVFmuDLNameReplacePrefix(const NUVUnicodeString& folder, const NUVUnicodeString& oldPrefix,
                                           const NUVUnicodeString& newPrefix);

// Whether the registry now holds name as a direct sub-DLName of level (empty: a root DLName).
bool NUVFmuDLNameIsSubDLNameOf(const NUVUnicodeString& name, const NUVUnicodeString& level);
