// NUVSettingFile.h
// One settings or preferences file on disk, as the repositories keep it: its lines in file order (those
// it does not understand kept as they are), the settings they hold, and a cache that is read again
// only when the file changed. Changes are written under an advisory lock after reading the file again,
// so no process loses another's change.
//
// Line format (UTF-8 text, one setting a line):
//   key = value          a setting
//   [R] key = value      a setting locked at this level ([V] or no marker: not locked)
//   [R] key              a lock without a value
//   # ...                a comment; blank lines are kept too
// A value is taken without its surrounding blanks; a value in double quotes keeps them and may hold the
// escapes \\ \" \n \r \t \xHH. Keys may not be empty, begin or end with a blank, begin with '[' or '#',
// or hold '=' or control characters.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NUVHResult.h"

class NUVSYSTEM_EXPORT NUVSettingFile {
public:
  struct Entry {
    bool hasValue = false;
    std::string value;   // narrow (UTF-8) text
    char lock = 0;       // 'R' locked at this file's level, 0 not locked
  };

  // One change to apply: a value to set, or a lock to set ('R') or clear (0) keeping the value.
  struct Change {
    std::string key;
    bool setsValue = true;
    std::string value;
    char lock = 0;
  };

  // Brings the cache up to date with the file at path (read again when it or the path changed). A file
  // that does not exist reads as empty. On a failure the cache keeps what it held.
  HRESULT Refresh(const std::string& path);
  // The setting of key as last refreshed, or null.
  const Entry* Find(const std::string& key) const;
  // True when the file existed at the last refresh or write.
  bool Exists() const { return signature_.exists; }

  // Reads the file again under its lock, applies the changes in order, and writes it with the safe
  // write (creating its folder). header is the comment line that starts a new file. The cache then
  // holds what was written. Nothing is written when nothing changes.
  HRESULT Apply(const std::string& path, const std::vector<Change>& changes, const std::string& header);

  // Repository names become file names: letters, digits, '_', '-' and '.' (not first), at most 200.
  static bool IsValidRepositoryName(const char* name);
  // Key and value rules of the line format.
  static bool IsValidKey(const std::string& key);
  static std::string FormatLine(const std::string& key, const Entry& entry);

  // The host's small text files (settings, preferences, the file menu's state) are read whole: one that
  // is larger than this is refused rather than read.
  static constexpr std::uint64_t kSizeLimit = 16ull * 1024 * 1024;
  // Reads the whole text of such a file: NUV_E_FILE_NOT_FOUND when there is none, NUV_E_ACCESS_DENIED
  // when path names no regular file, NUV_E_FILE_TOO_LARGE past kSizeLimit. A file refused for either of
  // the last two is named on standard error, once per process.
  static HRESULT ReadText(const std::string& path, std::string& content);

private:
  struct Line {
    std::string raw;     // the line as read (without its line end), kept for lines not changed
    bool isEntry = false;
    std::string key;
    Entry entry;
    bool changed = false;   // touched by the changes being applied
  };
  struct Signature {
    bool exists = false;
    std::string path;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const Signature&) const = default;
  };

  static HRESULT Stat(const std::string& path, Signature& signature);
  static std::vector<Line> Parse(const std::string& path, const std::string& content);
  static std::string Serialize(const std::vector<Line>& lines);
  void Index();

  bool loaded_ = false;
  Signature signature_;
  std::vector<Line> lines_;
  std::vector<std::pair<std::string, std::size_t>> index_;   // key -> line, sorted by key (last line wins)
};

// Typed values as the files hold them.
namespace NUVSettingText {
NUVSYSTEM_EXPORT std::string FromInt(long long value);
// A whole decimal number (optional sign) within [low, high]; false otherwise.
NUVSYSTEM_EXPORT bool ToInt(const std::string& text, long long low, long long high, long long& value);
// "1", "0", "true", "false" (any case).
NUVSYSTEM_EXPORT bool ToBool(const std::string& text, bool& value);
}  // namespace NUVSettingText
