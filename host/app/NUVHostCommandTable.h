// NUVHostCommandTable.h
// nuvhost's commands in one table: the host's own commands and the module's tools alike, each with
// its usage, its options, a one-line summary and its handler. The command line, --help and the
// console read the same rows; a command is added with one row in NUVHostCommandTable.cpp.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "NUVHostCommands.h"

// An option of a command: "--files", or "--from" with a value named "DLNAME". A value name ending
// in "..." takes one value and the words after it up to the next option ("--select NAME...").
struct NUVHostOption {
  std::string name;   // with its dashes
  std::string value;  // the value's name; empty for a switch
  std::string help;   // one line
  bool TakesValue() const { return !value.empty(); }
  bool TakesList() const { return value.size() > 3 && value.compare(value.size() - 3, 3, "...") == 0; }
};

// What the parser read from a command's arguments: the options given, in order, and the operands.
struct NUVHostGivenOption {
  std::string name;
  std::string value;    // empty for a switch
  bool valued = false;  // the option takes a value
};

struct NUVHostParsedArgs {
  std::vector<NUVHostGivenOption> given;
  NUVHostArgs operands;

  bool Has(const std::string& name) const;
  // The last value given to the option; fallback when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  // Every value given to the option, in order.
  NUVHostArgs Values(const std::string& name) const;
  // The options and operands as a program reads them: "--name" or "--name VALUE", then "--" when an
  // operand follows, then the operands.
  NUVHostArgs Canonical() const;
};

// What a command needs before it runs.
enum NUVHostCommandNeeds : unsigned {
  NUVHostNeedsNothing = 0,
  NUVHostUsesWorkspace = 1,  // reads or changes the workspace: a new one gets its demo first
  NUVHostReadsStore = 2,     // reads the DLName store: refused while it is damaged
};

// A command's handler: the host's options and the command's parsed arguments. Answers the exit
// status: 0 done, 1 refused or failed, 2 bad usage.
using NUVHostHandler = std::function<int(const NUVHostOptions&, const NUVHostParsedArgs&)>;
// Checks the values of a command's arguments before anything runs: false with a one-line reason for
// a bad value (a usage error).
using NUVHostChecker = std::function<bool(const NUVHostParsedArgs&, std::string& reason)>;

struct NUVHostCommand {
  std::string name;      // "open", or "dlnames add" for a subcommand of a group
  std::string usage;     // the operands, as in "NAME UNIX-FOLDER WINDOWS-FOLDER [PARENT]"
  std::vector<NUVHostOption> options;
  std::string summary;   // what it does, one sentence (wrapped by --help)
  int leastOperands = 0;
  int mostOperands = 0;  // -1: any number
  unsigned needs = NUVHostUsesWorkspace | NUVHostReadsStore;
  NUVHostHandler run;
  NUVHostChecker check = nullptr;  // may be left out of a row: every value is usable
};

// The host's commands, then the module's tools when the module can be loaded (a module that cannot
// be loaded adds none and says nothing here).
std::vector<NUVHostCommand> NUVHostCommandTable(const NUVHostOptions& options, bool withModuleTools);

// The command that words name ("dlnames add ..." is a command of the group dlnames), and how many
// words its name took (1 or 2). Null when there is none; group is then set when words[0] names a
// group (its subcommand is missing or unknown).
const NUVHostCommand* NUVHostFindCommand(const std::vector<NUVHostCommand>& table, const NUVHostArgs& words,
                                         std::size_t& nameWords, bool& group);

// Parses a command's arguments against its options: --opt VALUE and --opt=VALUE, options and
// operands in any order, "--" ending the options. False with a one-line reason for an unknown
// option, a missing or unexpected value, or a wrong number of operands. help is set by --help.
bool NUVHostParseArguments(const NUVHostCommand& command, const NUVHostArgs& args, NUVHostParsedArgs& parsed,
                           bool& help, std::string& reason);

// Runs a command of the table on its arguments (the words after its name): parses and checks them
// and prints the command's help for --help; a command that uses the workspace gets the demo of a new one first,
// and one that reads the DLName store is refused (exit 1, one line naming the file, the line and
// 0x8007000B) while the store is damaged. A usage error answers 2 with the one-line reason in
// usageError, for the caller to print; nothing else happens then.
int NUVHostRunCommand(const NUVHostCommand& command, const NUVHostOptions& options, const NUVHostArgs& args,
                      std::string& usageError);

// "usage: nuvhost NAME [OPTIONS] USAGE", the summary and the options, wrapped within 80 columns.
std::string NUVHostCommandHelp(const NUVHostCommand& command);
// The two lines of a command in nuvhost --help: its synopsis and its summary, wrapped.
std::string NUVHostCommandSummaryLine(const NUVHostCommand& command);
// The help of a group: its subcommands.
std::string NUVHostGroupHelp(const std::vector<NUVHostCommand>& table, const std::string& group);
// text wrapped within 80 columns, each line after the first indented by indent blanks.
std::string NUVHostWrap(const std::string& head, const std::string& text, std::size_t indent);

// The texts of nuvhost --help besides the options and commands: what nuvhost is, the exit statuses
// and the environment variables ("  NAME  text" lines, continued by deeper indented lines), and the
// closing note.
struct NUVHostHelpTexts {
  std::string description;
  std::string exitStatus;
  std::string environment;
  std::string note;
};
// The manual page nuvhost(1) in man(7) format, made from the host's options (host), the command
// table and the help's texts, as --help shows them (NUVHostCommandDocs.cpp).
std::string NUVHostManualPage(const NUVHostCommand& host, const std::vector<NUVHostCommand>& table,
                              const NUVHostHelpTexts& texts, const std::string& version);
// A bash completion script for nuvhost: its options, commands, subcommands and each command's
// options; files for option values that name a file, folder or path, DLNames for those that name a
// DLName (read only from a store that exists: completing never makes a workspace).
std::string NUVHostBashCompletion(const NUVHostCommand& host, const std::vector<NUVHostCommand>& table);
