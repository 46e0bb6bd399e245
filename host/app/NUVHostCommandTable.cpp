// NUVHostCommandTable.cpp
// The table of nuvhost's commands, the parser of their arguments and their help texts.
#include "NUVHostCommandTable.h"

#include <cstdio>

#include "NUVDLNameRegistry.h"
#include "NUVHostModule.h"
#include "NUVHostProgress.h"

namespace {

// Leads from a command line's words to a handler's exit status. NUVHostCommandTable joins the
// host's own rows with rows made from the module's tools, NUVHostFindCommand picks a row by the
// first one or two words, and NUVHostRunCommand parses the rest, prepares what the row needs and
// calls its handler. The parser and the help texts read the same option rows, so an option added
// to a row is accepted and documented at once. Found commands and options are pointers into the
// caller's table, which must outlive them.
constexpr std::size_t kColumns = 80;

NUVHostOption Switch(const char* name, const char* help) { return {name, "", help}; }
NUVHostOption Valued(const char* name, const char* value, const char* help) { return {name, value, help}; }

// These rows hold strings built during static initialization, so HostCommands must not be called
// from another file's static initializer, where they may not exist yet.
const NUVHostOption kFromOption = Valued("--from", "DLNAME", "start in this DLName");
const NUVHostOption kTitleOption = Valued("--title", "TEXT", "the dialog's title");
const NUVHostOption kTypeRowOption = Valued("--type-row", "ROW", "the file type shown first, a row from 0");
const NUVHostOption kCancelOption = Switch("--cancel", "press Cancel");

// NUVHostRunCommand tests the two bits separately: one prepares the workspace, the other refuses
// to run on a store with a problem.
constexpr unsigned kStore = NUVHostUsesWorkspace | NUVHostReadsStore;

// The host's own commands. A row: name, operands, options, summary, least and most operands
// (-1: any), what it needs, handler.
std::vector<NUVHostCommand> HostCommands() {
  return {
      {"console", "", {},
       "the console: the windows as text and a user's actions as short commands, one a line (type help "
       "in it); ends with quit or the end of input (exit 0)",
       0, 0, NUVHostUsesWorkspace, &NUVHostConsoleRun},
      {"workspace", "", {}, "the workspace folder, the DLName store and the DLName tree", 0, 0,
       kStore, &NUVHostShowWorkspace},
      {"components", "", {},
       "the module's classes, interfaces and exported creators (found by name), and the environments "
       "its factories give",
       0, 0, NUVHostUsesWorkspace, &NUVHostComponentsCommand},
      {"open", "",
       {kFromOption, Switch("--multiple", "allow several documents"), kTitleOption, kTypeRowOption,
        Switch("--read-only", "check Open as read-only"), Valued("--select", "NAME...", "select these files, then OK"),
        Valued("--name", "TEXT", "type the file name, then OK"), kCancelOption},
       "File Selection as the host runs it through the DLName environment; without --select, --name or "
       "--cancel the user acts in the console until OK or Cancel; on OK prints the logical, printable and "
       "physical paths and the document ids",
       0, 0, kStore, &NUVHostOpenCommand, &NUVHostCheckOpen},
      {"save-as", "",
       {Valued("--type", "TYPE", "the new document's type (default Part)"), kFromOption, kTitleOption,
        kTypeRowOption, Valued("--name", "TEXT", "type the file name, then OK"), kCancelOption,
        Switch("--yes", "answer Yes when asked to replace a file")},
       "Save As of a new document through the DLName environment; on OK saves it in the chosen file and "
       "prints what the host receives",
       0, 0, kStore, &NUVHostSaveAsCommand, &NUVHostCheckSaveAs},
      {"choose-dlname", "",
       {kTitleOption, Valued("--from", "DLNAME", "descend to this DLName first"),
        Valued("--select", "NAME", "click this DLName of the list shown, then OK"),
        Valued("--name", "TEXT", "type the DLName's name, then OK"), kCancelOption},
       "the DLName chooser as the host runs it through the DLName environment; without --select, --name or "
       "--cancel the user acts in the console until OK or Cancel; on OK prints the chosen DLName's logical, "
       "printable and physical path, on Cancel that no DLName was chosen",
       0, 0, kStore, &NUVHostChooseDLNameCommand, &NUVHostCheckChooseDLName},
      {"selectors", "", {}, "the DLName environment's document selector with its title and help texts", 0, 0,
       NUVHostUsesWorkspace, &NUVHostSelectorsCommand},
      {"admin", "", {},
       "the DLName environment's settings page as a host of compatibility level 18 or more asks for it: "
       "the administration dialog (DLNames level by level, create, delete, rename, folders, locks, import, "
       "export, search and the search options); the user acts in the console until OK or Cancel",
       0, 0, kStore, &NUVHostAdminCommand},
      {"configure", "", {},
       "the DLName environment's settings page as a host of a compatibility level below 18 asks for it: "
       "the configuration dialog with its DLName table and search-order file; the user acts in the "
       "console until OK (the changes stay) or Cancel (they are undone)",
       0, 0, kStore, &NUVHostConfigureCommand},
      {"dlnames list", "", {},
       "one definition a line: name, Unix folder, Windows folder, parent, lock (tab-separated)", 0, 0,
       kStore, &NUVHostDlnamesList},
      {"dlnames tree", "", {}, "the DLName tree with folders and locks", 0, 0, kStore,
       &NUVHostDlnamesTree},
      {"dlnames add", "NAME UNIX-FOLDER WINDOWS-FOLDER [PARENT]", {},
       "creates or redefines a DLName (and its Unix folder)", 3, 4, kStore, &NUVHostDlnamesAdd},
      {"dlnames remove", "NAME", {}, "removes a DLName without sub-DLNames (its folder stays)", 1, 1,
       kStore, &NUVHostDlnamesRemove},
      {"dlnames rename", "OLD NEW", {}, "renames a DLName; its sub-DLNames follow", 2, 2, kStore,
       &NUVHostDlnamesRename},
      {"dlnames lock", "NAME", {}, "locks a DLName (O)", 1, 1, kStore, &NUVHostDlnamesLock},
      {"dlnames unlock", "NAME", {}, "unlocks a DLName (administrator mode only)", 1, 1, kStore,
       &NUVHostDlnamesUnlock},
      {"dlnames export", "FILE", {}, "writes the definitions to FILE in the export format (- for the standard output)", 1, 1,
       kStore, &NUVHostDlnamesExport},
      {"dlnames import", "FILE", {}, "reads the definitions of FILE (the export format; - for the standard input)", 1, 1,
       kStore, &NUVHostDlnamesImport},
  };
}

// A row of the module's entry table as a command: its declared options; the host parses them and
// hands the tool its arguments in canonical form.
NUVHostCommand ToolCommand(const NUVFmuDLNameHostTool& tool) {
  NUVHostCommand c;
  c.name = tool.name;
  // The module may leave texts null, and a std::string must not be built from a null pointer. The
  // name has no such guard because NUVHostCommandTable skips rows without one.
  c.usage = tool.usage ? tool.usage : "";
  c.summary = tool.summary ? tool.summary : "";
  // The option array ends at a row with a null name; a null array means no options.
  for (const NUVFmuDLNameHostOption* o = tool.options; o && o->name; ++o)
    c.options.push_back({o->name, o->value ? o->value : "", o->help ? o->help : ""});
  c.leastOperands = tool.leastOperands;
  c.mostOperands = tool.mostOperands;
  // The module's flags and the host's are separate constants, so each bit is translated by itself
  // and a bit not listed here is dropped.
  c.needs = (tool.uses & NUVFmuDLNameHostUsesWorkspace ? NUVHostUsesWorkspace : 0u) |
            (tool.uses & NUVFmuDLNameHostReadsStore ? NUVHostReadsStore : 0u);
  // The handlers keep a pointer to the module's row, not a copy, so that row must stay in place as
  // long as the command can be run.
  const NUVFmuDLNameHostTool* row = &tool;
  c.run = [row](const NUVHostOptions&, const NUVHostParsedArgs& parsed) { return NUVHostRunTool(*row, parsed); };
  if (tool.check)
    c.check = [row](const NUVHostParsedArgs& parsed, std::string& reason) { return NUVHostCheckTool(*row, parsed, reason); };
  return c;
}

// Matches whole names only: --sel is not taken for --select.
const NUVHostOption* FindOption(const NUVHostCommand& command, const std::string& name) {
  for (const NUVHostOption& o : command.options)
    if (o.name == name) return &o;
  return nullptr;
}

// Without a blank, find gives npos and substr returns the whole name: "dlnames list" gives
// "dlnames", "open" gives "open".
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// "[--files] [--from DLNAME]" for a command's summary line.
std::string OptionsSynopsis(const NUVHostCommand& command) {
  std::string text;
  for (const NUVHostOption& o : command.options)
    text += " [" + o.name + (o.TakesValue() ? " " + o.value : "") + "]";
  return text;
}

}  // namespace

