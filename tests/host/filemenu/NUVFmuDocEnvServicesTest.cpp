// The document environments' settings repository: where a site locks the DLName environment.
#include <cstdlib>

#include <gtest/gtest.h>

#include "NUVFmuDocEnvServices.h"
#include "NUVFmuEnvironments.h"
#include "NUVSettingInfo.h"
#include "NUVSettingRepository.h"
#include "NUVTestSupport.h"

namespace {

// Reads the lock on the DLName environment through the services' repository, before and after a
// site sets it at the reference level. The test points the settings at a reference folder, enters
// administrator mode, commits an 'R' and returns to user mode, all through environment variables.
// These belong to the whole process, so TearDown unsets them before the next test.
class FmuDocEnvServices : public NUVWorkspaceTest {
protected:
  void TearDown() override {
    ::unsetenv("NUVReferenceSettingPath");
    ::unsetenv("NUV_SETTINGS_MODE");
    NUVWorkspaceTest::TearDown();
  }
};

// Answers '?' when the repository or the setting's info cannot be had, so a failed read is not
// mistaken for 'V' or 'R'.
char LockOfTheDLNameEnvironment() {
  NUVSettingRepository* repository = NUVFmuDocEnvServices::GetDocEnvSettingRepository();
  if (!repository) return '?';
  NUVSettingInfo info;
  if (FAILED(repository->GetInfo(NUVFmu::NUVFmuDLNameDocEnv, info))) return '?';
  char lock = 'V';   // left as it is when there is no lock
  info.GetLock(lock);
  return lock;
}

}  // namespace

TEST_F(FmuDocEnvServices, TheDLNameEnvironmentIsUnlockedUntilASiteLocksIt) {
  NUVSettingRepository* repository = NUVFmuDocEnvServices::GetDocEnvSettingRepository();
  ASSERT_NE(repository, nullptr);
  EXPECT_EQ(NUVFmuDocEnvServices::GetDocEnvSettingRepository(), repository);
  EXPECT_EQ(LockOfTheDLNameEnvironment(), 'V');

  // A site administrator locks it at the reference level.
  std::string reference = MakeFolder("reference");
  ::setenv("NUVReferenceSettingPath", reference.c_str(), 1);
  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  NUVSettingRepository* site =
      NUVSettingRepository::GetRepository(NUVFmuDocEnvServices::RepositoryName, NUVSettingRepository::ReferenceLevel);
  ASSERT_NE(site, nullptr);
  ASSERT_EQ(site->SetLock(NUVFmu::NUVFmuDLNameDocEnv, 'R'), S_OK);
  // Committed while administrator mode is still on; the lock must then be visible from user mode.
  ASSERT_EQ(site->Commit(), S_OK);
  ::setenv("NUV_SETTINGS_MODE", "u", 1);

  EXPECT_EQ(LockOfTheDLNameEnvironment(), 'R');
}
