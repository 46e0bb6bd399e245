// The configuration dialog: its table, the modes, the button rules, and every change the user makes
// in it, as the registry and the user see them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVFmuDLNameConfigureTestFixture.h"
#include "NUVFmuDLNameOtherProcess.h"

namespace {

using Strings = std::vector<std::string>;

// The order ignores case: beta stands before SITE, whereas a comparison by bytes would put it
// last. Rows gives name, Windows folder, Unix folder and lock text, separated by bars.
TEST_F(ConfigureDialogTest, TableListsEveryDLNameAlphabeticallyWithFoldersAndLockTexts) {
  Administrator();
  // A line of the reference level holds name, Unix folder, Windows folder, parent and lock letter,
  // separated by tabs. Backslashes are doubled in it, so S:\\site in the text becomes S:\site in
  // the table, and the parent is empty here.
  ReferenceLevel("SITE\t/srv/site\tS:\\\\site\t\tR\n");
  const std::string beta = Define("beta");
  const std::string alpha = Define("Alpha");
  const std::string sub = Define("Sub", "Alpha");
  ASSERT_EQ(NUVSetLockDLName("Sub", 1), S_OK);
  Open();
  EXPECT_EQ(Rows(), (Strings{"Alpha|" + Shown(alpha, "Alpha") + "|Green", "beta|" + Shown(beta, "beta") + "|Green",
                             "SITE|S:\\site|/srv/site|Red", "Sub|" + Shown(sub, "Sub") + "|Orange"}));
  NUVDlgMultiList* table = Table();
  EXPECT_EQ(table->GetColumnTitle(0).ConvertToChar(), "DLName");
  EXPECT_EQ(table->GetColumnTitle(1).ConvertToChar(), "Windows Folder");
  EXPECT_EQ(table->GetColumnTitle(2).ConvertToChar(), "Unix Folder");
  EXPECT_EQ(table->GetColumnTitle(3).ConvertToChar(), "Lock");
  EXPECT_EQ(table->IsColumnEditable(0) + table->IsColumnEditable(1) + table->IsColumnEditable(2), 3);
  EXPECT_EQ(table->IsColumnEditable(3), 0);
  // A red row cannot be edited; the others can.
  EXPECT_EQ(table->IsRowEditable(RowOf("SITE")), 0);
  EXPECT_EQ(table->IsRowEditable(RowOf("Sub")), 1);
  // The edit is turned away at the cell, before any new name could reach the registry.
  EXPECT_EQ(table->UserEditCell(RowOf("SITE"), 0, "MINE"), 0);
  EXPECT_EQ(Button("Export")->GetSensitivity(), NUVDialog::Sensitive);
  // The flags stand for Remove, Browse, Lock, Unlock and Export. Nothing is selected yet, so only
  // Export is available, as it needs a filled table and no selection.
  EXPECT_EQ(Available(), "0 0 0 0 1");
}

TEST_F(ConfigureDialogTest, LockTextsComeFromTheDialogsResources) {
  const std::string resources = MakeFolder("resources");
  // Three texts are replaced: a lock text, a column title and the name Add starts from. With NEW
  // as the default name the first added row is NEW1, since Add puts a number behind it.
  nuvtest::WriteFile(resources + "/NUVFmuDLNameConfigure.resources",
                     "Green = \"open\"\nTitles.WindowsFolder = \"Windows\"\nDefaultDLName = \"NEW\"\n");
  ::setenv("NUV_RESOURCE_PATH", resources.c_str(), 1);
  Define("A");
  Open();
  EXPECT_EQ(Table()->GetColumnItem(3, 0).ConvertToChar(), "open");
  EXPECT_EQ(Table()->GetColumnTitle(1).ConvertToChar(), "Windows");
  ASSERT_EQ(Press("Add"), 1);
  EXPECT_EQ(Names(), (Strings{"A", "NEW1"}));
}

// Export is unavailable too, unlike in a filled table without a selection, where it is the one
// command left.
TEST_F(ConfigureDialogTest, AnEmptyRegistryGivesAnEmptyTableAndNothingToExport) {
  Open();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Available(), "0 0 0 0 0");
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Shown);
}

