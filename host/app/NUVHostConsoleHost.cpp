// NUVHostConsoleHost.cpp
// Console commands of the host itself: help, quit, and nuvhost's own commands (components, dlnames,
// the workspace, the module's tools by their names).
#include <cstdio>

#include "NUVHostConsole.h"
#include "NUVHostModule.h"

namespace {

NUVHostArgs WithoutWord(const NUVHostArgs& args) { return NUVHostArgs(args.begin() + 1, args.end()); }

int Help(NUVHostConsole& console, const NUVHostArgs&) {
  std::fputs(NUVHostConsole::Help().c_str(), stdout);
  std::printf("Module tools (by their names):\n%s", NUVHostToolsHelp(console.Options()).c_str());
  return 0;
}

int QuitCommand(NUVHostConsole& console, const NUVHostArgs&) {
  console.Quit();
  return 0;
}

int Echo(NUVHostConsole&, const NUVHostArgs& args) {
  std::string text;
  for (std::size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
  std::printf("%s\n", text.c_str());
  return 0;
}

int Components(NUVHostConsole& console, const NUVHostArgs& args) {
  int status = NUVHostComponentsCommand(console.Options(), WithoutWord(args));
  return status ? console.Fail("components failed (status " + std::to_string(status) + ")") : 0;
}

int Dlnames(NUVHostConsole& console, const NUVHostArgs& args) {
  std::fflush(stdout);
  int status = NUVHostDlnamesCommand(console.Options(), WithoutWord(args));
  return status ? console.Fail("dlnames failed (status " + std::to_string(status) + ")") : 0;
}

int Workspace(NUVHostConsole& console, const NUVHostArgs&) {
  int status = NUVHostShowWorkspace(console.Options());
  return status ? console.Fail("workspace failed (status " + std::to_string(status) + ")") : 0;
}

// A module tool named by the line's first word.
int RunModuleTool(NUVHostConsole& console, const NUVHostArgs& args) {
  NUVHostModule* module = NUVHostModule::Load(console.Options());
  const NUVFmuDLNameHostTool* tool = module ? module->FindTool(args[0]) : nullptr;
  if (!tool) return -1;
  int status = NUVHostRunTool(*tool, args);
  return status ? console.Fail(args[0] + " failed (status " + std::to_string(status) + ")") : 0;
}

const NUVHostConsoleCommand kHostCommands[] = {
    {"help", "", "this text", &Help},
    {"quit", "", "leave the console (as the end of input does)", &QuitCommand},
    {"echo", "TEXT...", "print the text", &Echo},
    {"workspace", "", "the workspace and its DLName tree", &Workspace},
    {"dlnames", "SUBCOMMAND ...", "administration of the DLName store, as nuvhost dlnames", &Dlnames},
    {"components", "", "the module's classes, interfaces and creators", &Components},
};
const NUVHostConsoleGroup hostGroup("Host", kHostCommands);

const bool fallback = (NUVHostConsole::SetFallback(&RunModuleTool), true);

}  // namespace
