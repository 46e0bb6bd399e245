// NUVHostProgress.cpp
#include "NUVHostProgress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "NUVEnv.h"
#include "NUVProgress.h"
#include "NUVTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;

int depth = 0;
Clock::time_point started;
unsigned long long entriesBefore = 0;
bool shown = false;

// How long a command runs before its progress is shown: $NUV_PROGRESS_AFTER seconds, else 1.
Clock::duration Delay() {
  double seconds = 1.0;
  if (const char* text = NUVGetEnv("NUV_PROGRESS_AFTER"); text && *text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end && !*end && value >= 0) seconds = value;
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void Show(unsigned long long entriesRead) {
  if (Clock::now() - started < Delay()) return;
  std::fprintf(stderr, "\rnuvhost: %llu entries read", entriesRead - entriesBefore);
  std::fflush(stderr);
  shown = true;
}

}  // namespace

void NUVHostProgressBegin() {
  if (depth++ > 0 || !NUVStandardErrorIsTerminal()) return;
  started = Clock::now();
  entriesBefore = NUVEntriesRead();
  shown = false;
  NUVSetProgressObserver(&Show);
}

void NUVHostProgressEnd() {
  if (depth == 0 || --depth > 0) return;
  NUVSetProgressObserver(nullptr);
  NUVHostProgressClear();
}

void NUVHostProgressClear() {
  if (!shown) return;
  std::fputs("\r\x1b[K", stderr);  // the line goes: the command's own output follows
  std::fflush(stderr);
  shown = false;
}