// ---- modes ----

struct ModeCase {
  // The value of NUV_SETTINGS_MODE. It has to be set before the dialog is opened, because the
  // layout checked here is the one the dialog is built with.
  const char* mode;
  // Whether a reference level exists; an empty one is enough to count.
  bool reference;
  bool lockButtons;    // Lock and Unlock shown
  bool unixColumn;     // column 2 shown
  bool lockColumn;     // column 3 shown
  bool labels;         // the two red-lock labels
  // Widths are in characters of text. User mode arrives at the same list width by two ways: 9 + 20
  // for name and folder, or 9 + 15 + 5 once the lock column is shown, both 29 within a list of 33.
  int windowsWidth;
  int listWidth;
};

class ConfigureDialogMode : public ConfigureDialogTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ConfigureDialogMode, ShowsWhatTheModeAllows) {
  const ModeCase& c = GetParam();
  ::setenv("NUV_SETTINGS_MODE", c.mode, 1);
  // The level defines no DLName at all. Its mere presence makes the lock column and the two labels
  // appear in user mode.
  if (c.reference) ReferenceLevel("");
  Define("A");
  Open();
  NUVDlgMultiList* table = Table();
  const std::string what = std::string(c.mode) + (c.reference ? " with a reference level" : "");
  EXPECT_EQ(Button("Lock")->GetVisibility() == NUVDialog::Shown, c.lockButtons) << what;
  EXPECT_EQ(Button("Unlock")->GetVisibility() == NUVDialog::Shown, c.lockButtons) << what;
  EXPECT_EQ(table->GetColumnVisibility(2) == NUVDialog::Shown, c.unixColumn) << what;
  EXPECT_EQ(table->GetColumnVisibility(3) == NUVDialog::Shown, c.lockColumn) << what;
  EXPECT_EQ(dialog_->Find("IfRedDLNameLock") != nullptr, c.labels) << what;
  EXPECT_EQ(dialog_->Find("IfRedLeftLock") != nullptr, c.labels) << what;
  EXPECT_EQ(table->GetColumnTextWidth(0), 9) << what;
  EXPECT_EQ(table->GetColumnTextWidth(1), c.windowsWidth) << what;
  // The lock column keeps its width of 5 even in the cases where it is hidden.
  EXPECT_EQ(table->GetColumnTextWidth(3), 5) << what;
  EXPECT_EQ(table->GetVisibleTextWidth(), c.listWidth) << what;
  for (const char* key : {"Add", "Remove", "Browse", "Import", "Export"})
    EXPECT_EQ(Button(key)->GetVisibility(), NUVDialog::Shown) << what << " " << key;
}

// Upper and lower case letters select the same mode. In administrator mode the reference level
// makes no difference, and an unknown letter such as x gets the Lock buttons and the Unix column
// but neither the lock column nor the labels.
INSTANTIATE_TEST_SUITE_P(Modes, ConfigureDialogMode, ::testing::Values(
    ModeCase{"u", false, false, false, false, false, 20, 33},
    ModeCase{"U", false, false, false, false, false, 20, 33},
    ModeCase{"u", true, false, false, true, true, 15, 33},
    ModeCase{"a", false, true, true, true, true, 12, 43},
    ModeCase{"A", true, true, true, true, true, 12, 43},
    ModeCase{"x", false, true, true, false, false, 12, 43}));

// The [R] entry in the site's settings locks the environment as a whole. That blocks the two
// commands that bring in new DLNames, while Export, which only reads, stays available.
TEST_F(ConfigureDialogTest, TheSitesLockOfTheEnvironmentHoldsAddAndImport) {
  const std::string site = MakeFolder("site");
  nuvtest::WriteFile(site + "/settings/NUVFmuDocEnvironments.txt", "[R] NUVFmuDLNameDocEnv\n");
  ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
  Define("A");
  Open();
  EXPECT_EQ(Button("Add")->GetSensitivity(), NUVDialog::Insensitive);
  EXPECT_EQ(Button("Import")->GetSensitivity(), NUVDialog::Insensitive);
  // Pressing an insensitive button gives 0 and does nothing, so the table still holds only A.
  EXPECT_EQ(Press("Add"), 0);
  EXPECT_EQ(Names(), Strings{"A"});
  EXPECT_EQ(Button("Export")->GetSensitivity(), NUVDialog::Sensitive);
}

