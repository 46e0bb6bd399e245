// NUVDLNameStore.cpp
#include "NUVDLNameStore.h"

#include <cstdio>
#include <vector>

// Keeps DLName definitions in memory, findable by name and by parent, and turns them into
// tab-separated UTF-8 text and back. Reading a store splits each line, undoes the escapes, checks
// the names and folders and inserts the result into the table; writing goes through the table in
// name order and escapes each field, so that a tab or newline inside a text cannot break a line.
// The name map and the parent map describe the same definitions and have to change together. One
// bad line makes the whole store unusable: the table is emptied and the error names the file and
// line.
const char* const NUVDLNameStoreHeader =
    "# DLName store: name, Unix folder, Windows folder, parent, lock (V or O), tab-separated; "
    "escapes \\\\ \\t \\n \\r \\xHH \\uHHHH";
// Starts with '#', so an import passes over it as a comment; nothing compares its text when a file
// is read.
const char* const NUVDLNameExportHeader =
    "# DLName export: name, Unix folder, Windows folder, parent, lock (V, O or R), tab-separated; "
    "parents come before their sub-DLNames";

// ---- table -------------------------------------------------------------------------------------

const NUVDLNameDefinition* NUVDLNameTable::Find(const NUVUnicodeString& name) const {
  // Answers a pointer into the table, not a copy: it is of no use once the definition is erased,
  // and a later Put of the same name changes what it points to.
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// Adds d or replaces the definition of the same name, and keeps the parent index in step in both
// cases.
void NUVDLNameTable::Put(const NUVDLNameDefinition& d) {
  // A store is written in name order: a name after the last one goes at the end without a search.
  if (byName_.empty() || byName_.rbegin()->first < d.name) {
    byName_.emplace_hint(byName_.end(), d.name, d);
    byParent_[d.parent].insert(d.name);
    return;
  }
  auto it = byName_.lower_bound(d.name);  // one search: where d.name is, or goes
  if (it != byName_.end() && it->first == d.name) {
    // The old parent is read from the stored definition, so the index has to be moved before the
    // assignment below overwrites it. When a DLName goes from parent A to parent B, its name
    // leaves A's set and enters B's.
    if (it->second.parent != d.parent) {
      auto p = byParent_.find(it->second.parent);
      if (p != byParent_.end()) {
        p->second.erase(d.name);
        // No empty set stays behind: Children answers null for a parent without sub-DLNames, and
        // Change::IsAncestorOrSelf takes a non-null answer to mean that some definition names that
        // parent.
        if (p->second.empty()) byParent_.erase(p);
      }
      byParent_[d.parent].insert(d.name);
    }
    it->second = d;
    return;
  }
  byName_.emplace_hint(it, d.name, d);
  byParent_[d.parent].insert(d.name);
}

// Tries the cheap way first: a new name is moved in. Only a name already present takes the copying
// overload, which also handles a change of parent.
void NUVDLNameTable::Put(NUVDLNameDefinition&& d) {
  if (Insert(std::move(d))) return;  // d is left whole when its name is taken
  Put(static_cast<const NUVDLNameDefinition&>(d));
}

bool NUVDLNameTable::Insert(const NUVDLNameDefinition& d) {
  NUVDLNameDefinition copy = d;
  return Insert(std::move(copy));
}

// Never replaces: a name already present gives false and leaves both maps and d as they were,
// which is how NUVDLNameParseStore notices a name defined twice.
bool NUVDLNameTable::Insert(NUVDLNameDefinition&& d) {
  auto hint = byName_.end();
  // When the name sorts after the last one, the hint stays at the end and no search is made, so a
  // store written in name order loads without a lookup for each line. Otherwise lower_bound finds
  // either the same name or the place to insert.
  if (!byName_.empty() && !(byName_.rbegin()->first < d.name)) {
    hint = byName_.lower_bound(d.name);
    if (hint != byName_.end() && hint->first == d.name) return false;
  }
  // Has to come before the move below, which empties d. The name is copied for the same reason: it
  // is needed as the key while d becomes the value.
  byParent_[d.parent].insert(d.name);
  NUVUnicodeString name = d.name;
  byName_.emplace_hint(hint, std::move(name), std::move(d));
  return true;
}

// Takes the name out of its parent's set as well, but leaves the definitions that name it as their
// parent: they stay listed under it. False means that nothing had that name.
bool NUVDLNameTable::Erase(const NUVUnicodeString& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return false;
  auto p = byParent_.find(it->second.parent);
  if (p != byParent_.end()) {
    p->second.erase(name);
    if (p->second.empty()) byParent_.erase(p);
  }
  byName_.erase(it);
  return true;
}

const NUVDLNameTable::Names* NUVDLNameTable::Children(const NUVUnicodeString& parent) const {
  auto it = byParent_.find(parent);
  return it == byParent_.end() ? nullptr : &it->second;
}

// ---- validation --------------------------------------------------------------------------------

namespace {

// Covers the C0 range, DEL and the C1 range 0x80 to 0x9F, so tab and newline count as control
// characters too.
bool IsControl(char16_t u) { return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F); }

// The reason is optional: a caller that needs only the code passes null.
void SetReason(std::string* reason, const char* text) {
  if (reason) *reason = text;
}

void PutEscape(std::string& out, const char* format, unsigned int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A comment line the store keeps: not blank, not the header and not the stamp, which every write
// makes anew.
bool IsKeptComment(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t first = line.find_first_not_of(" ");
  if (first == std::string_view::npos) return false;
  // Both the header and the stamp are written afresh by NUVDLNameFormatStore. If they were kept as
  // comments, each read and write would add another copy to the store.
  if (line == NUVDLNameStoreHeader) return false;
  return line.substr(first).rfind("# stamp ", 0) != 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The tab-separated fields of a line: the first kMaxFields, and how many the line holds in all.
constexpr std::size_t kMaxFields = 5;
struct Fields {
  std::string_view field[kMaxFields];
  std::size_t count = 0;
};

// Runs on the raw line, before any escape is undone, so a tab inside a text, written \t, does not
// split it. An empty line gives one empty field. Fields past the fifth are counted but not kept,
// which lets the caller refuse the line and tell how many it found.
Fields SplitFields(std::string_view line) {
  Fields f;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view piece = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (f.count < kMaxFields) f.field[f.count] = piece;
    ++f.count;
    if (tab == std::string_view::npos) return f;
    start = tab + 1;
  }
}

}  // namespace

// The first rule broken decides the reason. The test for an empty name has to come first, because
// the blank test reads the first and last characters.
HRESULT NUVDLNameCheckName(const NUVUnicodeString& name, std::string* reason) {
  if (name.IsEmpty()) { SetReason(reason, "a DLName name may not be empty"); return NUV_E_INVALID_NAME; }
  if (name == NUVUnicodeString(".") || name == NUVUnicodeString("..")) {
    SetReason(reason, "a DLName name may not be \".\" or \"..\"");
    return NUV_E_INVALID_NAME;
  }
  if (name[0] == u' ' || name[name.GetLengthInChar() - 1] == u' ') {
    SetReason(reason, "a DLName name may not begin or end with a blank");
    return NUV_E_INVALID_NAME;
  }
  for (char16_t u : name.Units()) {
    if (IsControl(u)) { SetReason(reason, "a DLName name may not hold control characters"); return NUV_E_INVALID_NAME; }
    switch (u) {
      case u'"': case u'*': case u'/': case u'<': case u'>': case u'?': case u'\\':
        SetReason(reason, "a DLName name may not hold any of \" * / < > ? \\");
        return NUV_E_INVALID_NAME;
      default: break;
    }
  }
  return S_OK;
}

// Refuses control characters only; whether the folder is absolute is left to
// NUVDLNameCheckPlatformFolder. An empty folder passes.
HRESULT NUVDLNameCheckFolder(const NUVUnicodeString& folder, std::string* reason) {
  for (char16_t u : folder.Units())
    if (IsControl(u)) { SetReason(reason, "a folder may not hold control characters"); return NUV_E_INVALID_NAME; }
  return S_OK;
}

namespace {
bool IsSeparator(char16_t u) { return u == u'/' || u == u'\\'; }
bool IsDriveLetter(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }
}  // namespace

bool NUVDLNameIsAbsoluteFolder(const NUVUnicodeString& folder, NUVDLNameFolderSlot slot) {
  const std::u16string& f = folder.Units();
  if (slot == NUVDLNameFolderSlot::Unix) return !f.empty() && f[0] == u'/';
  // A drive alone, such as C:, counts as absolute, and so do C:\x and C:/x. C:x does not, since it
  // depends on the current folder of that drive.
  if (f.size() >= 2 && IsDriveLetter(f[0]) && f[1] == u':') return f.size() == 2 || IsSeparator(f[2]);
  // A share: two separators, a server name, a separator and a share name.
  if (f.size() < 2 || !IsSeparator(f[0]) || !IsSeparator(f[1])) return false;
  std::size_t at = 2;
  const std::size_t server = at;
  while (at < f.size() && !IsSeparator(f[at])) ++at;
  if (at == server || at + 1 >= f.size()) return false;
  return !IsSeparator(f[at + 1]);
}

// Judges only the folder that Folder() answers, by the rules of the platform's slot. An empty
// folder is accepted.
HRESULT NUVDLNameCheckPlatformFolder(const NUVDLNameDefinition& d, std::string* reason) {
  const NUVUnicodeString& folder = d.Folder();
  if (folder.IsEmpty() || NUVDLNameIsAbsoluteFolder(folder, NUVDLNamePlatformSlot)) return S_OK;
  if (reason)
    *reason = std::string(NUVDLNamePlatformSlot == NUVDLNameFolderSlot::Windows ? "the Windows folder \"" : "the Unix folder \"") +
              NUVDLNameEscapeField(folder) + "\" is not an absolute path";
  return NUV_E_INVALID_NAME;
}

// ---- escapes -----------------------------------------------------------------------------------

std::string NUVDLNameEscapeField(const NUVUnicodeString& text, bool startsLine) {
  const std::u16string& u = text.Units();
  std::string out;
  out.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    char16_t c = u[i];
    // The backslash and a '#' that begins a line are kept out of this quick path: the first begins
    // an escape, and the second would make the whole line read as a comment.
    if (c >= 0x20 && c < 0x7F && c != u'\\' && !(c == u'#' && i == 0 && startsLine)) {  // most of every text
      out += static_cast<char>(c);
      continue;
    }
    if (c == u'\\') out += "\\\\";
    else if (c == u'\t') out += "\\t";
    else if (c == u'\n') out += "\\n";
    else if (c == u'\r') out += "\\r";
    else if (c < 0x20 || c == 0x7F) PutEscape(out, "\\x%02X", c);
    else if (c == u'#' && i == 0 && startsLine) out += "\\x23";
    else if (IsHigh(c) && i + 1 < u.size() && IsLow(u[i + 1])) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600. The pair is tested before the lone halves below, otherwise a low half from DC80
      // to DCFF would be written as a byte escape.
      NUVAppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xDC80 && c <= 0xDCFF) PutEscape(out, "\\x%02X", c - 0xDC00u);  // a byte, not UTF-8
    else if (IsHigh(c) || IsLow(c)) PutEscape(out, "\\u%04X", c);
    else NUVAppendUtf8(out, c);
  }
  return out;
}

