// NUVHostMain.cpp
// nuvhost: the host application. Reads its own options, then runs the command the words after them
// name, from the table of commands.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include "NUVEnv.h"
#include "NUVProcess.h"
#include "NUVUnicodeString.h"

#include "NUVFmuDocEnvManager.h"
#include "NUVHostCommandTable.h"
#include "NUVHostConsole.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostDesktop.h"
#include "NUVHostModule.h"
#include "NUVHostRequest.h"
#include "NUVDlgDialog.h"

#ifndef NUV_VERSION
#define NUV_VERSION "unknown"
#endif

namespace {

// nuvhost's own options, before the command.
NUVHostCommand HostOptions() {
  // This entry is never run: Main passes it to the argument parser, and the help, the manual page
  // and the completion script take their option lists from it.
  NUVHostCommand c;
  c.name = "";
  c.options = {
      {"--admin", "", "administrator mode (as NUV_SETTINGS_MODE=a)"},
      {"--module", "PATH", "the module library to load (default: $NUV_MODULE_PATH, else the one beside nuvhost)"},
      {"--script", "FILE", "run console commands from FILE; the first failing line stops it (exit 1)"},
      {"--gui", "", "the windows on the desktop (exit 2 without a display)"},
      {"--console", "", "the windows in the console, also with a display"},
      {"--version", "", "the version of nuvhost"},
      {"--manual-page", "", "print the manual page nuvhost(1), in man(7) format"},
      {"--bash-completion", "", "print the bash completion script for nuvhost"},
  };
  c.mostOperands = -1;
  return c;
}

// What the help says of each system: how a list variable separates its folders, the default workspace.
#ifdef _WIN32
#define NUV_HOST_LIST_SEPARATOR "(;)"
#define NUV_HOST_HOME_DEFAULT "                          (default %APPDATA%\\nuvhost)\n"
#else
// Both macros must expand to string literals, because kEnvironment joins them to its neighbours by
// placing them side by side.
#define NUV_HOST_LIST_SEPARATOR "(:)"
#define NUV_HOST_HOME_DEFAULT                                      \
  "                          (default $XDG_DATA_HOME/nuvhost, that is\n" \
  "                          ~/.local/share/nuvhost)\n"
#endif

// Printed as it stands by the help and also passed to the manual page, so a change here shows in
// both. The explanations start at column 26.
const char kEnvironment[] =
    "Environment:\n"
    "  NUV_HOME                the workspace: DLName store, settings, preferences\n"
    NUV_HOST_HOME_DEFAULT
    "  XDG_DATA_HOME           where the default workspace lies\n"
    "  NUV_DLNAME_STORE        the DLName store file (default $NUV_HOME/dlnames)\n"
    "  NUV_SETTINGS_MODE       u user (default) or a administrator\n"
    "  NUVReferenceSettingPath the site's reference folder (DLNames and settings)\n"
    "  NUV_RESOURCE_PATH       folders searched first for resources and catalogs " NUV_HOST_LIST_SEPARATOR "\n"
    "  NUV_MODULE_PATH         the module library (default: the one beside nuvhost)\n"
    "  NUV_COMPAT_LEVEL        gates up to this compatibility level answer true\n"
    "  NUV_COMPAT_LEVEL_<n>    1 or 0: the gate of one compatibility level\n"
    "  NUV_DLNAME_NEW_UI       1 or 0: the new DLName user interface (default 0)\n"
    "  NUV_RECORD              capture or replay: the session recorder\n"
    "  NUV_PROGRESS_AFTER      seconds a command runs before it shows at a terminal\n"
    "                          the entries of folders read so far (default 1)\n"
    "  NUV_LOCK_WAIT           seconds a writer waits for a file's lock (default 10)\n"
    "  NUV_WATCH_POLL          seconds between looks at a shown folder on a network\n"
    "                          file system or on Windows (default 2)\n"
    "  NUV_WATCH_FORCE_POLL    for testing: 1 makes every folder watch poll\n"    "  NUV_FAULT               for testing: make the n-th file operation fail\n"
    "  NUV_FAULT_DELAY         for testing: ms each folder read and status call waits\n"
    "  NUV_FAULT_CRASH         for testing: end at a step of a safe write\n";

const char kExitStatus[] =
    "Exit status:\n"
    "  0  done\n"
    "  1  refused or failed (one line on stderr says why)\n"
    "  2  bad usage, or the module cannot be loaded\n";

const char kDescription[] =
    "The host application of the DLName file menu: loads the DLName module and lets\n"
    "a person or a script use its dialogs and tools. Without a command: the console\n"
    "at a terminal, otherwise the workspace and its DLName tree.\n";

const char kWorkspaceNote[] =
    "A workspace without a DLName store starts with demo DLNames and sample files in\n"
    "$NUV_HOME/demo, made by the first command that uses it.\n";

// The order is usage, options, commands, exit status, environment, workspace. Option explanations
// start at column 24.
void PrintHelp(const NUVHostCommand& host, const std::vector<NUVHostCommand>& table) {
  std::string help = std::string("usage: nuvhost [OPTION...] [COMMAND [ARGUMENT...]]\n") + kDescription + "\nOptions:\n";
  for (const NUVHostOption& o : host.options) {
    std::string head = "  " + o.name + (o.TakesValue() ? "=" + o.value : "");
    // Pads the option to the 24 columns the explanation starts at: "  --module=PATH" has 15
    // characters and gets 9 blanks. A head of 24 or more gets one blank instead, so that it never
    // runs into its explanation.
    head.resize(head.size() < 24 ? 24 : head.size() + 1, ' ');
    help += NUVHostWrap(head, o.help, 24);
  }
  // --help is not among the host's options, so its line is added by hand: 8 characters and 16
  // blanks make the same 24 columns.
  help += NUVHostWrap(std::string("  --help") + std::string(16, ' '), "this text", 24);
  help += "\nCommands (nuvhost COMMAND --help tells more):\n";
  for (const NUVHostCommand& c : table) help += NUVHostCommandSummaryLine(c);
  help += "\n";
  help += kExitStatus;
  help += "\n";
  help += kEnvironment;
  help += std::string("\n") + kWorkspaceNote;
  NUVHostWriteOutput(help);
}

// With an empty command the line reads "nuvhost: REASON (see nuvhost --help)"; with command x it
// reads "nuvhost: x: REASON (see nuvhost x --help)". The result is the exit status for bad usage,
// so callers return it directly.
int UsageError(const std::string& command, const std::string& reason) {
  const std::string where = command.empty() ? "" : command + ": ";
  std::fprintf(stderr, "nuvhost: %s%s (see nuvhost %s--help)\n", where.c_str(), reason.c_str(),
               command.empty() ? "" : (command + " ").c_str());
  return 2;
}

// The subcommand names of a group, "list, tree, ...".
std::string Subcommands(const std::vector<NUVHostCommand>& table, const std::string& group) {
  // A name belongs to the group when it starts with the group and a blank. The blank keeps group
  // "ab" from taking in "abc d"; for "ab d" the part after it, "d", is listed.
  std::string names;
  for (const NUVHostCommand& c : table)
    if (c.name.rfind(group + " ", 0) == 0) names += (names.empty() ? "" : ", ") + c.name.substr(group.size() + 1);
  return names;
}

// Whether a window a person sees is shown (the host's frames are none).
bool WindowsShown() {
  for (NUVDlgDialog* window : NUVDlgDialog::GetShownWindows())
    if (!window->IsApplicationFrame()) return true;
  return false;
}

// Finds the command that the leading words name, runs it with the remaining words, then deals with
// the windows it left open. The result is the exit status of the process unless the output check
// changes it.
int RunWords(const NUVHostOptions& options, const NUVHostArgs& words) {
  if (words.empty()) {
    // No command: the console at a terminal, else the workspace.
    const std::vector<NUVHostCommand> table = NUVHostCommandTable(options, false);
    std::size_t n = 0;
    bool group = false;
    const NUVHostArgs name = {NUVStandardInputIsTerminal() ? "console" : "workspace"};
    std::string usageError;
    // The lookup is dereferenced without a test, so the table made with false must hold both
    // "console" and "workspace".
    return NUVHostRunCommand(*NUVHostFindCommand(table, name, n, group), options, {}, usageError);
  }
  std::vector<NUVHostCommand> table = NUVHostCommandTable(options, false);
  std::size_t nameWords = 0;
  bool group = false;
  const NUVHostCommand* command = NUVHostFindCommand(table, words, nameWords, group);
  // The module is loaded here only for a word that is neither a command nor a group in the first
  // table. Names that table knows get past this point without it.
  if (!command && !group) {
    if (!NUVHostModule::Load(options)) return 2;  // it said why
    // command is null here, so replacing the table leaves no pointer to an old entry. It has to be
    // looked up again in the new table, which must then live until the command has run.
    table = NUVHostCommandTable(options, true);
    command = NUVHostFindCommand(table, words, nameWords, group);
  }
  // The first word names a group but no command was found: asking for help succeeds, while a
  // missing or unknown subcommand is a usage error. The missing case lists the subcommands there
  // are.
  if (!command && group) {
    if (words.size() > 1 && (words[1] == "--help" || words[1] == "-h")) {
      NUVHostWriteOutput(NUVHostGroupHelp(table, words[0]));
      return 0;
    }
    if (words.size() == 1)
      return UsageError(words[0], "a subcommand is needed: " + Subcommands(table, words[0]));
    return UsageError(words[0], "unknown subcommand " + words[1]);
  }
  if (!command) return UsageError("", "unknown command " + words[0]);
  std::string usageError;
  // nameWords is the number of words the name took up. For a two-word name followed by "a b" it is
  // 2, and the command gets only "a" and "b".
  int status = NUVHostRunCommand(*command, options, NUVHostArgs(words.begin() + static_cast<long>(nameWords), words.end()),
                                 usageError);
  // A usage error ends the run here, before any open window is considered.
  if (!usageError.empty()) return UsageError(command->name, usageError);
  // The windows a command left open stay on the desktop until the person closes them; without the
  // desktop the person acts in them in the console, until they close or the input ends.
  // (The windows first: the desktop library is loaded only when a window is to be shown.)
  if (!NUVDlgDialog::GetShownWindows().empty() && NUVHostWantsDesktop(options)) {
    // A desktop failure turns only a success into 1; a failure status from the command itself is
    // kept.
    if (NUVHostRunDesktop() != 0 && status == 0) status = 1;
  } else if (status == 0 && !options.console && WindowsShown()) {
    // This path needs a command that succeeded and a window other than an application frame. The
    // console's result then becomes the exit status.
    NUVHostConsole console(options);
    console.ForTheWindowsShown();
    std::printf("act in the console (help lists the commands; ok or cancel closes the window)\n");
    // The hint must be out before the console starts to wait for input.
    NUVHostFlushOutput();
    status = console.Run(std::cin, NUVStandardInputIsTerminal());
  }
  NUVHostCloseAllWindows();  // a window a tool opened ends with the command
  return status;
}

// The errno of the first output failure noted, 0 while there is none.
int outputError = 0;

// The output reached its file: a failed write (a full disk, a closed pipe) is a failure.
int CheckOutput(int status) {
  // Cleared so that an errno left by some earlier call is not reported as the cause. The stream's
  // error flag is tested as well, since a flush can succeed after an earlier write has failed.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  // The noted error comes first, because errno now tells only about this last flush. With neither,
  // the message says just "write error". A failed output replaces whatever status the command had.
  const int error = outputError ? outputError : errno;
  std::fprintf(stderr, "nuvhost: cannot write the output: %s\n", error ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

void NUVHostNoteOutputError(int error) {
  // Only the first error is kept: it is the cause, and later ones may merely follow from it.
  if (!outputError) outputError = error;
}

void NUVHostWriteOutput(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) == EOF) NUVHostNoteOutputError(errno);
}

void NUVHostFlushOutput() {
  if (std::fflush(stdout) != 0) NUVHostNoteOutputError(errno);
}

namespace {

// The program, its arguments in UTF-8.
int Main(int argc, char** argv) {
  // Settings are gathered in order of strength: the environment first, then the options, which
  // override it. After that come the requests that only print, and last a script or a command.
  NUVHostOptions options;
  // A variable set to the empty string counts as unset.
  if (const char* m = NUVGetEnv("NUV_MODULE_PATH"); m && *m) options.modulePath = m;
  const NUVHostCommand host = HostOptions();
  NUVHostArgs words(argv + 1, argv + argc);
  // nuvhost's options end at the first word that is none: the command.
  std::size_t first = 0;
  // Counts the words that belong to nuvhost itself. For "--module m --admin x --y" first goes 0,
  // 2, 3 and stops at x, so --y is left to the command. A single "-" also ends the options.
  while (first < words.size() && words[first].size() > 1 && words[first][0] == '-') {
    // These options take the next word as their value, which must be skipped even though it has no
    // dash. A new option with a value in HostOptions has to be added here too. "--module=PATH" is
    // one word, matches neither name and counts as one.
    const bool valued = words[first] == "--module" || words[first] == "--script";
    if (words[first] == "--") break;
    // A valued option that is the last word advances by one only, which keeps first within the
    // words.
    first += valued && first + 1 < words.size() ? 2 : 1;
  }
  NUVHostParsedArgs parsed;
  bool help = false;
  std::string reason;
  if (!NUVHostParseArguments(host, NUVHostArgs(words.begin(), words.begin() + static_cast<long>(first)), parsed, help,
                             reason))
    return UsageError("", reason);
  // The "--" is dropped, so the word after it is taken as the command even when it starts with a
  // dash.
  if (first < words.size() && words[first] == "--") ++first;
  const NUVHostArgs rest(words.begin() + static_cast<long>(first), words.end());
  options.administrator = parsed.Has("--admin");
  // The path from the environment is the fallback when --module is not given.
  options.modulePath = parsed.Value("--module", options.modulePath);
  options.scriptPath = parsed.Value("--script");
  if (parsed.Has("--gui") && parsed.Has("--console")) return UsageError("", "give only one of --gui and --console");
  if (parsed.Has("--console")) options.frontEnd = NUVHostFrontEnd::Console;
  if (parsed.Has("--gui")) {
    // Asked before any command runs, so --gui without a usable desktop ends with 2 and has done
    // nothing. An empty text means no refusal.
    const std::string refusal = NUVHostDesktopRefusal();
    if (!refusal.empty()) {
      std::fprintf(stderr, "nuvhost: --gui: %s\n", refusal.c_str());
      return 2;
    }
    options.frontEnd = NUVHostFrontEnd::Desktop;
  }
  // Set before any command table is made or module loaded, so that code reading the variable from
  // then on sees administrator mode.
  if (options.administrator) NUVSetEnv("NUV_SETTINGS_MODE", "a");
  // The first of these requests wins: help, manual page, completion script, version, then the
  // script. With --help and --version together only the help is printed.
  if (help) {
    PrintHelp(host, NUVHostCommandTable(options, true));
    return CheckOutput(0);
  }
  if (parsed.Has("--manual-page")) {
    NUVHostWriteOutput(NUVHostManualPage(host, NUVHostCommandTable(options, true),
                                         {kDescription, kExitStatus, kEnvironment, kWorkspaceNote}, NUV_VERSION));
    return CheckOutput(0);
  }
  if (parsed.Has("--bash-completion")) {
    NUVHostWriteOutput(NUVHostBashCompletion(host, NUVHostCommandTable(options, true)));
    return CheckOutput(0);
  }
  if (parsed.Has("--version")) {
    std::printf("nuvhost %s\n", NUV_VERSION);
    return CheckOutput(0);
  }
  int status = 0;
  if (parsed.Has("--script")) {
    if (!rest.empty()) return UsageError("", "--script takes no command (" + rest[0] + ")");
    std::ifstream script;
    if (!NUVHostConsole::OpenScript(options.scriptPath, script)) return 2;  // before any file is made
    NUVHostEnsureDemoWorkspace();
    NUVHostConsole console(options);
    status = console.RunScript(options.scriptPath, script);
  } else {
    status = RunWords(options, rest);
  }
  // Reached after a script or a command, whatever its status. The output check comes last, so it
  // covers everything written until then.
  NUVFmuDocEnvManager::ReleaseProcessManager();
  return CheckOutput(status);
}

}  // namespace

#ifdef _WIN32
// Windows hands a program its arguments as UTF-16: the commands get them as UTF-8, as everywhere else.
int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> utf8;
  for (int i = 0; i < argc; ++i) utf8.push_back(NUVUnicodeString(wargv[i]).ConvertToChar());
  // Pointers are taken only once utf8 is complete: a push_back that reallocates moves the strings,
  // and pointers to their text could dangle.
  std::vector<char*> argv;
  for (std::string& a : utf8) argv.push_back(a.data());
  // A program's argument array ends with a null pointer that argc does not count.
  argv.push_back(nullptr);
  return Main(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
