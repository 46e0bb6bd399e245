// The file dialog's listing of the current DLName's folder: sub-DLName folders, the file-type and
// name-pattern tests, the deferred listing from the idle notification, the views, column widths and
// sorting, and what an unreadable folder or entry gives.
#include <filesystem>

#include "NUVApplicationFrame.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Tests define DLNames and put files in their folders, open the dialog, and read the rows back
// with Column(). A change of folder, type or view only asks for a listing, which runs from the
// idle notification, so a test fires idle between a request and its check. Sorting by a column
// title is the exception and shows at once. Settings and compatibility gates are set before Open()
// because they shape the dialog as it is built.
class Listing : public FileDialogTest {
protected:
  // The idle at the end runs the listing the new types ask for, so callers can read the rows
  // directly. An empty vector passes a count of 0, which leaves the dialog without file types.
  void SetTypes(const std::vector<std::string>& patterns) {
    std::vector<NUVUnicodeString> labels;
    std::vector<NUVString> narrow;
    for (const std::string& p : patterns) {
      labels.push_back(("Type " + p).c_str());
      narrow.push_back(p.c_str());
    }
    dialog_->SetFilters(labels.data(), narrow.data(), static_cast<int>(patterns.size()));
    nuvtest::FireIdle(1);
  }
  // The busy cursor requests stand in for listings. The count belongs to the whole application
  // frame, so only the difference from an earlier reading means anything.
  static int Listings() { return NUVApplicationFrame::GetApplicationFrame()->GetBusyCursorRequestCount(); }
  // A larger number gives an older file. Setting the times explicitly keeps files written within
  // the same instant in a known order.
  void SetModified(const std::string& path, int minutesAgo) {
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesAgo);
    std::filesystem::last_write_time(path, when);
  }
};

// ---- the type test and the name test over a real folder ---------------------------------------

struct TypeCase {
  // One pattern can hold several alternatives separated by semicolons, or a bare extension without
  // a star.
  const char* pattern;
  Lines listed;  // of the files below, in name order
};
// Upper case sorts before lower case here, which puts "README" first. The names include one
// without an extension, one whose extension differs only in case, and near misses such as "c.xyz"
// for "*.xy".
const Lines kFiles = {"README", "a.XY", "b.xy", "c.xyz", "d.part", "e.y", "f.x"};

class TypeTest : public Listing, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeTest, ListsTheFilesOfTheChosenType) {
  DefineDLName("P");
  for (const std::string& f : kFiles) FileIn("P", f);
  Open();
  SetTypes({GetParam().pattern});
  EXPECT_EQ(Column(0), GetParam().listed) << "pattern " << GetParam().pattern;
}

// The extension is compared whole and without regard to case: "*.xy" takes "a.XY" and "b.xy" but
// not "c.xyz". Both "*.*" and "*" let "README" through although it has no dot. "*.x;*.y" gives
// "e.y" before "f.x", since the rows follow the names and not the order of the alternatives.
INSTANTIATE_TEST_SUITE_P(Patterns, TypeTest,
                         ::testing::Values(TypeCase{"*.*", kFiles},
                                           TypeCase{"*", kFiles},
                                           TypeCase{"*.xy", {"a.XY", "b.xy"}},
                                           TypeCase{"*.x;*.y", {"e.y", "f.x"}},
                                           TypeCase{"part", {"d.part"}},
                                           TypeCase{"*.XYZ", {"c.xyz"}},
                                           TypeCase{"*.none", {}}));

struct NameCase {
  const char* typed;
  Lines listed;
};
// "axcyb" has the letters of "a*b*c" in the wrong order, and "cd" leaves nothing for the star of
// "*cd" to cover.
const Lines kNames = {"Abc.txt", "ab.txt", "abcd", "abxcd", "axbyc", "axcyb", "cd", "xab"};

class NameTest : public Listing, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, ListsTheFilesMatchingTheTypedPattern) {
  DefineDLName("P");
  for (const std::string& f : kNames) FileIn("P", f);
  Open();
  Type(GetParam().typed);
  PressOK();  // a pattern lists again and keeps the dialog open
  nuvtest::FireIdle(1);
  EXPECT_EQ(Column(0), GetParam().listed) << "typed " << GetParam().typed;
  EXPECT_EQ(hostOK_, 0);
}

