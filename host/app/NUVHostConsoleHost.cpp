// NUVHostConsoleHost.cpp
// Console commands of the host itself: help, quit, echo; and every command of nuvhost's table
// (dlnames, components, workspace, open, the module's tools) by its name.
#include <cstdio>
#include <iostream>

#include "NUVProcess.h"
#include "NUVHostCommandTable.h"
#include "NUVHostConsole.h"

namespace {

int Help(NUVHostConsole& console, const NUVHostArgs&) {
  std::fputs(NUVHostConsole::Help().c_str(), stdout);
  std::printf("nuvhost's commands and the module's tools (NAME --help tells more):\n");
  for (const NUVHostCommand& c : NUVHostCommandTable(console.Options(), true))
    if (c.name != "console") std::fputs(NUVHostCommandSummaryLine(c).c_str(), stdout);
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

// A command of nuvhost's table named by the line's first words; -1 when there is none.
int RunTableCommand(NUVHostConsole& console, const NUVHostArgs& words) {
  NUVHostOptions options = console.Options();
  options.console = &console;
  const std::vector<NUVHostCommand> table = NUVHostCommandTable(options, true);
  std::size_t nameWords = 0;
  bool group = false;
  const NUVHostCommand* command = NUVHostFindCommand(table, words, nameWords, group);
  if (group && !command) {
    std::fputs(NUVHostGroupHelp(table, words[0]).c_str(), stdout);
    return console.Fail(words.size() > 1 ? "unknown " + words[0] + " subcommand " + words[1]
                                         : words[0] + " needs a subcommand");
  }
  if (!command || command->name == "console") return -1;
  NUVHostFlushOutput();
  std::string usageError;
  int status = NUVHostRunCommand(*command, options, NUVHostArgs(words.begin() + static_cast<long>(nameWords), words.end()),
                                 usageError);
  NUVHostFlushOutput();
  if (!usageError.empty()) return console.Fail(command->name + ": " + usageError);
  return status;  // the console says which command failed unless the command said why
}

const NUVHostConsoleCommand kHostCommands[] = {
    {"help", "", "this text", &Help},
    {"quit", "", "leave the console (as the end of input does)", &QuitCommand},
    {"echo", "TEXT...", "print the text", &Echo},
};
const NUVHostConsoleGroup hostGroup("Console", kHostCommands);

const bool fallback = (NUVHostConsole::SetFallback(&RunTableCommand), true);

}  // namespace

int NUVHostConsoleRun(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  NUVHostConsole console(options);
  return console.Run(std::cin, NUVStandardInputIsTerminal());
}
