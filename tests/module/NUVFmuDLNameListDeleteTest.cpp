// Deleting DLNames from the DLName list: bottom-up order, the sub-DLName question, the user's
// answer, locked or refused sub-DLNames and registry failures stopping the run.
#include <cerrno>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameListTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The tests compare these texts with the box texts character by character, spelling and line
// breaks included, so a change of wording in the list has to be repeated here. kOneText stands
// alone in its box, while kMoreText is followed by the sub-DLName names, one on each line.
const char* const kOneText =
    "There's a SubDLName to delete with this DLName.\nDo you still want to delete this DLName and it's sub-DLName...?";
const char* const kMoreText =
    "They're SubDLNames to delete with this DLName.\nDo you still want to delete this DLName and it's sub-DLNames...?";
const char* const kCantDelete = "Cannot delete the specifed DLName.\nStop deleting.";
const char* const kCantDeleteSub = "Cannot delete a sub DLName.\nStop deleting.";
const char* const kNotAll = "All DLNames are not deleted.";

class DLNameDeletion : public DLNameListTest {
protected:
  // Calls DeleteDLNames directly instead of going through the menu. This gives the test the
  // HRESULT and lets it pass names that don't match the selection, such as one that is in no row
  // or one given twice.
  HRESULT Delete(const Strings& names) {
    NUVListValNUVUnicodeString list;
    for (const auto& n : names) list.Append(U(n));
    return list_->DeleteDLNames(list);
  }
};

TEST_F(DLNameDeletion, ADLNameWithoutSubDLNamesGoesWithoutAQuestion) {
  Define("A");
  Define("B");
  Open();
  Click("A");
  // Drops the report that the click itself caused, so that the log compared below holds only what
  // the deletion reports.
  log_.clear();
  Choose("DeleteCtxt");
  EXPECT_EQ(Names(), Strings{"B"});
  EXPECT_EQ(Column(), Strings{"B"});
  EXPECT_TRUE(boxes_.Boxes().empty());
  // The fields are the selected DLName, the level shown, the lock flag and the count of DLNames
  // left: nothing selected, at the root, 0, and only B remaining. The selection report comes
  // before the "deleted" notice.
  EXPECT_EQ(log_, (Strings{"selected ||0|1 after 0 boxes", "deleted"}));
  EXPECT_EQ(Table()->GetSelectCount(), 0);
}

// The rows are A, B, C, D, so a bottom-up run meets D first. The No goes to D and keeps D and
// DSUB; the Yes goes to B and removes BSUB and B. A top-down run would keep B and BSUB instead, so
// the names left reveal the order. E_FAIL follows because one requested DLName stayed.
TEST_F(DLNameDeletion, TheLowestRowGoesFirstSoThatEveryRowStaysValid) {
  for (const char* name : {"A", "B", "C", "D"}) Define(name);
  Define("BSUB", "B");
  Define("DSUB", "D");
  Open();
  SelectRows({"B", "D"});
  boxes_.AddAnswers({No, Yes});  // no for the first DLName asked about, yes for the second
  EXPECT_EQ(Delete({"B", "D"}), E_FAIL);
  EXPECT_EQ(Names(), (Strings{"A", "C", "D", "DSUB"})) << "D, in the lower row, was asked about first";
  EXPECT_EQ(Column(), (Strings{"A", "C", "D"}));
}

TEST_F(DLNameDeletion, TheQuestionListsNineSubDLNamesDepthFirstAndYesRemovesTheDeepestFirst) {
  Define("TOP");
  // Twelve sub-DLNames at three depths.
  for (const char* name : {"S1", "S2", "S3"}) Define(name, "TOP");
  for (const char* name : {"S1A", "S1B", "S1C"}) Define(name, "S1");
  for (const char* name : {"S1AX", "S1AY"}) Define(name, "S1A");
  for (const char* name : {"S3A", "S3B", "S3C", "S3D"}) Define(name, "S3");
  Open();
  Click("TOP");
  boxes_.AddAnswers({Yes});
  Choose("DeleteCtxt");
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  const nuvtest::ModalRecord& question = boxes_.Boxes()[0];
  EXPECT_EQ(question.key, "warning");
  EXPECT_EQ(question.style, 0x08800200u);
  EXPECT_EQ(question.title, "Delete DLName Warning");
  // Of the 3 + 3 + 2 + 4 = 12 sub-DLNames the box names the first nine in depth-first order. S3B,
  // S3C and S3D are missing from the text without a mark, yet the Yes covers them too, as the
  // empty registry below shows.
  EXPECT_EQ(question.text, std::string(kMoreText) + "\nS1\nS1A\nS1AX\nS1AY\nS1B\nS1C\nS2\nS3\nS3A");
  EXPECT_EQ(Names(), Strings{});
  EXPECT_EQ(Column(), Strings{});
}

