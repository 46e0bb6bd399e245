// The file list's context menu: deleting the selected files and renaming one, on real files of the
// DLName's folder, with the confirmation, the read-only warning and the refusals the user sees.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuFilePreviewFrame.h"
#include "NUVFmuServices.h"
#include "NUVProcess.h"
#include "NUVRecord.h"

namespace {

using Lines = std::vector<std::string>;

// Gives the tests a DLName P on a real folder, with a sub-DLName Sub and four files, and a dialog
// open on it for multiple selection. The helpers act as a user would, by clicks, the menu and the
// boxes, and the tests then compare the disk, the rows and the messages shown. A new listing
// replaces the list object, so the helpers ask List() again at each step instead of keeping a
// pointer.
class FileManagement : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    folder_ = DefineDLName("P");
    DefineDLName("Sub", "P");
    // Each file holds its own name as content, so a test that reads summary.txt and finds
    // "report.txt" knows which file was moved there.
    for (const char* f : {"a.txt", "b.txt", "c.txt", "report.txt"}) FileIn("P", f, f);
    // The current directory has to be set before Open, so that the dialog starts in P and the rows
    // are those of folder_.
    NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
    Open(Multiple);
  }
  // The user right-clicks the list: the items it offers.
  Lines OpenMenu() {
    // Opening the menu counts as handled, 1, even when it offers nothing: for a folder row the
    // answer is 1 and the keys are empty.
    EXPECT_EQ(List()->UserOpenContextMenu(), 1);
    Lines keys;
    for (NUVDlgPushItem* item : List()->GetContextMenu()->GetItems()) keys.push_back(item->GetKey().Str());
    return keys;
  }
  void Choose(const char* item) {
    // The menu is opened anew for each choice, so its items match the selection of this moment. A
    // failed ASSERT in this helper returns from the helper only; the calling test goes on.
    OpenMenu();
    ASSERT_EQ(List()->GetContextMenu()->UserChooseItem(item), 1) << item;
  }
  void Select(const Lines& names) {
    // The first name is a plain click, which replaces the earlier selection, and the others add to
    // it: {"a.txt", "b.txt"} clicks a.txt alone, then b.txt as an addition. An empty list clicks
    // nothing and leaves the selection as it is.
    for (std::size_t i = 0; i < names.size(); ++i) Click(names[i], i > 0);
  }
  // Runs the whole path of a confirmed deletion. OK answers 1 even when files are then refused, so
  // a test has to look at the disk, the rows and the boxes to learn the outcome.
  void Delete(const Lines& names) {
    Select(names);
    Choose("DeleteCtxt");
    ASSERT_NE(List()->GetDeleteConfirmation(), nullptr);
    ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressOK(), 1);
  }
  // The user renames a row with the rename dialog. A rename that went to the disk lists the folder
  // again at once: List() is then a new list.
  void Rename(const std::string& from, const std::string& to) {
    Select({from});
    Choose("RenameCtxt");
    NUVDlgDialog* renameDialog = List()->GetRenameDialog();
    ASSERT_NE(renameDialog, nullptr);
    EXPECT_EQ(renameDialog->GetVisibility(), 2);
    EXPECT_EQ(renameDialog->GetTitle().ConvertToChar(), "Rename File");
    EXPECT_EQ(renameDialog->Find("NewName")->GetTitle().ConvertToChar(), "New Name :");
    auto* editor = renameDialog->FindAs<NUVDlgEditor>("RenameEditor");
    // The editor starts with the full name, extension included, whatever was typed for an earlier
    // refused rename.
    EXPECT_EQ(editor->GetText().ConvertToChar(), from);
    editor->UserType(to.c_str());
    // Taken before OK because a successful rename replaces the list and may take this dialog with
    // it. After OK, renameDialog and editor may be used only once the reference says the dialog
    // still exists.
    NUVCommandRef alive(renameDialog);
    EXPECT_EQ(renameDialog->UserPressOK(), 1);
    if (alive.IsAlive()) {
      // A dialog that outlives OK has to be closed and its editor emptied, so a refused name does
      // not carry over to the next rename.
      EXPECT_EQ(renameDialog->GetVisibility(), 4);
      EXPECT_EQ(editor->GetText().ConvertToChar(), "");
    }
  }
  bool OnDisk(const std::string& name) const { return nuvtest::Exists(folder_ + "/" + name); }
  // Takes the write permission from the file, not from its folder. Unix decides on deletion and
  // renaming by the folder's permissions, so there a refusal has to come from the list's own
  // check.
  void MakeReadOnly(const std::string& name) const { ::chmod((folder_ + "/" + name).c_str(), 0444); }

  // The disk folder behind P, without a trailing slash: paths are built as folder_ + "/" + name.
  std::string folder_;
};

