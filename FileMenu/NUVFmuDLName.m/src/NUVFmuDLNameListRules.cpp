// NUVFmuDLNameListRules.cpp
#include "NUVFmuDLNameListRules.h"

#include "NUVFmuDLNameTree.h"
#include "NUVMsgCatalog.h"

// Small helpers without state of their own, turning lock characters, creation results and folder
// strings into looks, catalog texts and yes/no answers. The folder helpers work on plain strings
// and never touch the disk. NUVFmuDLNameIsAtOrBelow has to accept a folder before
// NUVFmuDLNameReplacePrefix cuts it, because the latter compares nothing itself.
NUVUnicodeString NUVFmuDLNameListText(const char* key, const char* defaultText) {
  return NUVMsgCatalog::BuildMessage(NUVFmuDLNameListCatalog, key, nullptr, 0, NUVUnicodeString(defaultText));
}

NUVFmuDLNameLockLook NUVFmuDLNameLockLookOf(char lock, bool administrator) {
  switch (lock) {
    case 'O':
    case 'o':
      return administrator ? NUVFmuDLNameLockLook{true, NUVFmuDLNameLockedIcon, true}
                           : NUVFmuDLNameLockLook{true, NUVFmuDLNameHighLockIcon, false};
    case 'R':
    case 'r':
      return NUVFmuDLNameLockLook{true, NUVFmuDLNameHighLockIcon, false};
    case 'V':
    case 'v':
      // Without administrator mode a 'V' row stays editable but has no icon.
      return administrator ? NUVFmuDLNameLockLook{true, NUVFmuDLNameUnlockedIcon, true}
                           : NUVFmuDLNameLockLook{true, "", true};
    default:
      // The default look has known false yet editable true, so test known before relying on
      // editable.
      return NUVFmuDLNameLockLook{};
  }
}

bool NUVFmuDLNameIsHighLock(char lock) { return lock == 'R' || lock == 'r'; }

NUVFmuDLNameCreateError NUVFmuDLNameCreateErrorOf(HRESULT result) {
  // The cast lets the signed HRESULT match unsigned labels. Those starting 0x8007 carry a Win32
  // error in the low word: 0x8007010B is 0x10B, 267, ERROR_DIRECTORY.
  switch (static_cast<std::uint32_t>(result)) {
    case 0x80004005u:
      return {"Error.Create.E_FAIL.Text", "Cannot create the DLName"};
    case 0x80070003u:
      return {"Error.Create.ERROR_PATH_NOT_FOUND.Text",
              "The physical path name linked with the DLName cannot be created\n(does the father's path exists?)"};
    case 0x80070005u:
      return {"Error.Create.E_ACCESSDENIED.Text", "Cannot Create the physical path linked with the DLName\nAccess Denied"};
    case 0x8007007Bu:
      return {"Error.Create.ERROR_INVALID_NAME.Text",
              "Invalid name for the physical path linked with the DLName\nMeta characters are not allowed"};
    case 0x8007010Bu:
      return {"Error.Create.ERROR_DIRECTORY.Text",
              "The physical path name linked with the DLName allready in use for a file"};
    default:
      return {"Error.Create.ERROR_Default.Text", "Cannot create the DLName"};
  }
}

bool NUVFmuDLNameHasForbiddenCharacter(const NUVUnicodeString& name) {
  // An empty name has no unit to refuse and answers false.
  for (char16_t c : name.Units())
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u'*' || c == u'/' || c == u'<' || c == u'>' || c == u'?' ||
        c == u'\\')
      return true;
  return false;
}

namespace {
bool IsSeparator(char16_t c, bool windows) { return c == u'/' || (windows && c == u'\\'); }
}  // namespace

bool NUVFmuDLNameEndsWithComponent(const NUVUnicodeString& folder, const NUVUnicodeString& name, bool windows) {
  const int length = folder.GetLengthInChar();
  const int nameLength = name.GetLengthInChar();
  if (nameLength == 0 || nameLength > length) return false;
  if (folder.SubString(length - nameLength, nameLength) != name) return false;
  // Equal lengths must be tested first, or the index would be -1. For "/p/DATA" and "A" it is 7 -
  // 1 - 1 = 5, a 'T', so the match is refused.
  return length == nameLength || IsSeparator(folder[length - nameLength - 1], windows);
}

bool NUVFmuDLNameIsAtOrBelow(const NUVUnicodeString& folder, const NUVUnicodeString& prefix, bool windows) {
  const int length = prefix.GetLengthInChar();
  if (length == 0 || folder.GetLengthInChar() < length || folder.SubString(0, length) != prefix) return false;
  // A prefix that ends in a separator, such as "/p/", already stops at a boundary. Otherwise
  // folder[length] decides: 'X' at index 4 refuses "/p/AX" for "/p/A".
  return folder.GetLengthInChar() == length || IsSeparator(prefix[length - 1], windows) ||
         IsSeparator(folder[length], windows);
}

NUVUnicodeString NUVFmuDLNameReplacePrefix(const NUVUnicodeString& folder, const NUVUnicodeString& oldPrefix,
                                           const NUVUnicodeString& newPrefix) {
  const int length = oldPrefix.GetLengthInChar();
  // With "/p/A" replaced by "/q", "/p/A/x" keeps its last 6 - 4 = 2 characters and becomes "/q/x".
  return newPrefix + folder.SubString(length, folder.GetLengthInChar() - length);
}

bool NUVFmuDLNameIsSubDLNameOf(const NUVUnicodeString& name, const NUVUnicodeString& level) {
  return NUVFmuDLNameTree::IsDLName(name) && NUVFmuDLNameTree::ParentOf(name) == level;
}
