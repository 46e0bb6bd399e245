// NUVFmuPathList.cpp
#include "NUVFmuPathList.h"

#include <algorithm>
#include <cstdlib>

// Keeps an ordered list of texts in memory and mirrors it in a state file. Reads and changes start
// with Sync, which takes over the file's content when it has to, and each accepted change ends
// with Store, which rewrites the whole file. After a failed write, unsaved_ keeps Sync from
// replacing the newer list until a later Store succeeds.
NUVFmuPathList::NUVFmuPathList(const char* fileName) : file_(fileName) {}

void NUVFmuPathList::Sync() const {
  if (unsaved_ && loaded_) return;
  // The first call goes on whatever Refresh answers, because nothing has been read yet.
  if (!file_.Refresh() && loaded_) return;
  loaded_ = true;
  // Entries are "position=text"; anything else in the file is not part of the list.
  std::vector<std::pair<long, NUVUnicodeString>> numbered;
  for (const auto& [key, value] : file_.ReadAll()) {
    char* end = nullptr;
    // The whole key must be a positive number: "2" is kept, "2x" and "0" are dropped.
    long n = std::strtol(key.c_str(), &end, 10);
    if (end && *end == '\0' && n > 0) numbered.emplace_back(n, value);
  }
  // As text "10" comes before "2", so the order is restored by number. Gaps close up: entries 1
  // and 3 become positions 1 and 2.
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  items_.clear();
  for (auto& entry : numbered) items_.push_back(entry.second);
}

HRESULT NUVFmuPathList::Store() {
  std::map<std::string, NUVUnicodeString> entries;
  for (std::size_t i = 0; i < items_.size(); ++i) entries[std::to_string(i + 1)] = items_[i];
  HRESULT rc = file_.ReplaceAll(entries);
  unsaved_ = FAILED(rc);
  return rc;
}

int NUVFmuPathList::Size() const {
  Sync();
  return static_cast<int>(items_.size());
}

NUVUnicodeString NUVFmuPathList::operator[](int position) const {
  Sync();
  if (position < 1 || position > static_cast<int>(items_.size())) return NUVUnicodeString();
  return items_[static_cast<std::size_t>(position - 1)];
}

int NUVFmuPathList::Locate(const NUVUnicodeString& s) const {
  Sync();
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == s) return static_cast<int>(i + 1);
  return 0;
}

NUVListValNUVUnicodeString NUVFmuPathList::ToList() const {
  Sync();
  NUVListValNUVUnicodeString list;
  for (const auto& item : items_) list.Append(item);
  return list;
}

HRESULT NUVFmuPathList::Append(const NUVUnicodeString& s) {
  Sync();
  items_.push_back(s);
  return Store();
}

HRESULT NUVFmuPathList::RemovePosition(int position) {
  Sync();
  if (position < 1 || position > static_cast<int>(items_.size())) return E_INVALIDARG;
  items_.erase(items_.begin() + (position - 1));
  return Store();
}

HRESULT NUVFmuPathList::RemoveAll() {
  Sync();
  items_.clear();
  return Store();
}