// One file gets both items, several files lose Rename, which takes a single new name, and one
// folder in the selection empties the menu even when a file is selected beside it.
TEST_F(FileManagement, TheMenuOffersWhatTheSelectionAllows) {
  Select({"a.txt"});
  EXPECT_EQ(OpenMenu(), (Lines{"DeleteCtxt", "RenameCtxt"}));
  List()->GetContextMenu()->UserDismiss();
  Select({"a.txt", "b.txt"});
  EXPECT_EQ(OpenMenu(), (Lines{"DeleteCtxt"}));
  List()->GetContextMenu()->UserDismiss();
  Select({"Sub"});
  EXPECT_EQ(OpenMenu(), Lines{});
  List()->GetContextMenu()->UserDismiss();
  Select({"Sub", "a.txt"});
  EXPECT_EQ(OpenMenu(), Lines{});
  List()->GetContextMenu()->UserDismiss();
  ListView()->UserChoose();  // folders are known without the Type column too
  // The change of view fills the list from the idle notification, so the rows can be clicked only
  // after it has run.
  nuvtest::FireIdle(1);
  Select({"Sub"});
  EXPECT_EQ(OpenMenu(), Lines{});
  List()->GetContextMenu()->UserDismiss();
  Select({"a.txt"});
  OpenMenu();
  std::vector<NUVDlgPushItem*> items = List()->GetContextMenu()->GetItems();
  // An ASSERT, because the lines below index the two items.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->GetIconName().Str(), "I_Cut");
  EXPECT_EQ(items[0]->GetTitle().ConvertToChar(), "Delete");
  EXPECT_EQ(items[1]->GetIconName().Str(), "I_RenameFamily");
  EXPECT_EQ(items[1]->GetTitle().ConvertToChar(), "Rename");
}

TEST_F(FileManagement, DeletingConfirmedFilesRemovesThemAndTheirRows) {
  Delete({"a.txt", "c.txt"});
  EXPECT_FALSE(OnDisk("a.txt"));
  EXPECT_FALSE(OnDisk("c.txt"));
  EXPECT_TRUE(OnDisk("b.txt"));
  // The rows go at once, before any idle notification lists the folder again.
  EXPECT_EQ(Column(0), (Lines{"Sub", "b.txt", "report.txt"}));
  // The confirmation can still be reached after OK has closed it, so its style and texts are
  // checked here, after the deletion.
  NUVDlgNotify* box = List()->GetDeleteConfirmation();
  EXPECT_EQ(box->GetStyle(), 0x8200200u);
  EXPECT_EQ(box->GetTitle().ConvertToChar(), "Warning");
  EXPECT_EQ(box->GetText().ConvertToChar(),
            "The selected files will be deleted from the disk.\n  Deleted files cannot be restored.\n  Documents that "
            "refer to them will not find them any more.\n  Do you want to delete them?");
}

// A file the system refuses to delete stays, with its row, and the user is told which; the others go.
TEST_F(FileManagement, AFileTheSystemRefusesToDeleteIsNamedToTheUser) {
  // The removal of b.txt is made to fail with EACCES, so the outcome does not depend on the rights
  // of the account that runs the tests.
  NUVFaultFailNth(NUVFaultOp::Remove, 0, EACCES, "b.txt");
  Delete({"a.txt", "b.txt", "c.txt"});
  // Reset before the first ASSERT of this test, so a failure below cannot leave the fault armed
  // for the tests that follow.
  NUVFaultReset();
  EXPECT_FALSE(OnDisk("a.txt"));
  EXPECT_TRUE(OnDisk("b.txt"));
  EXPECT_FALSE(OnDisk("c.txt"));
  // b.txt keeps its row between Sub and report.txt; the refusal in the middle does not stop c.txt,
  // which comes after it, from being deleted.
  EXPECT_EQ(Column(0), (Lines{"Sub", "b.txt", "report.txt"}));
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].title, "Error");
  EXPECT_EQ(boxes_.Boxes()[0].text, "These files could not be deleted:\n  b.txt");
}

TEST_F(FileManagement, CancellingTheConfirmationDeletesNothing) {
  Select({"a.txt"});
  Choose("DeleteCtxt");
  ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressCancel(), 1);
  // Cancel closes the box but leaves it with the list, where its visibility can still be asked.
  EXPECT_EQ(List()->GetDeleteConfirmation()->GetVisibility(), 4);
  EXPECT_TRUE(OnDisk("a.txt"));
}

TEST_F(FileManagement, DeletedFilesLeaveTheSelection) {
  Delete({"a.txt", "b.txt"});
  EXPECT_EQ(SelectedNames(), Lines{});
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "");
  // With the selection and the editor empty, OK has no file to hand back, so the host must not be
  // notified.
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  // Kept only to compare addresses: the idle notification replaces the list, and this pointer must
  // not be used through after it.
  NUVMngtMultiList* before = List();
  nuvtest::FireIdle(1);  // and the folder is listed again: a new list from the records on disk
  EXPECT_NE(List(), before);
  EXPECT_EQ(Column(0), (Lines{"Sub", "c.txt", "report.txt"}));
  ASSERT_EQ(List()->UserClickColumnTitle(0), 1);  // the reverse order holds no deleted file
  EXPECT_EQ(Column(0), (Lines{"report.txt", "c.txt", "Sub"}));
}

