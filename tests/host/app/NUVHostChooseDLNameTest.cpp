// nuvhost choose-dlname: the DLName chooser through the DLName environment, scripted with options
// or driven in the console, printing what the host receives.
#include <string>

#include <gtest/gtest.h>

#include "NUVPrintable.h"
#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// A workspace with the demo DLNames (LIBRARY, PROJECTS with BODY and ENGINE, SCRATCH, ...).
class ChooseDLName : public NUVWorkspaceTest {
protected:
  // The base class prepares the workspace before nuvhost runs in it. A failed assertion here keeps
  // the test body from running.
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    ASSERT_EQ(RunNuvhost({"dlnames", "list"}).status, 0);
  }
  std::string Chosen(const std::string& dlname, const std::string& folder) {
    return "OK: DLName chosen\n  logical path:   dlname://" + dlname + "\n  printable path: " + dlname +
           "\n  physical path:  " + NUVEscapedText(nuvtest::NativePath(InHome("demo/" + folder))) + "\n";
  }
};

TEST_F(ChooseDLName, OptionsDescendSelectAndPrintWhatTheHostReceives) {
  ProcessResult r = RunNuvhost({"choose-dlname", "--from", "PROJECTS", "--select", "ENGINE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Compares the complete output, so an extra line between the title and the result fails the
  // test.
  EXPECT_EQ(r.out, "DLName chooser shown: Choose a DLName\n" + Chosen("ENGINE", "projects/engine"));
}

TEST_F(ChooseDLName, ATypedNameIsCheckedAndAnUnknownOneIsRefused) {
  ProcessResult typed = RunNuvhost({"choose-dlname", "--name=LIBRARY", "--title", "Pick"});
  EXPECT_EQ(typed.status, 0) << typed.err;
  EXPECT_EQ(typed.out, "DLName chooser shown: Pick\n" + Chosen("LIBRARY", "library"));

  // Upper and lower case count: LIBRARY was accepted above, and library is refused with exit 1.
  ProcessResult unknown = RunNuvhost({"choose-dlname", "--name", "library"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("The selected DLName, library, does not exists."), std::string::npos) << unknown.out;
  EXPECT_EQ(unknown.out.find("logical path"), std::string::npos) << "nothing reaches the host";
  EXPECT_EQ(unknown.err, "nuvhost: choose-dlname: the chooser stayed open (no DLName confirmed)\n");
}

TEST_F(ChooseDLName, CancelChoosesNothing) {
  ProcessResult r = RunNuvhost({"choose-dlname", "--cancel"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "DLName chooser shown: Choose a DLName\nCancel: no DLName chosen\n");
}

TEST_F(ChooseDLName, TheUserChoosesInTheConsole) {
  // Three console commands, one a line, the last confirming the choice. The result is searched for
  // within the output, since the console may print other text around it.
  ProcessResult r = RunNuvhost({"choose-dlname"}, "activate DLNameList 1 2\nclick DLNameList 0 2\nok\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(Chosen("BODY", "projects/body")), std::string::npos) << r.out;

  // The input ends with the chooser open: it ends as its Cancel would.
  ProcessResult left = RunNuvhost({"choose-dlname"}, "show\n");
  EXPECT_EQ(left.status, 0) << left.err;
  EXPECT_NE(left.out.find("Cancel: no DLName chosen\n"), std::string::npos) << left.out;
}

// Every request that ends without a choice, by Cancel or by the end of its input, says so on one
// line and exits 0, whatever its kind.
TEST_F(ChooseDLName, EveryRequestEndsTheSameWayWithoutAChoice) {
  struct Case { std::vector<std::string> args; const char* input; const char* said; };
  // A text ending in a newline also checks that the line ends there; those of configure and admin
  // check only the beginning of what is said. Empty input and an explicit cancel must give the
  // same words.
  for (const Case& c : {Case{{"open"}, "", "Cancel: nothing chosen\n"},
                        Case{{"open"}, "cancel\n", "Cancel: nothing chosen\n"},
                        Case{{"save-as"}, "", "Cancel: nothing chosen\n"},
                        Case{{"choose-dlname"}, "", "Cancel: no DLName chosen\n"},
                        Case{{"choose-dlname"}, "cancel\n", "Cancel: no DLName chosen\n"},
                        Case{{"configure"}, "", "Cancel: the DLName definitions are back as they were"},
                        Case{{"admin"}, "", "Cancel: the settings page is closed"},
                        Case{{"window", "file-selection"}, "", "the window \"File Selection\" is closed\n"},
                        Case{{"file-dialog"}, "", "file dialog: cancelled\n"}}) {
    ProcessResult r = RunNuvhost(c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.args[0] << " " << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args[0] << "\n" << r.out;
  }
}

TEST_F(ChooseDLName, BadOptionsAreUsageErrors) {
  // Two ways of ending at once, an unknown option and an operand where none is taken: each must
  // end with 2, not start the chooser.
  for (const auto& args : {std::vector<std::string>{"choose-dlname", "--select", "A", "--cancel"},
                           std::vector<std::string>{"choose-dlname", "--bogus"},
                           std::vector<std::string>{"choose-dlname", "operand"}}) {
    ProcessResult r = RunNuvhost(args);
    EXPECT_EQ(r.status, 2) << args.back();
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(r.err.rfind("nuvhost: ", 0), 0u) << r.err;
  }
  // The option is well formed but its DLName does not exist, which is a failure (1) and not a
  // usage error (2).
  ProcessResult from = RunNuvhost({"choose-dlname", "--from", "GHOST"});
  EXPECT_EQ(from.status, 1);
  EXPECT_EQ(from.err, "nuvhost: choose-dlname: no DLName is called GHOST\n");
}

}  // namespace