// Undoes NUVDLNameEscapeField. On an unknown or cut-off escape it answers false and leaves text as
// it was, since the result is built in a separate string.
bool NUVDLNameUnescapeField(std::string_view field, NUVUnicodeString& text) {
  if (field.find('\\') == std::string_view::npos) {  // most fields: no escape to read
    text.AssignUtf8(field);
    return true;
  }
  std::u16string out;
  std::size_t runStart = 0;
  // Converts the plain text gathered since the last escape in one piece. Runs end only at a
  // backslash or at the end of the field, so no multi-byte UTF-8 character is cut in two.
  auto flush = [&](std::size_t end) {
    if (end > runStart) out += NUVUnicodeString::FromUtf8(field.substr(runStart, end - runStart)).Units();
  };
  for (std::size_t i = 0; i < field.size();) {
    if (field[i] != '\\') { ++i; continue; }
    flush(i);
    if (i + 1 >= field.size()) return false;
    char e = field[i + 1];
    std::size_t used = 2;
    switch (e) {
      case '\\': out += u'\\'; break;
      case 't': out += u'\t'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 'x': {
        // All four characters from the backslash on have to lie in the field: in a\x4 the escape
        // starts at 1 and the size is 4, so 1 + 4 > 4 refuses it before anything past the end is
        // read.
        if (i + 4 > field.size()) return false;
        int h = HexValue(field[i + 2]), l = HexValue(field[i + 3]);
        if (h < 0 || l < 0) return false;
        int v = h * 16 + l;
        // From 0x80 up the value stands for a raw byte, not a character: \xE9 becomes the unit
        // DCE9, which the escaper writes as \xE9 again. Below 0x80 it is the character itself, so
        // \x23 gives '#'.
        out += static_cast<char16_t>(v >= 0x80 ? 0xDC00 + v : v);
        used = 4;
        break;
      }
      case 'u': {
        if (i + 6 > field.size()) return false;
        unsigned int v = 0;
        for (std::size_t k = 2; k < 6; ++k) {
          int d = HexValue(field[i + k]);
          if (d < 0) return false;
          v = v * 16 + static_cast<unsigned int>(d);
        }
        out += static_cast<char16_t>(v);
        used = 6;
        break;
      }
      default: return false;
    }
    i += used;
    // The next plain run begins after the escape. In a\tb, the a is flushed at 1, the tab is
    // added, and the run restarts at 3 with b.
    runStart = i;
  }
  flush(field.size());
  text = NUVUnicodeString(std::move(out));
  return true;
}