// Tells an option given with an empty value (--name=) from one not given at all, which Value with
// an empty fallback cannot do.
bool NUVHostParsedArgs::Has(const std::string& name) const {
  for (const NUVHostGivenOption& g : given)
    if (g.name == name) return true;
  return false;
}

// The last one given wins: --from A --from B gives B.
std::string NUVHostParsedArgs::Value(const std::string& name, const std::string& fallback) const {
  std::string value = fallback;
  for (const NUVHostGivenOption& g : given)
    if (g.name == name) value = g.value;
  return value;
}

// The parser stores each word of a list as its own entry, so "--select a b" and "--select a
// --select b" give the same values in the order typed.
NUVHostArgs NUVHostParsedArgs::Values(const std::string& name) const {
  NUVHostArgs values;
  for (const NUVHostGivenOption& g : given)
    if (g.name == name) values.push_back(g.value);
  return values;
}

NUVHostArgs NUVHostParsedArgs::Canonical() const {
  NUVHostArgs words;
  for (const NUVHostGivenOption& g : given) {
    words.push_back(g.name);
    // The flag, not the text, decides: --name= becomes the two words "--name" and "", so the empty
    // value is not lost.
    if (g.valued) words.push_back(g.value);
  }
  // Without the separator, an operand that starts with '-' would be read as an option, and one
  // that follows a list option as one more of its values.
  if (!operands.empty()) words.push_back("--");
  words.insert(words.end(), operands.begin(), operands.end());
  return words;
}

