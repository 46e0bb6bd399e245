// The compatibility gate and the development flag, both sides and every way to configure them; the
// paths last selected in a file dialog; the environment lookup.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVFaultSeam.h"
#include "NUVFmuChildProcess.h"
#include "NUVFmuDevelFlags.h"
#include "NUVFmuPrivateServices.h"
#include "NUVTestSupport.h"

namespace {

// Gates and flag can be set by the program, by environment variables and by filemenu.conf, asked
// in that order. The program's choices and the variables belong to the whole process, so they
// would outlast a test.
class FmuConfiguration : public NUVWorkspaceTest {
protected:
  // Takes back the variables and the program's choices before the base class cleans up. A test
  // that sets a further variable has to add it to this list, or the tests after it see the value.
  void TearDown() override {
    for (const char* v : {"NUV_COMPAT_LEVEL", "NUV_COMPAT_LEVEL_17", "NUV_COMPAT_LEVEL_26", "NUV_DLNAME_NEW_UI"})
      ::unsetenv(v);
    NUVFmuPrivateServices::ResetCompatibility();
    NUVFmuDevelFlags::SetDLNameNewUI(-1);
    NUVWorkspaceTest::TearDown();
  }
  // Replaces the whole file, so settings from an earlier call in the same test are gone.
  void Configure(const std::string& lines) const { nuvtest::WriteFile(InHome("filemenu.conf"), lines); }
};

// The order here is the order of the digits in Answers; a change here changes the expected texts
// of the tests below.
const int kGates[] = {15, 17, 18, 26, 38};

// Puts all gates into one text, a digit for each: "10111" says that gate 17 is closed and 15, 18,
// 26 and 38 are open.
std::string Answers() {
  std::string out;
  for (int level : kGates) out += NUVFmuPrivateServices::IsNormalOrRecordGE(level) ? '1' : '0';
  return out;
}

}  // namespace

TEST_F(FmuConfiguration, EveryGateAnswersTrueByDefault) { EXPECT_EQ(Answers(), "11111"); }

TEST_F(FmuConfiguration, TheSessionLevelDecidesEachGate) {
  struct Case { int level; const char* answers; };  // gates 15 17 18 26 38
  // A gate is open when the level is at least its number. Level 25 passes 15, 17 and 18 but not
  // 26, hence "11100"; level 26 opens just that one more.
  const Case cases[] = {{0, "00000"}, {15, "10000"}, {17, "11000"}, {25, "11100"}, {26, "11110"}, {38, "11111"}};
  for (const Case& c : cases) {
    NUVFmuPrivateServices::SetCompatibilityLevel(c.level);
    EXPECT_EQ(Answers(), c.answers) << "level " << c.level;
  }
  // -1 takes the session level back, unlike 0, which is a level and closes all five gates.
  NUVFmuPrivateServices::SetCompatibilityLevel(-1);
  EXPECT_EQ(Answers(), "11111");
}

TEST_F(FmuConfiguration, OneGateCanBeSetEitherWay) {
  NUVFmuPrivateServices::SetCompatibilityGate(17, 0);
  EXPECT_EQ(Answers(), "10111");
  // Level 0 alone would give "00000". Gate 26 keeps its own 1, and gate 17, still set to 0, agrees
  // with the level.
  NUVFmuPrivateServices::SetCompatibilityLevel(0);   // a gate set on its own wins over the level
  NUVFmuPrivateServices::SetCompatibilityGate(26, 1);
  EXPECT_EQ(Answers(), "00010");
  // Drops the level and the single gates together; otherwise gate 17 would still answer 0.
  NUVFmuPrivateServices::ResetCompatibility();
  EXPECT_EQ(Answers(), "11111");
}

