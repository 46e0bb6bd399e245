// nuvhost admin and nuvhost configure as a user runs them: the environment's settings page opened as
// a host of compatibility level 18 or more (the administration dialog) or of an older level (the
// configuration dialog) asks for it, the user's actions in the console, and what they leave.
#include <string>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVTestSupport.h"

namespace {

// Feeds console commands to nuvhost's admin and configure front ends and checks what the settings
// page showed and which DLNames remain. SetUp defines one DLName, Parts, through the registry
// library. Each nuvhost run is a process of its own, so List, which starts another one, sees only
// what the run before it has left in the workspace. That makes it the test of whether OK kept a
// change and Cancel took it back.
class HostSettingsPage : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    ASSERT_EQ(NUVSetDLNameMultiEx("Parts", MakeFolder("parts").c_str(), "C:\\parts", nullptr), S_OK);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static std::string List() { return nuvtest::RunNuvhost({"dlnames", "list"}).out; }
};

TEST_F(HostSettingsPage, ConfigureOpensTheConfigurationDialogAndCancelUndoesTheUsersChanges) {
  const std::string before = List();
  // Add makes DLNAME1, then row 0, which is Parts, is selected and removed. The show comes before
  // the cancel, so the output holds the changed list: DLNAME1 has moved up to row 0.
  nuvtest::ProcessResult r =
      nuvtest::RunNuvhost({"configure"}, "press Add\nselect DLName 0 0\npress Remove\nshow\ncancel\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "settings page shown: DLName Configuration (NUVFmuDLNameConfigure)")) << r.out;
  // In user mode the page has no Lock and Unlock buttons.
  EXPECT_TRUE(Has(r.out, "NUVDlgPushButton \"Lock\" title=\"Lock\" hidden")) << r.out;
  EXPECT_TRUE(Has(r.out, "row 0: \"DLNAME1\"")) << r.out;
  EXPECT_FALSE(Has(r.out, "\"Parts\" |")) << r.out;
  EXPECT_TRUE(Has(r.out, "Cancel: the DLName definitions are back as they were")) << r.out;
  EXPECT_EQ(List(), before);
}

TEST_F(HostSettingsPage, ConfigureAsAdministratorKeepsWhatOKAccepted) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"--admin", "configure"}, "show\npress Add\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // For an administrator the button is there but cannot be pressed yet; the picture is taken
  // before a row has been selected.
  EXPECT_TRUE(Has(r.out, "NUVDlgPushButton \"Lock\" title=\"Lock\" insensitive")) << r.out;
  EXPECT_TRUE(Has(r.out, "OK: the DLName definitions stay")) << r.out;
  EXPECT_TRUE(Has(List(), "DLNAME1\t/tmp\tC:\t\tV")) << List();
}

TEST_F(HostSettingsPage, TheSearchOrderFileIsWrittenFromTheConsole) {
  const std::string file = InHome("order.txt");
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"configure"}, "press Export\nfile " + file + "\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // One line for each DLName with its name, Windows folder and Unix folder, each closed by a
  // semicolon.
  EXPECT_EQ(nuvtest::ReadFile(file), "Parts;C:\\parts;" + InHome("parts") + ";\n");
}

TEST_F(HostSettingsPage, AdminOpensTheAdministrationDialogWhereTheUserCreatesSearchesAndExports) {
  ASSERT_EQ(NUVSetDLNameMultiEx("Bolts", MakeFolder("parts/bolts").c_str(), "C:\\parts\\bolts", nullptr), S_OK);
  const std::string exported = InHome("all.txt");
  // Create makes DLNAME1; the search then finds Bolts, and its OK moves the list to that level,
  // which the show proves. The export after it still holds both DLNames, so it does not depend on
  // the level on screen.
  nuvtest::ProcessResult r = nuvtest::RunNuvhost(
      {"admin"}, "press FrameCmd/PBCreate\n"
                 "press FrameCmd/PBSearch\ntype Edt Bol*\npress Pb\nclick Ml 0 1\nok\n"
                 "show\n"
                 "press FrameCmd/PBExport\nfile " + exported + "\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "settings page shown: DLName Administration (NUVFmuDLNameNewConfigure)")) << r.out;
  EXPECT_TRUE(Has(r.out, "NUVFmuDLNameList \"DLNameFrame\" level=\"Bolts\"")) << r.out;
  EXPECT_TRUE(Has(r.out, "OK: the settings page is closed")) << r.out;
  const std::string list = List();
  EXPECT_TRUE(Has(list, "DLNAME1\t")) << list;
  const std::string text = nuvtest::ReadFile(exported);
  // The leading newline asks for the start of a line that is not the first line of the file.
  EXPECT_TRUE(Has(text, "\nDLNAME1\t")) << text;
  EXPECT_TRUE(Has(text, "\nBolts\t")) << text;
}

TEST_F(HostSettingsPage, AdminImportsAFileAndDlnamesListShowsTheResult) {
  // The C++ literal writes two backslashes into the file, C:\\nuts, and the list shows one: the
  // import reads a doubled backslash as a single one.
  const std::string file = MakeFile("in.txt", "Nuts\t" + InHome("nuts") + "\tC:\\\\nuts\n");
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"--admin", "admin"}, "press FrameCmd/PBImport\nfile " + file + "\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(List(), "Nuts\t" + InHome("nuts") + "\tC:\\nuts\t\tV")) << List();
}

TEST_F(HostSettingsPage, ASecondRequestInOneConsoleShowsTheKeptPageAndItsOKAndCancelAnswer) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost(
      {"console"}, "configure\nok\nadmin\npress Add\ncancel\nconfigure\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The page kept from the first request is the configuration dialog, whichever command asks again,
  // and the user's OK and Cancel act on it each time.
  const std::string shown = "settings page shown: DLName Configuration (NUVFmuDLNameConfigure)\n";
  // The whole output is compared, so the same title must appear three times, even for admin.
  // DLNAME1, added on the second showing, must be gone after its Cancel, which the last check
  // reads from a new process.
  EXPECT_EQ(r.out, shown + "OK: the DLName definitions stay as the settings page left them\n" + shown +
                       "Cancel: the DLName definitions are back as they were before the settings page\n" + shown +
                       "OK: the DLName definitions stay as the settings page left them\n")
      << r.err;
  EXPECT_FALSE(Has(List(), "DLNAME1")) << List();
}

}  // namespace
