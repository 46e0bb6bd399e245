// NUVFolderWatchWin.cpp
// The folder watch's notifications on Windows: ReadDirectoryChangesW on the folder, asked without
// blocking. The folder's own removal or renaming is not always told by its own watch (under Wine it
// is not), so a second one watches the folder that holds it for folders removed or renamed, and the
// folder is then looked for. A folder on a network drive or path gets none (the watch then polls:
// the server does not tell of other machines' changes).
#include <string>

#include "NUVFolderWatchSystem.h"
#include "NUVWinApi.h"
#include "NUVWinCalls.h"

namespace nuvsys {

struct SystemWatch {
  nuvwin::ChangeWatch* folder = nullptr;
  nuvwin::ChangeWatch* parent = nullptr;  // null for a drive's root
  std::wstring path;
  bool gone = false;  // told once: the folder was removed or renamed
};

namespace {

// The folder that holds path, or empty for a root.
std::wstring ParentOf(std::wstring path) {
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  const std::size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos || cut == 0) return std::wstring();
  std::wstring parent = path.substr(0, cut);
  if (parent.size() == 2 && parent[1] == L':') parent += L'\\';  // "C:" is the current folder of C:, "C:\" its root
  if (parent == L"\\\\?" || parent.size() < 2) return std::wstring();
  return parent;
}

}  // namespace

SystemWatch* StartSystemWatch(const std::string& folder) {
  const std::wstring path = nuvwin::Wide(folder);
  if (nuvwin::OnNetworkVolume(path)) return nullptr;
  auto* watch = new SystemWatch;
  watch->path = path;
  if (nuvwin::WatchChanges(path, false, watch->folder) != 0) {
    delete watch;
    return nullptr;
  }
  if (const std::wstring parent = ParentOf(path); !parent.empty()) nuvwin::WatchChanges(parent, true, watch->parent);
  return watch;
}

bool SystemWatchChanged(SystemWatch* watch) {
  if (!watch || watch->gone) return false;
  bool changed = false;
  bool look = false;  // whether the folder is still there
  switch (nuvwin::TakeChanges(watch->folder)) {
    case 1: changed = true; break;
    case -1: look = true; break;
    default: break;
  }
  if (watch->parent && nuvwin::TakeChanges(watch->parent) != 0) look = true;
  if (look && !nuvwin::FolderExists(watch->path)) {
    watch->gone = true;
    changed = true;
  }
  return changed;
}

int SystemWatchDescriptor(const SystemWatch*) { return -1; }

void StopSystemWatch(SystemWatch* watch) {
  if (!watch) return;
  nuvwin::EndWatch(watch->folder);
  nuvwin::EndWatch(watch->parent);
  delete watch;
}

}  // namespace nuvsys
