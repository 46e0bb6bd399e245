// NUVHostMain.cpp
// nuvhost: the host application. Parses the options and hands the command to its group.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include "NUVEnv.h"
#include "NUVProcess.h"

#include "NUVFmuDocEnvManager.h"
#include "NUVHostCommands.h"
#include "NUVHostConsole.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostFileRequests.h"
#include "NUVHostModule.h"

namespace {

void PrintHelp() {
  std::puts(
      "usage: nuvhost [options] [command [arguments]]\n"
      "\n"
      "Options:\n"
      "  --help             this text\n"
      "  --admin            administrator mode (as NUV_SETTINGS_MODE=a)\n"
      "  --module PATH      the module library to load (default: the one beside nuvhost;\n"
      "                     NUV_MODULE_PATH overrides the default)\n"
      "  --script FILE      run console commands from FILE\n"
      "\n"
      "Commands:\n"
      "  (none)             at a terminal: the console; otherwise show the workspace and its DLName tree\n"
      "  console            the console: the windows as text and a user's actions as short commands,\n"
      "                     one a line (type help in it); ends with quit or the end of input (exit 0)\n"
      "  components         the module's classes, interfaces and exported creators (found by name)\n"
      "  open [--from DLNAME] [--multiple] [--title TEXT] [--type-row ROW] [--read-only]\n"
      "       [--select NAME... | --name TEXT | --cancel]\n"
      "                     File Selection as the host runs it through the DLName environment; without\n"
      "                     --select, --name or --cancel the user acts in the console until OK or Cancel;\n"
      "                     on OK prints the logical, printable and physical paths and document ids\n"
      "  save-as [--type TYPE] [--from DLNAME] [--title TEXT] [--type-row ROW] [--name TEXT | --cancel] [--yes]\n"
      "                     Save As of a new document (type Part by default); on OK saves it in the\n"
      "                     chosen file and prints what the host receives; --yes replaces a file\n"
      "  selectors          the DLName environment's document selector with its title and help texts\n"
      "  dlnames list       one definition a line: name, Unix folder, Windows folder, parent, lock\n"
      "  dlnames tree       the DLName tree with folders and locks\n"
      "  dlnames add NAME UNIX-FOLDER WINDOWS-FOLDER [PARENT]\n"
      "  dlnames remove NAME | rename OLD NEW | lock NAME | unlock NAME\n"
      "  dlnames export FILE | import FILE\n"
      "\n"
      "Files: the workspace is $NUV_HOME (default $XDG_DATA_HOME/nuvhost); the DLName store is\n"
      "$NUV_DLNAME_STORE, else $NUV_HOME/dlnames. A workspace without a store starts with demo\n"
      "DLNames and sample files in $NUV_HOME/demo.");
}

// The module's tools: nuvhost TOOL ARGUMENTS runs a row of the module's entry table.
void PrintToolsHelp(const NUVHostOptions& options) {
  std::printf("\nModule tools (nuvhost TOOL ARGUMENTS...):\n%s", NUVHostToolsHelp(options).c_str());
}

// The console's and the script's commands, and nuvhost's commands that need the module.
int RunCommand(const NUVHostOptions& options, const NUVHostArgs& rest, bool& handled) {
  handled = true;
  if (!options.scriptPath.empty()) {
    if (!rest.empty()) {
      std::fprintf(stderr, "nuvhost: --script takes no command (%s)\n", rest[0].c_str());
      return 2;
    }
    NUVHostConsole console(options);
    return console.RunScript(options.scriptPath);
  }
  bool terminal = NUVStandardInputIsTerminal();
  if ((rest.empty() && terminal) || (!rest.empty() && rest[0] == "console")) {
    if (rest.size() > 1) {
      std::fprintf(stderr, "nuvhost: console takes no arguments\n");
      return 2;
    }
    NUVHostConsole console(options);
    return console.Run(std::cin, terminal);
  }
  if (rest.empty() || rest[0] == "dlnames") {
    handled = false;
    return 0;
  }
  if (rest[0] == "components") return NUVHostComponentsCommand(options, NUVHostArgs(rest.begin() + 1, rest.end()));
  if (rest[0] == "open" || rest[0] == "save-as" || rest[0] == "selectors") return NUVHostFileRequestCommand(options, rest);
  NUVHostModule* module = NUVHostModule::Load(options);
  if (!module) return 2;
  if (const NUVFmuDLNameHostTool* tool = module->FindTool(rest[0])) {
    int status = NUVHostRunTool(*tool, rest);
    NUVHostCloseAllWindows();  // a window a tool opened ends with the command
    return status;
  }
  std::fprintf(stderr, "nuvhost: unknown command %s (see --help)\n", rest[0].c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  NUVHostOptions options;
  bool wantHelp = false;
  if (const char* m = std::getenv("NUV_MODULE_PATH"); m && *m) options.modulePath = m;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") { wantHelp = true; continue; }
    if (a == "--admin") { options.administrator = true; continue; }
    if (a == "--module" || a == "--script") {
      if (i + 1 >= argc) { std::fprintf(stderr, "nuvhost: %s needs a value\n", a.c_str()); return 2; }
      (a == "--module" ? options.modulePath : options.scriptPath) = argv[++i];
      continue;
    }
    if (a.size() > 1 && a[0] == '-') { std::fprintf(stderr, "nuvhost: unknown option %s (see --help)\n", a.c_str()); return 2; }
    break;
  }
  if (options.administrator) NUVSetEnv("NUV_SETTINGS_MODE", "a");
  NUVHostArgs rest(argv + i, argv + argc);
  if (wantHelp) {
    PrintHelp();
    PrintToolsHelp(options);
    return 0;
  }

  NUVHostEnsureDemoWorkspace();
  bool handled = false;
  int status = RunCommand(options, rest, handled);
  NUVFmuDocEnvManager::ReleaseProcessManager();
  if (handled) return status;
  if (rest.empty()) return NUVHostShowWorkspace(options);
  const std::string command = rest[0];
  NUVHostArgs args(rest.begin() + 1, rest.end());
  if (command == "dlnames") return NUVHostDlnamesCommand(options, args);
  std::fprintf(stderr, "nuvhost: unknown command %s (see --help)\n", command.c_str());
  return 2;
}