// Unlike the type test, this one respects case: "ab*" leaves out "Abc.txt" and "A*" finds only
// that. A star may stand for no characters, so "*cd" takes "cd". The pieces must come in order and
// the last must end the name: "a*b*c" takes "axbyc" but neither "axcyb" nor "abcd".
INSTANTIATE_TEST_SUITE_P(Patterns, NameTest,
                         ::testing::Values(NameCase{"ab*", {"ab.txt", "abcd", "abxcd"}},
                                           NameCase{"*cd", {"abcd", "abxcd", "cd"}},
                                           NameCase{"a*b*c", {"axbyc"}},
                                           NameCase{"*b*", {"Abc.txt", "ab.txt", "abcd", "abxcd", "axbyc", "axcyb", "xab"}},
                                           NameCase{"*", kNames},
                                           NameCase{"A*", {"Abc.txt"}}));

// Sub-DLNames and files are created in reverse order, so the sorted rows can't come from the order
// of creation.
TEST_F(Listing, SubDLNameFoldersComeFirstAndDirectoriesOfTheFolderNever) {
  DefineDLName("P");
  DefineDLName("Sub2", "P");
  DefineDLName("Sub1", "P");
  // The definition of this DLName stays while its folder is deleted; such a sub-DLName gets no
  // row.
  std::string gone = DefineDLName("Gone", "P");
  std::filesystem::remove_all(gone);
  FileIn("P", "z.txt");
  FileIn("P", "a.txt");
  MakeFolder("dl/P/plain-directory");
  Open();
  // This state marks the chosen view button. The type and size columns read below exist only in
  // the details view.
  ASSERT_EQ(DetailsView()->GetState(), 0x40000);
  EXPECT_EQ(Column(0), (Lines{"Sub1", "Sub2", "a.txt", "z.txt"}));
  EXPECT_EQ(Column(2), (Lines{"Folder", "Folder", "txt", "txt"}));
  EXPECT_EQ(Column(1), (Lines{"", "", "1 Kb", "1 Kb"}));
}

// The type test applies to files alone, so having no types hides "a.txt" and keeps the sub-DLName.
TEST_F(Listing, WithoutFileTypesOnlyTheSubDLNameFoldersShow) {
  DefineDLName("P");
  DefineDLName("Sub", "P");
  FileIn("P", "a.txt");
  Open();
  SetTypes({});
  EXPECT_EQ(Column(0), (Lines{"Sub"}));
  EXPECT_EQ(dialog_->GetSelectedExtension().ConvertToChar(), "");
  EXPECT_EQ(dialog_->GetSelectedFileType().ConvertToChar(), "");
}

// In this mode the rows come straight from the folder: the directory "inner" appears, while the
// sub-DLName "Sub" doesn't.
TEST_F(Listing, PlainListingShowsEveryEntryWithoutDetails) {
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  NUVDocEnvSettings::Set(2, 1);
  DefineDLName("P");
  DefineDLName("Sub", "P");
  FileIn("P", "a.txt");
  MakeFolder("dl/P/inner");
  Open();
  EXPECT_EQ(DetailsView(), nullptr);
  EXPECT_EQ(Up(), nullptr);
  EXPECT_EQ(List()->GetColumnCount(), 1);
  EXPECT_EQ(Column(0), (Lines{"a.txt", "inner"}));
}

// ---- when listings run ---------------------------------------------------------------------------

TEST_F(Listing, ABurstOfRequestsGivesOneListing) {
  DefineDLName("P");
  FileIn("P", "a.txt");
  Open();
  int before = Listings();
  dialog_->SetActiveFilter(0);
  dialog_->SetDirectory("P");
  ChooseType(0);
  EXPECT_EQ(Listings(), before);  // nothing runs inside the handlers
  // Three idles are fired where one is enough, to show that the later ones don't list again.
  nuvtest::FireIdle(3);
  EXPECT_EQ(Listings(), before + 1);
}

TEST_F(Listing, AHiddenDialogListsNothingUntilShown) {
  DefineDLName("P");
  FileIn("P", "a.txt");
  // Read before the dialog exists, so that a listing started during construction would be counted
  // too.
  int before = Listings();
  Open(0, nullptr, /*show=*/false);
  dialog_->SetActiveFilter(0);
  nuvtest::FireIdle(4);
  EXPECT_EQ(Listings(), before);
  EXPECT_EQ(Column(0), Lines{});
  dialog_->SetVisibility(2);
  nuvtest::FireIdle(1);
  EXPECT_EQ(Listings(), before);  // the listing asked for by showing runs at the second idle
  nuvtest::FireIdle(1);
  EXPECT_EQ(Listings(), before + 1);
  EXPECT_EQ(Column(0), (Lines{"a.txt"}));
  // Nothing was asked for between hiding and showing, so these three idles add no listing.
  dialog_->SetVisibility(4);
  dialog_->SetVisibility(2);
  nuvtest::FireIdle(3);
  EXPECT_EQ(Listings(), before + 1);  // showing again lists only what was asked while hidden
}

