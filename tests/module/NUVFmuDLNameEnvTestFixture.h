// NUVFmuDLNameEnvTestFixture.h
// The DLName environment as the host reaches it: the environment made by the process's
// document-environment manager, and file dialogs and choosers asked of it through its interface,
// over a workspace with the DLName "Parts" (sub-DLName "Bolts") and files on disk.
#pragma once
#include <string>
#include <vector>

#include "NUVCommand.h"
#include "NUVDocEnvManager.h"
#include "NUVDocumentSession.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIDocId.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocChooser.h"
#include "NUVIFmuDocEnv.h"
#include "NUVSysCheckFailure.h"

class DLNameEnvTest : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    parts_ = DefineDLName("Parts");
    bolts_ = DefineDLName("Bolts", "Parts");
    FileIn("Parts", "axle.prt");
    FileIn("Parts", "body.prt");
    FileIn("Parts", "frame.asm");
    FileIn("Bolts", "m8.prt");
    NUVSysCheckFailureReset();
    // Linking the module's class keeps the module loaded, so its dictionary rows are entered.
    ASSERT_STREQ(NUVFmuDLNameDocEnv::MetaObject()->GetName(), "NUVFmuDLNameDocEnv");
  }
  void TearDown() override {
    if (environment_) environment_->Release();
    NUVDocumentSession::GetSession().CloseAll();
    nuvtest::DestroyAllWindows();
    NUVFmuDocEnvManager::ReleaseProcessManager();
    NUVSysCheckFailureReset();
    FileDialogTest::TearDown();
  }

  // The DLName environment, as the host's manager makes it.
  NUVIFmuDocEnv* Environment() {
    if (!environment_) {
      EXPECT_EQ(NUVFmuDocEnvManager::ProcessManager().GetEnvironment("NUVFmuDLNameDocEnv", environment_), S_OK);
    }
    return environment_;
  }
  // A dialog box asked of the environment under the host window; the test releases it.
  NUVIFmuDialogBox* AskDialogBox(int style = 0, NUVDocument* document = nullptr) {
    NUVIFmuDialogBox* box = nullptr;
    EXPECT_EQ(Environment()->GetDialogBox(host_, "FileDialog", style, box, document), S_OK);
    return box;
  }
  // The dialog behind a box, as the toolkit knows it.
  static NUVFmuDLNameDialogBox* DialogOf(NUVIFmuDialogBox* box) {
    return box ? static_cast<NUVFmuDLNameDialogBox*>(box->GetDialog()) : nullptr;
  }
  // Lets the dialog shown list its folder, as the idle notifications do.
  void Idle() { nuvtest::FireIdle(2); }

  // Location and type of an id, "null" for none.
  static std::string IdText(const NUVIDocId* id) {
    return id ? id->GetLocation().ConvertToChar() + "|" + id->GetType().ConvertToChar() : "null";
  }

  std::string parts_;
  std::string bolts_;
  NUVIFmuDocEnv* environment_ = nullptr;
};
