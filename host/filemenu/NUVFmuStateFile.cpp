// NUVFmuStateFile.cpp
#include "NUVFmuStateFile.h"

#include <functional>
#include <map>
#include <cerrno>
#include <ctime>

#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVFileLock.h"
#include "NUVSettingFile.h"

namespace {

// Keeps a cached table of texts in step with a file that other processes may also change. Reads go
// through Refresh, which compares the file's stamp with the cached one and calls Load when they
// differ or the stamp is too fresh to rely on. Writes go through Change, which takes the lock,
// loads the file again, applies the edit and stores the result. Escape and ParseLine are the two
// halves of the line format and must change together.
std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char n = text[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      default: out += n; break;  // "\\", "\=", "\#" and anything else stand for the character itself
    }
  }
  return out;
}


}  // namespace

NUVFmuStateFile::NUVFmuStateFile(const char* fileName) : fileName_(fileName ? fileName : "") {}

std::string NUVFmuStateFile::Path() const { return NUVHomeFile(fileName_.c_str()); }

std::string NUVFmuStateFile::Escape(const std::string& text, bool key) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '=':
      case '#':
        // Only the first bare "=" splits a line and only a leading "#" makes a comment, so values
        // can hold both unescaped.
        if (key) out += '\\';
        out += c;
        break;
      case ' ':
        // ParseLine trims blanks around a key, so a key's own blanks must be written as "\s";
        // blanks in a value are read back as they stand.
        out += key ? "\\s" : " ";
        break;
      default: out += c; break;
    }
  }
  return out;
}

bool NUVFmuStateFile::ParseLine(const std::string& raw, std::string& key, std::string& value, bool& isEntry) {
  isEntry = false;
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return true;  // blank or comment
  // The first '=' that is not escaped ends the key.
  std::size_t eq = std::string::npos;
  // A backslash skips the character after it: in "a\=b=c" the "=" at index 2 is passed over, the
  // one at index 4 splits, and the key unescapes to "a=b".
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == '=') {
      eq = i;
      break;
    }
  }
  if (eq == std::string::npos) return false;
  std::string rawKey = line.substr(0, eq);
  // Blanks around the key are the writer's layout, not part of it (a key never holds blanks).
  std::size_t kb = rawKey.find_first_not_of(" \t"), ke = rawKey.find_last_not_of(" \t");
  rawKey = kb == std::string::npos ? std::string() : rawKey.substr(kb, ke - kb + 1);
  // A line such as "=x" has no key and counts as unreadable, so Load keeps its text instead of
  // dropping it.
  if (rawKey.empty()) return false;
  key = Unescape(rawKey);
  value = Unescape(line.substr(eq + 1));
  isEntry = true;
  return true;
}

NUVFmuStateFile::Stamp NUVFmuStateFile::CurrentStamp(const std::string& path) const {
  Stamp s;
  NUVFileIdentity file;
  // A file that is absent or cannot be examined gives the default stamp, with present false.
  if (FAILED(NUVGetFileIdentity(path, file)) || !file.exists) return s;
  s.present = true;
  s.device = file.device;
  s.inode = file.inode;
  s.size = file.size;
  s.mtimeSec = static_cast<long long>(file.mtimeNs / 1000000000LL);
  s.mtimeNsec = static_cast<long long>(file.mtimeNs % 1000000000LL);
  return s;
}

HRESULT NUVFmuStateFile::Load(const std::string& path) {
  Stamp stamp = CurrentStamp(path);
  seenAt_ = static_cast<long long>(::time(nullptr));
  std::string content;
  HRESULT rc = NUVSettingFile::ReadText(path, content);
  entries_.clear();
  unreadLines_.clear();
  loadedPath_ = path;
  loaded_ = true;
  if (rc == NUV_E_FILE_NOT_FOUND) {
    loadedStamp_ = Stamp{};
    return S_OK;
  }
  loadedStamp_ = stamp;
  if (FAILED(rc)) return rc;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    std::string key, value;
    bool isEntry = false;
    if (!ParseLine(line, key, value, isEntry)) {
      unreadLines_.push_back(line);
      continue;
    }
    if (isEntry) entries_[key] = NUVUnicodeString::FromUtf8(value);
  }
  return S_OK;
}

// A file modified at second 100 and seen at 101 is still racy, so Refresh reads it again; seen at
// 102, it is not.
bool NUVFmuStateFile::IsRacy() const {
  // File times advance in coarse steps: a file replaced again within the same step, at the same size
  // and on a reused inode, would keep its stamp. A stamp is trusted only once it is clearly older
  // than the moment it was seen.
  return loadedStamp_.present && seenAt_ - loadedStamp_.mtimeSec < 2;
}

bool NUVFmuStateFile::Refresh() {
  std::string path = Path();
  if (loaded_ && path == loadedPath_ && !IsRacy() && CurrentStamp(path) == loadedStamp_) return false;
  Load(path);
  return true;
}

bool NUVFmuStateFile::Read(const std::string& key, NUVUnicodeString& value) {
  Refresh();
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    value.Reset();
    return false;
  }
  value = it->second;
  return true;
}

std::map<std::string, NUVUnicodeString> NUVFmuStateFile::ReadAll() {
  Refresh();
  return entries_;
}

HRESULT NUVFmuStateFile::Store(const std::string& path) {
  std::string content = "# nuvhost file-menu state: one key=value a line\n";
  for (const auto& [key, value] : entries_)
    content += Escape(key, true) + "=" + Escape(value.ConvertToChar(), false) + "\n";
  // Lines that could not be parsed are written back after the entries, so an edit does not lose
  // them.
  for (const auto& line : unreadLines_) content += line + "\n";
  HRESULT rc = NUVSafeWriteFile(path, content);
  // Taking the stamp of the file just written keeps this object's own write from looking like
  // another process's change.
  loadedStamp_ = CurrentStamp(path);
  seenAt_ = static_cast<long long>(::time(nullptr));
  // After a failed write the file holds what it held before, and so will the next read.
  if (FAILED(rc)) loaded_ = false;
  return rc;
}

HRESULT NUVFmuStateFile::Change(const std::function<void(std::map<std::string, NUVUnicodeString>&)>& apply) {
  std::string path = Path();
  HRESULT rc = NUVMakeDirectories(NUVHomeFolder());
  if (FAILED(rc)) return rc;
  NUVFileLock lock(path);
  if (FAILED(lock.Result())) return lock.Result();
  rc = Load(path);  // another process's changes, read under the lock
  if (FAILED(rc)) return rc;
  const std::map<std::string, NUVUnicodeString> before = entries_;
  apply(entries_);
  // A change that changes nothing leaves the file as it is: no write and no flush (a dialog
  // closed as it was opened saves the same geometry and view).
  if (loadedStamp_.present && entries_ == before) return S_OK;
  return Store(path);
}

HRESULT NUVFmuStateFile::Update(const std::map<std::string, std::optional<NUVUnicodeString>>& changes) {
  return Change([&](std::map<std::string, NUVUnicodeString>& entries) {
    for (const auto& [key, value] : changes) {
      if (value) entries[key] = *value;
      else entries.erase(key);
    }
  });
}

HRESULT NUVFmuStateFile::ReplaceAll(const std::map<std::string, NUVUnicodeString>& entries) {
  // Only the entries are replaced; unreadable lines found by Load are still written back.
  return Change([&](std::map<std::string, NUVUnicodeString>& current) { current = entries; });
}
