// NUVFolderWatch.cpp
// The folder watch's poll and the choice between it and the system's notifications; the
// notifications themselves are the system's own (unix/, win/).
#include "NUVFolderWatch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVFolderWatchSystem.h"

namespace {

std::atomic<int> liveWatches{0};

using Clock = std::chrono::steady_clock;

// What the poll compares: the folder there or not, its modification time, its number of entries.
struct FolderLook {
  bool exists = false;
  std::int64_t mtimeNs = 0;
  std::size_t entries = 0;
  bool operator==(const FolderLook&) const = default;
};

FolderLook Look(const std::string& folder) {
  FolderLook look;
  NUVFileIdentity identity;
  if (FAILED(NUVGetFileIdentity(folder, identity)) || !identity.exists || identity.kind != NUVFileKind::Directory)
    return look;
  std::vector<std::string> names;
  if (FAILED(NUVListFolder(folder, names))) return look;
  look.exists = true;
  look.mtimeNs = identity.mtimeNs;
  look.entries = names.size();
  return look;
}

// NUV_WATCH_POLL seconds (fractions allowed, at least a tenth), 2 when unset or unreadable.
Clock::duration PollInterval() {
  double seconds = 2.0;
  if (const char* text = NUVGetEnv("NUV_WATCH_POLL"); text && *text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end && *end == '\0' && value >= 0.1 && value <= 3600) seconds = value;
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool ForcedToPoll() {
  const char* text = NUVGetEnv("NUV_WATCH_FORCE_POLL");
  return text && text[0] == '1' && text[1] == '\0';
}

}  // namespace

struct NUVFolderWatch {
  std::string folder;
  nuvsys::SystemWatch* notified = nullptr;  // null: the watch polls
  Clock::duration interval{};
  Clock::time_point nextLook{};
  FolderLook last;
  bool pending = false;          // a change not told yet
  Clock::time_point toldAt{};    // when the last change was told
};

namespace {

// Changes that come in bursts are told at most every 300 ms; one after a quiet time at once.
constexpr Clock::duration kBurstGap = std::chrono::milliseconds(300);

bool Seen(NUVFolderWatch* watch) {
  if (watch->notified) return nuvsys::SystemWatchChanged(watch->notified);
  const Clock::time_point now = Clock::now();
  if (now < watch->nextLook) return false;
  watch->nextLook = now + watch->interval;
  FolderLook look = Look(watch->folder);
  if (look == watch->last) return false;
  watch->last = look;
  return true;
}

}  // namespace

HRESULT NUVStartFolderWatch(const std::string& folder, NUVFolderWatch*& watch) {
  watch = nullptr;
  NUVFileIdentity identity;
  HRESULT rc = NUVGetFileIdentity(folder, identity);
  if (FAILED(rc)) return rc;
  if (!identity.exists) return NUV_E_FILE_NOT_FOUND;
  auto* made = new NUVFolderWatch;
  made->folder = folder;
  if (!ForcedToPoll()) made->notified = nuvsys::StartSystemWatch(folder);
  if (!made->notified) {
    made->interval = PollInterval();
    made->last = Look(folder);
    made->nextLook = Clock::now() + made->interval;
  }
  ++liveWatches;
  watch = made;
  return S_OK;
}

bool NUVFolderWatchChanged(NUVFolderWatch* watch) {
  if (!watch) return false;
  if (Seen(watch)) watch->pending = true;
  if (!watch->pending) return false;
  const Clock::time_point now = Clock::now();
  if (now - watch->toldAt < kBurstGap) return false;
  watch->pending = false;
  watch->toldAt = now;
  return true;
}

bool NUVFolderWatchPolls(const NUVFolderWatch* watch) { return watch && !watch->notified; }

void NUVStopFolderWatch(NUVFolderWatch*& watch) {
  if (!watch) return;
  nuvsys::StopSystemWatch(watch->notified);
  delete watch;
  watch = nullptr;
  --liveWatches;
}

int NUVFolderWatchCount() { return liveWatches.load(); }
