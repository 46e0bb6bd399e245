// NUVResourceFiles.cpp
#include "NUVResourceFiles.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVProcess.h"

namespace {

// Answers texts by file name and key, and keeps the parsed files in memory for the whole process.
// A lookup goes from Locate, which picks the first folder holding the file, to Load, which answers
// the cached parse or makes a new one, and then to the key. The cache is the one state shared
// between calls; callers copy what they need out of it at once, because a later Load or Flush may
// drop the entry.
struct ParsedFile {
  long long mtimeNs = -1;
  long long size = -1;
  // Kept beside texts because an unordered_map has no order of its own; a key repeated in the file
  // stands here once.
  std::vector<std::string> order;                      // keys in file order
  std::unordered_map<std::string, std::string> texts;  // key -> UTF-8 text, escapes resolved
};

// A std::map leaves its other entries in place when one is added or erased, so the pointer Load
// answers holds until that entry itself goes or is parsed again.
std::map<std::string, ParsedFile>& Cache() {
  static std::map<std::string, ParsedFile> cache;
  return cache;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Resolves the escapes \n \t \\ \" of a value; any other backslash stays as it is.
void AppendUnescaped(std::string& out, const std::string& in, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    char c = in[i];
    // Both characters of an escape are consumed together, so the three characters \\n give a
    // backslash and an n, not a line break. A backslash at the very end has no partner and is
    // copied.
    if (c == '\\' && i + 1 < to) {
      char n = in[i + 1];
      if (n == 'n') { out += '\n'; ++i; continue; }
      if (n == 't') { out += '\t'; ++i; continue; }
      if (n == '\\') { out += '\\'; ++i; continue; }
      if (n == '"') { out += '"'; ++i; continue; }
    }
    out += c;
  }
}

// Parses one line; answers false for a malformed line. Blank and comment lines give an empty key.
bool ParseLine(const std::string& line, std::string& key, std::string& value) {
  key.clear();
  value.clear();
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  // "#" starts a comment only as the first character that is not blank; later in the line it is
  // part of the key or text.
  if (i == line.size() || line[i] == '#') return true;
  // The first "=" separates, so "a=b=c" has the key "a" and the text "b=c".
  std::size_t eq = line.find('=', i);
  if (eq == std::string::npos) return false;
  std::size_t keyEnd = eq;
  while (keyEnd > i && IsBlank(line[keyEnd - 1])) --keyEnd;
  if (keyEnd == i) return false;
  for (std::size_t k = i; k < keyEnd; ++k) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every UTF-8
    // key beyond ASCII would be refused as a control character.
    unsigned char c = static_cast<unsigned char>(line[k]);
    if (c <= ' ' || c == 0x7F) return false;
  }
  std::string k(line, i, keyEnd - i);
  std::size_t v = eq + 1;
  while (v < line.size() && IsBlank(line[v])) ++v;
  if (v < line.size() && line[v] == '"') {
    // Quoted form: keeps leading and trailing blanks.
    std::size_t close = std::string::npos;
    for (std::size_t j = v + 1; j < line.size(); ++j) {
      // Steps over the character after a backslash, so \" does not close the text; the escapes
      // themselves are resolved once the end is known.
      if (line[j] == '\\' && j + 1 < line.size()) { ++j; continue; }
      if (line[j] == '"') { close = j; break; }
    }
    if (close == std::string::npos) return false;
    // Blanks alone may follow the closing quote; anything else, even a "#" remark, makes the line
    // malformed.
    for (std::size_t j = close + 1; j < line.size(); ++j)
      if (!IsBlank(line[j])) return false;
    AppendUnescaped(value, line, v + 1, close);
  } else {
    std::size_t end = line.size();
    while (end > v && IsBlank(line[end - 1])) --end;
    AppendUnescaped(value, line, v, end);
  }
  // Set last, so a malformed line leaves the key empty.
  key = std::move(k);
  return true;
}

void Parse(const std::string& path, const std::string& content, ParsedFile& file) {
  file.order.clear();
  file.texts.clear();
  std::size_t start = 0;
  int number = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line(content, start, end - start);
    // For a last line without a line end this passes the size, which ends the loop.
    start = end + 1;
    ++number;
    // Takes off the carriage return of a file with Windows line ends, which would otherwise end up
    // in unquoted values as no blank trimming removes it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string key, value;
    if (!ParseLine(line, key, value)) {
      std::fprintf(stderr, "NUVToolkit: %s:%d: malformed line skipped\n", path.c_str(), number);
      continue;
    }
    if (key.empty()) continue;
    // Must come before the assignment below, which creates the key; a repeated key keeps the place
    // of its first line.
    if (file.texts.find(key) == file.texts.end()) file.order.push_back(key);
    file.texts[key] = std::move(value);  // a later line for the same key replaces the earlier one
  }
}