TEST_F(FileManagement, OneReadOnlyFileStopsTheWholeDeletion) {
  MakeReadOnly("b.txt");
  Delete({"a.txt", "b.txt", "c.txt"});
  // a.txt comes before the read-only b.txt and still has to be there, so the whole selection must
  // be checked before the first file is removed.
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(OnDisk(f)) << f;
  NUVDlgNotify* warning = List()->GetReadOnlyWarning();
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->GetVisibility(), 2);
  EXPECT_EQ(warning->GetStyle(), 0x8100200u);
  EXPECT_EQ(warning->GetText().ConvertToChar(),
            "At least one selected file is read-only.\n  Read-only files cannot be deleted or renamed.\n  No file was "
            "changed.");
  warning->UserPressOK();
  EXPECT_EQ(warning->GetVisibility(), 4);
}

// The typed name has no extension, so the old one is added: "summary" for report.txt becomes
// summary.txt. The content shows that the file was moved and not made anew, and the row takes its
// sorted place after c.txt.
TEST_F(FileManagement, RenamingWithoutExtensionKeepsTheOldOne) {
  Rename("report.txt", "summary");
  EXPECT_FALSE(OnDisk("report.txt"));
  EXPECT_TRUE(OnDisk("summary.txt"));
  EXPECT_EQ(nuvtest::ReadFile(folder_ + "/summary.txt"), "report.txt");
  EXPECT_EQ(Column(0), (Lines{"Sub", "a.txt", "b.txt", "c.txt", "summary.txt"}));
}

// Each case sets exactly one of onDisk and refusal, and the test chooses its branch by onDisk.
struct RenameCase {
  const char* typed;
  const char* onDisk;  // what report.txt becomes, null when it is refused
  // The whole text of the refusal box, compared only when onDisk is null.
  const char* refusal;
};

class RenameTable : public FileManagement, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTable, RenamesOrRefuses) {
  const RenameCase& c = GetParam();
  Rename("report.txt", c.typed);
  if (c.onDisk) {
    EXPECT_TRUE(OnDisk(c.onDisk)) << c.typed;
    EXPECT_FALSE(OnDisk("report.txt")) << c.typed;
    // RowOf answers -1 for a name without a row, so the new name must be listed as well as on
    // disk.
    EXPECT_NE(RowOf(c.onDisk), -1);
  } else {
    EXPECT_TRUE(OnDisk("report.txt")) << c.typed;
    // A name refused by the check is not a rename on disk, so the folder is not listed again and
    // List() still holds the refusal box.
    NUVDlgNotify* refusal = List()->GetRenameRefusal();
    ASSERT_NE(refusal, nullptr) << c.typed;
    EXPECT_EQ(refusal->GetVisibility(), 2);
    EXPECT_EQ(refusal->GetStyle(), 0x10100200u);
    EXPECT_EQ(refusal->GetTitle().ConvertToChar(), "Error");
    EXPECT_EQ(refusal->GetText().ConvertToChar(), c.refusal) << c.typed;
  }
  EXPECT_EQ(nuvtest::ReadFile(folder_ + "/a.txt"), "a.txt");  // no other file is touched
}

const char kForbidden[] =
    "The new name contains a character that is not allowed.\n  A file name may not contain any of these characters: "
    "* / \\ \" < > ?";

