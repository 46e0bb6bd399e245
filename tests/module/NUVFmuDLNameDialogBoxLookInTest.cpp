// The file dialog's "Look in" combo: the DLName tree with the current DLName's ancestor chain, or one
// flat list of every DLName, and the Up button.
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuServices.h"

namespace {

using Lines = std::vector<std::string>;

class LookInCombo : public FileDialogTest {
protected:
  // Roots A, R and Z; R has the chain R > R1 > R2 > R3 and a second child R1b.
  void DefineTree() {
    for (const char* root : {"Z", "R", "A"}) DefineDLName(root);
    DefineDLName("R1", "R");
    DefineDLName("R1b", "R");
    DefineDLName("R2", "R1");
    DefineDLName("R3", "R2");
  }
  // The DLName the file menu recorded last is where the next dialog opens.
  void StartAt(const std::string& dlname) {
    NUVFmuServices::SetFmuCurrentDirectory(dlname.c_str(), "NUVFmuDLNameDocEnv");
  }
};

TEST_F(LookInCombo, TreeShowsTheChainOfTheCurrentDLNameIndentedBetweenTheRoots) {
  DefineTree();
  StartAt("R3");
  Open();
  EXPECT_EQ(ComboLines(), (Lines{"A", "R", "     R1", "          R2", "               R3", "Z"}));
  EXPECT_EQ(LookIn()->GetSelect(), 4);
  EXPECT_EQ(LookIn()->GetVisibleTextHeight(), 6);
  EXPECT_EQ(Up()->GetSensitivity(), 8);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "R3");
}

TEST_F(LookInCombo, ARootGivesTheRootsOnlyAndNoWayUp) {
  DefineTree();
  StartAt("R");
  Open();
  EXPECT_EQ(ComboLines(), (Lines{"A", "R", "Z"}));
  EXPECT_EQ(LookIn()->GetSelect(), 1);
  EXPECT_EQ(Up()->GetSensitivity(), 16);
}

TEST_F(LookInCombo, TwelveRootsShowTenLinesAtOnce) {
  for (int i = 0; i < 12; ++i) DefineDLName("Root" + std::string(1, static_cast<char>('A' + i)));
  Open();
  EXPECT_EQ(LookIn()->GetLineCount(), 12);
  EXPECT_EQ(LookIn()->GetVisibleTextHeight(), 10);
}

TEST_F(LookInCombo, NoRecordedDLNameStartsAtTheFirstRoot) {
  DefineTree();
  Open();
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "A");
  EXPECT_EQ(LookIn()->GetSelect(), 0);
}

TEST_F(LookInCombo, AnUnknownCurrentDLNameGivesTheRootsWithoutSelection) {
  DefineTree();
  StartAt("R1b");
  Open();
  // Another window removes the DLName; the dialog still knows its name and is sent there.
  ASSERT_EQ(NUVRemoveDLName("R1b"), S_OK);
  dialog_->SetDirectory("R1b");
  EXPECT_EQ(ComboLines(), (Lines{"A", "R", "Z"}));
  EXPECT_EQ(LookIn()->GetSelect(), -1);
  EXPECT_EQ(Up()->GetSensitivity(), 16);
}

TEST_F(LookInCombo, GoingUpListsTheParentAndStopsAtTheRoot) {
  DefineTree();
  FileIn("R1", "in-r1.txt");
  StartAt("R2");
  Open();
  ASSERT_EQ(Up()->UserPress(), 1);
  nuvtest::FireIdle(1);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "R1");
  EXPECT_EQ(ComboLines(), (Lines{"A", "R", "     R1", "Z"}));
  EXPECT_EQ(Column(0), (Lines{"R2", "in-r1.txt"}));
  Up()->UserPress();
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "R");
  EXPECT_EQ(Up()->GetSensitivity(), 16);
  EXPECT_EQ(Up()->UserPress(), 0);  // insensitive at a root
}

TEST_F(LookInCombo, ChoosingALineMakesItsDLNameCurrent) {
  DefineTree();
  StartAt("R3");
  Open();
  ASSERT_EQ(LookIn()->UserSelectLine(2), 1);  // "     R1"
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "R1");
  EXPECT_EQ(ComboLines(), (Lines{"A", "R", "     R1", "Z"}));
  EXPECT_EQ(LookIn()->GetSelect(), 2);
}