// The parsed file at path, read again when it changed; null when it cannot be read.
const ParsedFile* Load(const std::string& path) {
  NUVFileIdentity status;
  if (FAILED(NUVGetFileIdentity(path, status)) || status.kind != NUVFileKind::Regular) {
    // Dropping the entry makes a file that vanishes and returns be parsed anew, even with the same
    // time and size.
    Cache().erase(path);
    return nullptr;
  }
  long long mtime = static_cast<long long>(status.mtimeNs);
  long long size = static_cast<long long>(status.size);
  auto it = Cache().find(path);
  if (it != Cache().end() && it->second.mtimeNs == mtime && it->second.size == size) return &it->second;
  std::string content;
  if (FAILED(NUVReadWholeFile(path, content))) return nullptr;
  // The entry is made only after the read succeeded, so a failed read leaves no empty file in the
  // cache. The time and size were taken before reading; a file written in between differs from
  // them at the next Load and is parsed again.
  ParsedFile& file = Cache()[path];
  file.mtimeNs = mtime;
  file.size = size;
  Parse(path, content, file);
  return &file;
}

std::string ToolkitLibraryFolder() {
  return NUVLibraryFolderOf(reinterpret_cast<const void*>(&NUVResourceFiles::SearchFolders));
}

}  // namespace

std::vector<std::string> NUVResourceFiles::SearchFolders() {
  std::vector<std::string> folders;
  if (const char* path = NUVGetEnv("NUV_RESOURCE_PATH")) {
    std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
      std::size_t colon = all.find(NUVPathListSeparator, start);
      if (colon == std::string::npos) colon = all.size();
      // Empty entries are skipped: "/a::/b" gives two folders.
      if (colon > start) folders.push_back(all.substr(start, colon - start));
      start = colon + 1;
    }
  }
  // Found once per process, while the environment variable is read again at each call.
  static const std::string besideLibrary = [] {
    std::string folder = ToolkitLibraryFolder();
    return folder.empty() ? std::string() : folder + "/resources";
  }();
  if (!besideLibrary.empty()) folders.push_back(besideLibrary);
  return folders;
}

std::string NUVResourceFiles::Locate(const std::string& fileName) {
  // The name must be that of a file directly in a search folder; a "/" could lead out of it.
  if (fileName.empty() || fileName.find('/') != std::string::npos) return {};
  for (const std::string& folder : SearchFolders()) {
    std::string path = folder + "/" + fileName;
    NUVFileIdentity status;
    if (SUCCEEDED(NUVGetFileIdentity(path, status)) && status.kind == NUVFileKind::Regular) return path;
  }
  return {};
}

bool NUVResourceFiles::Find(const std::string& fileName, const std::string& key, NUVUnicodeString& text) {
  std::string path = Locate(fileName);
  if (path.empty()) return false;
  const ParsedFile* file = Load(path);
  if (!file) return false;
  auto it = file->texts.find(key);
  if (it == file->texts.end()) return false;
  text = NUVUnicodeString::FromUtf8(it->second);
  return true;
}

std::vector<std::string> NUVResourceFiles::Keys(const std::string& fileName) {
  std::string path = Locate(fileName);
  if (path.empty()) return {};
  const ParsedFile* file = Load(path);
  return file ? file->order : std::vector<std::string>();
}

void NUVResourceFiles::Flush() { Cache().clear(); }

// Copies the text in one pass and does not scan what it inserts: with the parameters "/P02" and
// "x", "/P01" gives "/P02", not "x".
NUVUnicodeString NUVResourceFiles::ReplaceParameters(const NUVUnicodeString& text,
                                                     const NUVUnicodeString* parameters, int count) {
  if (!parameters || count <= 0) return text;
  const std::u16string& in = text.Units();
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Exactly two digits belong to a marker, so with 12 parameters "/P123" gives the twelfth
    // followed by "3".
    if (in[i] == u'/' && i + 3 < in.size() && in[i + 1] == u'P' && in[i + 2] >= u'0' && in[i + 2] <= u'9' &&
        in[i + 3] >= u'0' && in[i + 3] <= u'9') {
      int n = (in[i + 2] - u'0') * 10 + (in[i + 3] - u'0');
      // Numbers count from 1; "/P00" and numbers beyond count fall through and are copied
      // character by character.
      if (n >= 1 && n <= count) {
        out += parameters[n - 1].Units();
        i += 3;
        continue;
      }
    }
    out += in[i];
  }
  return NUVUnicodeString(std::move(out));
}
