// NUVProgress.cpp
#include "NUVProgress.h"

#include <atomic>

namespace {

std::atomic<NUVProgressObserver> gObserver{nullptr};
std::atomic<unsigned long long> gEntriesRead{0};

}  // namespace

NUVProgressObserver NUVSetProgressObserver(NUVProgressObserver observer) {
  return gObserver.exchange(observer);
}

unsigned long long NUVEntriesRead() { return gEntriesRead; }

void NUVNoteEntryRead() {
  const unsigned long long read = ++gEntriesRead;
  if (read % NUVProgressStep != 0) return;
  if (NUVProgressObserver observer = gObserver.load()) observer(read);
}
