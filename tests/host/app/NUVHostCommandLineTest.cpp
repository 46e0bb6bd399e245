// nuvhost's command line as scripts rely on it: every command and tool answers --help, refuses an
// unknown option or a missing value with one line on stderr and exit 2, reads --opt=value as
// --opt value and takes what follows "--" as operands; a usage error touches no file; a failed
// write of the output is a failure; a damaged store is reported by every command that reads it.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// Puts one space between words: {"dlnames", "add"} gives "dlnames add", and an empty list gives an
// empty text.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// a is taken by value, so the caller's list, often a row of the shared table, stays as it was.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The folder test comes first because is_empty throws on a path that does not exist; a missing
// folder thus answers false.
bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

// A command of the table as the cases drive it.
struct CommandRow {
  std::vector<std::string> words;   // its name
  std::vector<std::string> finish;  // what makes it end by itself (--cancel for a dialog)
  std::string option;               // an option with a value that it takes; empty: none
  std::string value;                // a value for it
  std::vector<std::string> dashed;  // operands after "--" ({home} is the workspace); empty: takes none
  int dashedStatus = 0;             // its exit status with them
};

// Each row is turned into test cases by CommandCases, and its name must also appear in the main
// help. The operands begin with a dash where they can, to prove that "--" ends the options. Status
// 1 stands where a well-formed request fails, such as removing -X from a workspace that defines
// only PROJ; status 2 where the operands themselves are refused, as for window -x.
const CommandRow kCommands[] = {
    {{"console"}, {}, "", "", {}, 0},
    {{"workspace"}, {}, "", "", {}, 0},
    {{"components"}, {}, "", "", {}, 0},
    {{"selectors"}, {}, "", "", {}, 0},
    {{"admin"}, {}, "", "", {}, 0},
    {{"configure"}, {}, "", "", {}, 0},
    {{"open"}, {"--cancel"}, "--from", "PROJ", {}, 0},
    {{"save-as"}, {"--cancel"}, "--from", "PROJ", {}, 0},
    {{"choose-dlname"}, {"--cancel"}, "--from", "PROJ", {}, 0},
    {{"dlnames", "list"}, {}, "", "", {}, 0},
    {{"dlnames", "tree"}, {}, "", "", {}, 0},
    {{"dlnames", "add"}, {}, "", "", {"-X", "{home}/x", "C:\\x"}, 0},
    {{"dlnames", "remove"}, {}, "", "", {"-X"}, 1},
    {{"dlnames", "rename"}, {}, "", "", {"-X", "-Y"}, 1},
    {{"dlnames", "lock"}, {}, "", "", {"-X"}, 1},
    {{"dlnames", "unlock"}, {}, "", "", {"-X"}, 1},
    {{"dlnames", "export"}, {}, "", "", {"{home}/out.txt"}, 0},
    {{"dlnames", "import"}, {}, "", "", {"{home}/none.txt"}, 1},
    {{"match"}, {}, "", "", {"-x", "-x", "x"}, 0},
    {{"window"}, {}, "", "", {"-x"}, 2},
    {{"search"}, {"*"}, "--from", "PROJ", {"-x"}, 0},
    {{"options"}, {}, "", "", {"set", "-x", "on"}, 2},
    {{"search-dialog"}, {}, "--from", "PROJ", {}, 0},
    {{"file-dialog"}, {}, "--from", "PROJ", {}, 0},
};

// The values index kFormNames, so both lists must keep the same order and length.
enum Form { Help, Version, UnknownOption, MissingValue, EqualsValue, DashDash };
const char* const kFormNames[] = {"help", "version", "unknown_option", "missing_value", "equals_value", "dash_dash"};

struct CommandCase {
  CommandRow row;
  Form form;
};

