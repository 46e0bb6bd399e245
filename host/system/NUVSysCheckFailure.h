// NUVSysCheckFailure.h
// The host's report of a failed internal check: the caller names the expression, source file and line;
// the report goes to the standard error and the answer tells the caller whether to go on as if the
// check had held (nonzero) or to skip (0, the host's answer).
#pragma once
#include "NUVSystemExport.h"
#include <string>
#include <vector>

NUVSYSTEM_EXPORT int NUVSysCheckFailure(const char* expression, const char* file, int line);

// For tests: the answer the next reports give (0 unless set), and what was reported.
struct NUVSYSTEM_EXPORT NUVCheckFailureReport {
  std::string expression;
  std::string file;
  int line = 0;
};
NUVSYSTEM_EXPORT void NUVSysCheckFailureSetAnswer(int answer);
NUVSYSTEM_EXPORT const std::vector<NUVCheckFailureReport>& NUVSysCheckFailureReports();
// Clears the reports and sets the answer back to 0.
NUVSYSTEM_EXPORT void NUVSysCheckFailureReset();
