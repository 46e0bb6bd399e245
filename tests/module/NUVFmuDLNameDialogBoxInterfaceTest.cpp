// The DLName file dialog through its NUVIFmuDialogBox adapter, as the host uses it: one adapter per
// dialog, every slot forwarded, the error layout when no DLName exists, and the adapter outliving the
// dialog it served.
#include <gtest/gtest.h>

#include "NUVFmuDLNameEnvTestFixture.h"
#include "NUVFmuFileDocEnv.h"
#include "TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox.h"

namespace {

// Tests that drive a DLName file dialog only through the adapter the host receives, then look at
// the window behind it to see what arrived. AskDialogBox gives the adapter and DialogOf the window
// it serves. A test that gets an adapter also releases it, because destroying the window does not
// end the adapter.
class DialogBoxInterface : public DLNameEnvTest {
protected:
  void SetFilters(NUVIFmuDialogBox* box) {
    // Labels and patterns are paired by index, so choosing filter 1 must give both "Assembly
    // (*.asm)" and the extension "asm".
    const NUVUnicodeString labels[] = {"Part (*.prt)", "Assembly (*.asm)"};
    const NUVString patterns[] = {"*.prt", "*.asm"};
    box->SetFilters(labels, patterns, 2);
  }
};

TEST_F(DialogBoxInterface, OneAdapterPerDialog) {
  NUVIFmuDialogBox* box = AskDialogBox();
  ASSERT_NE(box, nullptr);
  NUVFmuDLNameDialogBox* dialog = DialogOf(box);
  ASSERT_NE(dialog, nullptr);
  void* again = nullptr;
  ASSERT_EQ(dialog->QueryInterface(IID_NUVIFmuDialogBox, &again), S_OK);
  // The comparison goes through NUVBaseUnknown because QueryInterface hands back a void pointer,
  // and with several bases the address of the same object can depend on the type it is seen as.
  EXPECT_EQ(again, static_cast<NUVBaseUnknown*>(box)) << "Tie_Link finds the adapter already made";
  NUVBaseUnknown* created = CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox(dialog, dialog);
  EXPECT_EQ(created, static_cast<NUVBaseUnknown*>(box));
  EXPECT_EQ(box->GetImpl(), static_cast<NUVBaseUnknown*>(dialog));
  EXPECT_STREQ(box->IsA(), "NUVIFmuDialogBox");
  EXPECT_EQ(CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox(host_, host_), nullptr) << "not a DLName file dialog";
  // Three references to one adapter are held here: from AskDialogBox, QueryInterface and the
  // create function. Each is released once; the refused creation on host_ gave null and owes
  // nothing.
  created->Release();
  static_cast<NUVBaseUnknown*>(again)->Release();
  box->Release();
}

// The trailing numbers run from 1 to 23 without a gap over this test and the two after it, so a
// number missing from all three shows a slot that is not exercised.
TEST_F(DialogBoxInterface, SetUpSlotsReachTheWindow) {
  NUVIFmuDialogBox* box = AskDialogBox();
  ASSERT_NE(box, nullptr);
  dialog_ = DialogOf(box);

  box->SetTitle("Open a part");                                     // 17
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "Open a part");
  SetFilters(box);                                                  // 9
  ASSERT_NE(Types(), nullptr);
  EXPECT_EQ(Types()->GetLineCount(), 2);
  EXPECT_EQ(Types()->GetLine(1).ConvertToChar(), "Assembly (*.asm)");
  EXPECT_EQ(box->GetActiveFilter(), 0);                             // 11
  box->SetActiveFilter(1);                                          // 10
  EXPECT_EQ(box->GetActiveFilter(), 1);
  EXPECT_EQ(box->GetSelectedExtension().ConvertToChar(), "asm");    // 7
  EXPECT_EQ(box->GetSelectedFileType().ConvertToChar(), "Assembly (*.asm)");  // 8
  // Back to the part filter before anything is listed: m8.prt, the row expected below, matches
  // *.prt but not *.asm.
  box->SetActiveFilter(0);

  box->SetDirectory("dlname://Bolts");                              // 12
  NUVUnicodeString directory;
  box->GetDirectory(directory);                                     // 13
  EXPECT_EQ(directory.ConvertToChar(), "dlname://Bolts");