// Help, Version and UnknownOption apply to every row, the other forms only where the row has data
// for them: console gives 3 cases, match 4 (it has dashed operands), open 5 (it has an option),
// search 6.
std::vector<CommandCase> CommandCases() {
  std::vector<CommandCase> cases;
  for (const CommandRow& row : kCommands)
    for (Form form : {Help, Version, UnknownOption, MissingValue, EqualsValue, DashDash}) {
      if ((form == MissingValue || form == EqualsValue) && row.option.empty()) continue;
      if (form == DashDash && row.dashed.empty()) continue;
      cases.push_back({row, form});
    }
  return cases;
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores: "save-as" with Help gives save_as_help. Names must stay unique, so two rows must
// not differ in punctuation alone.
std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info) {
  std::string name;
  for (char c : Joined(info.param.row.words) + "_" + kFormNames[info.param.form])
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class CommandLine : public NUVWorkspaceTest, public ::testing::WithParamInterface<CommandCase> {
protected:
  // A workspace with one DLName, PROJ.
  void DefineProj() {
    // ASSERT_EQ leaves the function with a plain return, so this helper must return void.
    ASSERT_EQ(NUVSetDLNameMultiEx("PROJ", MakeFolder("proj").c_str(), "C:\\proj", nullptr), S_OK);
  }
  // Runs nuvhost on a new, empty workspace folder: it must stay empty.
  ProcessResult RunOnEmptyWorkspace(const std::vector<std::string>& args) {
    // Both the workspace and the store point into the new folder, apart from the fixture's own, so
    // a file made in either place shows up in the check.
    const std::string fresh = nuvtest::MakeTempFolder("fresh");
    ProcessResult r = RunNuvhost(args, "", {"NUV_HOME=" + fresh, "NUV_DLNAME_STORE=" + fresh + "/dlnames"});
    // An EXPECT, not an ASSERT: the folder is still removed and the result returned when the check
    // fails.
    EXPECT_TRUE(IsEmptyFolder(fresh)) << Joined(args) << " made files in the workspace";
    nuvtest::RemoveTree(fresh);
    return r;
  }
  std::vector<std::string> Dashed(const CommandRow& row) const {
    std::vector<std::string> operands;
    for (std::string o : row.dashed) {
      // Only a leading {home}, 6 characters long, is replaced: "{home}/x" becomes the workspace
      // folder followed by /x.
      if (o.rfind("{home}", 0) == 0) o = Home() + o.substr(6);
      operands.push_back(o);
    }
    return operands;
  }
};

TEST_P(CommandLine, FollowsTheConventionsOfScripts) {
  const CommandRow& row = GetParam().row;
  const std::string name = Joined(row.words);
  switch (GetParam().form) {
    case Help: {
      ProcessResult r = RunOnEmptyWorkspace(Plus(row.words, {"--help"}));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      // With position 0, rfind looks only at the start, so a result of 0 means that the text
      // begins with the expected words.
      EXPECT_EQ(r.out.rfind("usage: nuvhost " + name, 0), 0u) << r.out;
      EXPECT_NE(r.out.find("\n  --help "), std::string::npos) << r.out;
      if (!row.option.empty()) {
        // The help must list the option at the start of a line in its joined form, as in --from=.
        EXPECT_NE(r.out.find("\n  " + row.option + "="), std::string::npos) << r.out;
      }
      std::istringstream lines(r.out);
      // The limit of 80 counts bytes, not characters.
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
      break;
    }
    case Version: {
      // --version stands before the command here and wins over it: only the version line is
      // printed and the command leaves no file.
      ProcessResult r = RunOnEmptyWorkspace(Plus({"--version"}, row.words));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "nuvhost " NUV_VERSION "\n");
      EXPECT_EQ(r.err, "");
      break;
    }
    case UnknownOption: {
      // finish makes the rest of the command line complete where the row gives one. dlnames add
      // has no operands here and must still complain of --bogus, so options have to be checked
      // before missing operands.
      ProcessResult r = RunOnEmptyWorkspace(Plus(Plus(row.words, row.finish), {"--bogus"}));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "nuvhost: " + name + ": unknown option --bogus (see nuvhost " + name + " --help)\n");
      break;
    }
    case MissingValue: {
      // The option comes last, so that no following word can be taken as its value.
      ProcessResult r = RunOnEmptyWorkspace(Plus(Plus(row.words, row.finish), {row.option}));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("nuvhost: " + name + ": option " + row.option + " needs a value", 0), 0u) << r.err;
      // The first newline is the last character, so the message is exactly one line. An empty text
      // would pass this comparison, both sides being npos, but the prefix check before it rules
      // that out.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      break;
    }
    case EqualsValue: {
      DefineProj();
      ProcessResult joined = RunNuvhost(Plus(Plus(row.words, row.finish), {row.option + "=" + row.value}));
      ProcessResult apart = RunNuvhost(Plus(Plus(row.words, row.finish), {row.option, row.value}));
      // The separate form must succeed first; otherwise two equal failures would pass the
      // comparisons below.
      EXPECT_EQ(apart.status, 0) << apart.err;
      EXPECT_EQ(joined.status, apart.status) << joined.err;
      EXPECT_EQ(joined.out, apart.out);
      EXPECT_EQ(joined.err, apart.err);
      break;
    }
    case DashDash: {
      DefineProj();
      ProcessResult r = RunNuvhost(Plus(Plus(row.words, {"--"}), Dashed(row)));
      EXPECT_EQ(r.status, row.dashedStatus) << r.err;
      EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("needs a value"), std::string::npos) << r.err;
      // Some rows succeed and print no error. When there is one, it must name the first operand:
      // rename -X -Y has to mention -X.
      if (!r.err.empty()) {
        EXPECT_EQ(r.err.rfind("nuvhost: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(Dashed(row)[0]), std::string::npos) << "names the operand: " << r.err;
      }
      break;
    }
  }
}