TEST_F(FmuConfiguration, EnvironmentVariablesConfigureTheGates) {
  ::setenv("NUV_COMPAT_LEVEL_17", "0", 1);
  EXPECT_EQ(Answers(), "10111");
  ::setenv("NUV_COMPAT_LEVEL", "20", 1);
  ::setenv("NUV_COMPAT_LEVEL_26", "1", 1);
  // Level 20 opens 15, 17 and 18 and closes 26 and 38. The variables of single gates then close 17
  // and open 26, which gives "10110".
  EXPECT_EQ(Answers(), "10110");
  NUVFmuPrivateServices::SetCompatibilityGate(17, 1);   // the program's own choice comes first
  EXPECT_EQ(Answers(), "11110");
}

TEST_F(FmuConfiguration, TheConfigurationFileConfiguresTheGatesBelowTheEnvironment) {
  // Also tries the file's form: a comment line, and blanks around '='. Level 17 gives "11000" and
  // the line for gate 38 opens the last one.
  Configure("# site compatibility\ncompatibility.level=17\ncompatibility.38 = 1\n");
  EXPECT_EQ(Answers(), "11001");
  ::setenv("NUV_COMPAT_LEVEL", "100", 1);
  // The variable's level 100 replaces the file's 17, so gates 18 and 26 open too.
  EXPECT_EQ(Answers(), "11111");
  ::unsetenv("NUV_COMPAT_LEVEL");
  Configure("compatibility.15=0\n");   // a changed file is read again
  // The level from the first file no longer counts: gate 15 is closed by its line and the others
  // are back at their default.
  EXPECT_EQ(Answers(), "01111");
}

TEST_F(FmuConfiguration, ValuesThatAreNotUnderstoodAreIgnored) {
  ::setenv("NUV_COMPAT_LEVEL_17", "yes", 1);
  ::setenv("NUV_COMPAT_LEVEL", "-3", 1);
  // Three values are not understood: "yes", "-3" and "high". With no usable level the gates keep
  // their default, and the one good line closes gate 26: "11101".
  Configure("compatibility.level=high\ncompatibility.26=0\n");
  ::testing::internal::CaptureStderr();
  // The warnings are written while the gates are being asked, so the capture of stderr has to
  // start before this call.
  EXPECT_EQ(Answers(), "11101");
  std::string warnings = ::testing::internal::GetCapturedStderr();
  // A warning quotes the setting's name with its value, for a variable as for a line of the file.
  EXPECT_NE(warnings.find("NUV_COMPAT_LEVEL_17=\"yes\""), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("compatibility.level=\"high\""), std::string::npos) << warnings;
}

// Climbs the order of precedence one step at a time: default, file, variable, program. At each
// step the new source says the opposite of the one below it, so the answer shows which of them
// decided.
TEST_F(FmuConfiguration, TheNewUIFlagIsOffByDefaultAndConfigurableEitherWay) {
  EXPECT_FALSE(NUVFmuDevelFlags::IsDLNameNewUI());
  Configure("dlname.new-ui=1\n");
  EXPECT_TRUE(NUVFmuDevelFlags::IsDLNameNewUI());
  ::setenv("NUV_DLNAME_NEW_UI", "0", 1);
  EXPECT_FALSE(NUVFmuDevelFlags::IsDLNameNewUI());
  ::setenv("NUV_DLNAME_NEW_UI", "1", 1);
  EXPECT_TRUE(NUVFmuDevelFlags::IsDLNameNewUI());
  NUVFmuDevelFlags::SetDLNameNewUI(0);
  EXPECT_FALSE(NUVFmuDevelFlags::IsDLNameNewUI());
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  ::setenv("NUV_DLNAME_NEW_UI", "0", 1);
  EXPECT_TRUE(NUVFmuDevelFlags::IsDLNameNewUI());
  // With the program's choice taken back the variable's "0" decides again, ahead of the 1 in the
  // file.
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
  EXPECT_FALSE(NUVFmuDevelFlags::IsDLNameNewUI());
}

class FmuLastSelectedPaths : public NUVWorkspaceTest {};

// Another session empties the list of last selected paths and appends each argument; 0 when all
// went well.
NUV_CHILD_STEP(RecordLastSelectedPaths) {
  // Bound by reference, so that the changes reach the shared list and its store and not a copy.
  auto& list = NUVFmuPrivateServices::_sLastSelectedPath;
  list.RemoveAll();
  for (const std::string& p : args)
    if (list.Append(p.c_str()) != S_OK) return 1;
  // 2 tells a list of the wrong length from an append that failed, which returns 1.
  return list.Size() == static_cast<int>(args.size()) ? 0 : 2;
}