TEST_F(LookInCombo, FlatModeListsEveryDLNameAlphabetically) {
  NUVDocEnvSettings::Set(2, 1);
  DefineTree();
  DefineDLName("abc");
  DefineDLName("ABC");
  StartAt("R2");
  Open();
  EXPECT_EQ(ComboLines(), (Lines{"A", "ABC", "abc", "R", "R1", "R1b", "R2", "R3", "Z"}));
  EXPECT_EQ(LookIn()->GetSelect(), 6);
  EXPECT_EQ(Up(), nullptr);
  LookIn()->UserSelectLine(2);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "abc");  // letter case tells DLNames apart
}

TEST_F(LookInCombo, FlatModeWithoutRecordedDLNameStartsAtTheFirst) {
  NUVDocEnvSettings::Set(2, 1);
  DefineDLName("Mid");
  DefineDLName("Child", "Mid");
  Open();
  EXPECT_EQ(ComboLines(), (Lines{"Child", "Mid"}));
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Child");
  EXPECT_EQ(LookIn()->GetSelect(), 0);
}

// Damaged stores (edited by hand): the window never hangs and shows what it can.
TEST_F(LookInCombo, AParentCycleCountsAsAnUnknownDLName) {
  WriteStore({{"A", "-"}, {"X", "Y"}, {"Y", "X"}});
  StartAt("X");
  Open();
  // Whatever the registry counts as roots here, no chain is climbed: no indented line, no way up.
  Lines lines = ComboLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "A");
  for (const std::string& line : lines) EXPECT_NE(line[0], ' ') << line;
  EXPECT_EQ(LookIn()->GetSelect(), -1);
  EXPECT_EQ(Up()->GetSensitivity(), 16);
  EXPECT_EQ(Up()->UserPress(), 0);
}

TEST_F(LookInCombo, AnAncestorOutsideTheRootsShowsTheRootsWithoutSelection) {
  WriteStore({{"A", "-"}, {"B", "-"}, {"C", "Gone"}});
  FileIn("C", "x1.txt");
  StartAt("C");
  Open();
  EXPECT_EQ(ComboLines(), (Lines{"A", "B"}));
  EXPECT_EQ(LookIn()->GetSelect(), -1);
  // Gone is no DLName: there is no way up, and OK hands back the file of C.
  ASSERT_NE(Up(), nullptr);
  EXPECT_EQ(Up()->GetSensitivity(), 16);
  EXPECT_EQ(Up()->UserPress(), 0);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "C");
  Type("x1.txt");
  PressOK();
  ASSERT_EQ(hostOK_, 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://C/x1.txt");
}

TEST_F(LookInCombo, UpClimbsAsFarAsTheParentsAreDLNames) {
  WriteStore({{"A", "-"}, {"X", "Y"}, {"Y", "Ghost"}});
  FileIn("Y", "y1.txt");
  StartAt("X");
  Open();
  EXPECT_EQ(LookIn()->GetSelect(), -1);
  ASSERT_NE(Up(), nullptr);
  EXPECT_EQ(Up()->GetSensitivity(), 8);  // Y is a DLName
  ASSERT_EQ(Up()->UserPress(), 1);
  nuvtest::FireIdle(1);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Y");
  EXPECT_EQ(Column(0), (Lines{"X", "y1.txt"}));
  EXPECT_EQ(Up()->GetSensitivity(), 16);  // Ghost is not
  EXPECT_EQ(Up()->UserPress(), 0);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Y");
  Type("y1.txt");
  PressOK();
  ASSERT_EQ(hostOK_, 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://Y/y1.txt");
}

}  // namespace

// A DLName another process removed since the combo was filled, picked in it: the person is told, the
// combo shows the DLNames there are and the list stays on the DLName it showed.
namespace {

TEST_F(LookInCombo, ADLNameRemovedMeanwhileIsSaidAndTheComboShowsTheOthers) {
  DefineTree();
  FileIn("A", "a.txt");
  StartAt("A");
  Open();
  ASSERT_EQ(ComboLines(), (Lines{"A", "R", "Z"}));
  ASSERT_TRUE(SUCCEEDED(NUVRemoveDLName("Z")));  // as another process would
  LookIn()->UserSelectLine(2);
  nuvtest::FireIdle(2);
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "ErrorDLNameGone");
  EXPECT_NE(boxes_.Boxes()[0].text.find("Z\nThis DLName does not exist any more."), std::string::npos);
  EXPECT_EQ(ComboLines(), (Lines{"A", "R"}));
  EXPECT_EQ(LookIn()->GetSelect(), 0);
  EXPECT_EQ(Column(0), (Lines{"a.txt"}));
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "A");
}

}  // namespace
