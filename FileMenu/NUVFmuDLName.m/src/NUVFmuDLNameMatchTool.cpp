// NUVFmuDLNameMatchTool.cpp
#include "NUVFmuDLNameMatchTool.h"

#include <cstring>
#include <string>

#include "NUVFmuDLNameToolOutput.h"
#include "NUVFmuDLNameToolsMatch.h"

namespace {

// Turns the command line into one pattern and tests the names after it in turn, writing a verdict
// line for each. A usage error ends the run through Fail with code 2 before any verdict is
// written.
const char kUsage[] = "usage: nuvhost match [--ignore-case] PATTERN NAME...";

}  // namespace

int NUVFmuDLNameMatchToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  bool ignoreCase = false;
  int i = 1;
  for (; i < argc && argv[i] && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    // A bare "--" ends the options, so a pattern may itself start with dashes: "match -- --a b"
    // tests b against "--a".
    if (std::strcmp(argv[i], "--") == 0) { ++i; break; }
    if (std::strcmp(argv[i], "--ignore-case") == 0) { ignoreCase = true; continue; }
    return out.Fail(2, std::string("match: unknown option ") + argv[i] + " (" + kUsage + ")");
  }
  if (argc - i < 2) return out.Fail(2, std::string("match: a pattern and a name are needed (") + kUsage + ")");
  NUVUnicodeString pattern(argv[i]);
  // Lowered before the matcher is built from it; names go to MatchLowered as typed.
  if (ignoreCase) pattern.ToLower();
  const NUVFmuDLNameToolsMatch matcher(pattern);
  for (++i; i < argc; ++i) {
    const NUVUnicodeString name(argv[i]);
    // Match answers 0 for a match; the tool prints 1 for a match.
    out((ignoreCase ? matcher.MatchLowered(name) : matcher.Match(name)) == 0 ? "1\n" : "0\n");
  }
  return 0;
}