// ---- lines -------------------------------------------------------------------------------------

std::string NUVDLNameFormatLine(const NUVDLNameDefinition& d, char lock) {
  std::string line = NUVDLNameEscapeField(d.name, true);
  line += '\t';
  line += NUVDLNameEscapeField(d.unixFolder);
  line += '\t';
  line += NUVDLNameEscapeField(d.windowsFolder);
  line += '\t';
  line += NUVDLNameEscapeField(d.parent);
  line += '\t';
  line += lock;
  return line;
}

// True for blank lines and comments, also after leading spaces. A line of tabs alone is not blank
// here: it goes to the parser as empty fields.
bool NUVDLNameIsNoDefinitionLine(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \r");
  return i == std::string_view::npos || line[i] == '#';
}

// Checks the form of a line, not its names or folders. Import calls it with a minimum of 3, so
// parent and lock may be missing; a store needs all 5. On failure d is unchanged and reason is
// set.
bool NUVDLNameParseFields(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                          std::string& reason) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\0') != std::string_view::npos) { reason = "not a text line (NUL byte)"; return false; }
  // Raw bytes that are not UTF-8 are refused here; a text that holds one has to carry it as \xHH.
  if (!NUVIsUtf8(line)) { reason = "not UTF-8 text"; return false; }
  const Fields split = SplitFields(line);
  const std::string_view* f = split.field;
  if (static_cast<int>(split.count) < minFields || split.count > kMaxFields) {
    reason = "expected " + (minFields == 5 ? std::string("5") : std::to_string(minFields) + " to 5") +
             " tab-separated fields, found " + std::to_string(split.count);
    return false;
  }
  NUVDLNameDefinition out;
  NUVUnicodeString* targets[] = {&out.name, &out.unixFolder, &out.windowsFolder, &out.parent};
  static const char* const labels[] = {"name", "Unix folder", "Windows folder", "parent"};
  for (std::size_t k = 0; k < 4 && k < split.count; ++k) {
    if (!NUVDLNameUnescapeField(f[k], *targets[k])) {
      reason = std::string("malformed escape in the ") + labels[k];
      return false;
    }
  }
  // The lock of a line with fewer than five fields, and of one whose fifth field is empty when
  // fewer are allowed. R is stored as O: the table knows only V and O, and the level is told by
  // the table a definition lies in.
  out.lock = 'V';
  if (split.count == 5) {
    std::string_view l = f[4];
    if (l == "V" || l == "v") out.lock = 'V';
    else if (l == "O" || l == "o") out.lock = 'O';
    else if (allowReferenceLock && (l == "R" || l == "r")) out.lock = 'O';
    else if (l.empty() && minFields < 5) out.lock = 'V';
    else { reason = allowReferenceLock ? "the lock must be V, O or R" : "the lock must be V or O"; return false; }
  }
  d = std::move(out);
  return true;
}

