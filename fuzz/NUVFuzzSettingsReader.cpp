// NUVFuzzSettingsReader.cpp
// The readers of the host's own text files on any bytes. A settings file: read from disk, it never
// crashes, and every setting it finds, written alone as the writer writes it, reads back the same. A
// state file: every line it takes as an entry, written again with its escapes, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "NUVFmuStateFile.h"
#include "NUVSettingFile.h"

namespace {
// A folder of this process for the files read, removed at exit (its name outlives every object).
char folderName[] = "/tmp/nuvfuzz-settings-XXXXXX";

void RemoveFolder() {
  for (const char* name : {"/settings.txt", "/single.txt"}) std::remove((std::string(folderName) + name).c_str());
  std::remove(folderName);
}

std::string Folder() {
  static const bool made = [] {
    if (!::mkdtemp(folderName)) return false;
    std::atexit(RemoveFolder);
    return true;
  }();
  return made ? std::string(folderName) : std::string("/tmp");
}

void Write(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// The key a line would set, as the reader cuts it: the text before "=", blanks and a lock marker
// left out.
std::string KeyOf(const std::string& line) {
  std::string key = line.substr(0, line.find('='));
  if (key.rfind("[R]", 0) == 0 || key.rfind("[V]", 0) == 0) key = key.substr(3);
  const std::size_t first = key.find_first_not_of(" \t");
  const std::size_t last = key.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
}

void CheckSettings(const std::string& text) {
  const std::string path = Folder() + "/settings.txt";
  const std::string single = Folder() + "/single.txt";
  Write(path, text);
  NUVSettingFile file;
  if (FAILED(file.Refresh(path))) return;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string key = KeyOf(text.substr(start, end - start));
    start = end + 1;
    const NUVSettingFile::Entry* entry = file.Find(key);
    if (!entry || (!entry->hasValue && !entry->lock)) continue;  // "[V] key" holds nothing to write
    if (!NUVSettingFile::IsValidKey(key)) __builtin_trap();
    Write(single, NUVSettingFile::FormatLine(key, *entry) + "\n");
    NUVSettingFile again;
    if (FAILED(again.Refresh(single))) __builtin_trap();
    const NUVSettingFile::Entry* back = again.Find(key);
    if (!back || back->hasValue != entry->hasValue || back->lock != entry->lock ||
        (entry->hasValue && back->value != entry->value))
      __builtin_trap();
  }
}

void CheckState(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::string key, value;
    bool isEntry = false;
    if (!NUVFmuStateFile::ParseLine(line, key, value, isEntry) || !isEntry) continue;
    const std::string written = NUVFmuStateFile::Escape(key, true) + "=" + NUVFmuStateFile::Escape(value, false);
    std::string key2, value2;
    bool isEntry2 = false;
    if (!NUVFmuStateFile::ParseLine(written, key2, value2, isEntry2) || !isEntry2 || key2 != key || value2 != value)
      __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckSettings(text);
  CheckState(text);
  return 0;
}
