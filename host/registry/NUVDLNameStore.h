// NUVDLNameStore.h
// DLName definitions as the registry keeps them: one table indexed by name and by parent, and the text
// form of the store file and of export files (one definition a line, tab-separated, escaped).
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// One DLName definition. A root DLName has an empty parent.
struct NUVDLNameDefinition {
  NUVUnicodeString name;
  NUVUnicodeString unixFolder;
  NUVUnicodeString windowsFolder;
  NUVUnicodeString parent;
  char lock = 'V';  // 'V' unlocked, 'O' locked

  friend bool operator==(const NUVDLNameDefinition&, const NUVDLNameDefinition&) = default;
};

// The definitions of one store, found by name and by parent without scanning.
class NUVDLNameTable {
public:
  using Names = std::set<NUVUnicodeString>;

  const NUVDLNameDefinition* Find(const NUVUnicodeString& name) const;
  // Adds or replaces the definition of d.name.
  void Put(const NUVDLNameDefinition& d);
  // false when there was no such definition.
  bool Erase(const NUVUnicodeString& name);
  // The names whose parent is parent (empty parent: the roots), in name order; null when none.
  const Names* Children(const NUVUnicodeString& parent) const;

  const std::map<NUVUnicodeString, NUVDLNameDefinition>& All() const { return byName_; }
  std::size_t Size() const { return byName_.size(); }
  bool IsEmpty() const { return byName_.empty(); }
  void Clear() { byName_.clear(); byParent_.clear(); }

private:
  std::map<NUVUnicodeString, NUVDLNameDefinition> byName_;
  std::unordered_map<NUVUnicodeString, Names> byParent_;
};

// Validation of what a definition may hold: S_OK or NUV_E_INVALID_NAME (0x8007007B), with a reason.
// A name is not empty, has no control character, no leading or trailing blank and none of " * / < > ? \.
HRESULT NUVDLNameCheckName(const NUVUnicodeString& name, std::string* reason = nullptr);
// A folder has no control character.
HRESULT NUVDLNameCheckFolder(const NUVUnicodeString& folder, std::string* reason = nullptr);

// Field escapes of the text form: "\\" backslash, "\t" tab, "\n" newline, "\r" carriage return,
// "\xHH" another control character or a file-name byte that is not UTF-8 (HH >= 80), "\uHHHH" a lone
// UTF-16 surrogate, "\x23" a '#' that starts a line. The escaped text is always valid UTF-8.
std::string NUVDLNameEscapeField(const NUVUnicodeString& text, bool startsLine = false);
// false when the field holds a malformed escape.
bool NUVDLNameUnescapeField(std::string_view field, NUVUnicodeString& text);

// name TAB Unix folder TAB Windows folder TAB parent TAB lock, without the newline.
std::string NUVDLNameFormatLine(const NUVDLNameDefinition& d, char lock);

// Reads the fields of one definition line (no newline) without judging the texts they hold: false when
// the line is not UTF-8 text, holds a NUL byte, has the wrong number of fields, a malformed escape or a
// bad lock. minFields is 5 for a store, 3 for an import (parent and lock may be left out there). A lock
// 'R' is read as locked when allowReferenceLock is set.
bool NUVDLNameParseFields(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                          std::string& reason);
// NUVDLNameParseFields, then the name, parent and folder rules (NUVDLNameCheckName, NUVDLNameCheckFolder).
bool NUVDLNameParseLine(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                        std::string& reason);

// A line that holds no definition: empty, all blanks, or a comment starting with '#'.
bool NUVDLNameIsNoDefinitionLine(std::string_view line);

// The whole store text. Every line must parse, the text must be UTF-8 and names must be unique;
// otherwise false and error is "FILE:LINE: reason".
bool NUVDLNameParseStore(const std::string& text, const std::string& file, bool reference, NUVDLNameTable& table,
                         std::string& error);
// stamp, when not empty, goes into a comment line "# stamp STAMP" after the header: it tells one
// written store from another when their file identities look alike.
std::string NUVDLNameFormatStore(const NUVDLNameTable& table, const std::string& stamp = std::string());
// The stamp of a store text (found in its first lines), empty when it has none.
std::string NUVDLNameStampOf(std::string_view text);

// The first line of a store file and of an export file.
extern const char* const NUVDLNameStoreHeader;
extern const char* const NUVDLNameExportHeader;
