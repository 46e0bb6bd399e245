// NUVFaultSeam.cpp
#include "NUVFaultSeam.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Makes chosen file operations fail, slows them or ends the process at a chosen step, as set by
// calls or by environment variables. One process-wide state holds a slot per operation, the crash
// step and the delay. The queries, and the delay setter, first load the environment, once; arming
// a fault, setting a crash step or resetting marks it as loaded, so variables not read by then are
// ignored.
struct Armed {
  int remaining = -1;  // calls before the failing one; -1 not armed
  bool always = false;
  int err = 0;
  std::string part;    // only calls on paths holding it count; empty: every call
};

struct SeamState {
  Armed ops[static_cast<int>(NUVFaultOp::Count_)];
  NUVSafeWriteStep crash = NUVSafeWriteStep::None;
  std::chrono::microseconds delay{0};
  bool loaded = false;
};

SeamState& State() {
  static SeamState s;
  return s;
}

int OpFromName(const std::string& name) {
  // The index of a name is cast to NUVFaultOp, so the order here must follow the enumerators.
  static const char* names[] = {"open", "stat", "mkdir", "write", "flush", "rename", "readdir", "read", "remove"};
  for (int i = 0; i < static_cast<int>(NUVFaultOp::Count_); ++i)
    if (name == names[i]) return i;
  return -1;
}

void LoadFromEnvironment() {
  SeamState& s = State();
  if (s.loaded) return;
  s.loaded = true;
  if (const char* faults = std::getenv("NUV_FAULT")) {
    std::string all(faults);
    std::size_t start = 0;
    // Items are "op:n:err" or "op:n:err:part", separated by commas: "write:3:28:store" fails the
    // third write on a path holding "store" with 28. The part runs to the end of the item and may
    // itself hold colons. Items with fewer than two colons or an unknown operation are skipped.
    while (start <= all.size()) {
      std::size_t end = all.find(',', start);
      std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::size_t c1 = item.find(':'), c2 = item.find(':', c1 == std::string::npos ? 0 : c1 + 1);
      if (c1 != std::string::npos && c2 != std::string::npos) {
        int op = OpFromName(item.substr(0, c1));
        int n = std::atoi(item.substr(c1 + 1, c2 - c1 - 1).c_str());
        std::size_t c3 = item.find(':', c2 + 1);
        int err = std::atoi(item.substr(c2 + 1, c3 == std::string::npos ? std::string::npos : c3 - c2 - 1).c_str());
        std::string part = c3 == std::string::npos ? std::string() : item.substr(c3 + 1);
        if (op >= 0) NUVFaultFailNth(static_cast<NUVFaultOp>(op), n, err, part.empty() ? nullptr : part.c_str());
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (const char* delay = std::getenv("NUV_FAULT_DELAY")) {
    char* end = nullptr;
    const double milliseconds = std::strtod(delay, &end);
    // The whole text must be a positive number: "1.5" gives 1500 microseconds, "2ms" is ignored.
    if (end != delay && !*end && milliseconds > 0)
      s.delay = std::chrono::microseconds(static_cast<long long>(milliseconds * 1000));
  }
  if (const char* step = std::getenv("NUV_FAULT_CRASH")) {
    if (!std::strcmp(step, "after-temp")) s.crash = NUVSafeWriteStep::AfterTemp;
    else if (!std::strcmp(step, "after-write")) s.crash = NUVSafeWriteStep::AfterWrite;
    else if (!std::strcmp(step, "after-flush")) s.crash = NUVSafeWriteStep::AfterFlush;
    else if (!std::strcmp(step, "after-rename")) s.crash = NUVSafeWriteStep::AfterRename;
    else if (!std::strcmp(step, "mid-append")) s.crash = NUVSafeWriteStep::MidAppend;
    else if (!std::strcmp(step, "after-append")) s.crash = NUVSafeWriteStep::AfterAppend;
  }
}

}  // namespace

void NUVFaultFailNth(NUVFaultOp op, int n, int err, const char* pathPart) {
  SeamState& s = State();
  s.loaded = true;
  // Arming an operation again replaces its earlier fault. An n of 0 fails every matching call, and
  // a negative n acts like 1.
  Armed& a = s.ops[static_cast<int>(op)];
  a.always = n == 0;
  a.remaining = n > 0 ? n - 1 : 0;
  a.err = err;
  a.part = pathPart ? pathPart : "";
}

void NUVFaultCrashAt(NUVSafeWriteStep step) {
  State().loaded = true;
  State().crash = step;
}

void NUVFaultSetDelay(std::chrono::microseconds delay) {
  LoadFromEnvironment();
  State().delay = delay.count() > 0 ? delay : std::chrono::microseconds(0);
}

std::chrono::microseconds NUVFaultDelay() {
  LoadFromEnvironment();
  return State().delay;
}

void NUVFaultReset() {
  SeamState& s = State();
  for (auto& a : s.ops) a = Armed();
  s.crash = NUVSafeWriteStep::None;
  s.delay = std::chrono::microseconds(0);
  s.loaded = true;
}

int NUVFaultShouldFail(NUVFaultOp op, int& err, const char* path) {
  LoadFromEnvironment();
  Armed& a = State().ops[static_cast<int>(op)];
  if (a.remaining < 0) return 0;
  // Tested before the countdown, so calls on other paths don't use it up.
  if (!a.part.empty() && (!path || !std::strstr(path, a.part.c_str()))) return 0;
  if (a.always) { err = a.err; return 1; }
  // With n = 3, remaining starts at 2: two matching calls pass, the third fails and disarms the
  // slot.
  if (a.remaining > 0) { --a.remaining; return 0; }
  a.remaining = -1;
  err = a.err;
  return 1;
}

bool NUVFaultArmed(NUVFaultOp op) {
  LoadFromEnvironment();
  return State().ops[static_cast<int>(op)].remaining >= 0;
}

void NUVFaultReachStep(NUVSafeWriteStep step) {
  LoadFromEnvironment();
  // None is also the unarmed value, so it must not match. _Exit skips exit handlers and stream
  // flushing, as a crash would.
  if (step != NUVSafeWriteStep::None && State().crash == step) std::_Exit(NUVFaultCrashExitStatus);
}
