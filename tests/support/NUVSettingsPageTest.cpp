// NUVSettingsPageTest.cpp
#include "NUVSettingsPageTest.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "NUVFmuDocEnvManager.h"
#include "NUVFmuPrivateServices.h"

// Puts a shown host window on top of the workspace fixture and requests settings pages on its
// behalf. The environment is fetched once, on the first request, and kept until TearDown, which
// releases it before the windows and the manager go and leaves the workspace teardown for last.
void NUVSettingsPageTest::SetUp() {
  NUVWorkspaceTest::SetUp();
  host_ = new NUVDlgDialog(nullptr, "Host", 0);
  host_->SetVisibility(NUVDialog::Shown);
}

void NUVSettingsPageTest::TearDown() {
  if (environment_) environment_->Release();
  nuvtest::DestroyAllWindows();
  NUVFmuDocEnvManager::ReleaseProcessManager();
  NUVFmuPrivateServices::ResetCompatibility();
  NUVWorkspaceTest::TearDown();
}

void NUVSettingsPageTest::Administrator() { ::setenv("NUV_SETTINGS_MODE", "a", 1); }

std::string NUVSettingsPageTest::Define(const std::string& name, const std::string& parent) const {
  const std::string folder = MakeFolder("folders/" + name);
  EXPECT_EQ(nuvtest::DefineDLName(name, folder, "W:\\" + name, parent), S_OK) << name;
  return folder;
}

NUVDialog* NUVSettingsPageTest::RequestSettingsPage(const char* name, int style, NUVDialog* parent) {
  if (!environment_) {
    EXPECT_EQ(NUVFmuDocEnvManager::ProcessManager().GetEnvironment("NUVFmuDLNameDocEnv", environment_), S_OK);
  }
  NUVDialog* dialog = nullptr;
  // When the lookup gave no environment, the caller gets a null page instead of a call through
  // null.
  if (environment_) {
    EXPECT_EQ(environment_->GetConfigurationDialog(parent ? parent : host_, name, style, dialog), S_OK);
  }
  return dialog;
}
