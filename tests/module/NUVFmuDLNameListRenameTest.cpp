// Renaming DLNames and changing their folders in place in the DLName list: the refusals, the
// sub-DLNames' folders that follow in user mode, normalisation, and the undo after a failure.
#include <cerrno>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameListTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The box texts are compared whole, leading line break included, so a change of wording in the
// list has to be repeated here. This one answers a name that exists at any level, not just the one
// shown: S2 is refused although the list shows P.
const char* const kInUse = "\nThe DLName already exists.\nYou must enter a different name.";
// One text for three situations below: an emptied name, an emptied folder cell, and a rename that
// is given no old name. A name with forbidden characters gets kCannotRename instead.
const char* const kBadName = "\nBad new DLName name.\nKeep the old one.";
// Expected when the DLName itself could be renamed but the folders below it could not follow,
// because a sub-DLName lies outside the parent's folder or because a store write failed midway. By
// then the rename has been undone.
const char* const kCannotRenamePaths =
    "\nCannot rename the DLName cause of bad update of subDLNames paths.\nKeep the old one.";
// The edited DLName's own new folder was refused, for instance a relative one on the running
// platform. The next text is for a valid folder that a sub-DLName cannot follow.
const char* const kCannotReplacePath = "\nCannot replace the path for the DLName.\nKeep the old one.";
const char* const kCannotReplaceSubPath = "\nCannot replace the path for the sub-DLName.\nKeep the old one.";

// Shared by all the rename and folder tests: a small tree whose folders mirror its names, plus two
// helpers that produce the same "unix|windows" form, one from the registry and one from a relative
// path, so that they can be compared directly.
class DLNameRenaming : public DLNameListTest {
protected:
  // P (folders /p) holds A (/p/A) with S1 (/p/A/S1) and S2 (/p/A/S1/S2); OTHER is a root.
  void DefineTree() {
    // Parents come before their children because each Define names its parent. The folders nest
    // exactly like the names, which is what lets a user's rename carry them along; tests that need
    // an exception add a STRAY.
    Define("P", "", "p");
    Define("A", "P", "p/A");
    Define("S1", "A", "p/A/S1");
    Define("S2", "S1", "p/A/S1/S2");
    Define("OTHER");
  }
  // Describe gives "unix|windows|parent|status". The inner rfind finds the last bar, the outer one
  // the bar before it, and cutting there leaves "unix|windows". For an unknown DLName Describe is
  // empty and so is the result.
  std::string Folders(const std::string& name) {
    std::string d = Describe(name);
    return d.substr(0, d.rfind('|', d.rfind('|') - 1));
  }
  // Builds the pair that Define stores for a path below dl: "p/A" gives the workspace's dl/p/A, a
  // bar, then C:\dl\p\A. Only the Windows half has its slashes turned.
  std::string Expected(const std::string& path) {
    std::string windows = "C:\\dl\\" + path;
    for (char& c : windows)
      if (c == '/') c = '\\';
    return InHome("dl/" + path) + "|" + windows;
  }
};

// The tests run in user mode unless Administrator is called. Here the level is P, so A is not a
// root, and both conditions for moving folders with the name are met.
TEST_F(DLNameRenaming, AUsersRenameMovesTheFoldersOfTheDLNameAndOfEverySubDLNameBelowIt) {
  DefineTree();
  Open(Detailed, "P");
  // Filling the list may log as well; clearing here leaves only what the edit itself causes, so
  // the log can be compared whole, selection first and rename second.
  log_.clear();
  // Column 2 holds the name, 3 the Windows folder and 4 the Unix folder. Edit also gives 1 for
  // refused edits further down, so this assertion alone does not show that the rename took place;
  // the registry checks do.
  ASSERT_EQ(Edit("A", 2, "B"), 1);
  EXPECT_EQ(Folders("B"), Expected("p/B"));
  EXPECT_EQ(Folders("S1"), Expected("p/B/S1"));
  EXPECT_EQ(Folders("S2"), Expected("p/B/S1/S2"));
  EXPECT_EQ(Describe("S1").substr(Describe("S1").size() - 4), "|B|V") << "the parent link follows";
  EXPECT_EQ(Describe("A"), "");
  EXPECT_EQ(Row("B"), "|B|" + std::string("C:\\dl\\p\\B|") + InHome("dl/p/B"));
  EXPECT_EQ(list_->GetSelectedDLName().ConvertToChar(), "B");
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
  EXPECT_EQ(log_, (Strings{"selected A|P|0|5 after 0 boxes", "renamed 1 B"}));
  EXPECT_TRUE(nuvtest::Exists(PlatformFolder("p/A"))) << "nothing is moved on disk";
}

