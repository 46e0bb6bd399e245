// NUVSysCheckFailure.cpp
#include "NUVSysCheckFailure.h"

#include <cstdio>

namespace {
// Prints a failed check to the standard error, records it in a process-wide list and returns the
// process-wide answer. List and answer are function-local statics, built on first use, so call
// order between files does not matter.
int& Answer() {
  static int answer = 0;
  return answer;
}
std::vector<NUVCheckFailureReport>& Reports() {
  static std::vector<NUVCheckFailureReport> reports;
  return reports;
}
}  // namespace

int NUVSysCheckFailure(const char* expression, const char* file, int line) {
  NUVCheckFailureReport r{expression ? expression : "", file ? file : "", line};
  std::fprintf(stderr, "nuvhost: check failed: %s (%s:%d)\n", r.expression.c_str(), r.file.c_str(), line);
  std::fflush(stderr);
  // Moved only after the print above, which still reads r's strings.
  Reports().push_back(std::move(r));
  return Answer();
}

void NUVSysCheckFailureSetAnswer(int answer) { Answer() = answer; }

const std::vector<NUVCheckFailureReport>& NUVSysCheckFailureReports() { return Reports(); }

void NUVSysCheckFailureReset() {
  Reports().clear();
  Answer() = 0;
}