  // The directory is set while the window is not yet shown (4). The rows are checked only after
  // SetVisibility(2) and Idle().
  EXPECT_EQ(box->GetVisibility(), 4u);                              // 18
  box->SetVisibility(2);                                            // 19
  EXPECT_EQ(box->GetVisibility(), 2u);
  Idle();
  EXPECT_EQ(Column(0), std::vector<std::string>{"m8.prt"}) << "showing lists the current DLName";

  box->SetFileName("m8.prt");                                       // 14
  EXPECT_EQ(box->GetSelectionCount(), 1);                           // 4
  NUVUnicodeString path;
  box->GetSelectedPath(path);                                       // 3
  EXPECT_EQ(path.ConvertToChar(), "dlname://Bolts/m8.prt");

  EXPECT_EQ(box->IsReadOnlyRequested(), 0);                         // 15
  auto* readOnly = dialog_->FindAs<NUVDlgCheckButton>("OpenAsReadOnlyCheckButton");
  ASSERT_NE(readOnly, nullptr);
  readOnly->UserToggle();
  EXPECT_EQ(box->IsReadOnlyRequested(), 1);

  EXPECT_EQ(box->GetStatus(), S_OK);                                // 16
  EXPECT_EQ(box->GetDialog(), static_cast<NUVDialog*>(dialog_));    // 20
  EXPECT_EQ(box->GetOKNotification(), dialog_->GetOKNotification());          // 21
  EXPECT_EQ(box->GetCancelNotification(), dialog_->GetCancelNotification());  // 22
  // The two equalities above would also hold if the window used one notification for both; a host
  // listening for OK would then hear Cancel too.
  EXPECT_NE(box->GetOKNotification(), box->GetCancelNotification());

  NUVFmuDocEnv* file = box->GetDocEnvironment();                    // 1
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->IsA(), "NUVFmuFileDocEnv");
  file->Release();
  box->Release();
}

TEST_F(DialogBoxInterface, ResultSlotsAfterTheUsersOK) {
  NUVIFmuDialogBox* box = AskDialogBox(Multiple);
  ASSERT_NE(box, nullptr);
  dialog_ = DialogOf(box);
  int ok = 0;
  // The notification is taken from the adapter, but the sender to listen to is the window.
  host_->AddAnalyseNotificationCB(dialog_, box->GetOKNotification(), [&](NUVCommand*, NUVNotification*, void*) { ++ok; });
  box->SetDirectory("Parts");
  box->SetVisibility(2);
  Idle();
  Click("body.prt");
  Click("axle.prt", true);
  PressOK();
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(box->GetSelectionCount(), 2);

  NUVUnicodeString paths[2] = {"unchanged", "unchanged"};
  // The result is S_OK even when nothing is filled, so a caller cannot notice a wrong count from
  // it and has to ask GetSelectionCount first. Here 3 is passed for an array of two, so filling by
  // the passed count would write past its end.
  EXPECT_EQ(box->GetSelectedPaths(paths, 3), S_OK) << "a count other than the selected count fills nothing";
  EXPECT_EQ(paths[0].ConvertToChar(), "unchanged");
  EXPECT_EQ(box->GetSelectedPaths(paths, 2), S_OK);                 // 2
  std::vector<std::string> got = {paths[0].ConvertToChar(), paths[1].ConvertToChar()};
  // The expected order is that of SelectedNames, not the order of the clicks; paths and ids are
  // both checked against it.
  std::vector<std::string> names = SelectedNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(got, (std::vector<std::string>{"dlname://Parts/" + names[0], "dlname://Parts/" + names[1]}));

  NUVIDocId* ids[2] = {nullptr, nullptr};
  // Each entry points to the caller's own pointer, so the ids land in ids[0] and ids[1].
  NUVIDocId** refs[2] = {&ids[0], &ids[1]};
  EXPECT_EQ(box->GetSelectedDocIds(refs, 2), S_OK);                 // 5
  EXPECT_EQ(IdText(ids[0]), nuvtest::NativePath(parts_ + "/" + names[0]) + "|prt");
  EXPECT_EQ(IdText(ids[1]), nuvtest::NativePath(parts_ + "/" + names[1]) + "|prt");
  NUVIDocId* first = nullptr;
  box->GetSelectedDocId(first);                                     // 6
  EXPECT_EQ(IdText(first), IdText(ids[0]));
  // first and ids[0] describe the same document, yet each is a reference of its own and is
  // released separately.
  for (NUVIDocId* id : {ids[0], ids[1], first})
    if (id) id->Release();
  box->Release();
}