// ---- the button rules ----

struct SelectionCase {
  const char* what;
  // Names of the rows selected together; the expected flags depend on the mix of their locks.
  std::vector<std::string> selected;
  const char* available;   // Remove Browse Lock Unlock Export
};

class ConfigureDialogSelection : public ConfigureDialogTest, public ::testing::WithParamInterface<SelectionCase> {};

// Red rows add nothing to what is allowed. Remove and Browse need at least one row that is not
// red, Lock needs a green one, Unlock an orange one, and Export just a filled table.
TEST_P(ConfigureDialogSelection, ButtonsFollowTheLocksOfTheSelectedRows) {
  const SelectionCase& c = GetParam();
  Administrator();
  ReferenceLevel("RED\t/srv/red\tS:\\\\red\t\tR\nRED2\t/srv/red2\tS:\\\\red2\t\tR\n");
  Define("GREEN");
  Define("ORANGE");
  ASSERT_EQ(NUVSetLockDLName("ORANGE", 1), S_OK);
  Open();
  Select(c.selected);
  EXPECT_EQ(Available(), c.available) << c.what;
}

// Mixed selections show that one fitting row is enough: green and orange together allow both Lock
// and Unlock, while red and orange give the same flags as orange alone.
INSTANTIATE_TEST_SUITE_P(Selections, ConfigureDialogSelection, ::testing::Values(
    SelectionCase{"green", {"GREEN"}, "1 1 1 0 1"},
    SelectionCase{"orange", {"ORANGE"}, "1 1 0 1 1"},
    SelectionCase{"green and orange", {"GREEN", "ORANGE"}, "1 1 1 1 1"},
    SelectionCase{"red", {"RED"}, "0 0 0 0 1"},
    SelectionCase{"two red", {"RED", "RED2"}, "0 0 0 0 1"},
    SelectionCase{"red and orange", {"RED", "ORANGE"}, "1 1 0 1 1"}));

// The flags are worked out again when the selection becomes empty, so the commands do not stay
// available for rows that are no longer selected.
TEST_F(ConfigureDialogTest, ClearingTheSelectionMakesTheRowCommandsUnavailable) {
  Define("A");
  Open();
  Select({"A"});
  ASSERT_EQ(Available(), "1 1 1 0 1");
  ASSERT_EQ(Table()->UserSelectRows({}, 0), 1);
  EXPECT_EQ(Available(), "0 0 0 0 1");
}

// ---- Add ----

TEST_F(ConfigureDialogTest, AddNumbersTheDefaultNameAndSkipsNamesTheRegistryHolds) {
  Open();
  ASSERT_EQ(Press("Add"), 1);
  ASSERT_EQ(Press("Add"), 1);
  // Rows puts the Windows folder first, whereas Registry puts the Unix folder first and adds
  // parent and lock letter. The same DLName therefore reads C:|/tmp here and /tmp|C: in the next
  // line.
  EXPECT_EQ(Rows(), (Strings{"DLNAME1|C:|/tmp|Green", "DLNAME2|C:|/tmp|Green"}));
  EXPECT_EQ(Registry(), (Strings{"DLNAME1|/tmp|C:||V", "DLNAME2|/tmp|C:||V"}));
  EXPECT_EQ(Button("Export")->GetSensitivity(), NUVDialog::Sensitive);
  // DLNAME3 appears in the registry after the table was filled: Add does not take it again.
  Define("DLNAME3");
  ASSERT_EQ(Press("Add"), 1);
  // The table is not read again by Add, so DLNAME3 does not appear in it although the registry
  // holds it. The number 3 is skipped all the same, because the registry is asked for the name.
  EXPECT_EQ(Names(), (Strings{"DLNAME1", "DLNAME2", "DLNAME4"}));
  EXPECT_TRUE(Boxes().empty());
}