// Adds the name and folder rules to the form check. An empty parent marks a root and is not
// checked; any other parent has to be a valid name, but whether it is defined is not asked.
bool NUVDLNameParseLine(std::string_view line, int minFields, bool allowReferenceLock, NUVDLNameDefinition& d,
                        std::string& reason) {
  NUVDLNameDefinition out;
  if (!NUVDLNameParseFields(line, minFields, allowReferenceLock, out, reason)) return false;
  if (FAILED(NUVDLNameCheckName(out.name, &reason))) return false;
  if (!out.parent.IsEmpty() && FAILED(NUVDLNameCheckName(out.parent, &reason))) {
    reason = "bad parent: " + reason;
    return false;
  }
  if (FAILED(NUVDLNameCheckFolder(out.unixFolder, &reason)) || FAILED(NUVDLNameCheckFolder(out.windowsFolder, &reason)))
    return false;
  d = std::move(out);
  return true;
}

// The minimum of 5 is also the maximum, so a store line has exactly five fields. d may already be
// filled when the folder check answers false.
bool NUVDLNameParseStoreLine(std::string_view line, bool allowReferenceLock, NUVDLNameDefinition& d, std::string& reason) {
  if (!NUVDLNameParseLine(line, 5, allowReferenceLock, d, reason)) return false;
  // A hand-edited relative folder would be taken from the current folder of each process.
  return SUCCEEDED(NUVDLNameCheckPlatformFolder(d, &reason));
}

