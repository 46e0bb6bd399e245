// NUVProgress.cpp
#include "NUVProgress.h"

#include <atomic>

namespace {

// Keeps the process-wide state of folder reads in atomics, so threads can count entries, swap
// callbacks and ask for cancelling without a mutex. Cancelling only sets a flag, which readers
// have to poll and which stays set until reads are resumed.
std::atomic<NUVProgressObserver> gObserver{nullptr};
std::atomic<unsigned long long> gEntriesRead{0};
std::atomic<NUVFolderReadKeepAlive> gKeepAlive{nullptr};
std::atomic<bool> gCancelled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "cancelling is safe in a signal handler");
std::atomic<bool> gInWorker{true};

}  // namespace

NUVProgressObserver NUVSetProgressObserver(NUVProgressObserver observer) {
  return gObserver.exchange(observer);
}

unsigned long long NUVEntriesRead() { return gEntriesRead; }

void NUVNoteEntryRead() {
  // Tests the increment's own result, so with several threads counting, just one sees 256, 512 and
  // so on.
  const unsigned long long read = ++gEntriesRead;
  if (read % NUVProgressStep != 0) return;
  // Loaded once, so a concurrent reset to null cannot fall between the test and the call.
  if (NUVProgressObserver observer = gObserver.load()) observer(read);
}

NUVFolderReadKeepAlive NUVSetFolderReadKeepAlive(NUVFolderReadKeepAlive keepAlive) {
  return gKeepAlive.exchange(keepAlive);
}

void NUVCancelFolderReads() { gCancelled.store(true); }
void NUVResumeFolderReads() { gCancelled.store(false); }
bool NUVFolderReadsCancelled() { return gCancelled.load(); }

bool NUVSetFolderReadWorker(bool inWorker) { return gInWorker.exchange(inWorker); }
bool NUVFolderReadWorker() { return gInWorker.load(); }

NUVFolderReadKeepAlive NUVFolderReadKeepAliveNow() { return gKeepAlive.load(); }