// A's folder p/DATA ends with the letter A but its last component is DATA, not A. A plain
// comparison of endings would turn it into p/DATB; the rename must compare whole components, and
// then leaves SUB's folder alone too.
TEST_F(DLNameRenaming, FoldersFollowTheNameOnlyAtAPathComponentBoundary) {
  Define("P", "", "p");
  Define("A", "P", "p/DATA");
  Define("SUB", "A", "p/DATA/SUB");
  Open(Detailed, "P");
  ASSERT_EQ(Edit("A", 2, "B"), 1);
  EXPECT_EQ(Folders("B"), Expected("p/DATA")) << "/p/DATA does not become /p/DATB";
  EXPECT_EQ(Folders("SUB"), Expected("p/DATA/SUB"));
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
}

// The first pass renames A below P as administrator, the second renames the root P as user. Each
// breaks one of the two conditions for moving folders, so only the name may change.
TEST_F(DLNameRenaming, AnAdministratorsRenameAndARootsRenameKeepTheFolders) {
  for (bool administrator : {true, false}) {
    DefineTree();
    Administrator(administrator);
    Open(Detailed, administrator ? "P" : "");
    const std::string renamed = administrator ? "A" : "P";
    ASSERT_EQ(Edit(renamed, 2, "NEW"), 1);
    EXPECT_EQ(Folders("NEW"), Expected(administrator ? "p/A" : "p")) << administrator;
    EXPECT_EQ(Folders("S1"), Expected("p/A/S1")) << administrator;
    // In the second pass the renamed row keeps its place after OTHER, although NEW would sort
    // before it: an edit does not reorder the rows.
    EXPECT_EQ(Column(), (administrator ? Strings{"NEW"} : Strings{"OTHER", "NEW"})) << "the cell shows the new name";
    delete list_;
    // Children go before their parents. The list covers both passes, so one name is already gone
    // each time (A in the first, P in the second); the results are therefore ignored and the empty
    // registry is asserted instead.
    for (const char* name : {"S2", "S1", "A", "NEW", "P", "OTHER"}) NUVRemoveDLName(U(name));
    ASSERT_EQ(Names(), Strings{});
  }
}

struct RefusedName {
  const char* typed;
  const char* text;
};

class DLNameRenamingRefused : public DLNameRenaming, public ::testing::WithParamInterface<RefusedName> {};

// The snapshot shows that nothing reached the registry, and the column shows that the typed text
// was replaced by the old name. Exactly one box is expected, so a refusal must not be reported
// twice.
TEST_P(DLNameRenamingRefused, ARefusedNameIsShownAndTheCellShowsTheOldName) {
  const RefusedName& c = GetParam();
  DefineTree();
  Open(Detailed, "P");
  const std::string before = Snapshot();
  ASSERT_EQ(Edit("A", 2, c.typed), 1);
  EXPECT_EQ(Snapshot(), before) << c.typed;
  EXPECT_EQ(Column(), Strings{"A"}) << c.typed;
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.typed;
  EXPECT_EQ(boxes_.Boxes()[0].title, "Rename DLName Error");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(boxes_.Boxes()[0].text, c.text) << c.typed;
}

const char* const kCannotRename =
    "\nThe DLName cannot take this name.\nA name may not hold \" * / < > ? \\, a control character, or begin or end "
    "with a blank.\nKeep the old one.";

// One case for each rule: a name in use at another root and one deeper in the tree, an empty name,
// then a slash, a question mark, a control character and a leading blank.
INSTANTIATE_TEST_SUITE_P(Table, DLNameRenamingRefused,
                         ::testing::Values(RefusedName{"OTHER", kInUse}, RefusedName{"S2", kInUse},
                                           RefusedName{"", kBadName}, RefusedName{"a/b", kCannotRename},
                                           RefusedName{"what?", kCannotRename}, RefusedName{"tab\there", kCannotRename},
                                           RefusedName{" padded", kCannotRename}));

// A valid name that the registry refuses: the box says the registry's reason, not the name rules.
enum class Refusal { SubDLNameLocked, RemovedMeanwhile, ReferenceLevel, StoreNotWritable };

struct RefusedRename {
  const char* what;
  Refusal refusal;
  const char* renamed;  // the row renamed (to "B")
  const char* text;     // "<store>" stands for the store's path
};

class DLNameRenameRefusedByTheRegistry : public DLNameRenaming, public ::testing::WithParamInterface<RefusedRename> {};