// CaseName makes the cases selectable by command, for example those ending in dlnames_add_help.
INSTANTIATE_TEST_SUITE_P(Commands, CommandLine, ::testing::ValuesIn(CommandCases()), CaseName);

class HostCommandLine : public NUVWorkspaceTest {};

TEST_F(HostCommandLine, OperandsAfterDashDashAreNamesAndPatterns) {
  // An existing but empty store, so that the list below holds the one definition added here and
  // nothing else.
  nuvtest::WriteFile(StorePath(), "");
  ASSERT_EQ(RunNuvhost({"dlnames", "add", "--", "-X", InHome("x"), "C:\\x"}).status, 0);
  EXPECT_EQ(RunNuvhost({"dlnames", "list"}).out, "-X\t" + InHome("x") + "\tC:\\x\t\tV\n");
  // The pattern -* matches -x and not x, giving 1 and then 0, one line for each name.
  EXPECT_EQ(RunNuvhost({"match", "--", "-*", "-x", "x"}).out, "1\n0\n");
  ProcessResult found = RunNuvhost({"search", "--", "-*"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out.rfind("DLName\t-X\t", 0), 0u) << found.out;
}

TEST_F(HostCommandLine, HelpNamesEveryCommandTheExitStatusAndTheEnvironment) {
  ProcessResult r = RunNuvhost({"--help"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const CommandRow& row : kCommands) EXPECT_NE(r.out.find("\n  " + Joined(row.words)), std::string::npos) << Joined(row.words);
  EXPECT_NE(r.out.find("\nExit status:\n"), std::string::npos);
  // Every variable of the user guide's table of files and environment.
  const std::string guide = nuvtest::ReadFile(NUV_SOURCE_DIR "/docs/user-guide.md");
  const std::size_t table = guide.find("## Files and environment");
  ASSERT_NE(table, std::string::npos);
  // When no heading follows, end is npos; the length npos - table is still larger than the rest of
  // the text, and substr then takes all up to the end.
  const std::size_t end = guide.find("\n## ", table + 1);
  std::istringstream lines(guide.substr(table, end - table));
  int variables = 0;
  const std::size_t environment = r.out.find("\nEnvironment:\n");
  ASSERT_NE(environment, std::string::npos);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    // Takes the text between the first two backquotes: in a row beginning with `NUV_HOME` the name
    // starts at 3 and the closing quote is at 11, which gives 8 characters.
    const std::string variable = line.substr(3, line.find('`', 3) - 3);
    ++variables;
    // The search starts at the Environment heading, so a mention earlier in the help does not
    // count. The space after the name keeps a longer variable from passing for a shorter one.
    EXPECT_NE(r.out.find("\n  " + variable + " ", environment), std::string::npos) << variable;
  }
  // Guards the loop above: if the layout of the guide's table changed and no row was recognized,
  // the test would otherwise pass without checking anything.
  EXPECT_GE(variables, 6);
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(HostCommandLine, UsageErrorsSayWhatIsWrongOnOneLineAndMakeNoFile) {
  // Messages are compared whole, so a change to a usage text, a list of subcommands or the number
  // of file types has to be made here too. Errors within a command point to the help of that
  // command, those before it to the main help.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--bogus"}, "nuvhost: unknown option --bogus (see nuvhost --help)\n"},
      {{"--module"}, "nuvhost: option --module needs a value (PATH) (see nuvhost --help)\n"},
      {{"--admin=yes", "dlnames", "list"}, "nuvhost: option --admin takes no value (see nuvhost --help)\n"},
      {{"frobnicate"}, "nuvhost: unknown command frobnicate (see nuvhost --help)\n"},
      {{"dlnames"}, "nuvhost: dlnames: a subcommand is needed: list, tree, add, remove, rename, lock, unlock, "
                    "export, import (see nuvhost dlnames --help)\n"},
      {{"dlnames", "frob"}, "nuvhost: dlnames: unknown subcommand frob (see nuvhost dlnames --help)\n"},
      {{"dlnames", "add", "X"}, "nuvhost: dlnames add: missing operand (usage: nuvhost dlnames add NAME UNIX-FOLDER "
                                "WINDOWS-FOLDER [PARENT]) (see nuvhost dlnames add --help)\n"},
      {{"dlnames", "remove", "A", "B"}, "nuvhost: dlnames remove: unexpected argument B (see nuvhost dlnames remove --help)\n"},
      {{"open", "--multiple=1"}, "nuvhost: open: option --multiple takes no value (see nuvhost open --help)\n"},
      {{"open", "--type-row", "x"}, "nuvhost: open: --type-row needs a row number from 0, not x (see nuvhost open --help)\n"},
      {{"open", "--type-row", "99", "--cancel"},
       "nuvhost: open: --type-row 99: the file types are rows 0 to 7 (see nuvhost open --help)\n"},
      {{"save-as", "--type", "Nothing", "--cancel"}, "nuvhost: save-as: no document type Nothing (see nuvhost save-as --help)\n"},
      {{"file-dialog", "--save-as", "--type", "Nothing"},
       "nuvhost: file-dialog: no document type Nothing (usage: nuvhost file-dialog [--save-as [--type TYPE]] [--multiple] "
       "[--from DLNAME]) (see nuvhost file-dialog --help)\n"},
      {{"--script", "x", "open"}, "nuvhost: --script takes no command (open) (see nuvhost --help)\n"},
      {{"--script=/nonexistent"}, "nuvhost: cannot read script /nonexistent\n"},
      {{"--script", "/nonexistent/x.nuv"}, "nuvhost: cannot read script /nonexistent/x.nuv\n"},
      {{"options", "set", "bogus", "on"},
       "nuvhost: options: unknown search option bogus (usage: nuvhost options [set NAME on|off | lock NAME on|off | "
       "unlock NAME]; NAME: dlnames-only, sub-dlnames, case-sensitive, root-dlnames) (see nuvhost options --help)\n"},
      {{"window", "nope"},
       "nuvhost: window: no window nope (one of search, search-dlnames, file-selection, save-as, dlname-chooser, "
       "dlname-list) (see nuvhost window --help)\n"},
      {{"search", ""}, "nuvhost: search: an empty pattern finds nothing (see nuvhost search --help)\n"},
      {{"choose-dlname", "--select", "A", "--name", "B"},
       "nuvhost: choose-dlname: give only one of --select, --name and --cancel (see nuvhost choose-dlname --help)\n"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that a file left by one run cannot be blamed on another.
    const std::string fresh = nuvtest::MakeTempFolder("fresh");
    ProcessResult r = RunNuvhost(c.args, "", {"NUV_HOME=" + fresh, "NUV_DLNAME_STORE=" + fresh + "/dlnames"});
    EXPECT_EQ(r.status, 2) << Joined(c.args);
    EXPECT_EQ(r.out, "") << Joined(c.args);
    EXPECT_EQ(r.err, c.err) << Joined(c.args);
    EXPECT_TRUE(IsEmptyFolder(fresh)) << Joined(c.args);
    nuvtest::RemoveTree(fresh);
  }
}

TEST_F(HostCommandLine, ABadValueOfADialogOptionIsAUsageError) {
  ASSERT_EQ(NUVSetDLNameMultiEx("PROJ", MakeFolder("proj").c_str(), "C:\\proj", nullptr), S_OK);
  ProcessResult r = RunNuvhost({"open", "--type-row", "99", "--cancel"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The last row number is left out of the comparison, so this check holds whatever number of file
  // types there is.
  EXPECT_EQ(r.err.rfind("nuvhost: open: --type-row 99: the file types are rows 0 to ", 0), 0u) << r.err;
  r = RunNuvhost({"open", "--from", "NOPE", "--cancel"});
  // The value is well formed but names nothing that exists, so the status is 1; the empty output
  // shows that the dialog was not even announced.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "nuvhost: open: no DLName is called NOPE\n");
}

// The output goes to a full disk (on Windows, which has no device that is always full: to a pipe
// whose reader has gone): the command fails with a message instead of exit 0.
TEST_F(HostCommandLine, AFailedWriteOfTheOutputIsAFailure) {
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(MakeFolder("proj"), "C:\\proj");
  ASSERT_EQ(NUVSetDLNameMultiEx("PROJ", folders.unix.c_str(), folders.windows.c_str(), nullptr), S_OK);
  // Covers commands that print results as well as both levels of help, since help, too, must not
  // end with 0 when it could not be written.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"dlnames", "list"}, {"search", "*"}, {"match", "*", "a"}, {"--help"}, {"open", "--help"}}) {
#ifdef _WIN32
    ProcessResult r = nuvtest::windows::RunWithOutputUnread(NUV_BIN_DIR "/nuvhost", args);
    EXPECT_EQ(r.status, 1) << Joined(args);
    // One line; the cause is the C runtime's text for the failed write.
    const std::string prefix = "nuvhost: cannot write the output: ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << Joined(args) << ": " << r.err;
    // Longer than the prefix and a newline together, so some cause must stand between them.
    EXPECT_GT(r.err.size(), prefix.size() + 1) << Joined(args) << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << Joined(args) << ": " << r.err;
#else
    // With -c, the word after the command text becomes $0, here the program, and the arguments
    // follow from $1. {"match", "*", "a"} gives exec "$0" "$1" "$2" "$3". The quotes keep the
    // shell from expanding the star. This numbering works for up to nine arguments, as the shell
    // reads $10 as $1 followed by 0.
    std::string command = "exec \"$0\"";
    for (std::size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
    std::vector<std::string> shell = {"-c", command + " >/dev/full", NUV_BIN_DIR "/nuvhost"};
    shell.insert(shell.end(), args.begin(), args.end());
    ProcessResult r = nuvtest::RunProgram("/bin/sh", shell);
    EXPECT_EQ(r.status, 1) << Joined(args);
    // errno names the cause when the last write failed; a write that failed earlier is "write error".
    EXPECT_TRUE(r.err == "nuvhost: cannot write the output: No space left on device\n" ||
                r.err == "nuvhost: cannot write the output: write error\n")
        << Joined(args) << ": " << r.err;
#endif
  }
}

// Every command that reads the DLName store refuses a damaged one: exit 1, one line naming the
// file, the line and 0x8007000B; the file stays as it is.
struct DamagedCase {
  std::vector<std::string> args;
};

class DamagedStore : public NUVWorkspaceTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStore, EveryCommandReadingItNamesTheFileTheLineAndTheCode) {
  const std::string damaged = "A\t" + MakeFolder("a") + "\tC:\\\\a\t\tV\nnot a definition\n";
  nuvtest::WriteFile(StorePath(), damaged);
  std::vector<std::string> args;
  // Here {home} is replaced only when it is the whole argument, and it becomes the path of a file,
  // export.txt, in the workspace.
  for (std::string a : GetParam().args) args.push_back(a == "{home}" ? Home() + "/export.txt" : a);
  ProcessResult r = RunNuvhost(args);
  EXPECT_EQ(r.status, 1) << r.err;
  // Nothing may be printed before the damage is found, not even the line that announces a dialog.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("nuvhost: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(StorePath() + ":2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(0x8007000B)\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  // Compares the whole file, which matters most for commands such as add and remove that would
  // otherwise rewrite the store.
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), damaged);
}

// The empty case runs nuvhost with no arguments. The import case names a file that this test does
// not create, so the damaged store must be reported ahead of the missing file. No name function is
// given, so the cases are numbered from 0 in this order.
INSTANTIATE_TEST_SUITE_P(Operations, DamagedStore, ::testing::Values(
    DamagedCase{{}}, DamagedCase{{"workspace"}}, DamagedCase{{"dlnames", "list"}}, DamagedCase{{"dlnames", "tree"}},
    DamagedCase{{"dlnames", "add", "B", "/tmp/b", "C:\\b"}}, DamagedCase{{"dlnames", "remove", "A"}},
    DamagedCase{{"dlnames", "rename", "A", "B"}}, DamagedCase{{"dlnames", "lock", "A"}},
    DamagedCase{{"dlnames", "unlock", "A"}}, DamagedCase{{"dlnames", "export", "{home}"}},
    DamagedCase{{"dlnames", "import", "{home}"}}, DamagedCase{{"search", "*"}}, DamagedCase{{"search", "--from", "A", "*"}},
    DamagedCase{{"open", "--cancel"}}, DamagedCase{{"save-as", "--cancel"}}, DamagedCase{{"file-dialog"}},
    DamagedCase{{"file-dialog", "--from", "A"}}, DamagedCase{{"search-dialog"}}, DamagedCase{{"window", "file-selection"}}));

}  // namespace