// Another user's DLNAME1 is stored after the table was read and before Add stores its own: it is not
// taken over, Add makes DLNAME2.
TEST_F(ConfigureDialogTest, AddNeverRedefinesANameAnotherProcessTookMeanwhile) {
  const std::string theirs = MakeFolder("theirs");
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(theirs, "W:\\theirs");
  Define("Q");
  Open();
  {
    // The other process runs at the next registry change, which falls inside the Add pressed
    // below, after DLNAME1 looked free. Its parent Q and its own folders make it possible to tell
    // its DLNAME1 from one made by Add.
    NUVOtherProcessAtNextChange other({"dlnames", "add", "DLNAME1", folders.unix, folders.windows, "Q"});
    ASSERT_EQ(Press("Add"), 1);
    ASSERT_TRUE(other.Ran());
    ASSERT_EQ(other.Result().status, 0) << other.Result().err;
  }
  EXPECT_EQ(Describe("DLNAME1"), "DLNAME1|" + folders.unix + "|" + folders.windows + "|Q|V");
  // A new row goes to the end of the table rather than to its alphabetical place: DLNAME2 stands
  // after Q. The table does not show the other process's DLNAME1.
  EXPECT_EQ(Names(), (Strings{"Q", "DLNAME2"}));
  EXPECT_EQ(Describe("DLNAME2"), "DLNAME2|/tmp|C:||V");
  EXPECT_TRUE(Boxes().empty());
}

// The variable replaces only the Windows folder; the Unix folder stays at /tmp.
TEST_F(ConfigureDialogTest, AddTakesTheWindowsFolderFromNUVDefaultDLName) {
  // On Windows the registry makes that folder: there it is one of the workspace.
  const std::string windows = nuvtest::onWindows ? InHome("projects") : "D:\\projects";
  ::setenv("NUVDefaultDLName", windows.c_str(), 1);
  Open();
  ASSERT_EQ(Press("Add"), 1);
  EXPECT_EQ(Rows(), Strings{"DLNAME1|" + windows + "|/tmp|Green"});
}

TEST_F(ConfigureDialogTest, AddRefusedByTheRegistryShowsTheErrorAndAddsNoRow) {
  ::setenv("NUVDefaultDLName", "D:\\bad\x01name", 1);
  // The control character in the default folder makes the registry refuse the new DLName. The box
  // still names DLNAME1, the name Add tried, though neither the table nor the registry received
  // it.
  Open();
  ASSERT_EQ(Press("Add"), 1);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Boxes(), Strings{"error: DLName: DLNAME1\nInternal error."});
  EXPECT_EQ(modal_.Boxes()[0].style, 0x10000200u);
  EXPECT_TRUE(Registry().empty());
}

// ---- Remove ----

TEST_F(ConfigureDialogTest, RemoveTakesTheSelectedDLNamesOutAndKeepsTheRefusedOnes) {
  Define("A");
  Define("P");
  Define("S", "P");
  Define("Z");
  Open();
  // P still has a sub-DLName and is refused; A and Z go.
  Select({"A", "P", "Z"});
  // The rows are handled one by one, and a refusal does not stop the rest: Z is removed although P
  // before it was refused. Only P gets an error box.
  ASSERT_EQ(Press("Remove"), 1);
  EXPECT_EQ(Names(), (Strings{"P", "S"}));
  EXPECT_EQ(Registry().size(), 2u);
  EXPECT_EQ(Boxes(), Strings{"error: DLName: P\nInternal error."});
  EXPECT_EQ(Available(), "1 1 1 0 1");  // P stays selected
}

// A refusal because of a lock has its own message, in contrast to the general internal error given
// for a DLName that still has a sub-DLName.
TEST_F(ConfigureDialogTest, RemoveOfALockedDLNameInUserModeNamesTheLock) {
  Define("L");
  ASSERT_EQ(NUVSetLockDLName("L", 1), S_OK);
  Open();
  Select({"L"});
  ASSERT_EQ(Press("Remove"), 1);
  EXPECT_EQ(Names(), Strings{"L"});
  EXPECT_EQ(Boxes(), Strings{"error: DLName: L\nDLName locked by your administrator.\nYou are not allowed to modify it."});
}

