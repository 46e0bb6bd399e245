// NUVHostProgress.cpp
#include "NUVHostProgress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <string>

#include "NUVEnv.h"
#include "NUVPrintable.h"
#include "NUVProgress.h"
#include "NUVTerminal.h"

namespace {

bool cancelledByPerson = false;  // Ctrl-C cancelled a read of the command running now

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

// text cut to at most width bytes, at the start of a UTF-8 character. A character never takes more
// columns than it has bytes, so the cut text never takes more than width columns.
std::string Cut(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  std::size_t end = width;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return text.substr(0, end);
}

// The progress line, cut to fit a terminal of columns columns (0: unknown, not cut) without
// reaching its last column, where the terminal would wrap: a long folder keeps its end, after "...".
std::string ProgressLine(unsigned long long entries, const char* folder, int columns) {
  const std::string head = "nuvhost: " + std::to_string(entries) + " entries read";
  if (!folder) return columns > 0 ? Cut(head, static_cast<std::size_t>(columns - 1)) : head;
  const std::string name = NUVEscapedText(std::string_view(folder));
  const std::string before = ", reading ", after = " (Ctrl-C cancels)";
  const std::string line = head + before + name + after;
  if (columns <= 0 || line.size() < static_cast<std::size_t>(columns)) return line;
  const std::size_t width = static_cast<std::size_t>(columns - 1);
  const std::size_t fixed = head.size() + before.size() + 3 + after.size();
  if (width < fixed + 8) return Cut(line, width);  // too narrow for a useful part of the folder
  std::size_t start = name.size() - (width - fixed);
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0u) == 0x80u) ++start;
  return head + before + "..." + name.substr(start) + after;
}

void ShowLine(unsigned long long entriesRead, const char* folder) {
  if (Clock::now() - started < Delay()) return;
  // The width is asked at each refresh: a terminal resized meanwhile gets a line that fits it.
  const std::string line = ProgressLine(entriesRead - entriesBefore, folder, NUVStandardErrorColumns());
  std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  std::fflush(stderr);
  shown = true;
}

void Show(unsigned long long entriesRead) { ShowLine(entriesRead, nullptr); }

// While a folder is read: Ctrl-C cancels it, and the count grows at a terminal.
void KeepAlive(const NUVFolderReadProgress& progress) {
  if (progress.finished) return;
  if (NUVTakeInterrupt()) {
    NUVCancelFolderReads();
    cancelledByPerson = true;
  }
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
  if (cancelledByPerson) {  // what the command showed is what was read before: the person is told
    cancelledByPerson = false;
    NUVHostProgressClear();
    std::fputs("nuvhost: the read was cancelled: what is shown is only what was read before\n", stderr);
    std::fflush(stderr);
  }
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
