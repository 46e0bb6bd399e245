// NUVHostCommands.h
// The commands of nuvhost, one function per command group, each in its own source file.
#pragma once
#include <string>
#include <vector>

struct NUVHostOptions {
  std::string modulePath;       // --module or NUV_MODULE_PATH; empty: the library beside nuvhost
  std::string scriptPath;       // --script FILE
  bool administrator = false;   // --admin
};

using NUVHostArgs = std::vector<std::string>;

// nuvhost with no command: the workspace and its DLName tree.
int NUVHostShowWorkspace(const NUVHostOptions& options);
// nuvhost dlnames ...
int NUVHostDlnamesCommand(const NUVHostOptions& options, const NUVHostArgs& args);
// Creates the demo workspace when the workspace is new; prints where to err when it does.
void NUVHostEnsureDemoWorkspace();
