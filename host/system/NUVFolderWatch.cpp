// NUVFolderWatch.cpp
// The folder watch's poll, its merging of bursts and the choice between the poll and the system's
// notifications; the notifications themselves are the system's own (unix/, win/).
#include "NUVFolderWatch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "NUVEnv.h"
#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVFolderRead.h"
#include "NUVFolderWatchSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the poll compares from one look to the next: the folder there or not, its modification time,
// its number of entries; and whether an entry looked at again had another time or size than at its
// last look (a file changed in place leaves the folder's time and count as they were).
struct FolderLook {
  bool exists = false;
  std::int64_t mtimeNs = 0;
  std::size_t entries = 0;
  bool entryChanged = false;
  bool SameFolder(const FolderLook& other) const {
    return exists == other.exists && mtimeNs == other.mtimeNs && entries == other.entries;
  }
};

// What the poll remembers of the entries between looks: each one's identity when last looked at,
// and the name the rotation stopped after.
struct EntryMemory {
  std::unordered_map<std::string, NUVFileIdentity> entries;
  std::string after;
};

// One look at the folder, on a thread of its own; the watch takes the result once done is set.
struct LookJob {
  std::string folder;
  Clock::duration budget{};
  std::chrono::microseconds delay{};  // the fault seam's slow file server
  std::atomic<bool> abandoned{false};  // the watch stopped: the look need not end
  std::mutex lock;
  bool done = false;
  FolderLook result;
  EntryMemory memory;
};

// The entries are looked at again in the order of their names, from the one after where the last
// look stopped, until the budget is spent (at least kLeastEntries of them); an entry not seen before
// is only remembered.
constexpr std::size_t kLeastEntries = 64;

FolderLook Look(const std::string& folder, Clock::duration budget, EntryMemory& memory) {
  FolderLook look;
  NUVFileIdentity identity;
  if (FAILED(NUVGetFileIdentity(folder, identity)) || !identity.exists || identity.kind != NUVFileKind::Directory)
    return look;
  std::vector<std::string> names;
  if (FAILED(NUVListFolder(folder, names))) return look;
  look.exists = true;
  look.mtimeNs = identity.mtimeNs;
  look.entries = names.size();
  if (names.size() != memory.entries.size() || names.empty()) {  // the names gone are forgotten
    const std::unordered_set<std::string> present(names.begin(), names.end());
    for (auto it = memory.entries.begin(); it != memory.entries.end();)
      it = present.count(it->first) ? std::next(it) : memory.entries.erase(it);
  }
  if (names.empty()) return look;
  std::sort(names.begin(), names.end());
  const std::size_t start = static_cast<std::size_t>(std::upper_bound(names.begin(), names.end(), memory.after) - names.begin());
  const Clock::time_point end = Clock::now() + budget;
  for (std::size_t done = 0; done < names.size(); ++done) {
    if (done >= kLeastEntries && done % 16 == 0 && Clock::now() >= end) break;
    const std::string& name = names[(start + done) % names.size()];
    NUVFileIdentity now;
    if (FAILED(NUVGetFileIdentity(folder + "/" + name, now))) now = NUVFileIdentity{};
    auto [it, made] = memory.entries.try_emplace(name, now);
    if (!made && !(it->second == now)) {
      look.entryChanged = true;
      it->second = now;
    }
    memory.after = name;
  }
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
  // The system's notifications (or the poll) begin when the watch is first asked or the front end
  // is about to wait: a command that shows a folder and closes it at once makes no notification,
  // whose end costs the system a wait of its own (closing an inotify instance waits a grace period).
  bool begun = false;
  NUVFileIdentity atStart;                  // the folder when the watch started: a change before the
                                            // notifications began shows in its time
  long long startedNs = 0;                  // when the watch started, on the files' clock
  nuvsys::SystemWatch* notified = nullptr;  // null: the watch polls
  // The poll.
  Clock::duration interval{};
  Clock::time_point nextLook{};      // when the next look starts
  std::shared_ptr<LookJob> looking;  // the look under way, or null
  Clock::time_point lookStarted{};
  EntryMemory memory;                // with the look while one runs
  bool looked = false;               // a first look ended: what the next ones are compared with
  FolderLook last;
  // What the caller is told.
  bool pending = false;          // a change not told yet
  Clock::time_point seenAt{};    // when it was seen
  Clock::time_point toldAt{};    // when the last change was told
  bool offered = false;          // the front end was woken for the pending change
  Clock::time_point offeredAt{};
};

