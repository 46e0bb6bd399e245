// nuvhost and the module library: loading it at run time, its components found by name, its tools,
// and the console and script front ends, run as a user runs them.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// Starts nuvhost with different arguments, standard input and environment settings, and checks the
// exit status and both output streams of each run. The fixture's SetUp makes a first run, so a
// test body sees only the text its own commands cause. In these tests status 2 answers a request
// that cannot start, such as an unusable module, an unknown command or an unreadable script, and
// status 1 a script that stopped at a failing line. A console session ends with 0 even after
// errors, which it reports by input line.
int LineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A workspace nuvhost has run in once (the first run makes the demo workspace and says so).
class Nuvhost : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a workspace
    // that was not made.
    ASSERT_EQ(RunNuvhost({"dlnames", "list"}).status, 0);
  }
};

TEST_F(Nuvhost, ComponentsFindsEveryExportedCreatorByName) {
  ProcessResult r = RunNuvhost({"components"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Adjacent literals join into one text, so a fragment written over two source lines is still
  // part of one output line. Each is looked for anywhere in the listing: the order of the lines
  // and further components do not matter, but a fragment ending in a newline also pins the end of
  // its line.
  for (const char* expected :
       {"NUVFmuDLNameDocEnv  kind 1  base NUVFmuDocEnv  late type NUVNull",
        "NUVFmuDLNameDocEnvFactory  kind 2  base NUVExtensionAdapter  late type NUVFmuDocEnvManager",
        "NUVIFmuDocEnv {", "  CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv\n",
        "NUVIFmuDLNameDocEnvFactory {A7053ABC-99CE-11D4-A389-00D0B7AC7ADB}  "
        "CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory\n",
        "NUVIFmuDLNameDocEnvFactory {A7053ABC-99CE-11D4-A389-00D0B7AC7ADB}  base NUVIGenericFactory  FileMenu",
        "NUVFmuDLNameDocEnvFactory  NUVIFmuDLNameDocEnvFactory  NUVFmuDLNameDocEnv  1\n"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  EXPECT_EQ(r.out.find("not exported"), std::string::npos) << r.out;
}

// The path is a std::string because it is built at run time from the workspace folder, while the
// reasons are fixed texts.
struct BadModule {
  const char* what;
  std::string path;
  std::vector<const char*> reasons;  // one of them
};

TEST_F(Nuvhost, UnusableModuleIsOneLineAndExitTwo) {
#ifdef _WIN32
  // The system's own text for a file that is no executable image: Wine's, then Windows'.
  std::string text = MakeFile("notalibrary.dll", "plain text\n");
  const BadModule cases[] = {
      {"missing", InHome("missing/NUVFmuDLName.dll"), {"no such file"}},
      {"not a library", text, {"Bad EXE format", "is not a valid Win32 application"}},
      {"another library", NUV_BIN_DIR "/NUVSystem.dll", {"does not export NUVFmuDLNameHostTools"}},
  };
#else
  std::string text = MakeFile("notalibrary.so", "plain text\n");
  // Each case gets one step further than the last: no file, a file that is not a library, a real
  // library without the entry nuvhost looks up. The text file holds 11 bytes, less than an ELF
  // header, hence "file too short"; a longer text would get another message from the loader.
  const BadModule cases[] = {
      {"missing", InHome("missing/libNUVFmuDLName.so"), {"no such file"}},
      {"not a library", text, {"file too short"}},
      {"another library", NUV_BIN_DIR "/libNUVSystem.so", {"does not export NUVFmuDLNameHostTools"}},
  };
#endif
  for (const BadModule& c : cases) {
    // The option and the environment variable must lead to the same error, so the cases run twice.
    for (bool byEnvironment : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byEnvironment ? " (NUV_MODULE_PATH)" : " (--module)"));
      ProcessResult r = byEnvironment ? RunNuvhost({"components"}, "", {"NUV_MODULE_PATH=" + c.path})
                                      : RunNuvhost({"--module", c.path, "components"});
      EXPECT_EQ(r.status, 2);
      // LineCount counts newlines, so 1 also means that the message ends its line.
      EXPECT_EQ(LineCount(r.err), 1) << r.err;
      EXPECT_NE(r.err.find("nuvhost: cannot use module " + c.path + ": "), std::string::npos) << r.err;
      bool named = false;
      for (const char* reason : c.reasons) named = named || r.err.find(reason) != std::string::npos;
      EXPECT_TRUE(named) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(Nuvhost, CommandsWithoutModuleCodeDoNotLoadIt) {
  // No file is made at this path, so an attempt to load it would end in "cannot use module".
  const std::string bad = InHome("missing.so");
  ProcessResult list = RunNuvhost({"--module", bad, "dlnames", "list"});
  EXPECT_EQ(list.err.find("cannot use module"), std::string::npos) << list.err;
  ProcessResult console = RunNuvhost({"--module", bad, "console"}, "echo still here\n");
  EXPECT_EQ(console.status, 0) << console.err;
  EXPECT_EQ(console.out, "still here\n");
  // The counterpart of the two runs above: match is module code, so the same path now stops it.
  // This shows that --module was taken seriously.
  ProcessResult tool = RunNuvhost({"--module", bad, "match", "a*", "abc"});
  EXPECT_EQ(tool.status, 2);
}

TEST_F(Nuvhost, ToolsOfTheEntryTableRunByTheirNames) {
  // One output line for each name: abc fits a* and prints 1, xyz does not and prints 0. A name
  // that does not match leaves the status at 0.
  ProcessResult r = RunNuvhost({"match", "a*", "abc", "xyz"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n0\n");
  ProcessResult unknown = RunNuvhost({"no-such-tool"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "nuvhost: unknown command no-such-tool (see nuvhost --help)\n");
  ProcessResult help = RunNuvhost({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("  match [--ignore-case] PATTERN NAME...\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  components"), std::string::npos);
}

struct ScriptCase {
  const char* what;
  std::string script;
  int status;
  std::string out;
  std::string err;  // after "nuvhost: FILE:"
};

TEST_F(Nuvhost, ScriptStopsAtTheFirstFailingLineWithItsNumber) {
  const ScriptCase cases[] = {
      {"all good", "echo one\n# a comment\n\n   \nmatch a a\n", 0, "one\n1\n", ""},
      {"failing command", "echo one\n\n# next fails\nshow 9\necho never\n", 1, "one\n", "4: no window 9 (see windows)\n"},
      {"unknown command", "echo one\nfrobnicate now\necho never\n", 1, "one\n", "2: unknown command frobnicate\n"},
      {"unterminated quote", "echo \"open\n", 1, "", "1: unterminated quote\n"},
      {"failing tool", "match\necho never\n", 1, "",
       "1: match: missing operand (usage: nuvhost match [--ignore-case] PATTERN NAME...)\n"},
      {"refusing tool", "match -- -x\necho never\n", 1, "", "1: match: missing operand"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = MakeFile("script.txt", c.script);
    ProcessResult r = RunNuvhost({"--script", file});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    // An empty err asks for silence; the search in the other branch would demand the file prefix
    // even then.
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find("nuvhost: " + file + ":" + c.err), std::string::npos) << r.err;
    }
  }
  ProcessResult missing = RunNuvhost({"--script", InHome("none.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "nuvhost: cannot read script " + InHome("none.txt") + "\n");
}

TEST_F(Nuvhost, ConsoleReportsFailuresAndExitsZeroAtEndOfInput) {
  // Errors name their input line as a script's do; blank and comment lines count.
  ProcessResult r = RunNuvhost({"console"}, "echo first\n\n# next fails\nbogus\nshow 3\necho \"open\necho \"two words\"\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "first\ntwo words\n");
  EXPECT_EQ(r.err,
            "error: line 4: unknown command bogus (type help)\nerror: line 5: no window 3 (see windows)\n"
            "error: line 6: unterminated quote\n");
  ProcessResult quit = RunNuvhost({"console"}, "echo before\nquit\necho after\n");
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.out, "before\n");
  ProcessResult empty = RunNuvhost({"console"});
  EXPECT_EQ(empty.status, 0);
}

TEST_F(Nuvhost, ConsoleShowsNoWindowBeforeAnyIsOpen) {
  ProcessResult r = RunNuvhost({"console"}, "windows\nshow\npress PBOK\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "no window\nno window shown\n");
  EXPECT_EQ(r.err, "error: line 3: no window is shown\n");
  ProcessResult help = RunNuvhost({"console"}, "help\n");
  for (const char* command : {"  press PATH", "  type PATH TEXT", "  pick PATH ROW", "  ok [N]", "  idle [N]",
                              "  match [--ignore-case] PATTERN NAME..."})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  // getline drops the newline, so the limit of 80 is on the text of the line alone.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Nuvhost, WithoutCommandAndWithoutTerminalShowsTheWorkspace) {
  ProcessResult r = RunNuvhost({}, "echo not a console\n");
  EXPECT_EQ(r.out.find("not a console"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
