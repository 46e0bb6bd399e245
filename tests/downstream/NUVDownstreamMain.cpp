// NUVDownstreamMain.cpp
// nuvdownstream TOOL ARGUMENTS...: runs a tool of the downstream module, its output on stdout.
#include "nuvdownstreamtools_export.h"

#include <cstdio>
#include <cstring>

#include "NUVFmuDLNameHostEntry.h"

// Finds the tool named by the first argument in the module's own table, by exact name, and exits
// with the status the tool returns.
extern "C" NUVDOWNSTREAMTOOLS_EXPORT const NUVFmuDLNameHostTool* NUVDownstreamTools(unsigned int* count);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nuvdownstream TOOL [ARGUMENTS...]\n");
    return 2;
  }
  unsigned int count = 0;
  const NUVFmuDLNameHostTool* tools = NUVDownstreamTools(&count);
  // The tool sees its own name as its first argument: "nuvdownstream folder A" calls it with a
  // count of 2. Output goes to stdout as it comes, errors to stderr behind the program's name.
  for (unsigned int i = 0; i < count; ++i)
    if (std::strcmp(tools[i].name, argv[1]) == 0)
      return tools[i].run(argc - 1, argv + 1, [](void*, const char* text) { std::fputs(text, stdout); },
                          [](void*, const char* text) {
                            std::fputs("nuvdownstream: ", stderr);
                            std::fputs(text, stderr);
                          },
                          nullptr);
  // Exit status 2, as for a missing tool name, sets a wrong call apart from a tool's status 1.
  std::fprintf(stderr, "nuvdownstream: unknown tool %s\n", argv[1]);
  return 2;
}
