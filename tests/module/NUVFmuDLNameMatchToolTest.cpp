// NUVFmuDLNameMatchToolTest.cpp
// The tool "match" of the module's entry table: one line per name, 1 for a match and 0 otherwise,
// with both sides lowercased on request, as the search does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NUVFmuDLNameHostEntry.h"
#include "NUVTestSupport.h"

namespace {

// Checks the match tool by two routes, called directly through the entry table and started as the
// nuvhost command, and expects the same answers from both. RunMatch finds the tool, builds its
// arguments and gathers what it writes in a ToolRun. One table of patterns feeds both routes, so a
// case added there is checked twice. Status 0 goes with answers, even when no name matches, and 2
// with a usage message and no answers.
struct ToolRun {
  // Stays -1 when the tool is not found, which differs from both statuses the tests expect.
  int status = -1;
  std::string out;
  std::string err;
};

// Returns a pointer into the entry table itself, or null when no row has the name. Rows without a
// name are skipped.
const NUVFmuDLNameHostTool* FindTool(const char* name) {
  unsigned int count = 0;
  const NUVFmuDLNameHostTool* tools = NUVFmuDLNameHostTools(&count);
  for (unsigned int i = 0; i < count; ++i)
    if (tools[i].name && std::strcmp(tools[i].name, name) == 0) return &tools[i];
  return nullptr;
}

ToolRun RunMatch(const std::vector<std::string>& args) {
  const NUVFmuDLNameHostTool* tool = FindTool("match");
  ToolRun run;
  if (!tool) return run;
  std::vector<const char*> argv = {"match"};
  // argv only points into the strings of args, which outlive the call. The tool's name comes first
  // and is counted, so two operands give a count of 3.
  for (const std::string& a : args) argv.push_back(a.c_str());
  // The two callbacks capture nothing and reach run through the context pointer; they append, so
  // the tool may write in pieces.
  run.status = tool->run(
      static_cast<int>(argv.size()), argv.data(),
      [](void* context, const char* text) { static_cast<ToolRun*>(context)->out += text; },
      [](void* context, const char* text) { static_cast<ToolRun*>(context)->err += text; }, &run);
  return run;
}

TEST(NUVFmuDLNameMatchTool, IsARowOfTheEntryTable) {
  const NUVFmuDLNameHostTool* tool = FindTool("match");
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->usage, "PATTERN NAME...");
  ASSERT_NE(tool->options, nullptr);
  EXPECT_STREQ(tool->options[0].name, "--ignore-case");
  EXPECT_EQ(tool->options[0].value, nullptr);
  // A null name ends the options, so --ignore-case is the only one.
  EXPECT_EQ(tool->options[1].name, nullptr);
  // The pattern and at least one name; the -1 below sets no upper limit.
  EXPECT_EQ(tool->leastOperands, 2);
  EXPECT_EQ(tool->mostOperands, -1);
  ASSERT_NE(tool->run, nullptr);
  EXPECT_NE(tool->summary, nullptr);
}

struct PatternCase {
  const char* pattern;
  std::vector<std::string> names;
  const char* lines;  // what the tool prints, in the names' order
};

// A pattern must cover the whole name: "*.txt" refuses "a.txt.bak" but takes "x.txt.txt", where
// the star has to stretch over the first ".txt". "*?a" refuses "a" because "?" needs a character
// of its own. "*" matches an empty name, but an empty pattern matches nothing, not even that.
const std::vector<PatternCase> kPatternCases = {
    {"*", {"", "x.txt"}, "1\n1\n"},
    {"?", {"a", "", "ab"}, "1\n0\n0\n"},
    {"??", {"ab", "a"}, "1\n0\n"},
    {"abc", {"abc", "abcd", "xabc"}, "1\n0\n0\n"},
    {"*.txt", {"a.txt", ".txt", "a.txt.bak", "x.txt.txt"}, "1\n1\n0\n1\n"},
    {"a*", {"a", "abc", "ba"}, "1\n1\n0\n"},
    {"*a*", {"bab", "bcd"}, "1\n0\n"},
    {"a?c", {"abc", "aac", "ac", "abbc"}, "1\n1\n0\n0\n"},
    {"?a", {"aa", "ba"}, "1\n1\n"},
    {"*?a", {"aa", "a"}, "1\n0\n"},
    {"a?a", {"aaa"}, "1\n"},
    {"*?*", {"x", ""}, "1\n0\n"},
    {"A*", {"abc", "Abc"}, "0\n1\n"},
    {"", {"", "abc"}, "0\n0\n"},
};

