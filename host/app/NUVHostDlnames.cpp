// NUVHostDlnames.cpp
// nuvhost dlnames: administration of the DLName store, and the workspace view.
#include <cstdio>

#include "NUVHostCommands.h"

void NUVHostEnsureDemoWorkspace() {}

int NUVHostShowWorkspace(const NUVHostOptions&) {
  std::puts("nuvhost: the DLName registry is being built");
  return 0;
}

int NUVHostDlnamesCommand(const NUVHostOptions&, const NUVHostArgs&) {
  std::fprintf(stderr, "nuvhost: dlnames is being built\n");
  return 1;
}
