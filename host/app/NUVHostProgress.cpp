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
bool atTerminal = false;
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

void ShowLine(unsigned long long entriesRead, const char* folder) {
  if (Clock::now() - started < Delay()) return;
  std::fprintf(stderr, "\rnuvhost: %llu entries read", entriesRead - entriesBefore);
  if (folder) std::fprintf(stderr, ", reading %s (Ctrl-C cancels)", folder);
  std::fputs("\x1b[K", stderr);
  std::fflush(stderr);
  shown = true;
}

void Show(unsigned long long entriesRead) { ShowLine(entriesRead, nullptr); }

// While a folder is read: Ctrl-C cancels it, and the count grows at a terminal.
void KeepAlive(const NUVFolderReadProgress& progress) {
  if (progress.finished) return;
  if (NUVTakeInterrupt()) NUVCancelFolderReads();
  if (atTerminal) ShowLine(NUVEntriesRead() + progress.entriesRead, progress.folder);
}

}  // namespace

void NUVHostProgressBegin() {
  NUVResumeFolderReads();  // a command cancelled before does not cancel this one (the console's too)
  if (depth++ > 0) return;
  NUVSetFolderReadKeepAlive(&KeepAlive);
  atTerminal = NUVStandardErrorIsTerminal();
  if (!atTerminal) return;
  started = Clock::now();
  entriesBefore = NUVEntriesRead();
  shown = false;
  NUVSetProgressObserver(&Show);
}

void NUVHostProgressEnd() {
  if (depth == 0 || --depth > 0) return;
  NUVSetFolderReadKeepAlive(nullptr);
  NUVResumeFolderReads();
  if (!atTerminal) return;
  NUVSetProgressObserver(nullptr);
  NUVHostProgressClear();
}

void NUVHostProgressClear() {
  if (!shown) return;
  std::fputs("\r\x1b[K", stderr);  // the line goes: the command's own output follows
  std::fflush(stderr);
  shown = false;
}
