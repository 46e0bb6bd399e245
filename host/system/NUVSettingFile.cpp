// NUVSettingFile.cpp
#include "NUVSettingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "NUVFiles.h"
#include "NUVFileLock.h"

namespace {

// Turns a settings file into lines and back, and keeps a sorted index for lookups. Refresh
// compares the file's signature with the cached one and runs Parse and Index only when they
// differ; Find then searches that index. Apply does not rely on the cache: it reads the file under
// the lock, edits the parsed lines, writes the text if it differs, and makes the result the new
// cache. Lines it does not touch go back out from their raw text, so comments and lines not
// understood survive.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string TrimBlanks(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value part of a line (after '=', blanks trimmed); false when it is not understood.
bool ParseValue(const std::string& text, std::string& value) {
  value.clear();
  if (text.empty() || text[0] != '"') {
    // Unquoted text is taken literally, backslashes included. A tab inside it is allowed; another
    // control character refuses the line.
    for (char c : text)
      if (IsControl(static_cast<unsigned char>(c)) && c != '\t') return false;
    value = text;
    return true;
  }
  std::size_t i = 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    char c = text[i];
    if (IsControl(static_cast<unsigned char>(c))) return false;
    if (c != '\\') {
      value += c;
      continue;
    }
    // Steps onto the escaped character; a backslash at the very end has nothing to escape.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': value += '\\'; break;
      case '"': value += '"'; break;
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case 'x': {
        if (i + 2 >= text.size()) return false;
        int h = HexDigit(text[i + 1]), l = HexDigit(text[i + 2]);
        if (h < 0 || l < 0) return false;
        // For \x41, h is 4 and l is 1, giving 65, the letter A. i then moves to the last digit and
        // the loop's own ++i passes it.
        value += static_cast<char>(h * 16 + l);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  // Without a closing quote the loop ends with i at the size, so this is false. Text after the
  // quote fails too: for "a"b the size is 4 and i is 2, and 3 is not 4.
  return i + 1 == text.size();   // the closing quote ends the (trimmed) value
}

std::string FormatValue(const std::string& value) {
  // Quotes are added only where ParseValue would otherwise lose or refuse something: outer blanks
  // would be trimmed, and a leading quote would open a quoted value. A backslash alone needs none,
  // since unquoted text is literal.
  bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"');
  for (char c : value)
    if (IsControl(static_cast<unsigned char>(c))) quote = true;
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (IsControl(static_cast<unsigned char>(c))) {
          char buf[8];
          // Two digits are always written because ParseValue reads exactly two; byte 1 becomes
          // \x01.
          std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}


}  // namespace

bool NUVSettingFile::IsValidRepositoryName(const char* name) {
  // Refusing a leading dot rules out "." and "..", and '/' is not among the accepted characters,
  // so a name cannot point to another folder.
  if (!name || !*name || *name == '.') return false;
  std::size_t n = 0;
  for (const char* p = name; *p; ++p, ++n) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return n <= 200;
}

bool NUVSettingFile::IsValidKey(const std::string& key) {
  if (key.empty() || IsBlank(key.front()) || IsBlank(key.back())) return false;
  // Parse would take a line starting with these as a lock marker or a comment, and the key would
  // not be read back.
  if (key.front() == '[' || key.front() == '#') return false;
  for (char c : key)
    if (c == '=' || IsControl(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string NUVSettingFile::FormatLine(const std::string& key, const Entry& entry) {
  std::string line = entry.lock ? "[R] " + key : key;
  if (entry.hasValue) {
    std::string value = FormatValue(entry.value);
    // An empty value still writes the '=', which is how Parse tells it from a lock without a
    // value.
    line += value.empty() ? " =" : " = " + value;
  }
  return line;
}

HRESULT NUVSettingFile::Stat(const std::string& path, Signature& signature) {
  signature = Signature();
  signature.path = path;
  NUVFileIdentity file;
  HRESULT rc = NUVGetFileIdentity(path, file);
  if (rc == NUV_E_NAME_USED_BY_FILE) return S_OK;  // a file where a folder of the path should be: no file
  if (FAILED(rc)) return rc;
  if (!file.exists) return S_OK;
  signature.exists = true;
  signature.device = file.device;
  signature.inode = file.inode;
  signature.size = file.size;
  // Nanoseconds are split into whole seconds and the rest: 1500000000 gives 1 and 500000000.
  signature.mtimeSec = file.mtimeNs / 1000000000LL;
  signature.mtimeNsec = file.mtimeNs % 1000000000LL;
  signature.ctimeSec = file.ctimeNs / 1000000000LL;
  signature.ctimeNsec = file.ctimeNs % 1000000000LL;
  return S_OK;
}

std::vector<NUVSettingFile::Line> NUVSettingFile::Parse(const std::string& path, const std::string& content) {
  std::vector<Line> lines;
  std::size_t start = 0;
  int number = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    // A last line without '\n' runs to the end of the content; start then lands beyond the size
    // and ends the loop.
    if (end == std::string::npos) end = content.size();
    Line line;
    line.raw = content.substr(start, end - start);
    if (!line.raw.empty() && line.raw.back() == '\r') line.raw.pop_back();
    start = end + 1;
    ++number;

    std::string text = TrimBlanks(line.raw);
    if (text.empty() || text[0] == '#') {
      lines.push_back(std::move(line));
      continue;
    }
    bool understood = true;
    bool marked = false;
    if (text[0] == '[') {
      // The marker is exactly three characters. In "[R] size = 5", text[2] is ']' and the trimmed
      // rest is "size = 5".
      if (text.size() < 3 || text[2] != ']') {
        understood = false;
      } else {
        char letter = text[1];
        if (letter == 'R' || letter == 'r') line.entry.lock = 'R';
        else if (letter != 'V' && letter != 'v') understood = false;
        marked = true;
        text = TrimBlanks(text.substr(3));
      }
    }
    if (understood) {
      // The first '=' splits the line, so "k = a=b" gives key k and value a=b.
      std::size_t eq = text.find('=');
      if (eq == std::string::npos) {
        line.key = text;
        understood = marked && IsValidKey(line.key);   // a lock without a value
      } else {
        line.key = TrimBlanks(text.substr(0, eq));
        line.entry.hasValue = true;
        understood = IsValidKey(line.key) && ParseValue(TrimBlanks(text.substr(eq + 1)), line.entry.value);
      }
    }
    if (understood) {
      line.isEntry = true;
    } else {
      // The line still goes into the list with its raw text. As isEntry stays false, Index passes
      // over it while Serialize writes it back.
      std::fprintf(stderr, "nuvhost: %s:%d: setting line not understood, skipped\n", path.c_str(), number);
      line.key.clear();
      line.entry = Entry();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string NUVSettingFile::Serialize(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += l.raw;
    out += '\n';
  }
  return out;
}

void NUVSettingFile::Index() {
  // The index holds positions in lines_, so it must be rebuilt whenever lines_ is replaced.
  index_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].isEntry) index_.emplace_back(lines_[i].key, i);
  // Sorted by key, later lines after earlier ones: the last line of a key is its setting.
  std::stable_sort(index_.begin(), index_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

HRESULT NUVSettingFile::ReadText(const std::string& path, std::string& content) {
  HRESULT rc = NUVReadWholeFile(path, content, nullptr, kSizeLimit);
  if (rc != NUV_E_ACCESS_DENIED && rc != NUV_E_FILE_TOO_LARGE) return rc;
  static std::set<std::string> told;   // "path:code", said once
  if (told.insert(path + ":" + std::to_string(rc)).second) {
    NUVFileIdentity file;
    const bool other = rc == NUV_E_ACCESS_DENIED && SUCCEEDED(NUVGetFileIdentity(path, file)) && file.exists &&
                       file.kind != NUVFileKind::Regular;
    if (rc == NUV_E_FILE_TOO_LARGE)
      std::fprintf(stderr, "nuvhost: %s is larger than 16 MB; it is not read\n", path.c_str());
    else if (other)
      std::fprintf(stderr, "nuvhost: %s is not a regular file; it is not read\n", path.c_str());
    else
      std::fprintf(stderr, "nuvhost: %s cannot be read: %s\n", path.c_str(), NUVLastErrorText().c_str());
  }
  return rc;
}

HRESULT NUVSettingFile::Refresh(const std::string& path) {
  Signature now;
  HRESULT rc = Stat(path, now);
  if (FAILED(rc)) return rc;
  if (loaded_ && now == signature_) return S_OK;
  std::string content;
  if (now.exists) {
    rc = ReadText(path, content);
    if (rc == NUV_E_FILE_NOT_FOUND) now.exists = false;
    else if (FAILED(rc)) return rc;
  }
  lines_ = Parse(path, content);
  signature_ = now;
  loaded_ = true;
  Index();
  return S_OK;
}

const NUVSettingFile::Entry* NUVSettingFile::Find(const std::string& key) const {
  // upper_bound finds the first greater key, so the entry before it is the last line of this key,
  // if there is one. With keys a, b, b, c, looking for b stops at c and steps back to the second
  // b. The pointer returned goes into lines_ and lasts only until a Refresh that reads again or an
  // Apply.
  auto it = std::upper_bound(index_.begin(), index_.end(), key,
                             [](const std::string& k, const auto& e) { return k < e.first; });
  if (it == index_.begin() || std::prev(it)->first != key) return nullptr;
  return &lines_[std::prev(it)->second].entry;
}

HRESULT NUVSettingFile::Apply(const std::string& path, const std::vector<Change>& changes,
                              const std::string& header) {
  auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    HRESULT rc = NUVMakeDirectories(path.substr(0, slash));
    if (FAILED(rc)) return rc;
  }
  NUVFileLock lock(path);
  if (FAILED(lock.Result())) return lock.Result();

  std::string content;
  HRESULT rc = ReadText(path, content);
  if (rc == NUV_E_FILE_NOT_FOUND) content.clear();
  else if (FAILED(rc)) return rc;   // an unreadable file is never overwritten
  std::vector<Line> lines = Parse(path, content);
  if (lines.empty() && !header.empty()) lines.push_back(Line{"# " + header, false, {}, {}, false});

  for (const Change& c : changes) {
    Line* target = nullptr;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->isEntry && it->key == c.key) {
        target = &*it;
        break;
      }
    if (!target) {
      lines.push_back(Line{{}, true, c.key, {}, false});
      target = &lines.back();
    }
    if (c.setsValue) {
      target->entry.hasValue = true;
      target->entry.value = c.value;
    } else {
      target->entry.lock = c.lock;
    }
    target->raw = FormatLine(target->key, target->entry);
    target->changed = true;
  }
  // A lock removed from a line without a value leaves nothing to keep.
  std::erase_if(lines, [](const Line& l) { return l.changed && !l.entry.hasValue && !l.entry.lock; });

  std::string updated = Serialize(lines);
  if (!(updated == content)) {
    rc = NUVSafeWriteFile(path, updated);
    if (FAILED(rc)) return rc;
  }
  Signature now;
  if (FAILED(Stat(path, now))) now = Signature();   // read again next time
  lines_ = std::move(lines);
  signature_ = now;
  loaded_ = now.exists;
  Index();
  return S_OK;
}

namespace NUVSettingText {

std::string FromInt(long long value) { return std::to_string(value); }

bool ToInt(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  // strtoll would skip leading blanks and stop quietly at other characters, so the digits are
  // checked first: "+7" passes, "7 " and a lone "-" do not.
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success. Its overflow result is the
  // limit of long long, which a wide range could accept, so errno has to be tested too.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || v < low || v > high) return false;
  value = v;
  return true;
}

bool ToBool(const std::string& text, bool& value) {
  std::string t = text;
  // Lowers ASCII letters only, whatever the locale, so "TRUE" matches "true".
  for (char& c : t) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  if (t == "1" || t == "true") value = true;
  else if (t == "0" || t == "false") value = false;
  else return false;
  return true;
}

}  // namespace NUVSettingText
