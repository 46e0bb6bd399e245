// The "Look in" row: one line while closed, the roots with the current DLName's ancestor chain when
// opened, the Up button, and one notification to the owner per change the user makes.
#include <memory>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgCombo.h"
#include "NUVDlgDialog.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameDLNCombo.h"
#include "NUVTestSupport.h"

namespace {

class DLNComboTest : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    owner_ = std::make_unique<NUVDlgDialog>(nullptr, "Owner", 0);
    row_ = new NUVFmuDLNameDLNCombo(owner_.get(), "Cmb", 8);
    owner_->SetVisibility(2);
    owner_->AddAnalyseNotificationCB(row_, row_->GetDLNameChangedNotification(),
                                     [this](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                       ++changes_;
                                       NUVUnicodeString name;
                                       row_->GetDLName(name);
                                       reported_ = name.ConvertToChar();
                                     });
  }
  void TearDown() override {
    owner_.reset();
    NUVWorkspaceTest::TearDown();
  }

  void Define(const std::string& name, const std::string& parent = "") {
    const std::string folder = MakeFolder("folders/" + name);
    const NUVUnicodeString p(parent.c_str());
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(folder, "C:\\" + name);
    ASSERT_EQ(NUVSetDLNameMultiEx(name.c_str(), folders.unix.c_str(), folders.windows.c_str(), parent.empty() ? nullptr : &p),
              S_OK)
        << name;
  }
  // A root A with the chain A1 > A2 > A3 below it, siblings and children that the combo never
  // expands, and two more roots.
  void DefineTree() {
    Define("B");
    Define("A");
    Define("Z");
    Define("A1", "A");
    Define("A1b", "A");
    Define("A2", "A1");
    Define("A2b", "A1");
    Define("A3", "A2");
    Define("A4", "A3");
  }

  NUVDlgCombo* Combo() const { return row_->FindAs<NUVDlgCombo>("Combo"); }
  NUVDlgPushButton* Up() const { return row_->FindAs<NUVDlgPushButton>("Up"); }
  // Each line as "text|icon", the selected one marked with "*".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    NUVDlgCombo* combo = Combo();
    for (int i = 0; i < combo->GetLineCount(); ++i)
      lines.push_back(std::string(i == combo->GetSelect() ? "*" : "") + combo->GetLine(i).ConvertToChar() + "|" +
                      combo->GetLineIcon(i).Str());
    return lines;
  }
  std::string Shown() const {
    NUVUnicodeString name;
    row_->GetDLName(name);
    return name.ConvertToChar();
  }

  std::unique_ptr<NUVDlgDialog> owner_;
  NUVFmuDLNameDLNCombo* row_ = nullptr;
  int changes_ = 0;
  std::string reported_ = "<none>";
};

struct SetCase {
  const char* name;
  HRESULT result;
  const char* line;      // the single line "text|icon"
  int upSensitivity;
  const char* readBack;  // what GetDLName gives
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class DLNComboSet : public DLNComboTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(DLNComboSet, ShowsOneSelectedLineAndSendsNothing) {
  const SetCase& c = GetParam();
  DefineTree();
  Define("Root DLNames");
  // Up starts sensitive so that a case that makes it insensitive shows.
  Up()->SetSensitivity(8);
  EXPECT_EQ(row_->SetDLName(c.name), c.result);
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string("*") + c.line});
  EXPECT_EQ(Up()->GetSensitivity(), c.upSensitivity);
  EXPECT_EQ(Shown(), c.readBack);
  EXPECT_EQ(changes_, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DLNComboSet, ::testing::Values(
    SetCase{"", S_OK, "Root DLNames|", 16, ""},
    SetCase{"A", S_OK, "A|I_FolderOpen", 8, "A"},
    SetCase{"A3", S_OK, "A3|I_FolderOpen", 8, "A3"},
    SetCase{"nope", E_FAIL, "Root DLNames|", 16, ""},
    SetCase{"a", E_FAIL, "Root DLNames|", 16, ""},          // names differ in case: another DLName
    SetCase{"*", E_FAIL, "Root DLNames|", 16, ""},
    SetCase{"Root DLNames", S_OK, "Root DLNames|I_FolderOpen", 8, ""}));  // reads back as the root line

struct DropCase {
  const char* current;
  std::vector<std::string> lines;
  int visibleHeight;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << '"' << c.current << '"'; }