// Another session reads the list of last selected paths; 0 when it holds exactly the arguments.
NUV_CHILD_STEP(HoldsLastSelectedPaths) {
  auto& list = NUVFmuPrivateServices::_sLastSelectedPath;
  // Comparing the sizes first rules out extra entries, which the loop over the arguments would not
  // notice.
  if (list.Size() != static_cast<int>(args.size())) return 1;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!(list[static_cast<int>(i) + 1] == NUVUnicodeString(args[i].c_str()))) return 2;
  return 0;
}

TEST_F(FmuLastSelectedPaths, ListHoldsTheConfirmedPathsForLaterSessions) {
  auto& paths = NUVFmuPrivateServices::_sLastSelectedPath;
  // This session has looked at the list before the other one writes, so the three paths found
  // below are picked up from the store afterwards.
  EXPECT_TRUE(paths.IsEmpty());
  ASSERT_EQ(RunInChildProcess(RecordLastSelectedPaths,
                              {"dlname://PROJ/a.prt", "dlname://PROJ/b c.prt", "dlname://X/odd=\\name\n.txt"}),
            0);
  // The last path holds '=', a backslash and a newline and must come back unchanged. Positions in
  // the list count from 1.
  ASSERT_EQ(paths.Size(), 3);
  EXPECT_EQ(paths[1].ConvertToChar(), "dlname://PROJ/a.prt");
  EXPECT_EQ(paths[2].ConvertToChar(), "dlname://PROJ/b c.prt");
  EXPECT_EQ(paths[3].ConvertToChar(), "dlname://X/odd=\\name\n.txt");
  EXPECT_EQ(paths.Locate("dlname://PROJ/b c.prt"), 2);
  // A position past the end answers an empty text.
  EXPECT_TRUE(paths[4].IsEmpty());

  // Emptying it for the next confirmation reaches later sessions too.
  ASSERT_EQ(paths.RemoveAll(), S_OK);
  ASSERT_EQ(paths.Append("dlname://Q/only.drw"), S_OK);
  EXPECT_EQ(RunInChildProcess(HoldsLastSelectedPaths, {"dlname://Q/only.drw"}), 0);
}

TEST_F(FmuLastSelectedPaths, AFailedWriteKeepsTheListInThisSession) {
  auto& paths = NUVFmuPrivateServices::_sLastSelectedPath;
  // The failing rename keeps the append from reaching the store. The call reports it, yet the path
  // stays in the list of this session.
  NUVFaultFailNth(NUVFaultOp::Rename, 0, EIO);
  EXPECT_TRUE(FAILED(paths.Append("dlname://PROJ/a.prt")));
  // Has to come before the second append, which must be able to write again.
  NUVFaultReset();
  EXPECT_EQ(paths.Size(), 1);
  EXPECT_EQ(paths[1].ConvertToChar(), "dlname://PROJ/a.prt");
  ASSERT_EQ(paths.Append("dlname://PROJ/b.prt"), S_OK);   // the next write stores both
  EXPECT_EQ(RunInChildProcess(HoldsLastSelectedPaths, {"dlname://PROJ/a.prt", "dlname://PROJ/b.prt"}), 0);
}

// Needs no workspace, since it touches nothing but one environment variable, which is unset again
// at the end.
TEST(FmuGetEnv, AnswersTheValueOrAnEmptyText) {
  ::setenv("NUVDefaultDLName", "D:\\dlnames", 1);
  EXPECT_EQ(NUVFmuPrivateServices::NUVFmuGetEnv("NUVDefaultDLName").ConvertToChar(), "D:\\dlnames");
  ::unsetenv("NUVDefaultDLName");
  EXPECT_TRUE(NUVFmuPrivateServices::NUVFmuGetEnv("NUVDefaultDLName").IsEmpty());
}
