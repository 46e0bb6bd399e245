// The DLName list: columns, fill, lock icons, selection and activation, the first fill of a
// process, the context menu's items, the lock toggle and the folder chooser.
#include "NUVFmuDLNameListTestFixture.h"

#include <cerrno>

#include "NUVFaultSeam.h"

namespace {

using Strings = std::vector<std::string>;

// Opens a DLName list under a host window, acts on it as a user would, and compares the table's
// cells, the notifications the host logged and the definitions in the registry. The tests define
// their DLNames and set the mode before calling Open, because Open ends with the fill that reads
// them. Three parameterized suites run one body over a table of locks, menu conditions or lock
// toggles; the other tests are single scenarios. Whatever depends on the first fill of a process
// runs in a child process, since earlier tests may already have used that fill up.
class DLNameList : public DLNameListTest {};

TEST_F(DLNameList, AnAdministratorSeesBothFoldersAndAUserOnlyAWiderWindowsFolder) {
  Define("PROJ");
  for (bool administrator : {true, false}) {
    Administrator(administrator);
    NUVFmuDLNameList* list = Open();
    NUVDlgMultiList* table = list->GetMultiList();
    EXPECT_EQ(table->GetColumnTitle(2).ConvertToChar(), "DLName");
    EXPECT_EQ(table->GetColumnTitle(3).ConvertToChar(), "Windows Folder");
    EXPECT_EQ(table->GetColumnTitle(4).ConvertToChar(), "Unix Folder");
    EXPECT_EQ(table->GetColumnVisibility(0), NUVDialog::Hidden);
    EXPECT_EQ(table->GetColumnVisibility(4), administrator ? NUVDialog::Shown : NUVDialog::Hidden) << administrator;
    // A user does not see the Unix folder, and the Windows folder column is then twice as wide, 24
    // instead of 12.
    EXPECT_EQ(table->GetColumnTextWidth(3), administrator ? 12 : 24) << administrator;
    EXPECT_EQ(table->GetColumnTextWidth(2), 9);
    // Open passes "AnyKey" to the constructor, so this key can only come from the list itself.
    EXPECT_EQ(list->GetKey().Str(), "DLNameFrame") << "the frame's key whatever the caller passes";
    // Row joins lock icon, name, Windows folder and Unix folder. A user's row for an open DLName
    // begins with "|" because it has no icon, and its Unix folder cell is filled although the
    // column is hidden.
    EXPECT_EQ(Row("PROJ"), std::string(administrator ? "CheckUnlock" : "") + "|PROJ|C:\\dl\\PROJ|" + InHome("dl/PROJ"));
    delete list;
  }
}

TEST_F(DLNameList, AChooserListShowsOnlyTheDLNamesAndNoRowIsEditable) {
  Define("PROJ");
  Define("BOLTS", "PROJ");
  Open(Chooser);
  NUVDlgMultiList* table = Table();
  for (int column : {1, 3, 4}) EXPECT_EQ(table->GetColumnVisibility(column), NUVDialog::Hidden) << column;
  // With both folder columns hidden the name column grows from 9 to 33, which is 9 + 24.
  EXPECT_EQ(table->GetColumnTextWidth(2), 33);
  EXPECT_EQ(table->IsRowEditable(RowOf("PROJ")), 0);
  EXPECT_EQ(Edit("PROJ", 2, "OTHER"), 0);
  EXPECT_EQ(Row("PROJ"), "|PROJ||") << "no lock and no folder is read";
  Click("PROJ");
  EXPECT_EQ(MenuItems(), (Strings{"DownCtxt"}));
  Choose("DownCtxt");
  // Going down refills the table with BOLTS and leaves no row selected, so only the way up is
  // offered.
  EXPECT_EQ(MenuItems(), (Strings{"UPCtxt"}));
}

TEST_F(DLNameList, RowsComeSortedCaseSensitively) {
  for (const char* name : {"beta", "Alpha", "BETA", "alpha"}) Define(name);
  Open();
  // Capitals sort before small letters, so "BETA" stands between "Alpha" and "alpha"; an order
  // that ignored case would put those two side by side.
  EXPECT_EQ(Column(), (Strings{"Alpha", "BETA", "alpha", "beta"}));
}

// One lock state seen in one mode. 'R' comes from a reference definition, 'O' from locking a
// DLName of this level, and 'V' is a DLName left as Define makes it.
struct LockCase {
  char lock;           // 'O', 'R' or 'V'
  bool administrator;
  const char* icon;
  // Serves twice: as the answer of IsRowEditable and as the result of a real edit of the folder
  // cell, so the two cannot drift apart.
  int editable;
};

class DLNameListLocks : public DLNameListTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(DLNameListLocks, TheLockIconAndTheRowsEditabilityFollowTheLockAndTheMode) {
  const LockCase& c = GetParam();
  // An 'R' lock cannot be had through Define here, so D exists in the reference file alone in that
  // case.
  if (c.lock == 'R') UseReference({{"D", "", "R"}});
  else Define("D");
  if (c.lock == 'O') LockDLName("D");
  Administrator(c.administrator);
  Open();
  const int row = RowOf("D");
  EXPECT_EQ(Table()->GetColumnIconName(1, row).Str(), c.icon);
  EXPECT_EQ(Table()->IsRowEditable(row), c.editable);
  EXPECT_EQ(Edit("D", 3, "C:\\typed"), c.editable) << "the user can type over the folder only in an editable row";
}

// To a user 'O' looks just like 'R': the high lock icon and no editing. An administrator can still
// edit an 'O' row. An open DLName shows an icon to an administrator only.
INSTANTIATE_TEST_SUITE_P(Table, DLNameListLocks,
                         ::testing::Values(LockCase{'O', true, "CheckLock", 1}, LockCase{'O', false, "CheckHighLock", 0},
                                           LockCase{'R', true, "CheckHighLock", 0},
                                           LockCase{'R', false, "CheckHighLock", 0},
                                           LockCase{'V', true, "CheckUnlock", 1}, LockCase{'V', false, "", 1}));

TEST_F(DLNameList, AFillWithNotifyReportsTheLevelWithNoSelectionAndTheCountOfAllDLNames) {
  Define("A");
  Define("B");
  Define("SUB", "A");
  Open(Detailed, "A", 1);
  // The log entry reads selection, level, high lock and count. The level A shows only SUB, yet the
  // count is 3, for A, B and SUB.
  EXPECT_EQ(log_, (Strings{"selected |A|0|3 after 0 boxes"}));
  log_.clear();
  // With notify 0 the same fill changes the rows but tells the host nothing.
  list_->FillList(U(""), 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Column(), (Strings{"A", "B"}));
}

TEST_F(DLNameList, TheCountOfAllDLNamesCountsANameOfBothLevelsOnce) {
  UseReference({{"SITE", "", "R"}, {"A", "", "V"}, {"OTHER", "", "V"}});
  Define("A");
  Define("B");
  Open(Detailed, "", 1);
  // Three reference names and two local ones make 5, less one for A, which is in both: 4.
  EXPECT_EQ(log_, (Strings{"selected ||0|4 after 0 boxes"}));
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(DLNameList, ASelectionReportsTheDLNameAndWhetherItIsLockedAboveThisLevel) {
  UseReference({{"SITE", "", "R"}});
  Define("MINE");
  Open();
  // Drops the entry made by the fill in Open, so that only the two clicks are compared.
  log_.clear();
  Click("SITE");
  Click("MINE");
  EXPECT_EQ(log_, (Strings{"selected SITE||1|2 after 0 boxes", "selected MINE||0|2 after 0 boxes"}));
  EXPECT_EQ(list_->GetSelectedDLName().ConvertToChar(), "MINE");
}

TEST_F(DLNameList, ActivatingTheDLNameCellShowsItsSubDLNamesAndAFolderCellDoesNot) {
  Define("A");
  Define("SUB", "A");
  Open();
  ASSERT_EQ(Table()->UserDoubleClick(RowOf("A"), 3), 1);
  EXPECT_EQ(Column(), (Strings{"A"})) << "activation on the Windows folder does not navigate";
  // The move goes through the host: its handler for the activated notification fills the list with
  // the DLName it was given.
  ASSERT_EQ(Table()->UserDoubleClick(RowOf("A"), 2), 1);
  EXPECT_EQ(Column(), (Strings{"SUB"}));
  EXPECT_EQ(list_->GetCurrentLevel().ConvertToChar(), "A");
}

// ---- the first fill of a process -------------------------------------------------------------

TEST_F(DLNameList, TheFirstFillOfAnEmptyLevelMakesADLNameThatItsOwnSelectionRemovesWithItsRow) {
  // The child process reports failed expectations through its exit code, which the parent checks.
  InFreshProcess([this] {
    Administrator(true);
    const std::string defaults = MakeFolder("defaults");
    ::setenv("NUVDefaultDLName", defaults.c_str(), 1);
    Open();
    // The folder outlives the DLName: removing the definition and its row leaves the folder on
    // disk, which is the trace that something was created at all.
    EXPECT_TRUE(nuvtest::Exists(defaults + "/DLNAME1")) << "the first fill created a DLName, with its folder";
    EXPECT_EQ(Names(), Strings{}) << "and the selection removed it again";
    EXPECT_EQ(Table()->GetLineCount(), 0) << "with its row";
    EXPECT_EQ(Table()->GetSelectCount(), 0);

    // A second list of the same process fills the empty level without making anything.
    nuvtest::RemoveTree(defaults + "/DLNAME1");
    delete list_;
    Open();
    // This tells something only because the folder left by the first fill was removed before the
    // second list was opened.
    EXPECT_FALSE(nuvtest::Exists(defaults + "/DLNAME1"));
    EXPECT_EQ(Names(), Strings{});
    EXPECT_TRUE(boxes_.Boxes().empty());
  });
}

TEST_F(DLNameList, AChooserListsOrALockedListsFirstFillWritesNothing) {
  for (NUVStyle style : {Chooser, Locked}) {
    // Each style needs a process of its own, because the first list of either style uses up the
    // first fill.
    InFreshProcess([this, style] {
      Administrator(true);
      const std::string defaults = MakeFolder("defaults");
      ::setenv("NUVDefaultDLName", defaults.c_str(), 1);
      Open(style);
      EXPECT_FALSE(nuvtest::Exists(defaults + "/DLNAME1")) << style;
      delete list_;
      // A detailed list could create a DLName, but it now comes second in its process and so must
      // not.
      Open(Detailed);
      EXPECT_FALSE(nuvtest::Exists(defaults + "/DLNAME1")) << "the first fill went by with the first list";
    });
  }
}

// ---- context menu ----------------------------------------------------------------------------

struct MenuCase {
  const char* name;
  bool administrator;
  NUVStyle style;
  const char* level;        // the level shown
  const char* clicked;      // the row clicked ("" none)
  int column;               // the column clicked
  bool noRootCreation;      // NO_DLNAME_CREATION_ON_ROOT_AS_USER defined
  // Compared in order, so a case fixes the sequence of the items as well as their presence.
  Strings items;
};

class DLNameListMenu : public DLNameListTest, public ::testing::WithParamInterface<MenuCase> {};

// All cases share one set of DLNames: LOCKED, ROOT and SITE at the root, and SUB below ROOT. Only
// the mode, the style, the level and the click differ.
TEST_P(DLNameListMenu, OffersTheItemsWhoseConditionsHold) {
  const MenuCase& c = GetParam();
  UseReference({{"SITE", "", "R"}});
  Define("ROOT");
  Define("LOCKED");
  LockDLName("LOCKED");
  Define("SUB", "ROOT");
  // The fixture's SetUp unsets the variable before each test, so it does not carry over to the
  // next case.
  if (c.noRootCreation) ::setenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER", "", 1);
  Administrator(c.administrator);
  Open(c.style, c.level);
  // The click comes before the menu is opened, since the items depend on the selected row and on
  // the column clicked.
  if (*c.clicked) Click(c.clicked, c.column);
  EXPECT_EQ(MenuItems(), c.items) << c.name;
}

// PathCtxt needs a click on the Windows folder column and, for a user, the root level. An 'R' lock
// takes away DeleteCtxt and PathCtxt but leaves DownCtxt, while an administrator keeps all of them
// on an 'O' lock. Without root creation CreateCtxt is missing only for a user at the root.
INSTANTIATE_TEST_SUITE_P(
    Table, DLNameListMenu,
    ::testing::Values(
        MenuCase{"root, nothing selected", true, 8, "", "", 2, false, {"CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"below a root", true, 8, "ROOT", "", 2, false, {"UPCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"administrator, Windows folder of an open DLName", true, 8, "", "ROOT", 3, false,
                 {"DownCtxt", "DeleteCtxt", "PathCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"administrator, DLName locked 'O'", true, 8, "", "LOCKED", 3, false,
                 {"DownCtxt", "DeleteCtxt", "PathCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"DLName locked 'R'", true, 8, "", "SITE", 3, false,
                 {"DownCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"administrator, the DLName column", true, 8, "", "ROOT", 2, false,
                 {"DownCtxt", "DeleteCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"user at the root, Windows folder", false, 8, "", "ROOT", 3, false,
                 {"DownCtxt", "DeleteCtxt", "PathCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"user below a root, Windows folder", false, 8, "ROOT", "SUB", 3, false,
                 {"UPCtxt", "DownCtxt", "DeleteCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"user at the root without root creation", false, 8, "", "", 2, true, {"ImportCtxt", "ExportCtxt"}},
        MenuCase{"administrator at the root without root creation", true, 8, "", "", 2, true,
                 {"CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"user below a root without root creation", false, 8, "ROOT", "", 2, true,
                 {"UPCtxt", "CreateCtxt", "ImportCtxt", "ExportCtxt"}},
        MenuCase{"locked list", true, 0x108, "ROOT", "SUB", 3, false, {}},
        MenuCase{"chooser list", true, 4, "ROOT", "SUB", 2, false, {"UPCtxt", "DownCtxt"}}));

TEST_F(DLNameList, UpFromASubDLNameOfARootShowsTheRootsAndDownShowsTheSubDLNames) {
  Define("ROOT");
  Define("MID", "ROOT");
  Define("LEAF", "MID");
  // The list starts at the level MID, whose one row is LEAF. The first step up shows the level
  // ROOT with its row MID, the second the roots.
  Open(Detailed, "MID");
  Choose("UPCtxt");
  EXPECT_EQ(Column(), (Strings{"MID"}));
  Choose("UPCtxt");
  EXPECT_EQ(Column(), (Strings{"ROOT"}));
  // Going up leaves no row selected, and DownCtxt is offered only for a selected one.
  Click("ROOT");
  Choose("DownCtxt");
  EXPECT_EQ(Column(), (Strings{"MID"}));
  EXPECT_EQ(log_.back(), "selected |ROOT|0|3 after 0 boxes");
}

TEST_F(DLNameList, CreateImportAndExportItemsOnlyAskTheParent) {
  Administrator(true);
  Define("ROOT");
  Open();
  log_.clear();
  Choose("ImportCtxt");
  Choose("ExportCtxt");
  // The host's handlers for these two only write to the log, so an unchanged registry shows that
  // the list did no work of its own.
  EXPECT_EQ(log_, (Strings{"import", "export"}));
  EXPECT_EQ(Names(), (Strings{"ROOT"}));
}

// ---- lock toggle -----------------------------------------------------------------------------

struct ToggleCase {
  const char* name;
  char lock;
  bool administrator;
  const char* icon;   // the lock cell after the click
  // The last character of Describe. Checking it beside the icon catches a cell that changes while
  // the registry does not, and the reverse.
  char stored;        // the lock the registry then holds
};

class DLNameListToggle : public DLNameListTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(DLNameListToggle, ClickingTheLockCellTogglesTheLockForAnAdministrator) {
  const ToggleCase& c = GetParam();
  if (c.lock == 'R') UseReference({{"D", "", "R"}});
  else Define("D");
  if (c.lock == 'O') LockDLName("D");
  Administrator(c.administrator);
  Open();
  log_.clear();
  // One click on column 1 both selects the row and asks for the toggle, yet the host must hear of
  // a single selection.
  Click("D", 1);
  EXPECT_EQ(Table()->GetColumnIconName(1, RowOf("D")).Str(), c.icon) << c.name;
  EXPECT_EQ(Describe("D").back(), c.stored) << c.name;
  EXPECT_EQ(log_, (Strings{std::string("selected D||") + (c.lock == 'R' ? "1" : "0") + "|1 after 0 boxes"})) << c.name;
}

// Only an administrator's click on 'O' or 'V' changes the stored lock; the other three cases end
// with the lock they began with.
INSTANTIATE_TEST_SUITE_P(Table, DLNameListToggle,
                         ::testing::Values(ToggleCase{"locked, unlocks", 'O', true, "CheckUnlock", 'V'},
                                           ToggleCase{"open, locks", 'V', true, "CheckLock", 'O'},
                                           ToggleCase{"reference lock, nothing", 'R', true, "CheckHighLock", 'R'},
                                           ToggleCase{"a user, nothing", 'V', false, "", 'V'},
                                           ToggleCase{"a user on a locked one, nothing", 'O', false, "CheckHighLock",
                                                      'O'}));

TEST_F(DLNameList, TheLockCellShowsTheLockTheRegistryHoldsAfterTheToggle) {
  Define("D");
  Administrator(true);
  Open();
  // Armed only after Define and Open, so that the failure hits the toggle's own write.
  NUVFaultFailNth(NUVFaultOp::Rename, 0, EIO);  // the store cannot be written
  Click("D", 1);
  NUVFaultReset();
  EXPECT_EQ(Describe("D").back(), 'V');
  // CheckUnlock is what an administrator sees on an open DLName, so the cell agrees with the 'V'
  // still stored.
  EXPECT_EQ(Table()->GetColumnIconName(1, RowOf("D")).Str(), "CheckUnlock") << "a refused toggle does not show as done";
}

TEST_F(DLNameList, TheLockToggleNeedsASingleSelectedRowAndAListThatIsNotLocked) {
  Define("A");
  Define("B");
  Administrator(true);
  Open();
  Click("A");
  Click("B", 1, 1);  // Ctrl-click adds B on its lock cell
  // Two rows are selected by now, so the click on B's lock cell toggles neither of them.
  EXPECT_EQ(Describe("A").back(), 'V');
  EXPECT_EQ(Describe("B").back(), 'V');
  delete list_;
  Open(Locked);
  // A single row and an administrator would be enough for a toggle; only the list's style prevents
  // it here.
  Click("A", 1);
  EXPECT_EQ(Describe("A").back(), 'V') << "a locked list changes no lock";
}

// ---- folder chooser --------------------------------------------------------------------------

TEST_F(DLNameList, TheFolderChooserSetsTheWindowsFolderOnOKAndStartsThereNextTime) {
  Administrator(true);
  Define("A");
  Define("B");
  const std::string chosen = MakeFolder("chosen");
  Open();
  Click("A", 3);
  Choose("PathCtxt");
  NUVDlgStdFile* chooser = FolderChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->GetVisibility(), NUVDialog::Shown);
  EXPECT_EQ(chooser->GetMode(), 1) << "the standard file box, style 512";
  EXPECT_TRUE(NUVIsAbsolutePath(chooser->GetDirectory())) << "it starts in an absolute folder";
  // The chooser does not block: the user selects another row before choosing the folder.
  Click("B", 2);
  ASSERT_EQ(chooser->UserChooseFolder(U(chosen)), 1);
  // The list must keep the DLName it opened the chooser for, because the selection is on B by now.
  // Describe gives the Unix folder first, whereas Row gives the Windows folder first.
  EXPECT_EQ(Describe("A"), InHome("dl/A") + "|" + chosen + "||V") << "the DLName it was opened for";
  EXPECT_EQ(Row("A"), "CheckUnlock|A|" + chosen + "|" + InHome("dl/A"));
  EXPECT_EQ(Describe("B"), InHome("dl/B") + "|C:\\dl\\B||V");
  EXPECT_EQ(list_->GetLastFolder().ConvertToChar(), chosen);
  EXPECT_EQ(FolderChooser(), nullptr) << "released after OK";
  // FolderChooser looks the window up by its key and hides one that is waiting for destruction, so
  // the old chooser has to be gone before the next is looked up.
  nuvtest::ProcessDelayedDestructions();

  Click("B", 3);
  Choose("PathCtxt");
  ASSERT_NE(FolderChooser(), nullptr);
  // B's own folder is still C:\dl\B; the start folder is the one last chosen, here for A.
  EXPECT_EQ(FolderChooser()->GetDirectory().ConvertToChar(), chosen);
}

// Several rows selected: the chooser is for the first of them, whatever other row shows the same
// Windows folder.
TEST_F(DLNameList, TheFolderChooserActsOnTheFirstSelectedRowOnlyNotOnRowsSharingItsFolder) {
  Administrator(true);
  // A and B share a folder and A is listed first, so finding the row by its folder text would
  // change A instead of B.
  DefineWith("A", "", InHome("dl/A"), "C:\\shared");
  DefineWith("B", "", InHome("dl/B"), "C:\\shared");
  Define("C");
  const std::string chosen = MakeFolder("chosen");
  Open();
  // The selection is made on the Windows folder column, since PathCtxt is not offered on the
  // DLName column.
  ASSERT_EQ(Table()->UserSelectRows({RowOf("B"), RowOf("C")}, NUVFmuDLNameList::WindowsFolderColumn), 1);
  Choose("PathCtxt");
  EXPECT_EQ(Table()->GetSelectedRows(), std::vector<int>{RowOf("B")}) << "the selection is the chooser's row";
  NUVDlgStdFile* chooser = FolderChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_EQ(chooser->UserChooseFolder(U(chosen)), 1);
  EXPECT_EQ(Describe("A"), InHome("dl/A") + "|C:\\shared||V");
  EXPECT_EQ(Describe("B"), InHome("dl/B") + "|" + chosen + "||V");
  EXPECT_EQ(Describe("C"), InHome("dl/C") + "|C:\\dl\\C||V");
  EXPECT_EQ(Row("A"), "CheckUnlock|A|C:\\shared|" + InHome("dl/A"));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(DLNameList, CancellingOrClosingTheFolderChooserChangesNothing) {
  Administrator(true);
  Define("A");
  Open();
  const std::string before = Snapshot();
  for (bool cancel : {true, false}) {
    Click("A", 3);
    Choose("PathCtxt");
    NUVDlgStdFile* chooser = FolderChooser();
    ASSERT_NE(chooser, nullptr);
    // Moving to another folder first gives the cancel or close something to discard.
    ASSERT_EQ(chooser->UserSetDirectory(U(MakeFolder("elsewhere"))), 1);
    ASSERT_EQ(cancel ? chooser->UserPressCancel() : chooser->UserCloseWindow(), 1);
    EXPECT_EQ(FolderChooser(), nullptr);
    nuvtest::ProcessDelayedDestructions();
    EXPECT_EQ(Snapshot(), before);
    // A folder that was only visited must not become the next start folder.
    EXPECT_TRUE(list_->GetLastFolder().IsEmpty());
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(DLNameList, TheFolderChooserDoesNothingWhenItsDLNameIsGone) {
  Administrator(true);
  Define("A");
  Open();
  Click("A", 3);
  Choose("PathCtxt");
  NUVDlgStdFile* chooser = FolderChooser();
  ASSERT_NE(chooser, nullptr);
  list_->FillList(U(""), 0);
  // Removes A straight from the registry while the chooser opened for it is still up; the fill
  // after it takes the row away too.
  ASSERT_EQ(NUVRemoveDLName(U("A")), S_OK);
  list_->FillList(U(""), 0);
  // The chooser itself accepts the folder and returns 1, but the list must neither define A again
  // nor show a box.
  ASSERT_EQ(chooser->UserChooseFolder(U(MakeFolder("chosen"))), 1);
  EXPECT_EQ(Names(), Strings{});
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