TEST_F(DialogBoxInterface, DestroyDialogEndsTheWindowAndTheAdapterOutlivesIt) {
  NUVIFmuDialogBox* box = AskDialogBox();
  ASSERT_NE(box, nullptr);
  // A raw pointer could not be asked anything once the window is gone; this reference can still
  // tell that it is.
  NUVCommandRef window(DialogOf(box));
  box->SetVisibility(2);
  box->DestroyDialog();                                             // 23
  EXPECT_TRUE(window.IsAlive()) << "destroyed after the current event only";
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(window.IsAlive());
  EXPECT_EQ(box->GetDialog(), nullptr);
  EXPECT_EQ(box->GetSelectionCount(), 0);
  EXPECT_EQ(box->IsNull(), 1);
  // Zero shows that the caller held the last reference: the destroyed window keeps none on the
  // adapter.
  EXPECT_EQ(box->Release(), 0u);
}

TEST_F(DialogBoxInterface, ErrorLayoutWithoutDLNames) {
  // Both DLNames go before the dialog is asked for. The type list and the file name field are
  // already absent before the window is shown.
  ASSERT_EQ(NUVRemoveDLName("Bolts"), S_OK);
  ASSERT_EQ(NUVRemoveDLName("Parts"), S_OK);
  NUVIFmuDialogBox* box = AskDialogBox();
  ASSERT_NE(box, nullptr);
  dialog_ = DialogOf(box);
  EXPECT_EQ(Types(), nullptr);
  EXPECT_EQ(FileName(), nullptr);
  box->SetVisibility(2);
  Idle();

  const NUVUnicodeString labels[] = {"Part (*.prt)"};
  const NUVString patterns[] = {"*.prt"};
  box->SetFilters(labels, patterns, 1);
  box->SetActiveFilter(0);
  // With DLNames a set file name gives a selection count of 1; here it must stay 0.
  box->SetFileName("axle.prt");
  box->SetDirectory("Parts");
  EXPECT_EQ(box->GetActiveFilter(), 0);
  EXPECT_EQ(box->IsReadOnlyRequested(), 0);
  EXPECT_EQ(box->GetSelectionCount(), 0);
  EXPECT_EQ(box->GetStatus(), S_OK);
  EXPECT_TRUE(box->GetSelectedExtension().IsEmpty());
  EXPECT_TRUE(box->GetSelectedFileType().IsEmpty());

  // The outputs start with a text so that one left alone can be told from one that was emptied.
  NUVUnicodeString directory("unchanged"), path("unchanged"), paths[1] = {"unchanged"};
  box->GetDirectory(directory);
  box->GetSelectedPath(path);
  EXPECT_EQ(box->GetSelectedPaths(paths, 1), S_OK);
  EXPECT_EQ(directory.ConvertToChar(), "unchanged");
  EXPECT_EQ(path.ConvertToChar(), "unchanged");
  EXPECT_EQ(paths[0].ConvertToChar(), "unchanged");
  // The address of the test object is only a mark that is neither null nor a real id, so writing
  // null would show as well. It must not be dereferenced or released.
  auto* sentinel = reinterpret_cast<NUVIDocId*>(this);
  NUVIDocId* id = sentinel;
  box->GetSelectedDocId(id);
  EXPECT_EQ(id, sentinel) << "without DLNames the id is left as it was";
  NUVIDocId* slot = sentinel;
  NUVIDocId** refs[1] = {&slot};
  EXPECT_EQ(box->GetSelectedDocIds(refs, 1), S_OK);
  EXPECT_EQ(slot, sentinel);
  box->DestroyDialog();
  box->Release();
}

}  // namespace