TEST_F(DLNameDeletion, OneSubDLNameAtAnyDepthGetsTheOneSubDLNameTextWithoutItsName) {
  Define("TOP");
  Define("ONLY", "TOP");
  Open();
  Click("TOP");
  boxes_.AddAnswers({Yes});
  Choose("DeleteCtxt");
  EXPECT_EQ(BoxTexts(), Strings{kOneText});
  EXPECT_EQ(Names(), Strings{});
}

TEST_F(DLNameDeletion, NoKeepsThatDLNameTheOthersGoAndTheReportComesBeforeTheError) {
  Define("A");
  Define("ASUB", "A");
  Define("B");
  Open();
  SelectRows({"A", "B"});
  log_.clear();
  boxes_.AddAnswers({No});
  EXPECT_EQ(Delete({"A", "B"}), E_FAIL);
  // B is in the lower row and has no sub-DLNames, so it goes without a question. A is asked about
  // afterwards and kept together with ASUB, which makes the count 2 in the report below.
  EXPECT_EQ(Names(), (Strings{"A", "ASUB"}));
  EXPECT_EQ(Column(), Strings{"A"});
  EXPECT_EQ(BoxTexts(), (Strings{kOneText, kNotAll}));
  EXPECT_EQ(boxes_.Boxes()[1].title, "Delete DLName Error");
  EXPECT_EQ(boxes_.Boxes()[1].style, 0x10000200u);
  EXPECT_EQ(log_, (Strings{"selected ||0|2 after 1 boxes"})) << "the report comes between the question and the error";
}

TEST_F(DLNameDeletion, ANameNotShownOrNamedTwiceDeletesNothingAndShowsNothing) {
  Define("A");
  Define("B");
  Define("ASUB", "A");
  Open();
  const std::string before = Snapshot();
  // One wrong name rejects the whole list. In the first case A has a row, but ASUB lies one level
  // lower and has none, so A stays as well. An empty list also gives E_FAIL, not a successful run
  // over nothing.
  for (const Strings& names : {Strings{"A", "ASUB"}, Strings{"B", "B"}, Strings{"GHOST"}, Strings{}}) {
    EXPECT_EQ(Delete(names), E_FAIL) << names.size();
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(Column(), (Strings{"A", "B"}));
}

TEST_F(DLNameDeletion, ARowWhoseDLNameAnotherProcessMovedElsewhereIsNotDeleted) {
  Define("A");
  Define("B");
  Open();
  // Another process moves B below A after the fill.
  NUVUnicodeString parent = U("A");
  ASSERT_EQ(NUVSetDLNameMultiEx(U("B"), U(InHome("dl/B")), U("C:\\dl\\B"), &parent), S_OK);
  // Taken after the move, so the comparison shows that the refused deletion leaves B where the
  // other process put it. The list still has its old row for B at the root when the click comes.
  const std::string before = Snapshot();
  Click("B");
  Choose("DeleteCtxt");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(BoxTexts(), Strings{kCantDelete});
  EXPECT_EQ(Column(), Strings{"A"}) << "the list shows what the registry now holds";
}

// One way for a run to stop halfway. The field left is the full sorted list of remaining names, so
// it shows both where the run stopped and that earlier removals are not undone.
struct StopCase {
  const char* name;
  bool administrator;
  const char* lockedSub;   // a sub-DLName locked 'O' ("" none)
  bool referenceSub;       // SUB2 comes from the reference level, locked 'R'
  bool lockedTop;          // TOP itself locked 'O'
  int failingWrite;        // the n-th store write fails (0: none)
  Strings left;            // what the registry holds after the run
  const char* error;
};

class DLNameDeletionStops : public DLNameDeletion, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DLNameDeletionStops, AFailureStopsTheRunWithItsErrorAndKeepsWhatWasRemoved) {
  const StopCase& c = GetParam();
  // TOP has SUB1 and SUB2 (SUB2 with SUB2X): removed SUB2X, SUB2, SUB1, then TOP. OTHER is in an
  // upper row, so it would come after TOP.
  Define("AAA");
  Define("TOP");
  Define("SUB1", "TOP");
  // The reference variant has no SUB2X, so SUB2 is the first to be removed. Its 'R' lock refuses
  // that even to an administrator, and nothing at all is deleted.
  if (c.referenceSub) UseReference({{"SUB2", "TOP", "R"}});
  else Define("SUB2", "TOP");
  if (!c.referenceSub) Define("SUB2X", "SUB2");
  if (*c.lockedSub) LockDLName(c.lockedSub);
  if (c.lockedTop) LockDLName("TOP");
  Administrator(c.administrator);
  Open();
  SelectRows({"AAA", "TOP"});
  log_.clear();
  boxes_.AddAnswers({Yes});
  // Armed only after the definitions and the fill, so that the count starts with the first write
  // of the deletion. The guard is needed because a 0 passed to NUVFaultFailNth does not mean "no
  // fault": the lock toggle test passes 0 to make the store unwritable.
  if (c.failingWrite) NUVFaultFailNth(NUVFaultOp::Rename, c.failingWrite, EIO);
  EXPECT_EQ(Delete({"AAA", "TOP"}), E_FAIL) << c.name;
  NUVFaultReset();
  EXPECT_EQ(Names(), c.left) << c.name;
  // The first box is the question answered with Yes, the second the error that ended the run. The
  // size is asserted because the next line indexes the second box.
  ASSERT_EQ(boxes_.Boxes().size(), 2u) << c.name << "\n" << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[1].text, c.error) << c.name;
  EXPECT_TRUE(log_.empty()) << c.name << ": a run that stopped reports no selection";
  EXPECT_EQ(Column().front(), "AAA") << c.name << ": the run stopped before the upper row";
}