TEST_F(Listing, WithTheOlderBehaviourTheListingRunsFromConstructionEvenHidden) {
  // The gate has to be set before Open(), because the listing is already asked for during
  // construction. No call to show the dialog follows, yet the second idle lists the file.
  NUVFmuPrivateServices::SetCompatibilityGate(17, 0);
  DefineDLName("P");
  FileIn("P", "a.txt");
  int before = Listings();
  Open(0, nullptr, /*show=*/false);
  nuvtest::FireIdle(1);
  EXPECT_EQ(Listings(), before);
  nuvtest::FireIdle(1);
  EXPECT_EQ(Listings(), before + 1);
  EXPECT_EQ(Column(0), (Lines{"a.txt"}));
}

TEST_F(Listing, FileListsAreNumberedUnlessTheOlderBehaviourIsAsked) {
  for (int gate : {1, 0}) {
    SCOPED_TRACE(gate);
    NUVFmuPrivateServices::SetCompatibilityGate(15, gate);
    DefineDLName("P");
    Open();
    // The key is copied because the next listing replaces the list that owns it.
    std::string first = List()->GetKey().Str();
    dialog_->SetDirectory("P");
    ChooseType(0);
    nuvtest::FireIdle(1);
    std::string second = List()->GetKey().Str();
    if (gate) {
      EXPECT_NE(first, second);
      EXPECT_EQ(first.rfind("FileMultiList", 0), 0u);
      // "FileMultiList" has 13 characters, so the rest of the key is its number. It rises by
      // exactly one although both a directory and a type were set, since the two requests share
      // one listing and so one new list.
      EXPECT_EQ(std::stoi(second.substr(13)), std::stoi(first.substr(13)) + 1);
    } else {
      EXPECT_EQ(first, "FileMultiList");
      EXPECT_EQ(second, "FileMultiList");
    }
    // The dialog must really be gone before the next round opens another under the other gate
    // value, and destruction is delayed until it is processed.
    dialog_->DestroyDialog();
    nuvtest::ProcessDelayedDestructions();
  }
}

// ---- views, widths and sorting --------------------------------------------------------------------

TEST_F(Listing, BothViewsAndTheChoiceIsKept) {
  DefineDLName("P");
  FileIn("P", "a.txt");
  Open();
  EXPECT_EQ(List()->GetColumnCount(), 4);
  EXPECT_EQ(List()->GetColumnTitle(0).ConvertToChar(), "Name");
  EXPECT_EQ(List()->GetColumnTitle(3).ConvertToChar(), "Modified");
  ASSERT_NE(ListView(), nullptr) << "no list view button";
  ASSERT_EQ(ListView()->UserChoose(), 1);
  nuvtest::FireIdle(1);
  EXPECT_EQ(List()->GetColumnCount(), 1);
  EXPECT_EQ(Column(0), (Lines{"a.txt"}));
  // Setting 11 holds the view: 8 for the list view and 7 for the details view, as the end of this
  // test shows.
  EXPECT_EQ(NUVDocEnvSettings::Get(11), 8);
  EXPECT_NE(nuvtest::ReadFile(InHome("docenv-settings")).find("11=8"), std::string::npos);  // for other sessions too
  dialog_->DestroyDialog();
  nuvtest::ProcessDelayedDestructions();

  Open();  // the next dialog opens in the list view
  ASSERT_NE(ListView(), nullptr) << "no list view button";
  ASSERT_NE(DetailsView(), nullptr) << "no details view button";
  EXPECT_EQ(ListView()->GetState(), 0x40000);
  EXPECT_EQ(DetailsView()->GetState(), 0x80000);
  EXPECT_EQ(List()->GetColumnCount(), 1);
  DetailsView()->UserChoose();
  nuvtest::FireIdle(1);
  EXPECT_EQ(List()->GetColumnCount(), 4);
  EXPECT_EQ(NUVDocEnvSettings::Get(11), 7);
}

