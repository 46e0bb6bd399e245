// NUVCallOnExit.cpp
#include "NUVCallOnExit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct ExitCall {
  NUVExitFunction function;
  int priority;
};

std::vector<ExitCall>& ExitCalls() {
  static std::vector<ExitCall> calls;  // built before the handler is registered, so it outlives it
  return calls;
}

void RunExitCalls() {
  std::vector<ExitCall>& calls = ExitCalls();
  // Newest first among equal priorities: walk a copy sorted stably by priority from the back.
  std::vector<ExitCall> order(calls.rbegin(), calls.rend());
  std::stable_sort(order.begin(), order.end(),
                   [](const ExitCall& a, const ExitCall& b) { return a.priority < b.priority; });
  calls.clear();
  for (const ExitCall& c : order) c.function();
}

}  // namespace

HRESULT NUVCallOnExit(NUVExitFunction function, int priority) {
  if (!function) return E_FAIL;
  std::vector<ExitCall>& calls = ExitCalls();
  static const bool registered = std::atexit(RunExitCalls) == 0;
  if (!registered) return E_FAIL;
  for (const ExitCall& c : calls)
    if (c.function == function && c.priority == priority) return S_OK;
  calls.push_back({function, priority});
  return S_OK;
}