std::vector<NUVHostCommand> NUVHostCommandTable(const NUVHostOptions& options, bool withModuleTools) {
  std::vector<NUVHostCommand> table = HostCommands();
  // The module is not loaded when only the host's own commands are wanted.
  if (!withModuleTools) return table;
  NUVHostModule* module = NUVHostModule::Load(options);
  unsigned int count = 0;
  const NUVFmuDLNameHostTool* tools = module ? module->Tools(count) : nullptr;
  // The tools come after the host's rows, so on equal names NUVHostFindCommand returns the host's
  // command. Without a module the table holds the host's rows alone.
  for (unsigned int i = 0; tools && i < count; ++i)
    if (tools[i].name && tools[i].run) table.push_back(ToolCommand(tools[i]));
  return table;
}

// nameWords is how many words the name used up, so the caller knows where the arguments start.
// "dlnames add X" gives its row with nameWords 2; "dlnames foo" gives null with group true, the
// case for NUVHostGroupHelp; an unknown first word gives null with group false.
const NUVHostCommand* NUVHostFindCommand(const std::vector<NUVHostCommand>& table, const NUVHostArgs& words,
                                         std::size_t& nameWords, bool& group) {
  nameWords = 0;
  group = false;
  if (words.empty()) return nullptr;
  for (const NUVHostCommand& c : table) {
    if (c.name == words[0]) {
      nameWords = 1;
      return &c;
    }
    if (FirstWord(c.name) != words[0]) continue;
    // Only a provisional answer: a later row may still match the second word, and it clears the
    // flag.
    group = true;
    if (words.size() > 1 && c.name == words[0] + " " + words[1]) {
      nameWords = 2;
      group = false;
      return &c;
    }
  }
  return nullptr;
}

bool NUVHostParseArguments(const NUVHostCommand& command, const NUVHostArgs& args, NUVHostParsedArgs& parsed,
                           bool& help, std::string& reason) {
  // Starts clean, so nothing from an earlier parse stays. After a refusal, parsed may hold the
  // words read so far.
  parsed = NUVHostParsedArgs();
  help = false;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      ++i;
      break;
    }
    // An empty word and a single "-" are operands. Anything longer that starts with '-' is an
    // option, even "-1", unless it follows "--" or is taken as a value.
    if (word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
      continue;
    }
    // Only the first '=' splits: --title=a=b gives the value "a=b". Without one, substr takes the
    // whole word.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    // Help ends the parse at once, so later mistakes and missing operands do not matter; an
    // unknown option before it is still refused.
    if (name == "--help" || name == "-h") {
      help = true;
      return true;
    }
    const NUVHostOption* option = FindOption(command, name);
    if (!option) {
      reason = "unknown option " + name;
      return false;
    }
    if (!option->TakesValue()) {
      if (equals != std::string::npos) {
        reason = "option " + name + " takes no value";
        return false;
      }
      parsed.given.push_back({name, "", false});
      continue;
    }
    if (equals != std::string::npos) {
      parsed.given.push_back({name, word.substr(equals + 1), true});
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like: "--name --cancel" types the name "--cancel"
      // and cancels nothing.
      parsed.given.push_back({name, args[++i], true});
    } else {
      reason = "option " + name + " needs a value (" + option->value + ")";
      return false;
    }
    // A list runs on to the next word that starts with '-', also after the --select=a form.
    // Operands behind a list therefore need "--" before them.
    if (option->TakesList())
      while (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-'))
        parsed.given.push_back({name, args[++i], true});
  }
  // Here i is just past "--", or at the end when there was none, so everything left is an operand.
  for (; i < args.size(); ++i) parsed.operands.push_back(args[i]);
  const int count = static_cast<int>(parsed.operands.size());
  // A negative limit allows any number. The operand named is the first one too many: with a limit
  // of 1 and operands a and b, it is b.
  if (command.mostOperands >= 0 && count > command.mostOperands) {
    reason = "unexpected argument " + parsed.operands[static_cast<std::size_t>(command.mostOperands)];
    return false;
  }
  if (count < command.leastOperands) {
    reason = "missing operand (usage: nuvhost " + command.name + OptionsSynopsis(command) +
             (command.usage.empty() ? "" : " " + command.usage) + ")";
    return false;
  }
  return true;
}