TEST_F(Listing, ColumnWidthsAreSavedAndRestored) {
  DefineDLName("P");
  FileIn("P", "a.txt");
  Open();
  List()->UserResizeColumn(0, 33);
  List()->UserResizeColumn(2, 14);
  // The settings are read only after a click on a row, so the test makes no claim that resizing
  // alone saves the widths.
  Click("a.txt");
  EXPECT_EQ(NUVDocEnvSettings::Get(7), 33);
  EXPECT_EQ(NUVDocEnvSettings::Get(9), 14);
  ListView()->UserChoose();
  nuvtest::FireIdle(1);
  // The name column is common to both views, so the width set in the details view carries over,
  // and the 40 set here later goes back the same way.
  EXPECT_EQ(List()->GetColumnTextWidth(0), 33);
  List()->UserResizeColumn(0, 40);
  Click("a.txt");
  EXPECT_EQ(NUVDocEnvSettings::Get(7), 40);
  EXPECT_EQ(NUVDocEnvSettings::Get(9), 14);  // the list view never writes the widths it has not
  DetailsView()->UserChoose();
  nuvtest::FireIdle(1);
  EXPECT_EQ(List()->GetColumnTextWidth(0), 40);
  EXPECT_EQ(List()->GetColumnTextWidth(2), 14);
}

TEST_F(Listing, ColumnTitlesSortAndASecondClickReverses) {
  DefineDLName("P");
  DefineDLName("Sub", "P");
  // Sizes and ages are chosen so that the orders can be told apart. By age the files run big,
  // small, mid (30, 20 and 10 minutes). Size and type give the same order, but the type click
  // comes after a reversed size order, so it still changes the rows.
  SetModified(FileIn("P", "big.c", std::string(5000, 'x')), 30);
  SetModified(FileIn("P", "mid.b", std::string(3000, 'x')), 10);
  SetModified(FileIn("P", "small.a", "x"), 20);
  Open();
  EXPECT_EQ(Column(0), (Lines{"Sub", "big.c", "mid.b", "small.a"}));
  // Inside this test the struct hides the fixture's Click() helper.
  struct Click {
    int column;
    Lines order;
  };
  // The steps depend on each other: a click on a new column sorts upwards, and a second click on
  // the same column reverses all rows, which moves the folder from first to last.
  const Click clicks[] = {
      {1, {"Sub", "small.a", "mid.b", "big.c"}},  // size
      {1, {"big.c", "mid.b", "small.a", "Sub"}},  // size again: largest first, folders last
      {2, {"Sub", "small.a", "mid.b", "big.c"}},  // type
      {3, {"Sub", "big.c", "small.a", "mid.b"}},  // modified
      {3, {"mid.b", "small.a", "big.c", "Sub"}},
      {0, {"Sub", "big.c", "mid.b", "small.a"}},  // name
      {0, {"small.a", "mid.b", "big.c", "Sub"}},
  };
  for (const Click& c : clicks) {
    ASSERT_EQ(List()->UserClickColumnTitle(c.column), 1);
    // No idle is fired in between: sorting rearranges the records already read instead of listing
    // the folder again.
    EXPECT_EQ(Column(0), c.order) << "column " << c.column;
  }
  // Sizes are divided by 1024 and rounded down, but never shown below 1: 5000 bytes give 4, 3000
  // give 2 and a single byte gives 1. The folder has no size.
  EXPECT_EQ(Column(1), (Lines{"1 Kb", "2 Kb", "4 Kb", ""}));
}

// ---- failures --------------------------------------------------------------------------------------

TEST_F(Listing, AMissingFolderShowsTheFolderErrorAndNothingElse) {
  std::string folder = DefineDLName("P");
  FileIn("P", "a.txt");
  std::filesystem::remove_all(folder);
  Open();
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  const nuvtest::ModalRecord& box = boxes_.Boxes()[0];
  EXPECT_EQ(box.key, "ErrorFolderNotFound");
  EXPECT_EQ(box.style, 0x10000200u);
  EXPECT_EQ(box.title, "DLName");
  EXPECT_EQ(box.text, "P\n" + folder +
                          "\nThe folder defined by the alias is not found.\nPlease verify that the folder name is "
                          "correct or contact your administrator.");
  EXPECT_EQ(Column(0), Lines{});
  // The list still records which folder it was meant to show, even though it has no rows.
  EXPECT_EQ(List()->GetFolder().ConvertToChar(), folder);
}