// Each removal costs one store write, in the order SUB2X, SUB2, SUB1, TOP. If write 2 fails, SUB2
// stays and only SUB2X is gone; if write 4 fails, the three sub-DLNames are gone and TOP stays.
// The error text tells whether a sub-DLName or the DLName itself was refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DLNameDeletionStops,
    ::testing::Values(
        StopCase{"a sub-DLName locked at the reference level", true, "", true, false, 0,
                 {"AAA", "SUB1", "SUB2", "TOP"}, kCantDeleteSub},
        StopCase{"a sub-DLName locked, for a user", false, "SUB1", false, false, 0, {"AAA", "SUB1", "TOP"},
                 kCantDeleteSub},
        StopCase{"the DLName itself locked, for a user", false, "", false, true, 0, {"AAA", "TOP"}, kCantDelete},
        StopCase{"the second store write fails", true, "", false, false, 2, {"AAA", "SUB1", "SUB2", "TOP"},
                 kCantDeleteSub},
        StopCase{"the fourth store write fails", true, "", false, false, 4, {"AAA", "TOP"}, kCantDelete}));

TEST_F(DLNameDeletion, AnAdministratorDeletesLockedSubDLNames) {
  Define("TOP");
  Define("SUB", "TOP");
  LockDLName("SUB");
  Administrator(true);
  Open();
  Click("TOP");
  boxes_.AddAnswers({Yes});
  Choose("DeleteCtxt");
  EXPECT_EQ(Names(), Strings{});
  EXPECT_EQ(BoxTexts(), Strings{kOneText});
}

TEST_F(DLNameDeletion, AfterAContextDeletionStoppedTheParentDeletesWhatIsStillSelected) {
  Define("A");
  Define("B");
  Open();
  SelectRows({"A", "B"});
  NUVFaultFailNth(NUVFaultOp::Rename, 1, EIO);  // B, in the lower row, cannot be removed
  Choose("DeleteCtxt");
  // The fault hits the first write only. The list's own run stops at B with its error, both rows
  // stay selected, and the second run then finds a working store, so a single box appears although
  // two runs took place.
  EXPECT_EQ(Names(), Strings{}) << "the parent's second run removed both";
  EXPECT_EQ(BoxTexts(), Strings{kCantDelete});
}

}  // namespace
