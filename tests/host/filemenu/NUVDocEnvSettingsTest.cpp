// The document environments' settings: defaults, values held for the session, and what a commit
// stores for later processes.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDocEnvSettings.h"
#include "NUVFaultSeam.h"
#include "NUVFmuChildProcess.h"
#include "NUVTestSupport.h"

namespace {

class DocEnvSettings : public NUVWorkspaceTest {};

// Another session sets the attributes ("ATTRIBUTE=VALUE"), commits when the first argument is
// "commit" and ends; 0 when all went well.
NUV_CHILD_STEP(SetDocEnvSettings) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    // std::stoi stops at the first character that is not part of the number, so "11=-8" gives
    // attribute 11 from the whole string and value -8 from the text after '='.
    const int attribute = std::stoi(args[i]), value = std::stoi(args[i].substr(args[i].find('=') + 1));
    // A value must be readable in the session that set it before any commit; a mismatch ends the
    // child with 1.
    if (NUVDocEnvSettings::Set(attribute, value) != S_OK || NUVDocEnvSettings::Get(attribute) != value) return 1;
  }
  // The && binds tighter than ?:, so with "keep" the commit is never called and the child ends
  // with 0, its values unsaved.
  return args[0] == "commit" && NUVDocEnvSettings::CommitModification() != S_OK ? 1 : 0;
}

// Running the Set calls in a child means its in-memory values end with it, so whatever this
// process reads afterwards can only have come through the stored settings.
bool AnotherProcessSets(std::vector<std::pair<int, int>> values, bool commit) {
  std::vector<std::string> args = {commit ? "commit" : "keep"};
  for (auto [attribute, value] : values) args.push_back(std::to_string(attribute) + "=" + std::to_string(value));
  return RunInChildProcess(SetDocEnvSettings, args) == 0;
}

}  // namespace

TEST_F(DocEnvSettings, TreeModeIsTheDefaultAndOtherAttributesReadAsZero) {
  int value = -1;
  EXPECT_EQ(NUVDocEnvSettings::Get(2, value), S_OK);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(NUVDocEnvSettings::Get(2), 5);
  for (int attribute : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    // Starting from -1 shows that the failing Get itself writes 0 to the output.
    value = -1;
    EXPECT_TRUE(FAILED(NUVDocEnvSettings::Get(attribute, value))) << attribute;
    EXPECT_EQ(value, 0) << attribute;
    EXPECT_EQ(NUVDocEnvSettings::Get(attribute), 0) << attribute;
  }
}

TEST_F(DocEnvSettings, OnlyCommittedValuesReachLaterSessions) {
  ASSERT_TRUE(AnotherProcessSets({{3, 640}, {2, 1}}, false));
  EXPECT_EQ(NUVDocEnvSettings::Get(3), 0);
  EXPECT_EQ(NUVDocEnvSettings::Get(2), 5);

  // This process has already read attributes 3 and 2 as 0 and 5, so the checks below also need
  // those earlier results to give way to the newly stored ones.
  ASSERT_TRUE(AnotherProcessSets({{3, 640}, {2, 1}, {11, -8}}, true));
  int value = 0;
  EXPECT_EQ(NUVDocEnvSettings::Get(3, value), S_OK);
  EXPECT_EQ(value, 640);
  EXPECT_EQ(NUVDocEnvSettings::Get(2), 1);   // flat mode
  EXPECT_EQ(NUVDocEnvSettings::Get(11), -8);
}

TEST_F(DocEnvSettings, ACommitKeepsWhatOtherSessionsStored) {
  // Held here uncommitted while the child stores attribute 4; the commit below has to merge both,
  // so writing only this session's values would lose 4=480.
  ASSERT_EQ(NUVDocEnvSettings::Set(7, 120), S_OK);
  ASSERT_TRUE(AnotherProcessSets({{4, 480}}, true));
  EXPECT_EQ(NUVDocEnvSettings::Get(4), 480);    // read again once another process changed the file
  ASSERT_EQ(NUVDocEnvSettings::CommitModification(), S_OK);
  EXPECT_NE(nuvtest::ReadFile(InHome("docenv-settings")).find("4=480\n"), std::string::npos);
  EXPECT_NE(nuvtest::ReadFile(InHome("docenv-settings")).find("7=120\n"), std::string::npos);
}

TEST_F(DocEnvSettings, AFailedCommitKeepsTheValuesForTheNextCommit) {
  NUVDocEnvSettings::Set(5, 33);
  // The first write fails with EIO, so the commit must report failure, keep 33 in memory and leave
  // no settings file behind.
  NUVFaultFailNth(NUVFaultOp::Write, 1, EIO);
  EXPECT_TRUE(FAILED(NUVDocEnvSettings::CommitModification()));
  // Clears the fault so that the second commit can write; it stores 5=33 without another Set.
  NUVFaultReset();
  EXPECT_EQ(NUVDocEnvSettings::Get(5), 33);
  EXPECT_FALSE(nuvtest::Exists(InHome("docenv-settings")));
  EXPECT_EQ(NUVDocEnvSettings::CommitModification(), S_OK);
  EXPECT_NE(nuvtest::ReadFile(InHome("docenv-settings")).find("5=33\n"), std::string::npos);
}

TEST_F(DocEnvSettings, AnUnreadableStoredValueReadsAsUnsetAndItsLineIsKept) {
  // One value that is not a number, one valid entry and one line without '=': the bad ones must
  // not stop 4=300 from being read.
  nuvtest::WriteFile(InHome("docenv-settings"), "3=wide\n4=300\nnot a line\n");
  int value = -1;
  EXPECT_TRUE(FAILED(NUVDocEnvSettings::Get(3, value)));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NUVDocEnvSettings::Get(4), 300);
  // Gives the commit a new value to store, so the file's existing content has to survive a real
  // change.
  NUVDocEnvSettings::Set(6, 10);
  ASSERT_EQ(NUVDocEnvSettings::CommitModification(), S_OK);
  EXPECT_NE(nuvtest::ReadFile(InHome("docenv-settings")).find("not a line\n"), std::string::npos);
  EXPECT_EQ(NUVDocEnvSettings::Get(4), 300);
}
