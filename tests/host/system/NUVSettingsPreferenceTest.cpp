// The preference repository: the user's own values, kept in this process until SaveRepository.
#include <gtest/gtest.h>

#include "NUVFaultSeam.h"
#include "NUVSettingRepository.h"
#include "NUVSysPreferenceRepository.h"
#include "NUVTestSupport.h"

#include <cerrno>

namespace {

// These tests follow a preference value from WriteSetting, which changes what this process reads,
// to SaveRepository, which puts it in the file. Prefs() looks the repository up by name on each
// call, and the tests compare its answers with the file's raw text. Reads also have to notice a
// file changed behind the repository's back.
class PreferencesTest : public NUVWorkspaceTest {
protected:
  NUVSysPreferenceRepository* Prefs() {
    return NUVSysPreferenceRepository::GetPreferenceRepository("DLNamesPreferences");
  }
  std::string PrefsFile() { return InHome("preferences/DLNamesPreferences.txt"); }
};

TEST_F(PreferencesTest, OneRepositoryPerName) {
  ASSERT_NE(Prefs(), nullptr);
  EXPECT_EQ(Prefs(), Prefs());
  EXPECT_EQ(Prefs()->GetName(), "DLNamesPreferences");
  EXPECT_EQ(Prefs()->GetFilePath(), PrefsFile());
  for (const char* bad : {"", "../up", "a/b", ".x"})
    EXPECT_EQ(NUVSysPreferenceRepository::GetPreferenceRepository(bad), nullptr) << bad;
}

TEST_F(PreferencesTest, AKeyNeverStoredLeavesTheStartValue) {
  int value = 2;
  EXPECT_EQ(Prefs()->ReadSetting("DLNameOnly", value), NUV_E_SETTING_NOT_FOUND);
  EXPECT_EQ(value, 2);
  // The file appears after the repository has already been asked once, so the next read must look
  // at the disk again. "maybe" is no int, and the preset 2 survives that failure too.
  nuvtest::WriteFile(PrefsFile(), "Case_Sensitif = maybe\n");
  EXPECT_EQ(Prefs()->ReadSetting("Case_Sensitif", value), NUV_E_BAD_FORMAT);
  EXPECT_EQ(value, 2);
}

TEST_F(PreferencesTest, SaveRepositoryWritesWhatWasSetAndKeepsTheRest) {
  nuvtest::WriteFile(PrefsFile(), "# kept\nOther = x\nDLNameOnly = 0\n");
  NUVSysPreferenceRepository* p = Prefs();
  ASSERT_EQ(p->WriteSetting("DLNameOnly", 1), S_OK);
  ASSERT_EQ(p->WriteSetting("Inc_Sub_DLName", 0), S_OK);
  int value = -1;
  EXPECT_EQ(p->ReadSetting("DLNameOnly", value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(nuvtest::ReadFile(PrefsFile()), "# kept\nOther = x\nDLNameOnly = 0\n") << "not saved yet";

  ASSERT_EQ(p->SaveRepository(), S_OK);
  // The changed key keeps its place in the file, the new key goes to the end, and the comment and
  // the unrelated setting stay.
  EXPECT_EQ(nuvtest::ReadFile(PrefsFile()), "# kept\nOther = x\nDLNameOnly = 1\nInc_Sub_DLName = 0\n");
}

TEST_F(PreferencesTest, AnotherProgramsChangeIsReadAgain) {
  NUVSysPreferenceRepository* p = Prefs();
  ASSERT_EQ(p->WriteSetting("Opt_RootDLName", 1), S_OK);
  ASSERT_EQ(p->SaveRepository(), S_OK);
  nuvtest::WriteFile(PrefsFile(), "Opt_RootDLName = 0\nName = \"  padded\"\n");   // edited by hand
  int value = -1;
  EXPECT_EQ(p->ReadSetting("Opt_RootDLName", value), S_OK);
  EXPECT_EQ(value, 0);
  NUVUnicodeString name;
  EXPECT_EQ(p->ReadSetting("Name", name), S_OK);
  EXPECT_EQ(name, NUVUnicodeString("  padded"));
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheValuesToSave) {
  NUVSysPreferenceRepository* p = Prefs();
  ASSERT_EQ(p->WriteSetting("DLNameOnly", 1), S_OK);
  // The fault is armed after WriteSetting, so it hits the save itself.
  NUVFaultFailNth(NUVFaultOp::Write, 1, ENOSPC);
  EXPECT_TRUE(FAILED(p->SaveRepository()));
  EXPECT_FALSE(nuvtest::Exists(PrefsFile()));
  NUVFaultReset();
  // No value is set again here: the 1 in the file shows that the failed save kept it for the next
  // attempt.
  ASSERT_EQ(p->SaveRepository(), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(PrefsFile()), "# Preferences of \"DLNamesPreferences\"\nDLNameOnly = 1\n");
}

}  // namespace