// An extension that was typed is kept, so "summary.md" replaces .txt. A missing one is added
// before the search for an existing file: "a" becomes a.txt, which is taken, and the message names
// a.txt. "../up" and "in\side" fall to the forbidden slash and backslash, so a typed name cannot
// lead out of the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameTable,
    ::testing::Values(RenameCase{"summary.md", "summary.md", nullptr},
                      RenameCase{"", nullptr, "The new name is empty: please type a file name."},
                      RenameCase{"what?", nullptr, kForbidden}, RenameCase{"x*y", nullptr, kForbidden},
                      RenameCase{"../up", nullptr, kForbidden}, RenameCase{"in\\side", nullptr, kForbidden},
                      RenameCase{"<q>", nullptr, kForbidden},
                      RenameCase{"a", nullptr,
                                 "A file named a.txt\n  already exists in this folder.\n  Please choose another name."},
                      RenameCase{"b.txt", nullptr,
                                 "A file named b.txt\n  already exists in this folder.\n  Please choose another name."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

#ifndef _WIN32
// Colon and vertical bar pass the check and are ordinary characters of a Unix name; Windows cannot
// hold them (the counterpart below).
INSTANTIATE_TEST_SUITE_P(UnixNames, RenameTable,
                         ::testing::Values(RenameCase{"a:b", "a:b.txt", nullptr},
                                           RenameCase{"a|b.txt", "a|b.txt", nullptr}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });
#else
// Colon and vertical bar pass the check and go to the system, which refuses them on Windows: the file
// keeps its name and the user is told why.
class NamesWindowsCannotHold : public FileManagement, public ::testing::WithParamInterface<const char*> {};

// Wine's ntdll exports wine_get_version and the one of Windows does not, so finding the symbol is
// the answer. The error text is not looked at.
bool UnderWine() {
  std::string error;
  return NUVLibrarySymbol(NUVLoadLibrary("ntdll.dll", error), "wine_get_version") != nullptr;
}

TEST_P(NamesWindowsCannotHold, AreRefusedByTheSystem) {
  const std::string typed = GetParam();
  // Only the colon case is skipped under Wine; "a|b.txt" runs there too.
  if (typed.find(':') != std::string::npos && UnderWine())
    GTEST_SKIP() << "Wine lets a colon into a file name, which Windows refuses (and no Windows program lists)";
  Rename("report.txt", typed);
  EXPECT_TRUE(OnDisk("report.txt")) << typed;
  EXPECT_EQ(List()->GetRenameRefusal(), nullptr) << typed;  // not the name check's refusal
  // The system's refusal arrives in the recorded message boxes, while the name check uses the
  // list's own refusal box; the two must not be mixed up.
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << typed;
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].text, "report.txt\n  could not be renamed to\n  " + typed +
                                        "\n  The new name is too long, or not a valid file name in this folder.");
  EXPECT_EQ(Column(0), (Lines{"Sub", "a.txt", "b.txt", "c.txt", "report.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Names, NamesWindowsCannotHold, ::testing::Values("a:b.txt", "a|b.txt"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });
#endif

// The selected file renamed through the menu: what the dialog then selects, shows and hands back.
struct RenamedSelectionCase {
  const char* typed;
  const char* selected;  // the selected name afterwards, also the file OK hands back
  // The text of the File name editor, which shows a single selected file without its extension:
  // mid.bin reads "mid".
  const char* editor;
};

class RenamedSelection : public FileManagement, public ::testing::WithParamInterface<RenamedSelectionCase> {};

TEST_P(RenamedSelection, OKHandsBackTheFileUnderTheNameItHasOnDisk) {
  const RenamedSelectionCase& c = GetParam();
  FileIn("P", "big.bin", "data");
  // big.bin was written after the dialog had listed P, so the folder is listed again to give it a
  // row that Rename can click.
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  Rename("big.bin", c.typed);
  // For a refused name, selected is the old one: after "bad?" or "a.txt", big.bin must still be on
  // disk, selected, previewed and handed back.
  EXPECT_TRUE(OnDisk(c.selected)) << c.typed;
  EXPECT_EQ(SelectedNames(), Lines{c.selected}) << c.typed;
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), c.editor) << c.typed;
  auto* preview = dialog_->FindAs<NUVFmuFilePreviewFrame>("PreviewFrame");
  ASSERT_NE(preview, nullptr);
  // The preview has to follow the rename too; with the old path it would point to a file that is
  // gone.
  EXPECT_EQ(preview->GetPreviewPath().ConvertToChar(), std::string("dlname://P/") + c.selected) << c.typed;
  PressOK();
  ASSERT_EQ(hostOK_, 1) << c.typed;
  // The elements are counted from 1, so with a size of 1 the only path is at [1].
  ASSERT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.Size(), 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), std::string("dlname://P/") + c.selected)
      << c.typed;
}