TEST_F(ConfigureDialogTest, RemovingEveryRowLeavesNothingToExport) {
  Define("A");
  Open();
  Select({"A"});
  // With the last row gone there is neither a selection nor anything to export, so the flags are
  // the same as for an empty registry.
  ASSERT_EQ(Press("Remove"), 1);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Available(), "0 0 0 0 0");
}

// ---- cell edits ----

TEST_F(ConfigureDialogTest, RenameToAnotherRowsNameRestoresTheNameAndSaysItExists) {
  Define("A");
  Define("B");
  Open();
  // The box names A, the text typed, not B, the row that was edited. The cell goes back to B, and
  // the registry entry of B is untouched.
  EditCell("B", 0, "A");
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
  EXPECT_EQ(Boxes(), Strings{"error: DLName: A\nThe DLName already exists.\nYou must enter a different name."});
  EXPECT_EQ(Describe("B").substr(0, 2), "B|");
  // Its own name: nothing happens.
  modal_.Clear();
  EditCell("B", 0, "B");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
}

TEST_F(ConfigureDialogTest, RenameMovesTheDLNameAndLaterEditsActOnTheNewName) {
  const std::string folder = Define("OLD");
  Define("P");
  Define("S", "OLD");
  Open();
  EditCell("OLD", 0, "NEW");
  EXPECT_EQ(Names(), (Strings{"NEW", "P", "S"}));
  // Renaming leaves the folders alone: NEW still has those that were made for OLD.
  EXPECT_EQ(Describe("NEW"), "NEW|" + Described(folder, "OLD") + "||V");
  // The last six characters of the description are the parent and the lock letter. |NEW|V shows
  // that the sub-DLName S followed its parent to the new name.
  EXPECT_EQ(Describe("S").substr(Describe("S").size() - 6), "|NEW|V");
  // The row keeps its DLName even when another row was selected last.
  Select({"P"});
  const std::string renamed = nuvtest::onWindows ? InHome("renamed") : "W:\\renamed";  // made on Windows
  EditCell("NEW", 1, renamed);
  EXPECT_EQ(Describe("NEW"), "NEW|" + FoldersOf(folder, "OLD").unix + "|" + renamed + "||V");
  EXPECT_EQ(Describe("P").find("renamed"), std::string::npos);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConfigureDialogTest, RenameRefusedByTheRegistryPutsTheOldNameBack) {
  Define("L");
  ASSERT_EQ(NUVSetLockDLName("L", 1), S_OK);
  Open();
  EditCell("L", 0, "M");
  EXPECT_EQ(Names(), Strings{"L"});
  // The box names L, the DLName that could not be changed, while a clash with another row names
  // the text that was typed.
  EXPECT_EQ(Boxes(), Strings{"error: DLName: L\nDLName locked by your administrator.\nYou are not allowed to modify it."});
  EXPECT_EQ(Registry().size(), 1u);
  EXPECT_EQ(Describe("L").substr(0, 2), "L|");
}

TEST_F(ConfigureDialogTest, FolderEditsGoToTheRegistry) {
  Administrator();
  Define("A");
  Open();
  const std::string moved = InHome("moved");
  // Column 2 is the Unix folder and column 1 the Windows folder. Each edit sends a change to the
  // registry that keeps the other folder.
  EditCell("A", 2, moved);
  const std::string windows = nuvtest::onWindows ? InHome("a") : "E:\\a";
  EditCell("A", 1, windows);
  EXPECT_EQ(Describe("A"), "A|" + moved + "|" + windows + "||V");
  // Only the folder of the platform the test runs on is created on disk; the other one is just
  // stored as text.
  EXPECT_TRUE(nuvtest::Exists(nuvtest::onWindows ? windows : moved)) << "the registry made the platform's folder";
  EXPECT_EQ(Rows(), Strings{"A|" + windows + "|" + moved + "|Green"});
}

struct FolderRefusal {
  // Label of the case, shown when a check fails.
  const char* what;
  // 1 edits the Windows folder and 2 the Unix folder. Cases that need a real check on disk pick
  // the column of the running platform.
  int column;
  const char* text;       // the edited cell's new text ("@" stands for the workspace folder)
  const char* message;    // the box's text after "<name or folder>"
  bool namesTheFolder;    // the box starts with the edited Windows folder instead of the name
};

