// NUVDLNameStore.h
// DLName definitions as the registry keeps them: one table indexed by name and by parent, and the text
// form of the store file and of export files (one definition a line, tab-separated, escaped).
#pragma once
#include "NUVRegistryExport.h"
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// One DLName definition. A root DLName has an empty parent.
struct NUVREGISTRY_EXPORT NUVDLNameDefinition {
  NUVUnicodeString name;
  NUVUnicodeString unixFolder;
  NUVUnicodeString windowsFolder;
  NUVUnicodeString parent;
  char lock = 'V';  // 'V' unlocked, 'O' locked

  // The folder a platform uses: the running platform's unless told.
  const NUVUnicodeString& Folder(NUVDLNameFolderSlot slot = NUVDLNamePlatformSlot) const {
    return slot == NUVDLNameFolderSlot::Windows ? windowsFolder : unixFolder;
  }

  friend bool operator==(const NUVDLNameDefinition&, const NUVDLNameDefinition&) = default;
};

// The definitions of one store, found by name and by parent without scanning.
class NUVREGISTRY_EXPORT NUVDLNameTable {
public:
  using Names = std::set<NUVUnicodeString>;

  const NUVDLNameDefinition* Find(const NUVUnicodeString& name) const;
  // Adds or replaces the definition of d.name.
  void Put(const NUVDLNameDefinition& d);
  void Put(NUVDLNameDefinition&& d);
  // Adds d when no definition of d.name exists; false (and nothing changed) when one does.
  bool Insert(const NUVDLNameDefinition& d);
  bool Insert(NUVDLNameDefinition&& d);
  // false when there was no such definition.
  bool Erase(const NUVUnicodeString& name);
  // The names whose parent is parent (empty parent: the roots), in name order; null when none.
  const Names* Children(const NUVUnicodeString& parent) const;

  const std::map<NUVUnicodeString, NUVDLNameDefinition>& All() const { return byName_; }
  std::size_t Size() const { return byName_.size(); }
  bool IsEmpty() const { return byName_.empty(); }
  void Clear() { byName_.clear(); byParent_.clear(); comments_.clear(); }

  // A comment line of the store, kept on every rewrite: before the definition of name, or at the
  // end when name is empty or no longer defined.
  struct Comment {
    NUVUnicodeString before;
    std::string line;
  };
  void AddComment(const NUVUnicodeString& before, std::string line) { comments_.push_back({before, std::move(line)}); }
  const std::vector<Comment>& Comments() const { return comments_; }

private:
  std::map<NUVUnicodeString, NUVDLNameDefinition> byName_;
  std::unordered_map<NUVUnicodeString, Names> byParent_;
  std::vector<Comment> comments_;   // in file order
};

// Validation of what a definition may hold: S_OK or NUV_E_INVALID_NAME (0x8007007B), with a reason.
// A name is not empty, has no control character, no leading or trailing blank and none of " * / < > ? \.
NUVREGISTRY_EXPORT HRESULT NUVDLNameCheckName(const NUVUnicodeString& name, std::string* reason = nullptr);
// A folder has no control character.
NUVREGISTRY_EXPORT HRESULT NUVDLNameCheckFolder(const NUVUnicodeString& folder, std::string* reason = nullptr);

// True when folder names the same place whatever the process's current folder and drive, on the platform
// of slot. Unix: it starts with "/". Windows: it starts with a drive and a separator ("C:\", "C:/"), is a
// bare drive ("C:", the drive's root: paths below it are joined with a separator), or is a share
// ("\\server\share", "//server/share"). A path rooted without a drive ("\work", "/work") is not: it
// names a place on whatever drive is current.
NUVREGISTRY_EXPORT bool NUVDLNameIsAbsoluteFolder(const NUVUnicodeString& folder, NUVDLNameFolderSlot slot);
// The folder of the running platform is empty or absolute: S_OK, else NUV_E_INVALID_NAME with a reason
// naming the folder. A relative folder would be taken from each process's current folder.
NUVREGISTRY_EXPORT HRESULT NUVDLNameCheckPlatformFolder(const NUVDLNameDefinition& d, std::string* reason = nullptr);

// Field escapes of the text form: "\\" backslash, "\t" tab, "\n" newline, "\r" carriage return,
// "\xHH" another control character or a file-name byte that is not UTF-8 (HH >= 80), "\uHHHH" a lone
// UTF-16 surrogate, "\x23" a '#' that starts a line. The escaped text is always valid UTF-8.
NUVREGISTRY_EXPORT std::string NUVDLNameEscapeField(const NUVUnicodeString& text, bool startsLine = false);
// false when the field holds a malformed escape.
NUVREGISTRY_EXPORT bool NUVDLNameUnescapeField(std::string_view field, NUVUnicodeString& text);

// name TAB Unix folder TAB Windows folder TAB parent TAB lock, without the newline.
NUVREGISTRY_EXPORT std::string NUVDLNameFormatLine(const NUVDLNameDefinition& d, char lock);

// Reads the fields of one definition line (no newline) without judging the texts they hold: false when
// the line is not UTF-8 text, holds a NUL byte, has the wrong number of fields, a malformed escape or a
// bad lock. minFields is 5 for a store, 3 for an import (parent and lock may be left out there). A lock
// 'R' is read as locked when allowReferenceLock is set.
NUVREGISTRY_EXPORT bool NUVDLNameParseFields(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                          std::string& reason);
// NUVDLNameParseFields, then the name, parent and folder rules (NUVDLNameCheckName, NUVDLNameCheckFolder).
NUVREGISTRY_EXPORT bool NUVDLNameParseLine(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                        std::string& reason);

// A definition line of a store or of its journal: NUVDLNameParseLine with all five fields, then the
// folder of the running platform empty or absolute (NUVDLNameCheckPlatformFolder).
NUVREGISTRY_EXPORT bool NUVDLNameParseStoreLine(std::string_view line, bool allowReferenceLock, NUVDLNameDefinition& d,
                                                std::string& reason);

// A line that holds no definition: empty, all blanks, or a comment starting with '#'.
NUVREGISTRY_EXPORT bool NUVDLNameIsNoDefinitionLine(std::string_view line);

// The whole store text. Every line must parse, the text must be UTF-8 and names must be unique;
// otherwise false and error is "FILE:LINE: reason".
NUVREGISTRY_EXPORT bool NUVDLNameParseStore(const std::string& text, const std::string& file, bool reference, NUVDLNameTable& table,
                         std::string& error);
// stamp, when not empty, goes into a comment line "# stamp STAMP" after the header: it tells one
// written store from another when their file identities look alike.
NUVREGISTRY_EXPORT std::string NUVDLNameFormatStore(const NUVDLNameTable& table, const std::string& stamp = std::string());
// The stamp of a store text (found in its first lines), empty when it has none.
NUVREGISTRY_EXPORT std::string NUVDLNameStampOf(std::string_view text);

// The first line of a store file and of an export file.
NUVREGISTRY_EXPORT extern const char* const NUVDLNameStoreHeader;
NUVREGISTRY_EXPORT extern const char* const NUVDLNameExportHeader;
