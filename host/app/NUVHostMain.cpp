// NUVHostMain.cpp
// nuvhost: the host application. Parses the options and hands the command to its group.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NUVHostCommands.h"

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
      "  (none)             show the workspace and its DLName tree\n"
      "  dlnames list       one definition a line: name, Unix folder, Windows folder, parent, lock\n"
      "  dlnames tree       the DLName tree with folders and locks\n"
      "  dlnames add NAME UNIX-FOLDER WINDOWS-FOLDER [PARENT]\n"
      "  dlnames remove NAME | rename OLD NEW | lock NAME | unlock NAME\n"
      "  dlnames export FILE | import FILE\n"
      "\n"
      "Files: the workspace is $NUV_HOME (default $XDG_DATA_HOME/nuvhost); the DLName store is\n"
      "$NUV_DLNAME_STORE, else $NUV_HOME/dlnames.");
}

}  // namespace

int main(int argc, char** argv) {
  NUVHostOptions options;
  if (const char* m = std::getenv("NUV_MODULE_PATH"); m && *m) options.modulePath = m;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") { PrintHelp(); return 0; }
    if (a == "--admin") { options.administrator = true; continue; }
    if (a == "--module" || a == "--script") {
      if (i + 1 >= argc) { std::fprintf(stderr, "nuvhost: %s needs a value\n", a.c_str()); return 2; }
      (a == "--module" ? options.modulePath : options.scriptPath) = argv[++i];
      continue;
    }
    if (a.size() > 1 && a[0] == '-') { std::fprintf(stderr, "nuvhost: unknown option %s (see --help)\n", a.c_str()); return 2; }
    break;
  }
  if (options.administrator) ::setenv("NUV_SETTINGS_MODE", "a", 1);
  NUVHostArgs rest(argv + i, argv + argc);

  NUVHostEnsureDemoWorkspace();
  if (rest.empty()) return NUVHostShowWorkspace(options);
  const std::string command = rest[0];
  NUVHostArgs args(rest.begin() + 1, rest.end());
  if (command == "dlnames") return NUVHostDlnamesCommand(options, args);
  std::fprintf(stderr, "nuvhost: unknown command %s (see --help)\n", command.c_str());
  return 2;
}
