// NUVSettingsPageTest.h
// The fixture of the settings-page tests: a shown host window that asks the DLName environment for its
// settings page as a host does, DLNames over real folders, the scripted modal handler, and a tear-down
// that releases the environment and the document-environment manager, destroys every window and gives
// the compatibility decisions back to the configuration.
#pragma once
#include <string>

#include "NUVDlgDialog.h"
#include "NUVIFmuDocEnv.h"
#include "NUVToolkitTestSupport.h"

class NUVSettingsPageTest : public NUVWorkspaceTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Administrator mode for what follows.
  static void Administrator();
  // Defines name over the folder folders/<name> (created) on this platform, W:\<name> for the other;
  // answers the folder.
  std::string Define(const std::string& name, const std::string& parent = "") const;
  // The host's request for the DLName environment's settings page, from parent (the host's window when
  // null), with the page's name and style: the page the environment answers, null when none.
  NUVDialog* RequestSettingsPage(const char* name, int style, NUVDialog* parent = nullptr);

  NUVDlgDialog* host_ = nullptr;           // the host's window, shown
  NUVIFmuDocEnv* environment_ = nullptr;   // the environment, from the first request on
  nuvtest::ScriptedModalHandler modal_;
};