int NUVHostRunCommand(const NUVHostCommand& command, const NUVHostOptions& options, const NUVHostArgs& args,
                      std::string& usageError) {
  usageError.clear();
  NUVHostParsedArgs parsed;
  bool help = false;
  if (!NUVHostParseArguments(command, args, parsed, help, usageError)) return 2;
  if (help) {
    NUVHostWriteOutput(NUVHostCommandHelp(command));
    return 0;
  }
  if (command.check && !command.check(parsed, usageError)) {
    if (usageError.empty()) usageError = "bad arguments";
    return 2;
  }
  if (command.needs & NUVHostUsesWorkspace) NUVHostEnsureDemoWorkspace();
  if (command.needs & NUVHostReadsStore) {
    HRESULT failure = S_OK;
    const std::string problem = NUVDLNameStoreProblem(&failure);
    if (!problem.empty()) {
      char code[16];
      std::fprintf(stderr, "nuvhost: %s: %s (%s)\n", command.name.c_str(),
                   problem.c_str(), NUVHResultText(FAILED(failure) ? failure : NUV_E_BAD_FORMAT, code));
      return 1;
    }
  }
  NUVHostProgressScope progress;
  return command.run(options, parsed);
}

// The head is taken to be a single line, as its length is the starting column. A word too long for
// the line is never split, and the result ends with a newline even for an empty text.
std::string NUVHostWrap(const std::string& head, const std::string& text, std::size_t indent) {
  std::string out = head;
  std::size_t column = head.size();
  std::size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    // A word ends at a blank outside brackets: "[--from DLNAME]" stays on one line.
    std::size_t end = i;
    int depth = 0;
    // A ']' without its '[' is ignored, but a '[' that is never closed makes the rest of the text
    // one word.
    for (; end < text.size() && (text[end] != ' ' || depth > 0); ++end) {
      if (text[end] == '[') ++depth;
      if (text[end] == ']' && depth > 0) --depth;
    }
    const std::string word = text.substr(i, end - i);
    i = end + 1;
    // Drops leading, trailing and doubled blanks, which callers produce by joining a synopsis and
    // a usage that may be empty.
    if (word.empty()) continue;
    // The 1 is the blank before the word: at column 70 a word of 9 letters ends exactly at 80 and
    // stays, one of 10 moves down. The first word always stays beside the head.
    if (!first && column + 1 + word.size() > kColumns) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!first || (!out.empty() && out.back() != ' ')) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  return out + "\n";
}

std::string NUVHostCommandHelp(const NUVHostCommand& command) {
  std::string help = NUVHostWrap("usage: nuvhost " + command.name, OptionsSynopsis(command) + " " + command.usage, 8);
  help += NUVHostWrap("", command.summary, 0);
  help += "\nOptions:\n";
  std::vector<NUVHostOption> options = command.options;
  // Added to a copy and not to the rows, because the parser handles --help itself before it looks
  // for an option.
  options.push_back(Switch("--help", "this text"));
  for (const NUVHostOption& o : options) {
    std::string head = "  " + o.name + (o.TakesValue() ? (o.TakesList() ? " " : "=") + o.value : "");
    // Pads to the column where the help text wraps. A head of 24 or more gets one extra blank, so
    // the text never touches it.
    head.resize(head.size() < 24 ? 24 : head.size() + 1, ' ');
    help += NUVHostWrap(head, o.help, 24);
  }
  return help;
}

// The name stands at column 2 and all that follows at 6, so the names stand out in a list of
// commands.
std::string NUVHostCommandSummaryLine(const NUVHostCommand& command) {
  return NUVHostWrap("  " + command.name, OptionsSynopsis(command) + " " + command.usage, 6) +
         NUVHostWrap("      ", command.summary, 6);
}

std::string NUVHostGroupHelp(const std::vector<NUVHostCommand>& table, const std::string& group) {
  std::string help = "usage: nuvhost " + group + " SUBCOMMAND [ARGUMENTS]\n\nSubcommands:\n";
  // A command named exactly like the group is no subcommand and is left out.
  for (const NUVHostCommand& c : table)
    if (FirstWord(c.name) == group && c.name != group) help += NUVHostCommandSummaryLine(c);
  help += "\n'nuvhost " + group + " SUBCOMMAND --help' tells more.\n";
  return help;
}