TEST_F(Listing, AFolderThatCannotBeReadShowsTheFolderError) {
  const std::string folder = DefineDLName("P");
  FileIn("P", "a.txt");
  const int errors[] = {EACCES, EIO};
  for (int err : errors) {
    SCOPED_TRACE(err);
    // Each round expects exactly one box, so those of the previous round must be dropped first.
    boxes_.Clear();
    NUVFaultFailNth(NUVFaultOp::Open, 0, err, folder.c_str());
    Open();
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
    EXPECT_EQ(boxes_.Boxes()[0].key, "ErrorFolderNotFound");
    EXPECT_NE(boxes_.Boxes()[0].text.find(folder), std::string::npos) << boxes_.Transcript();
    EXPECT_EQ(Column(0), Lines{});
    // The fault is lifted before the dialog is destroyed, so that it touches nothing beyond the
    // listing under test.
    NUVFaultReset();
    dialog_->DestroyDialog();
    nuvtest::ProcessDelayedDestructions();
  }
}

TEST_F(Listing, UnreadableEntriesAreLeftOut) {
  DefineDLName("P");
  DefineDLName("Sub", "P");
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) FileIn("P", f);
  Open();
  ASSERT_EQ(Column(0).size(), 4u);
  // The status of one entry cannot be read.
  NUVFaultFailNth(NUVFaultOp::Stat, 0, EACCES, "/b.txt");
  // Setting the directory that is already current still asks for a new listing, which is how the
  // fault gets to act on an open dialog.
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  EXPECT_EQ(Column(0), (Lines{"Sub", "a.txt", "c.txt"}));
  NUVFaultReset();
  NUVFaultFailNth(NUVFaultOp::ReadDir, 0, EIO);  // no entry of the folder can be read
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  // The sub-DLName stays because its row doesn't depend on reading the entries of P's folder.
  // Unlike a folder that can't be opened, entries that can't be read raise no message box.
  EXPECT_EQ(Column(0), (Lines{"Sub"}));
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
}

TEST_F(Listing, AColumnClickAfterAFailedListingShowsNoStaleRecord) {
  DefineDLName("P");
  DefineDLName("Q");
  for (const char* f : {"a.txt", "b.txt"}) FileIn("P", f);
  Open();
  ASSERT_EQ(Column(0), (Lines{"a.txt", "b.txt"}));
  // Another window removes Q; the dialog, which still offers it, is sent there: Q has no folder.
  ASSERT_EQ(NUVRemoveDLName("Q"), S_OK);
  dialog_->SetDirectory("Q");
  nuvtest::FireIdle(1);
  EXPECT_EQ(Column(0), (Lines{"a.txt", "b.txt"}));  // the rows stay, their records are gone
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
  // Name first: the order the rows were shown in, which a stale sort would reverse.
  for (int column : {0, 0, 1}) {
    // The click rebuilds the rows from the records. None are left after the failed listing, so the
    // first click already empties the list, and the others check that it stays empty on the same
    // and on another column.
    ASSERT_EQ(List()->UserClickColumnTitle(column), 1);
    EXPECT_EQ(Column(0), Lines{}) << "column " << column;
  }
}

TEST_F(Listing, WithoutDLNamesTheErrorLayoutAnswersAsEmpty) {
  // No DLName is defined before this call, which is what brings up the error layout.
  Open();
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "DLName");
  auto* editor = dialog_->FindAs<NUVDlgEditor>("ErrorEditor");
  ASSERT_NE(editor, nullptr);
  // Searching backwards from position 0 matches only at the start, so this checks the opening
  // sentence and leaves the rest of the text open.
  EXPECT_EQ(editor->GetText().ConvertToChar().rfind("The DLName environment is the current document environment but "
                                                    "no DLName exists.\n",
                                                    0),
            0u);
  EXPECT_EQ(editor->GetVisibleTextWidth(), 60);
  EXPECT_EQ(LookIn(), nullptr);
  EXPECT_EQ(FileName(), nullptr);
  EXPECT_EQ(List(), nullptr);
  // The preset text shows that the two getters leave their argument untouched instead of clearing
  // it.
  NUVUnicodeString kept("kept");
  dialog_->GetDirectory(kept);
  dialog_->GetSelectedPath(kept);
  EXPECT_EQ(kept.ConvertToChar(), "kept");
  dialog_->SetFileName("x.txt");
  EXPECT_EQ(dialog_->GetSelectionCount(), 0);
  EXPECT_EQ(dialog_->GetActiveFilter(), 0);
  EXPECT_EQ(dialog_->IsReadOnlyRequested(), 0);
  EXPECT_EQ(dialog_->GetStatus(), S_OK);
  // In this layout OK reaches the host as a cancel, since there is nothing to open, and closing
  // the window sends a second one.
  PressOK();
  EXPECT_EQ(hostCancel_, 1);
  EXPECT_EQ(hostOK_, 0);
  dialog_->UserCloseWindow();
  EXPECT_EQ(hostCancel_, 2);
}

}  // namespace
