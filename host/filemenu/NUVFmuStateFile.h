// NUVFmuStateFile.h
// A small table of texts by key that the file-menu services keep in one text file of the host's data
// folder ($NUV_HOME): one "key=value" a line, written with the safe write under an advisory lock, and
// read again whenever another process has changed the file.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVFILEMENUHOST_EXPORT NUVFmuStateFile {
public:
  // fileName is a name inside the host's data folder, which is looked up at every use.
  explicit NUVFmuStateFile(const char* fileName);

  // The stored value of key; false (and value empty) when the file holds none.
  bool Read(const std::string& key, NUVUnicodeString& value);
  // Every entry, in key order.
  std::map<std::string, NUVUnicodeString> ReadAll();

  // Sets each key to its value (a missing value removes the key): the file is read again under its
  // lock, changed and written back, so no other process's entry is lost.
  HRESULT Update(const std::map<std::string, std::optional<NUVUnicodeString>>& changes);
  // Replaces every entry by entries.
  HRESULT ReplaceAll(const std::map<std::string, NUVUnicodeString>& entries);

  // Reads the file again when it changed since this object last read or wrote it (or the data folder
  // moved); true when it did.
  bool Refresh();

  // The file's full path (in the current data folder).
  std::string Path() const;

  // Escaping of a key or a value on a line: "\\", "\n", "\r", "\t" and, in keys, "\=", "\#" and "\s"
  // (a blank), so that every key reads back whole.
  static std::string Escape(const std::string& text, bool key);
  // Parses one line; false for a line that is neither blank, a "#" comment nor "key=value".
  static bool ParseLine(const std::string& line, std::string& key, std::string& value, bool& isEntry);

private:
  struct Stamp {
    bool present = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp CurrentStamp(const std::string& path) const;
  bool IsRacy() const;
  // Under the file's lock: reads it again, applies the change to the entries and writes them.
  HRESULT Change(const std::function<void(std::map<std::string, NUVUnicodeString>&)>& apply);
  HRESULT Load(const std::string& path);
  HRESULT Store(const std::string& path);

  std::string fileName_;
  std::string loadedPath_;                              // the path the cache was read from
  Stamp loadedStamp_;
  long long seenAt_ = 0;                                // wall-clock second the stamp was taken
  bool loaded_ = false;
  std::map<std::string, NUVUnicodeString> entries_;
  std::vector<std::string> unreadLines_;                // lines that could not be read, kept as they were
};
