// NUVFolderWatchWin.cpp
// The folder watch's notifications on Windows: ReadDirectoryChangesW on the folder, asked without
// blocking. The folder's own removal is not told by its own watch: the handle the watch holds keeps
// the removed folder waiting to go, still there (under Wine it can even be opened again meanwhile). So
// the watch lets go of the folder and watches it again from a new handle while changes come and
// shortly after (the removal of a folder follows the removal of its entries), and when a second watch,
// on the folder that holds it, tells of folders removed or renamed; once the folder cannot be watched
// again it is gone, and the watch tells so. A folder on a network
// drive or path gets none (the watch then polls: the server does not tell of other machines' changes).
#include <chrono>
#include <string>

#include "NUVFolderWatchSystem.h"
#include "NUVWinApi.h"
#include "NUVWinCalls.h"

namespace nuvsys {

using Clock = std::chrono::steady_clock;

struct SystemWatch {
  nuvwin::ChangeWatch* folder = nullptr;
  nuvwin::ChangeWatch* parent = nullptr;  // null for a drive's root
  std::wstring path;
  Clock::time_point changedAt{};  // the last change told
  bool gone = false;              // told once: the folder was removed or renamed
};

namespace {

// How long after a change the folder is still watched afresh at each question.
constexpr Clock::duration kLookAfterChange = std::chrono::seconds(2);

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

void LetGo(SystemWatch* watch) {
  nuvwin::EndWatch(watch->folder);
  nuvwin::EndWatch(watch->parent);
  watch->folder = watch->parent = nullptr;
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
  const Clock::time_point now = Clock::now();
  bool changed = false;
  bool look = now - watch->changedAt < kLookAfterChange;  // whether to see that the folder is still there
  switch (nuvwin::TakeChanges(watch->folder)) {
    case 1:
      changed = look = true;
      watch->changedAt = now;
      break;
    case -1: look = true; break;
    default: break;
  }
  if (watch->parent && nuvwin::TakeChanges(watch->parent) != 0) look = true;
  if (look) {  // the old handle goes first, so that a removal waiting for it ends
    nuvwin::EndWatch(watch->folder);
    watch->folder = nullptr;
    if (nuvwin::WatchChanges(watch->path, false, watch->folder) != 0) {
      watch->gone = true;
      LetGo(watch);
      changed = true;
    }
  }
  return changed;
}

int SystemWatchDescriptor(const SystemWatch*) { return -1; }

void StopSystemWatch(SystemWatch* watch) {
  if (!watch) return;
  LetGo(watch);
  delete watch;
}

}  // namespace nuvsys
