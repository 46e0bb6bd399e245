// The four search options as the administrator sets them: defaults, values kept in the host's
// settings, and locks set by a site at the reference level.
#include <string>

#include "NUVFmuDLNameAdminController.h"
#include "NUVSettingFile.h"
#include "NUVSettingRepository.h"
#include "NUVTestSupport.h"

namespace {

using Controller = NUVFmuDLNameAdminController;

class AdminControllerTest : public NUVWorkspaceTest {
protected:
  // A site folder whose reference settings file for the options holds content.
  std::string UseReference(const std::string& content) {
    std::string site = MakeFolder("site");
    if (!content.empty()) nuvtest::WriteFile(site + "/settings/DLNameSearchOptions.txt", content);
    ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
    return site;
  }
  // The value stored for setting in the user's settings file, as another process would read it.
  std::string StoredValue(const char* setting) {
    NUVSettingFile file;
    file.Refresh(InHome("settings/DLNameSearchOptions.txt"));
    const NUVSettingFile::Entry* entry = file.Find(setting);
    return entry && entry->hasValue ? entry->value : "<none>";
  }
};

TEST_F(AdminControllerTest, OptionsStartFromTheirDefaults) {
  const unsigned char expected[] = {0, 1, 0, 0};
  for (int o = 0; o < Controller::OptionCount; ++o) {
    auto option = static_cast<Controller::Option>(o);
    unsigned char value = 7;
    EXPECT_EQ(Controller::GetSetting(option, value), S_OK) << Controller::GetSettingName(option);
    EXPECT_EQ(value, expected[o]) << Controller::GetSettingName(option);
    EXPECT_FALSE(Controller::IsLocked(option)) << Controller::GetSettingName(option);
  }
}

TEST_F(AdminControllerTest, EachWriterStoresItsOwnOptionAtOnce) {
  struct Case {
    HRESULT (*set)(unsigned char);
    HRESULT (*get)(unsigned char&);
    const char* setting;
    unsigned char value;
  };
  const Case cases[] = {
      {Controller::SetDLNameOnlySetting, Controller::GetDLNameOnlySettings, "DLNameOnly", 1},
      {Controller::SetSubDLNameSetting, Controller::GetSubDLNameSettings, "SubDLName", 0},
      {Controller::SetOptCasesSetting, Controller::GetOptCasesSettings, "OptCases", 1},
      {Controller::SetRootDLNameSettings, Controller::GetRootDLNameSettings, "RootDLName", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set(c.value), S_OK) << c.setting;
    EXPECT_EQ(StoredValue(c.setting), std::to_string(c.value)) << c.setting;
    unsigned char read = 0;
    c.get(read);
    EXPECT_EQ(read, c.value) << c.setting;
  }
  // No writer touched another option: each file line is the one its own writer stored.
  EXPECT_EQ(StoredValue("DLNameOnly"), "1");
  EXPECT_EQ(StoredValue("SubDLName"), "0");
}

struct LockCase {
  const char* name;
  const char* reference;   // the site's reference settings file
  bool locked;
  unsigned char value;     // what the option reads at the user's level after the user wrote 0
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class AdminControllerLock : public AdminControllerTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(AdminControllerLock, ALockAtTheReferenceLevelFixesTheOption) {
  const LockCase& c = GetParam();
  UseReference(c.reference);
  const HRESULT write = Controller::SetSubDLNameSetting(0);
  EXPECT_EQ(write, c.locked ? NUV_E_LOCKED : S_OK);

  NUVSettingInfo info;
  EXPECT_EQ(Controller::GetSubDLNameInfo(info), S_OK);
  char lock = '0';
  info.GetLock(lock);
  EXPECT_EQ(lock == 'R' || lock == 'r', c.locked) << "lock character " << lock;
  EXPECT_EQ(Controller::IsLocked(Controller::SubDLName), c.locked);
  unsigned char value = 9;
  Controller::GetSubDLNameSettings(value);
  EXPECT_EQ(value, c.value);
  // An option the site did not name stays free.
  EXPECT_FALSE(Controller::IsLocked(Controller::DLNameOnly));
}

INSTANTIATE_TEST_SUITE_P(Cases, AdminControllerLock, ::testing::Values(
    LockCase{"locked_on", "[R] SubDLName = 1\n", true, 1},
    LockCase{"lower_case_lock", "[r] SubDLName = 1\n", true, 1},
    LockCase{"lock_without_value_keeps_default", "[R] SubDLName\n", true, 1},
    LockCase{"unlocked_reference_value", "[V] SubDLName = 1\n", false, 0},
    LockCase{"reference_value_without_lock", "SubDLName = 1\n", false, 0},
    LockCase{"other_option_locked", "[R] OptCases = 1\n[R] RootDLName = 0\n", false, 0}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(AdminControllerTest, ASiteAdministratorLocksAndUnlocksAnOption) {
  UseReference("");
  // Outside administrator mode the reference level refuses.
  EXPECT_EQ(Controller::SetReferenceLock(Controller::OptCases, true, 1), NUV_E_ACCESS_DENIED);
  EXPECT_FALSE(Controller::IsLocked(Controller::OptCases));

  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  ASSERT_EQ(Controller::SetReferenceLock(Controller::OptCases, true, 1), S_OK);
  EXPECT_TRUE(Controller::IsLocked(Controller::OptCases));
  unsigned char value = 0;
  Controller::GetOptCasesSettings(value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Controller::SetOptCasesSetting(0), NUV_E_LOCKED);

  ASSERT_EQ(Controller::SetReferenceLock(Controller::OptCases, false, 0), S_OK);
  EXPECT_FALSE(Controller::IsLocked(Controller::OptCases));
  EXPECT_EQ(Controller::SetOptCasesSetting(0), S_OK);
  Controller::GetOptCasesSettings(value);
  EXPECT_EQ(value, 0);
}

TEST_F(AdminControllerTest, WithoutAReferenceFolderNoLockCanBeSet) {
  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  EXPECT_TRUE(FAILED(Controller::SetReferenceLock(Controller::RootDLName, true, 1)));
  EXPECT_FALSE(Controller::IsLocked(Controller::RootDLName));
}

}  // namespace
