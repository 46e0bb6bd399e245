// A File Selection in the DLName environment from start to end, as the host runs it through the
// object model and the interfaces only: the factory found through the dictionary, the environment it
// creates, a dialog box asked of it, set up and shown, the user's selection and OK, the host reading
// logical and printable paths and document ids, and the dialog destroyed through the interface.
#include <gtest/gtest.h>

#include "NUVDictionary.h"
#include "NUVFmuDLNameEnvTestFixture.h"
#include "NUVIFmuDLNameDocEnvFactory.h"
#include "NUVTie.h"
#include "NUVLogicalPath.h"
#include "NUVRelease.h"

namespace {

using TypicalRequest = DLNameEnvTest;

TEST_F(TypicalRequest, FileSelectionThroughTheInterfaces) {
  // The manager is the component the factory extends: asked for the factory's interface, the
  // dictionary answers the factory, which handles the DLName environment and creates it.
  NUVFmuDocEnvManager& manager = NUVFmuDocEnvManager::ProcessManager();
  void* answer = nullptr;
  ASSERT_EQ(manager.QueryInterface(IID_NUVIFmuDLNameDocEnvFactory, &answer), S_OK);
  auto* factory = NUVInterfaceCast<NUVIFmuDLNameDocEnvFactory>(answer);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(factory->HandlesEnvironment("NUVFmuDLNameDocEnv"));
  NUVIFmuDocEnv* environment = factory->CreateEnvironment("");
  factory->Release();
  ASSERT_NE(environment, nullptr) << "no factory in the dictionary handles \"NUVFmuDLNameDocEnv\"";

  // 1. A dialog box for File Selection (several files may be chosen).
  NUVIFmuDialogBox* box = nullptr;
  ASSERT_EQ(environment->GetDialogBox(host_, "FileOpen", static_cast<int>(Multiple), box, nullptr), S_OK);
  ASSERT_NE(box, nullptr);
  int ok = 0, cancel = 0;
  NUVDialog* window = box->GetDialog();
  host_->AddAnalyseNotificationCB(window, box->GetOKNotification(), [&](NUVCommand*, NUVNotification*, void*) { ++ok; });
  host_->AddAnalyseNotificationCB(window, box->GetCancelNotification(),
                                  [&](NUVCommand*, NUVNotification*, void*) { ++cancel; });

  // 2. The host sets title and filters and shows it; 3. the listing runs from the idle notification.
  box->SetTitle("Open");
  const NUVUnicodeString labels[] = {"Part (*.prt)", "All Files (*.*)"};
  const NUVString patterns[] = {"*.prt", "*.*"};
  box->SetFilters(labels, patterns, 2);
  box->SetVisibility(2);
  dialog_ = DialogOf(box);
  Idle();
  std::vector<std::string> lines = ComboLines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "Parts") LookIn()->UserSelectLine(static_cast<int>(i));
  Idle();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Bolts", "axle.prt", "body.prt"}));

  // 4. The user selects two files and presses OK.
  Click("axle.prt");
  Click("body.prt", true);
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "\"axle.prt\"\"body.prt\"");
  PressOK();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);

  // 5. The host reads what was chosen, then destroys the dialog.
  ASSERT_EQ(box->GetSelectionCount(), 2);
  NUVUnicodeString paths[2];
  EXPECT_EQ(box->GetSelectedPaths(paths, 2), S_OK);
  std::vector<std::string> logical, printable;
  for (const NUVUnicodeString& p : paths) {
    logical.push_back(p.ConvertToChar());
    NUVOwnedString text;
    EXPECT_EQ(NUVGetPrintablePath(p, text.Out()), S_OK);
    printable.push_back(text.Value().ConvertToChar());
  }
  EXPECT_EQ(logical, (std::vector<std::string>{"dlname://Parts/axle.prt", "dlname://Parts/body.prt"}));
  EXPECT_EQ(printable, (std::vector<std::string>{"Parts/axle.prt", "Parts/body.prt"}));
  NUVIDocId* ids[2] = {nullptr, nullptr};
  NUVIDocId** refs[2] = {&ids[0], &ids[1]};
  EXPECT_EQ(box->GetSelectedDocIds(refs, 2), S_OK);
  EXPECT_EQ(IdText(ids[0]), nuvtest::NativePath(parts_ + "/axle.prt") + "|prt");
  EXPECT_EQ(IdText(ids[1]), nuvtest::NativePath(parts_ + "/body.prt") + "|prt");
  for (NUVIDocId* id : ids)
    if (id) id->Release();

  NUVCommandRef alive(window);
  box->DestroyDialog();
  EXPECT_EQ(box->Release(), 0u);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(alive.IsAlive());
  dialog_ = nullptr;
  environment->Release();
}

}  // namespace