class ConfigureDialogFolderRefusal : public ConfigureDialogTest, public ::testing::WithParamInterface<FolderRefusal> {};

TEST_P(ConfigureDialogFolderRefusal, PutsTheRegistrysFoldersBack) {
  const FolderRefusal& c = GetParam();
  Administrator();
  const std::string folder = Define("A");
  // An ordinary file stands where the last case wants a folder, so @/afile cannot be made into
  // one.
  MakeFile("afile");
  Open();
  // The rows are remembered before the edit, so the comparison shows that the table went back to
  // what the registry holds and not just that the new text is gone.
  const std::vector<std::string> before = Rows();
  std::string text = c.text;
  if (text[0] == '@') text = Home() + text.substr(1);
  EditCell("A", c.column, text);
  EXPECT_EQ(Rows(), before) << c.what;
  EXPECT_EQ(Describe("A"), "A|" + Described(folder, "A") + "||V") << c.what;
  // The folder message always starts with a Windows folder. After an edit of column 1 that is the
  // text typed; after an edit of the Unix column it is the unchanged Windows folder of A.
  const std::string start = c.namesTheFolder ? (c.column == 1 ? text : FoldersOf(folder, "A").windows) : "A";
  EXPECT_EQ(Boxes(), Strings{"error: DLName: " + start + c.message}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Refusals, ConfigureDialogFolderRefusal, ::testing::Values(
    // The folder of the running platform is checked and made: column 2 (Unix), column 1 on Windows.
    FolderRefusal{"relative folder of this platform", nuvtest::onWindows ? 1 : 2, "relative/folder", "\nInternal error.",
                  false},
    FolderRefusal{"control character", 1, "W:\\a\x02", "\nInternal error.", false},
    FolderRefusal{"a file in the way", nuvtest::onWindows ? 1 : 2, "@/afile", "\nFolder not found.\nPlease verify that the folder name is correct.",
                  true}));

// ---- Browse ----

TEST_F(ConfigureDialogTest, BrowseSetsTheChosenFolderOnEveryDLNameSelectedWhenItOpened) {
  Administrator();
  ReferenceLevel("RED\t/srv/red\tS:\\\\red\t\tR\n");
  const std::string a = Define("A");
  const std::string b = Define("B");
  const std::string c = Define("C");
  Open();
  // The chooser starts in the Windows folder of the first selected row.
  const std::string start = MakeFolder("start");
  // The edit gives A a Windows folder that exists on disk, so the directory the chooser opens in
  // can be compared with a known one.
  EditCell("A", 1, start);
  // RED is part of the selection but is passed over without an error box, because the chosen
  // folder is only set on rows that may be edited.
  Select({"A", "B", "RED"});
  ASSERT_EQ(Press("Browse"), 1);
  auto* chooser = Widget<NUVDlgFile>("AvailableFolders");
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->GetVisibility(), NUVDialog::Shown);
  EXPECT_EQ(chooser->GetMode(), 3);
  EXPECT_EQ(chooser->GetTitle().ConvertToChar(), "Available Folders");
  EXPECT_EQ(chooser->GetDirectory().ConvertToChar(), start);
  // The chooser does not block: a selection made meanwhile does not change what it acts on.
  Select({"C"});
  const std::string chosen = MakeFolder("chosen");
  ASSERT_EQ(chooser->UserChooseFolder(chosen.c_str()), 1);
  EXPECT_EQ(chooser->GetVisibility(), NUVDialog::Hidden);
  // Browse changes the Windows folder alone; the Unix folder of each DLName stays as defined.
  EXPECT_EQ(Describe("A"), "A|" + FoldersOf(a, "A").unix + "|" + chosen + "||V");
  EXPECT_EQ(Describe("B"), "B|" + FoldersOf(b, "B").unix + "|" + chosen + "||V");
  EXPECT_EQ(Describe("C"), "C|" + Described(c, "C") + "||V");
  EXPECT_EQ(Describe("RED"), "RED|/srv/red|S:\\red||R");
  EXPECT_EQ(Rows()[0], "A|" + chosen + "|" + FoldersOf(a, "A").unix + "|Green");
  // Row 3 is RED, after A, B and C in the order of the table.
  EXPECT_EQ(Rows()[3], "RED|S:\\red|/srv/red|Red");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConfigureDialogTest, BrowseRefusedForALockedDLNameRestoresItsFolders) {
  Define("A");
  const std::string l = Define("L");
  ASSERT_EQ(NUVSetLockDLName("L", 1), S_OK);
  Open();
  Select({"A", "L"});
  ASSERT_EQ(Press("Browse"), 1);
  const std::string chosen = MakeFolder("chosen");
  // The chosen folder is set row by row. A accepts it, while L is refused with an error box and
  // its cell goes back to the folder the registry holds.
  ASSERT_EQ(Widget<NUVDlgFile>("AvailableFolders")->UserChooseFolder(chosen.c_str()), 1);
  EXPECT_EQ(Table()->GetColumnItem(1, RowOf("A")).ConvertToChar(), chosen);
  EXPECT_EQ(Table()->GetColumnItem(1, RowOf("L")).ConvertToChar(), FoldersOf(l, "L").windows);
  EXPECT_EQ(Boxes(), Strings{"error: DLName: L\nDLName locked by your administrator.\nYou are not allowed to modify it."});
}