// ---- whole stores ------------------------------------------------------------------------------

namespace {
// The number of the first line of a store text that defines name (0 when none does): for the message
// about a name defined twice, so that reading a sound store keeps no line numbers.
int FirstLineDefining(const std::string& text, const NUVUnicodeString& name) {
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    NUVDLNameDefinition d;
    std::string reason;
    // The form check is enough: the lines before the duplicate have already passed the full one,
    // so the first match is the line that took the name.
    if (!NUVDLNameIsNoDefinitionLine(line) && NUVDLNameParseFields(line, 5, true, d, reason) && d.name == name)
      return number;
  }
  return 0;
}
}  // namespace

// With reference set, the lock R is accepted too. On failure the table is left empty, never half
// filled, and error holds file, line number and reason.
bool NUVDLNameParseStore(const std::string& text, const std::string& file, bool reference, NUVDLNameTable& table,
                         std::string& error) {
  table.Clear();
  std::vector<std::string> pendingComments;   // comment lines waiting for the definition they precede
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    // A comment holding a NUL byte is not skipped: it falls through to the line parser, which
    // refuses it with its own reason.
    if (NUVDLNameIsNoDefinitionLine(line) && line.find('\0') == std::string_view::npos) {
      // The whole file is text: a comment is UTF-8 as well.
      if (!NUVIsUtf8(line)) {
        error = file + ":" + std::to_string(number) + ": not UTF-8 text";
        table.Clear();
        return false;
      }
      if (IsKeptComment(line)) pendingComments.emplace_back(line);
      continue;
    }
    NUVDLNameDefinition d;
    std::string reason;
    if (!NUVDLNameParseStoreLine(line, reference, d, reason)) {
      error = file + ":" + std::to_string(number) + ": " + reason;
      table.Clear();
      return false;
    }
    // Has to come before the insert, which moves d and its name away. Should the insert fail, the
    // table is cleared.
    for (std::string& comment : pendingComments) table.AddComment(d.name, std::move(comment));
    pendingComments.clear();
    if (!table.Insert(std::move(d))) {  // d is left whole when its name is taken
      error = file + ":" + std::to_string(number) + ": the DLName " + NUVDLNameEscapeField(d.name) +
              " is already defined on line " + std::to_string(FirstLineDefining(text, d.name));
      table.Clear();
      return false;
    }
  }
  // Comments after the last definition are filed under the empty name, which no definition can
  // have, so they are written at the end again.
  for (std::string& comment : pendingComments) table.AddComment(NUVUnicodeString(), std::move(comment));
  return true;
}

std::string NUVDLNameFormatStore(const NUVDLNameTable& table, const std::string& stamp) {
  std::string text = NUVDLNameStoreHeader;
  text += '\n';
  if (!stamp.empty()) text += "# stamp " + stamp + "\n";
  std::unordered_map<NUVUnicodeString, std::vector<const std::string*>> before;
  std::vector<const std::string*> atEnd;
  for (const auto& comment : table.Comments()) {
    // A comment whose definition has since been erased is not lost: it moves to the end of the
    // store.
    if (!comment.before.IsEmpty() && table.Find(comment.before)) before[comment.before].push_back(&comment.line);
    else atEnd.push_back(&comment.line);
  }
  for (const auto& [name, d] : table.All()) {
    if (auto it = before.find(name); it != before.end())
      for (const std::string* line : it->second) text += *line + '\n';
    // Anything but O is written as V, so the text holds only locks that the parser accepts.
    text += NUVDLNameFormatLine(d, d.lock == 'O' ? 'O' : 'V');
    text += '\n';
  }
  for (const std::string* line : atEnd) text += *line + '\n';
  return text;
}

std::string NUVDLNameStampOf(std::string_view text) {
  // The newline in the key makes it match only at the start of a line, and never on the first one,
  // where the header stands.
  constexpr std::string_view key = "\n# stamp ";
  std::size_t at = text.substr(0, 1024).find(key);
  if (at == std::string_view::npos) return std::string();
  std::size_t start = at + key.size();
  std::size_t end = text.find('\n', start);
  // A stamp without its closing newline counts as none, so a line cut short is not taken for a
  // whole stamp.
  if (end == std::string_view::npos) return std::string();
  return std::string(text.substr(start, end - start));
}