namespace {

std::mutex watchesLock;
std::vector<NUVFolderWatch*> watches;  // the watches of the process, for NUVFolderWatchWaitFor

// Changes that come in bursts are told at most every 300 ms; one after a quiet time 30 ms after it
// was seen, with what followed it at once (a file made and then written is one change, not two).
constexpr Clock::duration kBurstGap = std::chrono::milliseconds(300);
constexpr Clock::duration kSettle = std::chrono::milliseconds(30);
// How often notifications that give no descriptor are asked (a look at a handle, no file system call).
constexpr Clock::duration kNotifiedWithoutDescriptor = std::chrono::milliseconds(250);

// Notes a change seen now.
void Saw(NUVFolderWatch* watch) {
  if (!watch->pending) watch->seenAt = Clock::now();
  watch->pending = true;
}

// When the pending change may be told: the burst's gap passed and the change settled.
Clock::time_point TellableAt(const NUVFolderWatch* watch) {
  return std::max(watch->toldAt + kBurstGap, watch->seenAt + kSettle);
}

void StartLook(NUVFolderWatch* watch, Clock::time_point now) {
  auto job = std::make_shared<LookJob>();
  job->folder = watch->folder;
  job->budget = watch->interval / 20;
  job->delay = NUVFaultDelay();
  job->memory = std::move(watch->memory);
  watch->memory = EntryMemory{};
  watch->looking = job;
  watch->lookStarted = now;
  try {
    std::thread([job] {
      if (!nuvsys::Pause(job->delay, &job->abandoned)) return;
      EntryMemory memory = std::move(job->memory);
      const FolderLook look = Look(job->folder, job->budget, memory);
      std::lock_guard<std::mutex> hold(job->lock);
      job->result = look;
      job->memory = std::move(memory);
      job->done = true;
    }).detach();
  } catch (const std::system_error&) {  // no thread now: the next look tries again
    watch->memory = std::move(job->memory);
    watch->looking.reset();
    watch->nextLook = now + watch->interval;
  }
}

// A folder time without a fraction of a second comes from a file system that keeps whole seconds
// (or two of them): a change within that tick of the watch's start leaves the folder's identity as
// it was, so such a start is not proof that nothing changed before the notifications began.
bool StartedWithinACoarseTick(const NUVFolderWatch& watch) {
  constexpr long long kCoarseTickNs = 2'000'000'000;
  return watch.atStart.mtimeNs % 1'000'000'000 == 0 && watch.atStart.mtimeNs + kCoarseTickNs >= watch.startedNs;
}

// Begins the system's notifications, or the poll and its first look; what changed the folder's
// time (an entry added, removed or renamed, the folder gone) since the watch started is a change,
// and so is a start within a coarse tick of the folder's last change (late: the watch begins after
// it started).
void Begin(NUVFolderWatch* watch, bool late = true) {
  if (watch->begun) return;
  watch->begun = true;
  if (!ForcedToPoll()) watch->notified = nuvsys::StartSystemWatch(watch->folder);
  if (!watch->notified) {
    watch->interval = PollInterval();
    StartLook(watch, Clock::now());  // the first look: what the next ones are compared with
  }
  NUVFileIdentity now;
  if (FAILED(NUVGetFileIdentity(watch->folder, now)) || !(now == watch->atStart) ||
      (late && StartedWithinACoarseTick(*watch)))
    Saw(watch);
}

// Takes what the system told or the poll found since the last time into pending; starts the poll's
// look when one is due. Never waits.
void Advance(NUVFolderWatch* watch) {
  Begin(watch);
  if (watch->notified) {
    if (nuvsys::SystemWatchChanged(watch->notified)) Saw(watch);
    return;
  }
  const Clock::time_point now = Clock::now();
  if (watch->looking) {
    FolderLook look;
    {
      std::lock_guard<std::mutex> hold(watch->looking->lock);
      if (!watch->looking->done) return;  // slow or hung: not waited for, and no other look meanwhile
      look = watch->looking->result;
      watch->memory = std::move(watch->looking->memory);
    }
    watch->looking.reset();
    watch->nextLook = std::max(now, watch->lookStarted + watch->interval);
    // The first look is compared with the folder as it was when the watch started: a change made
    // before the look's thread came to it is a change too.
    const bool changed = watch->looked ? !look.SameFolder(watch->last) || look.entryChanged
                                       : !look.exists || look.mtimeNs != watch->atStart.mtimeNs ||
                                             StartedWithinACoarseTick(*watch);
    watch->looked = true;
    watch->last = look;
    if (changed) Saw(watch);
    return;
  }
  if (now >= watch->nextLook) StartLook(watch, now);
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
  made->atStart = identity;
  made->startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
  if (ForcedToPoll()) Begin(made, false);  // no notification to spare: the poll's first look starts now
  {
    std::lock_guard<std::mutex> hold(watchesLock);
    watches.push_back(made);
  }
  watch = made;
  return S_OK;
}

bool NUVFolderWatchChanged(NUVFolderWatch* watch) {
  if (!watch) return false;
  Advance(watch);
  if (!watch->pending) return false;
  const Clock::time_point now = Clock::now();
  if (now < TellableAt(watch)) return false;
  watch->pending = false;
  watch->offered = false;
  watch->toldAt = now;
  return true;
}

bool NUVFolderWatchPolls(const NUVFolderWatch* watch) {
  if (!watch) return false;
  Begin(const_cast<NUVFolderWatch*>(watch));  // which it is, the system tells once notifications begin
  return !watch->notified;
}

void NUVBeginFolderWatches() {
  std::lock_guard<std::mutex> hold(watchesLock);
  for (NUVFolderWatch* watch : watches) Begin(watch);
}

void NUVStopFolderWatch(NUVFolderWatch*& watch) {
  if (!watch) return;
  {
    std::lock_guard<std::mutex> hold(watchesLock);
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
  }
  nuvsys::StopSystemWatch(watch->notified);
  if (watch->looking) watch->looking->abandoned = true;
  delete watch;  // a look still running keeps its own job and ends alone
  watch = nullptr;
}

int NUVFolderWatchCount() {
  std::lock_guard<std::mutex> hold(watchesLock);
  return static_cast<int>(watches.size());
}

NUVFolderWatchWait NUVFolderWatchWaitFor() {
  std::lock_guard<std::mutex> hold(watchesLock);
  NUVFolderWatchWait wait;
  const Clock::time_point now = Clock::now();
  Clock::time_point soonest = Clock::time_point::max();
  for (NUVFolderWatch* watch : watches) {
    Advance(watch);
    Clock::time_point at = Clock::time_point::max();
    if (const int fd = nuvsys::SystemWatchDescriptor(watch->notified); fd >= 0)
      wait.descriptors.push_back(fd);
    else if (watch->notified)  // notifications with nothing to wait on (Windows): asked four times a second
      at = now + kNotifiedWithoutDescriptor;
    if (watch->pending) {
      if (now < TellableAt(watch)) {
        at = std::min(at, TellableAt(watch));  // the burst's next change once the gap has passed, a change settled
      } else if (!watch->offered) {
        at = now;  // to be told now
        watch->offered = true;
        watch->offeredAt = now;
      } else {
        Clock::time_point again = watch->offeredAt + kBurstGap;  // woken for it, not taken yet: again later
        if (again <= now) watch->offeredAt = now, again = now + kBurstGap;
        at = std::min(at, again);
      }
    }
    if (!watch->notified) {
      if (watch->looking)  // asked again soon, less often the longer it takes, at most once an interval
        at = std::min(at, now + std::clamp<Clock::duration>(2 * (now - watch->lookStarted),
                                                            std::chrono::milliseconds(10), watch->interval));
      else
        at = std::min(at, std::max(now, watch->nextLook));
    }
    soonest = std::min(soonest, at);
  }
  if (soonest != Clock::time_point::max())
    wait.milliseconds = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(std::max(soonest, now) - now).count());
  return wait;
}