// The order of the steps makes the cases. The reference level and the lock are set before Open, so
// the list is filled with them (SITE gets its row under P). The removal comes after Open, so the
// list still shows an A that the registry no longer has.
TEST_P(DLNameRenameRefusedByTheRegistry, TheBoxSaysTheRegistrysReasonAndTheCellShowsTheOldName) {
  const RefusedRename& c = GetParam();
  DefineTree();
  if (c.refusal == Refusal::ReferenceLevel) UseReference({{"SITE", "P", "V"}});
  if (c.refusal == Refusal::SubDLNameLocked) LockDLName("S1");
  Open(Detailed, "P");
  if (c.refusal == Refusal::RemovedMeanwhile) {
    // Removed from the leaf upwards, so that no DLName still has children when its turn comes.
    for (const char* name : {"S2", "S1", "A"}) ASSERT_EQ(NUVRemoveDLName(U(name)), S_OK) << name;
  }
  const std::string before = Snapshot();
  // Set after the snapshot and the whole setup, so that the failure meets the edit's own writes
  // and not those that define the tree.
  if (c.refusal == Refusal::StoreNotWritable) NUVFaultFailNth(NUVFaultOp::Rename, 0, EACCES);
  ASSERT_EQ(Edit(c.renamed, 2, "B"), 1);
  NUVFaultReset();
  EXPECT_EQ(Snapshot(), before) << c.what;
  // The old name is expected even when A was removed meanwhile: the row stays, and only the box
  // tells the user that the DLName is gone.
  EXPECT_EQ(Table()->GetColumnItem(2, RowOf(c.renamed)).ConvertToChar(), c.renamed) << c.what;
  std::string text = c.text;
  // The store's path is known only at run time, so the table holds a seven-character placeholder
  // for it.
  if (const auto at = text.find("<store>"); at != std::string::npos) text.replace(at, 7, StorePath());
  EXPECT_EQ(BoxTexts(), Strings{text}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DLNameRenameRefusedByTheRegistry,
    ::testing::Values(
        RefusedRename{"a sub-DLName locked", Refusal::SubDLNameLocked, "A",
                      "\nThe DLName cannot be renamed: it or one of its sub-DLNames is locked (\"S1\" is locked; only "
                      "an administrator may change it).\nKeep the old one."},
        RefusedRename{"removed by another process", Refusal::RemovedMeanwhile, "A",
                      "\nThe DLName cannot be renamed: another user removed it meanwhile."},
        RefusedRename{"defined at the reference level", Refusal::ReferenceLevel, "SITE",
                      "\nThe DLName cannot be renamed: \"SITE\" is defined at the reference level.\nKeep the old one."},
        RefusedRename{"the store cannot be written", Refusal::StoreNotWritable, "A",
                      "\nThe DLName cannot be renamed: cannot write the DLName store <store>: access denied; it is left "
                      "as it was.\nKeep the old one."}),
    [](const ::testing::TestParamInfo<RefusedRename>& info) { return NUVCaseName(info.param.what); });

// STRAY is A's child, but its folder is not below p/A, so no new folder can be derived for it from
// p/B. One such child makes the whole rename fail, including for S1 and S2, which could have
// followed.
TEST_F(DLNameRenaming, WithASubDLNameOutsideItsParentsFolderTheRenameFailsAndIsUndone) {
  DefineTree();
  Define("STRAY", "A", "elsewhere/STRAY");
  Open(Detailed, "P");
  const std::string before = Snapshot();
  ASSERT_EQ(Edit("A", 2, "B"), 1);
  EXPECT_EQ(Snapshot(), before) << "no sub-DLName was moved, the DLName has its old name and folders";
  EXPECT_EQ(BoxTexts(), Strings{kCannotRenamePaths});
  EXPECT_EQ(Column(), Strings{"A"});
}

TEST_F(DLNameRenaming, AFailedStoreOfASubDLNamesFolderPutsTheOnesAlreadyMovedBack) {
  DefineTree();
  Open(Detailed, "P");
  const std::string before = Snapshot();
  // Writes: the rename, the parent link of S1 (no change, nothing written), A's folders, S1's
  // folders, then S2's folders fail.
  NUVFaultFailNth(NUVFaultOp::Rename, 4, EIO);
  ASSERT_EQ(Edit("A", 2, "B"), 1);
  NUVFaultReset();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(BoxTexts(), Strings{kCannotRenamePaths});
  EXPECT_EQ(Column(), Strings{"A"});
}

// A user's rename of A (in P's folder) to B that fails once B's folders were made: the definitions are
// back, and so is the disk: the folders the rename made are gone, the old ones stay.
struct FailedRenameFolders {
  const char* what;
  bool straySubDLName;  // a sub-DLName outside A's folder refuses the move of the sub-DLNames' folders
  int failingStore;     // the n-th store write fails (0: none)
};

class DLNameFailedRenameFolders : public DLNameRenaming, public ::testing::WithParamInterface<FailedRenameFolders> {};

TEST_P(DLNameFailedRenameFolders, AreRemovedAgain) {
  const FailedRenameFolders& c = GetParam();
  DefineTree();
  if (c.straySubDLName) Define("STRAY", "A", "elsewhere/STRAY");
  // On Windows the folders are on the drive the tests share: B's may be left by another test.
  nuvtest::RemoveTree(PlatformFolder("p/B"));
  // Without this precondition a folder left from earlier would make the final check fail for a
  // reason that has nothing to do with the undo.
  ASSERT_FALSE(nuvtest::Exists(PlatformFolder("p/B")));
  Open(Detailed, "P");
  const std::string before = Snapshot();
  // Writes: the rename, the parent link of S1 (no change, nothing written), A's folders, S1's folders,
  // then S2's.
  if (c.failingStore) NUVFaultFailNth(NUVFaultOp::Rename, c.failingStore, EIO);
  ASSERT_EQ(Edit("A", 2, "B"), 1);
  NUVFaultReset();
  // Asserted rather than expected, as are the box texts: the folders on disk say something about
  // the undo only if the rename really failed in the intended way and the definitions are back.
  ASSERT_EQ(Snapshot(), before) << c.what;
  ASSERT_EQ(BoxTexts(), Strings{kCannotRenamePaths}) << c.what;
  EXPECT_FALSE(nuvtest::Exists(PlatformFolder("p/B"))) << c.what;
  for (const char* kept : {"p/A", "p/A/S1", "p/A/S1/S2"}) EXPECT_TRUE(nuvtest::Exists(PlatformFolder(kept))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, DLNameFailedRenameFolders,
                         ::testing::Values(FailedRenameFolders{"a stray sub-DLName", true, 0},
                                           FailedRenameFolders{"the store of S2 fails", false, 4}),
                         [](const ::testing::TestParamInfo<FailedRenameFolders>& info) {
                           // GoogleTest accepts no blanks in a parameter name, so the description
                           // is converted first.
                           return NUVCaseName(info.param.what);
                         });

TEST_F(DLNameRenaming, AnEditWithoutAnEarlierSelectionIsABadName) {
  DefineTree();
  Open(Detailed, "P");
  const std::string before = Snapshot();
  // The program renames a row while no row was selected.
  EXPECT_EQ(list_->ModifyDLName(U(""), U("B"), U(""), U(""), NUVFmuDLNameList::RenameKind, 0), E_FAIL);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(BoxTexts(), Strings{kBadName});
}

// ---- folders ---------------------------------------------------------------------------------

struct FolderCase {
  const char* name;
  // 3 is the Windows folder and 4 the Unix folder. The log numbers them differently: 3 and 2, with
  // 1 for a rename.
  int column;
  const char* typed;       // "<ws>" stands for the workspace
  const char* stored;      // the folder the registry then holds; "" the edit is refused
  const char* text;        // the error shown, "" none
};

class DLNameFolderEdit : public DLNameRenaming, public ::testing::WithParamInterface<FolderCase> {};

// Administrator mode accounts for the "CheckUnlock" in the expected row. The empty or filled
// stored field selects the branch: a refused edit must leave the registry alone and put its
// folders back in the row, an accepted one must show the normalised folder, not the typed text.
TEST_P(DLNameFolderEdit, TypedFoldersAreNormalisedAndAnEmptyOneIsRefused) {
  const FolderCase& c = GetParam();
  Administrator(true);
  Define("D");
  Open();
  auto expand = [this](std::string s) {
    const std::string::size_type at = s.find("<ws>");
    if (at != std::string::npos) s.replace(at, 4, Home());
    return s;
  };
  const std::string before = Snapshot();
  log_.clear();
  ASSERT_EQ(Edit("D", c.column, expand(c.typed)), 1);
  if (*c.stored == 0) {
    EXPECT_EQ(Snapshot(), before) << c.name;
    EXPECT_EQ(Row("D"), "CheckUnlock|D|C:\\dl\\D|" + InHome("dl/D")) << c.name << ": the registry's folders again";
    EXPECT_EQ(BoxTexts(), Strings{c.text}) << c.name;
  } else {
    const std::string folder = expand(c.stored);
    // Only the edited half changes; the other one must still be the folder Define gave.
    const std::string expected = c.column == 3 ? InHome("dl/D") + "|" + folder : folder + "|C:\\dl\\D";
    EXPECT_EQ(Folders("D"), expected) << c.name;
    EXPECT_TRUE(boxes_.Boxes().empty()) << c.name << boxes_.Transcript();
    EXPECT_EQ(Table()->GetColumnItem(c.column, RowOf("D")).ConvertToChar(), folder) << c.name;
  }
  // The rename event is expected for refused edits as well, so a listener cannot take it as proof
  // of a change.
  EXPECT_EQ(log_.back(), std::string("renamed ") + (c.column == 3 ? "3" : "2") + " D") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DLNameFolderEdit,
    ::testing::Values(FolderCase{"a trailing backslash goes", 3, "C:\\new\\", "C:\\new", ""},
                      FolderCase{"a bare drive keeps it", 3, "C:\\", "C:\\", ""},
                      FolderCase{"a trailing slash goes", 4, "<ws>/new/", "<ws>/new", ""},
                      FolderCase{"an emptied Windows folder", 3, "", "", kBadName},
                      // Only the folder of the running platform must be absolute ("\\" is not on Windows).
                      FolderCase{"a lone backslash", 3, "\\", nuvtest::onWindows ? "" : "\\",
                                 nuvtest::onWindows ? kCannotReplacePath : ""},
                      FolderCase{"an emptied Unix folder", 4, "", "", kBadName},
                      FolderCase{"a relative Unix folder", 4, "relative", nuvtest::onWindows ? "relative" : "",
                                 nuvtest::onWindows ? "" : kCannotReplacePath},
                      FolderCase{"a relative Windows folder", 3, "relative", nuvtest::onWindows ? "" : "relative",
                                 nuvtest::onWindows ? kCannotReplacePath : ""}));

TEST_F(DLNameRenaming, AUsersFolderChangeMovesTheSubDLNamesFoldersAndAStrayOneRefusesIt) {
  DefineTree();
  Open(Detailed, "");
  ASSERT_EQ(Edit("P", 3, "C:\\moved"), 1);
  EXPECT_EQ(Folders("P"), InHome("dl/p") + "|C:\\moved");
  // The common beginning is exchanged and the rest kept: C:\dl\p\A\S1\S2 becomes C:\moved\A\S1\S2.
  // The Unix folders stay because only column 3 was edited.
  EXPECT_EQ(Folders("S2"), InHome("dl/p/A/S1/S2") + "|C:\\moved\\A\\S1\\S2");
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();

  // STRAY is a grandchild of P, so the refusal shows that the check covers more than the direct
  // children.
  Define("STRAY", "A", "elsewhere");
  const std::string before = Snapshot();
  ASSERT_EQ(Edit("P", 3, "C:\\again"), 1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(BoxTexts(), Strings{kCannotReplaceSubPath});
  EXPECT_EQ(Row("P"), "|P|C:\\moved|" + InHome("dl/p"));
}

// The list still shows the Unix folder from its fill when the Windows one is edited. Writing that
// old cell back would destroy the other process's change, so the edit has to take the unedited
// folder from the registry, and the row then shows both current values.
TEST_F(DLNameRenaming, AFolderEditKeepsTheOtherFolderAsAnotherProcessLeftIt) {
  Administrator(true);
  Define("D");
  Open();
  // Another process gives D another Unix folder after the fill.
  ASSERT_EQ(NUVSetDLNameMultiEx(U("D"), U(InHome("theirs")), U("C:\\dl\\D"), nullptr), S_OK);
  ASSERT_EQ(Edit("D", 3, "C:\\mine"), 1);
  EXPECT_EQ(Folders("D"), InHome("theirs") + "|C:\\mine");
  EXPECT_EQ(Row("D"), "CheckUnlock|D|C:\\mine|" + InHome("theirs"));
}

TEST_F(DLNameRenaming, ALockedDefinitionRefusesTheFolderChangeAndShowsTheRegistrysFolders) {
  Define("D");
  Administrator(true);
  Open();
  UseReference({{"D", "", "R"}});  // the site locks D after the fill
  ASSERT_EQ(Edit("D", 3, "C:\\mine"), 1);
  EXPECT_EQ(BoxTexts(), Strings{kCannotReplacePath});
  // S:\D is neither the typed folder nor the C:\dl\D of the local definition, so the cell must
  // have been read again from the registry after the refusal.
  EXPECT_EQ(Table()->GetColumnItem(3, RowOf("D")).ConvertToChar(), "S:\\D");
}

}  // namespace