TEST_F(ConfigureDialogTest, BrowseCancelledChangesNothing) {
  const std::string a = Define("A");
  Open();
  Select({"A"});
  ASSERT_EQ(Press("Browse"), 1);
  auto* chooser = Widget<NUVDlgFile>("AvailableFolders");
  // Cancel only hides the chooser. The dialog keeps the window and shows the same one again at the
  // next Browse.
  ASSERT_EQ(chooser->UserPressCancel(), 1);
  EXPECT_EQ(chooser->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(Table()->GetColumnItem(1, 0).ConvertToChar(), FoldersOf(a, "A").windows);
  // Shown again on the next Browse, the same window.
  ASSERT_EQ(Press("Browse"), 1);
  EXPECT_EQ(Widget<NUVDlgFile>("AvailableFolders"), chooser);
  EXPECT_EQ(chooser->GetVisibility(), NUVDialog::Shown);
}

// ---- Lock and Unlock ----

TEST_F(ConfigureDialogTest, LockAndUnlockChangeTheSelectedDLNamesAndTheirLockTexts) {
  Administrator();
  Define("A");
  Define("B");
  Define("C");
  Open();
  Select({"A", "B"});
  ASSERT_EQ(Press("Lock"), 1);
  // The last character of a description is the lock letter: V for green, O for orange and R for
  // red.
  EXPECT_EQ(Describe("A").back(), 'O');
  EXPECT_EQ(Describe("B").back(), 'O');
  EXPECT_EQ(Describe("C").back(), 'V');
  EXPECT_EQ(Table()->GetColumnItem(3, 0).ConvertToChar(), "Orange");
  EXPECT_EQ(Table()->GetColumnItem(3, 2).ConvertToChar(), "Green");
  // The rows stay selected after the command, and the flags follow their new locks at once: Lock
  // goes off and Unlock comes on without a new selection.
  EXPECT_EQ(Available(), "1 1 0 1 1");
  ASSERT_EQ(Press("Unlock"), 1);
  EXPECT_EQ(Describe("A").back(), 'V');
  EXPECT_EQ(Table()->GetColumnItem(3, 1).ConvertToChar(), "Green");
  EXPECT_EQ(Available(), "1 1 1 0 1");
  // The rules read the new levels at the next selection.
  Select({"A"});
  EXPECT_EQ(Available(), "1 1 1 0 1");
}

// ---- OK and Cancel ----

TEST_F(ConfigureDialogTest, CancelRollsTheRegistryBackAndShowsItAgain) {
  Define("A");
  Define("B");
  const std::vector<std::string> before = Registry();
  Open();
  ASSERT_EQ(Press("Add"), 1);
  Select({"A"});
  ASSERT_EQ(Press("Remove"), 1);
  EditCell("B", 0, "C");
  // The table before Cancel: A is removed, B has become C, and the added DLNAME1 stands at the
  // end. All three changes have to be undone together.
  ASSERT_EQ(Names(), (Strings{"C", "DLNAME1"}));
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  // The dialog is hidden and not destroyed, so its table can still be read. It has been filled
  // again from the restored registry, in alphabetical order and without a selection.
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(Registry(), before);
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
  EXPECT_EQ(Available(), "0 0 0 0 1");
}

// The registry was empty when the dialog opened, so rolling back the added DLNAME1 leaves both the
// registry and the table empty.
TEST_F(ConfigureDialogTest, ClosingTheWindowRollsBackLikeCancel) {
  Open();
  ASSERT_EQ(Press("Add"), 1);
  ASSERT_EQ(dialog_->UserCloseWindow(), 1);
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  EXPECT_TRUE(Registry().empty());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ConfigureDialogTest, CancelAfterOKKeepsWhatOKAccepted) {
  Define("A");
  Open();
  ASSERT_EQ(Press("Add"), 1);
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  // OK moves the point that a later Cancel returns to. The registry now holds A and DLNAME1, and
  // this state has to come back, not the one from before the first opening.
  const std::vector<std::string> accepted = Registry();
  ASSERT_EQ(accepted.size(), 2u);
  // The host shows the kept dialog again; the user removes A and cancels.
  ASSERT_EQ(Open(), dialog_);
  Select({"A"});
  ASSERT_EQ(Press("Remove"), 1);
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  EXPECT_EQ(Registry(), accepted);
  EXPECT_EQ(Names(), (Strings{"A", "DLNAME1"}));
}

// Close is reported separately from Cancel, although both roll the registry back. The dialog is
// only hidden each time, which is why it can be opened again for the next way of closing.
TEST_F(ConfigureDialogTest, TheOpeningWindowHearsHowThePageWasClosed) {
  Open();
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  Open();
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  Open();
  ASSERT_EQ(dialog_->UserCloseWindow(), 1);
  EXPECT_EQ(heard_, (Strings{"OK", "Cancel", "Close"}));
}

TEST_F(ConfigureDialogTest, ChangesBeforeTheDialogIsBuiltAreNotRolledBack) {
  Define("A");  // made before: the dialog's commit keeps it
  Open();
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  EXPECT_EQ(Names(), Strings{"A"});
  EXPECT_EQ(Registry().size(), 1u);
}

// ---- the environment's request ----

TEST_F(ConfigureDialogTest, TheEnvironmentKeepsOneDialogAndBuildsANewOneWhenItsWindowDestroyedIt) {
  NUVFmuDLNameConfigure* first = Open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetParent(), host_);
  EXPECT_STREQ(first->IsA(), "NUVFmuDLNameConfigure");
  EXPECT_EQ(first->IsAKindOf("NUVDlgDialog"), 1);
  EXPECT_EQ(first->GetResourceFilename(0), NUVString("NUVFmuDLNameConfigure"));
  // A second host window, without a parent, that outlives the first one and asks for the dialog in
  // its turn.
  auto* other = new NUVDlgDialog(nullptr, "OtherHost", 0);
  NUVDialog* again = nullptr;
  // While a dialog exists, the parent, name and style of a new request have no effect: the caller
  // gets the one built for the first host.
  EXPECT_EQ(environment_->GetConfigurationDialog(other, "Other", 512, again), S_OK);
  EXPECT_EQ(again, first);
  // The host window goes, and the dialog with it.
  host_->RequestDelayedDestruction();
  host_ = nullptr;
  // The host and the dialog under it are really gone only after this call, and first must not be
  // used from here on.
  nuvtest::ProcessDelayedDestructions();
  NUVDialog* fresh = nullptr;
  ASSERT_EQ(environment_->GetConfigurationDialog(other, "Other", 0, fresh), S_OK);
  ASSERT_NE(fresh, nullptr);
  // The new dialog is built from the arguments of the current request, so it belongs to the second
  // host.
  EXPECT_EQ(fresh->GetParent(), other);
}

}  // namespace