// "mid" takes over .bin and "mid.dat" brings its own extension, yet both show "mid" in the editor.
// Typing the unchanged "big.bin" is no collision with itself and is not refused, while "a.txt" is,
// because another file has that name.
INSTANTIATE_TEST_SUITE_P(Names, RenamedSelection,
                         ::testing::Values(RenamedSelectionCase{"mid", "mid.bin", "mid"},
                                           RenamedSelectionCase{"mid.dat", "mid.dat", "mid"},
                                           RenamedSelectionCase{"big.bin", "big.bin", "big"},
                                           RenamedSelectionCase{"bad?", "big.bin", "big"},
                                           RenamedSelectionCase{"a.txt", "big.bin", "big"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// README has no extension to pass on, so nothing may be added, not even the dot that would make
// "NOTES." of NOTES.
TEST_F(FileManagement, ANameWithoutExtensionStaysWithoutOne) {
  FileIn("P", "README", "text");
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  Rename("README", "NOTES");
  EXPECT_TRUE(OnDisk("NOTES"));
#ifndef _WIN32
  EXPECT_FALSE(OnDisk("NOTES."));  // Windows drops a trailing dot: there the folder's names tell
#endif
  std::vector<std::string> names;
  // The names are read from the directory itself, since asking whether "NOTES." exists would find
  // NOTES on Windows.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  EXPECT_NE(std::find(names.begin(), names.end(), "NOTES"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "NOTES."), names.end());
  EXPECT_NE(RowOf("NOTES"), -1);
}

TEST_F(FileManagement, ASecondRefusedNameShowsTheBoxAgain) {
  Rename("report.txt", "bad?");
  List()->GetRenameRefusal()->UserPressOK();
  EXPECT_EQ(List()->GetRenameRefusal()->GetVisibility(), 4);
  // The second refusal comes after the first box was closed. It has to be visible again with the
  // text for an empty name, not the one about forbidden characters.
  Rename("report.txt", "");
  EXPECT_EQ(List()->GetRenameRefusal()->GetVisibility(), 2);
  EXPECT_EQ(List()->GetRenameRefusal()->GetText().ConvertToChar(), "The new name is empty: please type a file name.");
}

TEST_F(FileManagement, AReadOnlyFileIsNotRenamed) {
  MakeReadOnly("report.txt");
  Rename("report.txt", "summary");
  EXPECT_TRUE(OnDisk("report.txt"));
  EXPECT_FALSE(OnDisk("summary.txt"));
  // Renaming uses the same read-only warning as deletion, and nothing changes on disk.
  ASSERT_NE(List()->GetReadOnlyWarning(), nullptr);
  EXPECT_EQ(List()->GetReadOnlyWarning()->GetVisibility(), 2);
}

TEST_F(FileManagement, ARenameListsTheFolderAgainAndTheMenuGoesWithItsList) {
  NUVMngtMultiList* before = List();
  // Watches the menu of the list that is about to be replaced, since that list must not be asked
  // once the rename is done.
  NUVCommandRef menu(before->GetContextMenu());
  Rename("report.txt", "zz");
  EXPECT_NE(List(), before);  // listed again at once
  EXPECT_EQ(Column(0), (Lines{"Sub", "a.txt", "b.txt", "c.txt", "zz.txt"}));
  // Destruction is delayed, so the old list and its menu go only when the pending destructions are
  // processed; asked earlier, the reference could still find the menu.
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(menu.IsAlive());
}

TEST_F(FileManagement, TheFolderFollowsTheListingAndTheRecorder) {
  EXPECT_EQ(List()->GetFolder().ConvertToChar(), folder_);
  // An empty folder is refused with E_FAIL and the folder set before stays in force.
  EXPECT_EQ(List()->SetFolder(""), E_FAIL);
  EXPECT_EQ(List()->GetFolder().ConvertToChar(), folder_);
  std::string replay = MakeFolder("replay");
  // The path leads from P's folder to the replay folder, so both now hold an a.txt and the test
  // can tell which one is deleted.
  FileIn("P", "../../replay/a.txt", "replayed");
  ::setenv("ZQD_KVT_TMP", replay.c_str(), 1);
  ::setenv("ZQD_KVT_SLASH", "/", 1);
  NUVRecord::SetMainMode(NUVRecord::Replay);
  // In replay mode the argument gives way to the environment: folder_ is passed, but the list
  // takes ZQD_KVT_TMP followed by ZQD_KVT_SLASH, which gives replay + "/". The variables and the
  // mode must therefore be set before this call.
  EXPECT_EQ(List()->SetFolder(folder_.c_str()), S_OK);
  EXPECT_EQ(List()->GetFolder().ConvertToChar(), replay + "/");
  // The row still comes from the listing of P, but the file is removed from the folder the list
  // now holds: the a.txt in replay goes and the one in P stays.
  Delete({"a.txt"});
  EXPECT_FALSE(nuvtest::Exists(replay + "/a.txt"));
  EXPECT_TRUE(OnDisk("a.txt"));
  // The mode outlives the test, so it is put back here. The checks since Replay was set do not end
  // the test when they fail, so this line is still reached.
  NUVRecord::SetMainMode(NUVRecord::None);
  ::unsetenv("ZQD_KVT_TMP");
  ::unsetenv("ZQD_KVT_SLASH");
}

// The delete confirmation and the rename dialog do not block: the user may click other rows while
// they are up. OK acts on the files they were opened for.
TEST_F(FileManagement, DeleteRemovesTheFilesItWasChosenFor) {
  Select({"a.txt", "b.txt"});
  Choose("DeleteCtxt");
  // A plain click drops a.txt and b.txt from the selection. If OK read the selection at that
  // moment, it would delete report.txt.
  Click("report.txt");
  ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressOK(), 1);
  EXPECT_FALSE(OnDisk("a.txt"));
  EXPECT_FALSE(OnDisk("b.txt"));
  EXPECT_TRUE(OnDisk("report.txt"));
  EXPECT_TRUE(OnDisk("c.txt"));
  EXPECT_EQ(Column(0), (Lines{"Sub", "c.txt", "report.txt"}));
  EXPECT_EQ(SelectedNames(), (Lines{"report.txt"}));  // the row clicked meanwhile stays chosen
}

TEST_F(FileManagement, DeleteSkipsAChosenFileThatIsGoneAndDeletesTheOthers) {
  Select({"a.txt", "b.txt"});
  Choose("DeleteCtxt");
  std::filesystem::remove(folder_ + "/a.txt");
  // The name exists again, so a check for existence alone would let it through. The folder is
  // empty, and a general remove call would take it away.
  std::filesystem::create_directory(folder_ + "/a.txt");  // now a folder: never deleted
  ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressOK(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/a.txt"));
  EXPECT_FALSE(OnDisk("b.txt"));
  EXPECT_TRUE(OnDisk("c.txt"));
}

TEST_F(FileManagement, RenameRenamesTheFileItWasOpenedFor) {
  Select({"a.txt"});
  Choose("RenameCtxt");
  // The selection moves to b.txt while the dialog is up, but the editor and OK must stay with
  // a.txt.
  Click("b.txt");
  auto* editor = List()->GetRenameDialog()->FindAs<NUVDlgEditor>("RenameEditor");
  EXPECT_EQ(editor->GetText().ConvertToChar(), "a.txt");
  editor->UserType("first");
  List()->GetRenameDialog()->UserPressOK();
  EXPECT_FALSE(OnDisk("a.txt"));
  // The contents tell the files apart: first.txt holds "a.txt", so the file the dialog was opened
  // for was moved, and b.txt still holds its own name.
  EXPECT_EQ(nuvtest::ReadFile(folder_ + "/first.txt"), "a.txt");
  EXPECT_EQ(nuvtest::ReadFile(folder_ + "/b.txt"), "b.txt");
  EXPECT_EQ(Column(0), (Lines{"Sub", "b.txt", "c.txt", "first.txt", "report.txt"}));
}

TEST_F(FileManagement, ARenameTheSystemRefusesSaysWhy) {
  // With the added ".txt" the name has 304 characters, more than the 255 that common file systems
  // allow. It holds no forbidden character, so it passes the name check and the system refuses it.
  std::string longName(300, 'n');
  Rename("report.txt", longName);
  EXPECT_TRUE(OnDisk("report.txt"));
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Error");
#ifndef _WIN32
  EXPECT_EQ(boxes_.Boxes()[0].text, "report.txt\n  could not be renamed to\n  " + longName +
                                        ".txt\n  The new name is too long, or not a valid file name in this folder.");
#else
  // Wine answers a name too long as a file not found: the reason is the system's, the rest ours.
  const std::string ours = "report.txt\n  could not be renamed to\n  " + longName + ".txt\n  ";
  EXPECT_EQ(boxes_.Boxes()[0].text.substr(0, ours.size()), ours);
  // Some reason must follow the fixed part, whatever its words are.
  EXPECT_GT(boxes_.Boxes()[0].text.size(), ours.size());
#endif
}

TEST_F(FileManagement, DotNamesAreRefused) {
  // Neither name holds a forbidden character, so they need a check of their own. The box is closed
  // at the end of each round, so the second name has to bring up its own text.
  for (const char* typed : {".", ".."}) {
    Rename("report.txt", typed);
    ASSERT_NE(List()->GetRenameRefusal(), nullptr) << typed;
    EXPECT_EQ(List()->GetRenameRefusal()->GetText().ConvertToChar(),
              std::string("\"") + typed + "\" names a folder, not a file.\n  Please type a file name.");
    List()->GetRenameRefusal()->UserPressOK();
  }
  EXPECT_TRUE(OnDisk("report.txt"));
}

// Rows of folders are offered for neither Delete nor Rename, in every view and mode.
struct FolderRowCase {
  // The row's name as the view shows it: a plain listing gives the folder on disk, "inner", and
  // tree mode the sub-DLName, "Inner".
  const char* name;
  bool newUI;
  int setting2;  // 5 tree mode
  bool details;
};

class FolderRows : public FileDialogTest, public ::testing::WithParamInterface<FolderRowCase> {};

TEST_P(FolderRows, AreNeverOffered) {
  const FolderRowCase& c = GetParam();
  std::string folder = DefineDLName("P");
  // Inner: a sub-DLName whose folder lies in P's folder, listed as a plain folder in a plain listing.
  NUVUnicodeString parent("P");
  const nuvtest::DLNameFolderPair inner = nuvtest::DLNameFolders(folder + "/inner", "C:\\P\\inner");
  ASSERT_EQ(NUVSetDLNameMultiEx("Inner", inner.unix.c_str(), inner.windows.c_str(), &parent), S_OK);
  FileIn("P", "a.txt");
  // The flag and the settings are made before Open, so that the dialog is opened in the view the
  // case asks for.
  NUVFmuDevelFlags::SetDLNameNewUI(c.newUI ? 1 : 0);
  NUVDocEnvSettings::Set(2, c.setting2);
  NUVDocEnvSettings::Set(11, c.details ? 7 : 8);
  NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
  Open(Multiple);
  Click(c.name);
  Click("a.txt", true);
  // The first round has the folder and a.txt selected together; the click at the end of the round
  // leaves the folder alone for the second.
  for (bool both : {true, false}) {
    ASSERT_EQ(List()->UserOpenContextMenu(), 1);
    EXPECT_TRUE(List()->GetContextMenu()->GetItems().empty()) << c.name << (both ? " with a.txt" : " alone");
    List()->GetContextMenu()->UserDismiss();
    Click(c.name);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inner"));
}

INSTANTIATE_TEST_SUITE_P(Views, FolderRows,
                         ::testing::Values(FolderRowCase{"inner", true, 1, false},
                                           FolderRowCase{"Inner", false, 5, true},
                                           FolderRowCase{"Inner", false, 5, false},
                                           FolderRowCase{"Inner", true, 5, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

#ifndef _WIN32  // symbolic links: Wine makes none that Windows calls see
// A team member who swaps the listed folder for a link to another folder holding a file of the same
// name, before the menu or while the box is open, redirects nothing: the other folder's file and the
// listed folder's file stay as they were, and the user is told.
struct SwapCase {
  // Serves as the printed value and as the end of the test's name, so it must be unique and hold
  // only letters, digits and underscores.
  const char* what;
  bool rename;          // Rename, else Delete
  bool whileBoxIsOpen;  // the swap comes after the box opened, else before the menu
};
// GoogleTest finds this function by the argument's type and prints the case by its name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.what; }

class SwappedFolder : public FileManagement, public ::testing::WithParamInterface<SwapCase> {
protected:
  // Moves the listed folder aside to folder_ + ".listed" and puts a link to other_ at its old
  // path. The move has to come first, because symlink fails on a path that exists, and other_ must
  // be set before the call.
  void Swap() {
    ASSERT_EQ(::rename(folder_.c_str(), (folder_ + ".listed").c_str()), 0);
    ASSERT_EQ(::symlink(other_.c_str(), folder_.c_str()), 0);
  }
  std::string other_;
};

TEST_P(SwappedFolder, ChangesNothingAndSaysSo) {
  const SwapCase& c = GetParam();
  other_ = MakeFolder("private");
  // The same file name with different content, so reading it shows whether the other folder was
  // touched.
  nuvtest::WriteFile(other_ + "/a.txt", "private");
  Select({"a.txt"});
  // A swap before the menu is noticed only if the folder is compared with the one that was listed,
  // not with the one found when the menu opens. The later swap needs the comparison to be made
  // again at OK.
  if (!c.whileBoxIsOpen) Swap();
  Choose(c.rename ? "RenameCtxt" : "DeleteCtxt");
  if (c.whileBoxIsOpen) Swap();
  if (c.rename) {
    List()->GetRenameDialog()->FindAs<NUVDlgEditor>("RenameEditor")->UserType("renamed");
    ASSERT_EQ(List()->GetRenameDialog()->UserPressOK(), 1);
  } else {
    ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressOK(), 1);
  }
  EXPECT_EQ(nuvtest::ReadFile(other_ + "/a.txt"), "private");
  // The name typed is "renamed", and .txt would be added to it, so this is the file a redirected
  // rename would leave.
  EXPECT_FALSE(nuvtest::Exists(other_ + "/renamed.txt"));
  EXPECT_EQ(nuvtest::ReadFile(folder_ + ".listed/a.txt"), "a.txt");
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].text, folder_ + "\n  is no longer the folder that was listed: no file was " +
                                        (c.rename ? "renamed" : "deleted") + ".\n  Look in the folder again.");
}

INSTANTIATE_TEST_SUITE_P(Cases, SwappedFolder, ::testing::Values(
    SwapCase{"DeleteSwappedBeforeTheMenu", false, false}, SwapCase{"DeleteSwappedWhileTheBoxIsOpen", false, true},
    SwapCase{"RenameSwappedBeforeTheMenu", true, false}, SwapCase{"RenameSwappedWhileTheBoxIsOpen", true, true}),
    [](const auto& info) { return std::string(info.param.what); });

// A DLName whose folder is a link when it is listed keeps its Delete and Rename.
TEST_F(FileDialogTest, AFolderThatIsALinkWhenListedIsManaged) {
  const std::string real = MakeFolder("real");
  nuvtest::WriteFile(real + "/a.txt", "a");
  nuvtest::WriteFile(real + "/b.txt", "b");
  const std::string link = Home() + "/linked";
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  // The DLName's Unix folder is the link itself, so the listing already goes through it.
  ASSERT_EQ(NUVSetDLNameMultiEx("L", link.c_str(), "C:\\linked", nullptr), S_OK);
  NUVFmuServices::SetFmuCurrentDirectory("L", "NUVFmuDLNameDocEnv");
  Open(Multiple);
  Click("a.txt");
  ASSERT_EQ(List()->UserOpenContextMenu(), 1);
  ASSERT_EQ(List()->GetContextMenu()->UserChooseItem("DeleteCtxt"), 1);
  ASSERT_EQ(List()->GetDeleteConfirmation()->UserPressOK(), 1);
  // The file is removed through the link from the folder behind it. No box may appear, because the
  // link still leads to the folder that was listed.
  EXPECT_FALSE(nuvtest::Exists(real + "/a.txt"));
  EXPECT_TRUE(nuvtest::Exists(real + "/b.txt"));
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
}
#endif

// Without a folder a selected row cannot be tied to a file on disk, so the menu opens empty.
// SetFolder alone is enough to fill it: the row and its selection stay as they were.
TEST_F(FileManagement, AListWithoutFolderOffersNothing) {
  auto* list = new NUVMngtMultiList(host_, "FileMultiList", 0x100000);
  list->SetColumnItem(0, "a.txt", -1, NUVDlgMultiList::Append);
  ASSERT_EQ(list->UserClickCell(0, 0), 1);
  ASSERT_EQ(list->UserOpenContextMenu(), 1);
  EXPECT_TRUE(list->GetContextMenu()->GetItems().empty());
  list->GetContextMenu()->UserDismiss();
  ASSERT_EQ(list->SetFolder(folder_.c_str()), S_OK);  // the same row in the folder that holds a.txt
  ASSERT_EQ(list->UserOpenContextMenu(), 1);
  EXPECT_EQ(list->GetContextMenu()->GetItems().size(), 2u);
}

// A file named like the sub-DLName beside it: each row is what its own record says.
TEST_F(FileDialogTest, AFileNamedLikeASubDLNameIsAFile) {
  DefineDLName("P");
  DefineDLName("MSUB", "P");
  FileIn("P", "MSUB", "the file");
  NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
  Open();
  ASSERT_EQ(Column(0), (Lines{"MSUB", "MSUB"}));
  // Both rows read MSUB, and only the Type column tells them apart: row 0 is the sub-DLName and
  // row 1 the file. The clicks below therefore go by row number, as a search by name could not
  // choose between them.
  ASSERT_EQ(Column(2), (Lines{"Folder", ""}));
  List()->UserClickCell(1, 0);
  EXPECT_EQ(SelectedNames(), (Lines{"MSUB"}));
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "MSUB");
  ASSERT_EQ(List()->UserOpenContextMenu(), 1);
  EXPECT_EQ(List()->GetContextMenu()->GetItems().size(), 2u);  // Delete and Rename for the file
  List()->GetContextMenu()->UserDismiss();
  List()->UserClickCell(0, 0);
  ASSERT_EQ(List()->UserOpenContextMenu(), 1);
  EXPECT_TRUE(List()->GetContextMenu()->GetItems().empty());  // nothing for the folder
  List()->GetContextMenu()->UserDismiss();
  // A double click on the file acts as OK and hands back its path, while one on the folder row
  // enters the sub-DLName, which shows after the idle notification.
  List()->UserDoubleClick(1, 0);
  ASSERT_EQ(hostOK_, 1);
  EXPECT_EQ(SelectedPath(), "dlname://P/MSUB");
  List()->UserDoubleClick(0, 0);
  nuvtest::FireIdle(1);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "MSUB");
}

}  // namespace

namespace {

// Compares the run-time description of each class with literals, so a changed class name, base or
// module shows here. The lookup by name must give the very same meta object, not just an equal
// one.
TEST(FileListClasses, AreModuleClassesChainedToTheirToolkitBases) {
  struct Case {
    const NUVMetaClass* meta;
    const char* name;
    const char* base;
  };
  for (const Case& c : {Case{NUVFmuRefreshEditorNotification::MetaObject(), "NUVFmuRefreshEditorNotification",
                             "NUVNotification"},
                        Case{NUVMngtMultiList::MetaObject(), "NUVMngtMultiList", "NUVDlgMultiList"},
                        Case{NUVFmuDLNameDialogBox::MetaObject(), "NUVFmuDLNameDialogBox", "NUVDlgDialog"}}) {
    // Adds the class name to each failure message of the loop, which would otherwise not say which
    // class failed.
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.meta->GetName(), c.name);
    EXPECT_EQ(c.meta->GetKind(), 1);
    EXPECT_STREQ(c.meta->GetLateType(), "NUVNull");
    EXPECT_STREQ(c.meta->GetFWname(), "FileMenu");
    EXPECT_TRUE(c.meta->IsAKindOf(c.base));
    EXPECT_EQ(NUVFindMetaObject(c.name), c.meta);
  }
  NUVFmuRefreshEditorNotification notification;
  EXPECT_STREQ(notification.IsA(), "NUVFmuRefreshEditorNotification");
  EXPECT_EQ(notification.GetAutomaticDeletion(), 0);
}

}  // namespace