class DLNComboDrop : public DLNComboTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DLNComboDrop, ListsTheRootsAndTheChainToTheCurrentDLName) {
  const DropCase& c = GetParam();
  DefineTree();
  row_->SetDLName(c.current);
  ASSERT_EQ(Combo()->UserDrop(), 1);
  EXPECT_EQ(Lines(), c.lines);
  EXPECT_EQ(Combo()->GetVisibleTextHeight(), c.visibleHeight);
  // Closing the list without a pick: the current DLName is still the one read back.
  EXPECT_EQ(Shown(), c.current);
  EXPECT_EQ(changes_, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DLNComboDrop, ::testing::Values(
    DropCase{"", {"*Root DLNames|I_blank", "A|I_Folder", "B|I_Folder", "Z|I_Folder"}, 4},
    DropCase{"A", {"Root DLNames|I_blank", "*A|I_FolderOpen", "B|I_Folder", "Z|I_Folder"}, 4},
    DropCase{"B", {"Root DLNames|I_blank", "A|I_Folder", "*B|I_FolderOpen", "Z|I_Folder"}, 4},
    DropCase{"A1", {"Root DLNames|I_blank", "A|I_Folder", "*     A1|I_FolderOpen", "B|I_Folder", "Z|I_Folder"}, 5},
    DropCase{"A3",
             {"Root DLNames|I_blank", "A|I_Folder", "     A1|I_Folder", "          A2|I_Folder",
              "*               A3|I_FolderOpen", "B|I_Folder", "Z|I_Folder"},
             7}));

TEST_F(DLNComboTest, PickingAnIndentedLineShowsTheBareDLNameAndNotifiesOnce) {
  DefineTree();
  row_->SetDLName("A3");
  Combo()->UserDrop();
  ASSERT_EQ(Combo()->GetLine(3).ConvertToChar(), "          A2");
  ASSERT_EQ(Combo()->UserSelectLine(3), 1);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(reported_, "A2");
  EXPECT_EQ(Lines(), std::vector<std::string>{"*A2|I_FolderOpen"});

  // Picking the root line shows it and reports no DLName.
  Combo()->UserDrop();
  Combo()->UserSelectLine(0);
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(reported_, "");
  EXPECT_EQ(Lines(), std::vector<std::string>{"*Root DLNames|"});
  EXPECT_EQ(Up()->GetSensitivity(), 16);
}

TEST_F(DLNComboTest, UpClimbsOneLevelThenToTheRootLine) {
  DefineTree();
  row_->SetDLName("A1");
  const std::vector<std::pair<std::string, int>> steps = {{"A", 8}, {"", 16}};
  int expectedChanges = 0;
  for (const auto& [shown, up] : steps) {
    ASSERT_EQ(Up()->UserPress(), 1) << "towards " << shown;
    EXPECT_EQ(changes_, ++expectedChanges);
    EXPECT_EQ(reported_, shown);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Up()->GetSensitivity(), up) << "at " << shown;
  }
  // At the root line Up cannot be pressed.
  EXPECT_EQ(Up()->UserPress(), 0);
  EXPECT_EQ(changes_, expectedChanges);
}

TEST_F(DLNComboTest, TwentyRootsShowSixteenLinesAtOnceAndTheWidestLineSetsTheWidth) {
  for (int i = 0; i < 20; ++i) Define("Root" + std::to_string(100 + i));
  Define("AVeryLongDLNameBelowTheRoot", "Root105");
  row_->SetDLName("");
  Combo()->UserDrop();
  EXPECT_EQ(Combo()->GetLineCount(), 21);
  EXPECT_EQ(Combo()->GetVisibleTextHeight(), 16);
  EXPECT_EQ(Combo()->GetSelect(), 0);
  EXPECT_EQ(row_->GetDropDownTextWidth(), 12);   // "Root DLNames" is the longest line

  row_->SetDLName("AVeryLongDLNameBelowTheRoot");
  Combo()->UserDrop();
  EXPECT_EQ(Combo()->GetLineCount(), 22);
  EXPECT_EQ(Combo()->GetSelect(), 7);
  EXPECT_EQ(row_->GetDropDownTextWidth(), 5 + 27);
}

TEST_F(DLNComboTest, TheOpenedListFollowsTheRegistry) {
  Define("A");
  row_->SetDLName("A");
  Combo()->UserDrop();
  EXPECT_EQ(Combo()->GetLineCount(), 2);
  Define("C");
  Combo()->UserDrop();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Root DLNames|I_blank", "*A|I_FolderOpen", "C|I_Folder"}));
}

TEST_F(DLNComboTest, WithoutDLNamesOpeningChangesNothing) {
  row_->SetDLName("");
  Combo()->UserDrop();
  EXPECT_EQ(Lines(), std::vector<std::string>{"*Root DLNames|"});
}

TEST_F(DLNComboTest, DisablingTheComboLeavesUpAlone) {
  Define("A");
  row_->SetDLName("A");
  row_->SetComboDisabled(true);
  EXPECT_EQ(Combo()->GetSensitivity(), 16);
  EXPECT_EQ(Up()->GetSensitivity(), 8);
  EXPECT_EQ(Combo()->UserDrop(), 0);
  row_->SetComboDisabled(false);
  EXPECT_EQ(Combo()->GetSensitivity(), 8);
}

// A store edited by hand whose parent links form a cycle, or point to a DLName that does not exist:
// the opened list has the roots and selects the root line, and nothing hangs.
TEST_F(DLNComboTest, DamagedParentLinksGiveTheRootsWithTheRootLineSelected) {
  const std::string f = nuvtest::DLNameFoldersText(MakeFolder("folders/x"), "W:x", "\t");
  nuvtest::WriteFile(StorePath(),
                     "R\t" + f + "\t\tV\n"
                     "P\t" + f + "\tQ\tV\n"
                     "Q\t" + f + "\tP\tV\n"
                     "S\t" + f + "\tGone\tV\n");
  for (const char* current : {"P", "Q", "S"}) {
    ASSERT_EQ(row_->SetDLName(current), S_OK) << current;
    Combo()->UserDrop();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"*Root DLNames|I_blank", "R|I_Folder"})) << current;
    EXPECT_EQ(Combo()->GetVisibleTextHeight(), 2) << current;
  }
}

}  // namespace