TEST(NUVFmuDLNameMatchTool, PrintsOneForEachMatchingNameAndZeroOtherwise) {
  for (const PatternCase& c : kPatternCases) {
    std::vector<std::string> args = {c.pattern};
    args.insert(args.end(), c.names.begin(), c.names.end());
    ToolRun run = RunMatch(args);
    EXPECT_EQ(run.status, 0) << "pattern '" << c.pattern << "'";
    EXPECT_EQ(run.out, c.lines) << "pattern '" << c.pattern << "'";
  }
}

TEST(NUVFmuDLNameMatchTool, IgnoresCaseOnRequestOnBothSides) {
  EXPECT_EQ(RunMatch({"--ignore-case", "A*", "abc", "ABC", "xa"}).out, "1\n1\n0\n");
  EXPECT_EQ(RunMatch({"--ignore-case", "abc*", "ABCdef"}).out, "1\n");
  EXPECT_EQ(RunMatch({"abc*", "ABCdef"}).out, "0\n");
  // Names longer than a few hundred characters, other scripts within runs of ASCII.
  const std::string capitals(300, 'A');
  // The first name has the accented capital between two runs of 300 letters and matches once
  // lowercased; the second lacks it and gives 0.
  EXPECT_EQ(RunMatch({"--ignore-case", "*\xC3\xA9*z", capitals + "\xC3\x89" + capitals + "Z", capitals + "Z"}).out,
            "1\n0\n");
  // Here the capitals are in the pattern, so lowercasing the names alone would not be enough.
  EXPECT_EQ(RunMatch({"--ignore-case", "*\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"}).out, "1\n");
  // "--" ends the options: a pattern may then begin with dashes.
  EXPECT_EQ(RunMatch({"--", "--*", "--x", "-x"}).out, "1\n0\n");
}

TEST(NUVFmuDLNameMatchTool, RefusesMissingArgumentsAndUnknownOptions) {
  // No operand, one operand, an option that does not count as an operand, and a misspelt option
  // with enough operands.
  const std::vector<std::vector<std::string>> wrong = {{}, {"*"}, {"--ignore-case", "*"}, {"--ignorecase", "*", "a"}};
  for (const auto& args : wrong) {
    ToolRun run = RunMatch(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find("usage: nuvhost match [--ignore-case] PATTERN NAME..."), std::string::npos) << shown;
  }
}

class NUVFmuDLNameMatchCommand : public NUVWorkspaceTest {};

TEST_F(NUVFmuDLNameMatchCommand, NuvhostPrintsTheToolsAnswers) {
  for (const PatternCase& c : kPatternCases) {
    std::vector<std::string> args = {"match", c.pattern};
    args.insert(args.end(), c.names.begin(), c.names.end());
    // The arguments now pass through a real command line, where the empty names and patterns of
    // the table must arrive as arguments too.
    nuvtest::ProcessResult run = nuvtest::RunNuvhost(args);
    EXPECT_EQ(run.status, 0) << "pattern '" << c.pattern << "': " << run.err;
    EXPECT_EQ(run.out, c.lines) << "pattern '" << c.pattern << "'";
  }
  nuvtest::ProcessResult folded = nuvtest::RunNuvhost({"match", "--ignore-case", "ABC*", "abcdef", "xabc"});
  EXPECT_EQ(folded.status, 0) << folded.err;
  EXPECT_EQ(folded.out, "1\n0\n");
  nuvtest::ProcessResult wrong = nuvtest::RunNuvhost({"match", "*"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("usage: nuvhost match [--ignore-case] PATTERN NAME..."), std::string::npos) << wrong.err;
}

}  // namespace
