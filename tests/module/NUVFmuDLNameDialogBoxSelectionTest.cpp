// The File Selection dialog: what selecting rows, double-clicking and typing give as selected names,
// editor text and preview; what the host reads back after OK; Cancel, closing and what is kept.
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuFilePreviewFrame.h"
#include "NUVIDocId.h"
#include "NUVFmuServices.h"

namespace {

using Lines = std::vector<std::string>;

// Clicking rows, typing and the search all end in one list of selected names, from which the
// paths, the document ids and the paths recorded on OK are made. The tests drive one of these ways
// in and compare several of the ways out. Each test starts in P.
class Selection : public FileDialogTest {
protected:
  // P holds two text files and the sub-DLName Sub, which holds inner.txt.
  void SetUp() override {
    FileDialogTest::SetUp();
    DefineDLName("P");
    DefineDLName("Sub", "P");
    DefineDLName("Other");
    FileIn("P", "report.txt", "first line\nsecond line\n");
    FileIn("P", "notes.md", "# notes");
    FileIn("Sub", "inner.txt");
    NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
  }
  // Asks the dialog for count paths and returns the buffer as it is afterwards. The entries start
  // as "unset", so a test can tell an entry the dialog left alone from one it made empty. The
  // buffer has at least one element, so data() points to a real string even for a count of 0. The
  // call must return S_OK also when the count is wrong.
  std::vector<std::string> Paths(int count) {
    std::vector<NUVUnicodeString> paths(static_cast<std::size_t>(count > 0 ? count : 1), NUVUnicodeString("unset"));
    EXPECT_EQ(dialog_->GetSelectedPaths(paths.data(), count), S_OK);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(paths[static_cast<std::size_t>(i)].ConvertToChar());
    return out;
  }
  NUVFmuFilePreviewFrame* Preview() const { return dialog_->FindAs<NUVFmuFilePreviewFrame>("PreviewFrame"); }
};

TEST_F(Selection, OneFileShowsItsNameWithoutExtensionAndItsPreview) {
  Open();
  Click("report.txt");
  // For a single clicked file the editor drops the extension while the selected name keeps it, so
  // the path cannot be made from the editor text alone.
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "report");
  EXPECT_EQ(SelectedNames(), (Lines{"report.txt"}));
  EXPECT_EQ(SelectedPath(), "dlname://P/report.txt");
  ASSERT_NE(Preview(), nullptr);
  EXPECT_EQ(Preview()->GetPreviewPath().ConvertToChar(), "dlname://P/report.txt");
  ASSERT_EQ(Preview()->GetPreviewLines().size(), 2u);
  EXPECT_EQ(Preview()->GetPreviewLines()[0].ConvertToChar(), "first line");
  // The frame is read once more after this call, which works because the delayed destructions have
  // not been processed yet.
  dialog_->DestroyDialog();
  EXPECT_EQ(Preview()->GetPreviewPath().ConvertToChar(), "");  // cleaned before the window goes
}

TEST_F(Selection, ABinaryFileShowsItsTypeAndSize) {
  // The length is passed because the content starts with a zero byte: built from the literal
  // alone, the string would end there and the file would be empty. The four bytes are the "4
  // bytes" of the preview.
  FileIn("P", "model.prt", std::string("\0\1\2\3", 4));
  Open();
  Click("model.prt");
  ASSERT_NE(Preview(), nullptr);
  std::vector<std::string> lines;
  for (const NUVUnicodeString& line : Preview()->GetPreviewLines()) lines.push_back(line.ConvertToChar());
  EXPECT_EQ(lines, (Lines{"PRT file", "4 bytes"}));
}

TEST_F(Selection, SeveralFilesAreQuotedOneAfterTheOther) {
  Open(Multiple);
  Click("notes.md");
  Click("report.txt", /*add=*/true);
  // With more than one file each name keeps its extension and stands in its own quotes, with
  // nothing between the pairs. This is the form that a typed text is split by as well.
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "\"notes.md\"\"report.txt\"");
  EXPECT_EQ(SelectedNames(), (Lines{"notes.md", "report.txt"}));
  EXPECT_EQ(Paths(2), (Lines{"dlname://P/notes.md", "dlname://P/report.txt"}));
}

TEST_F(Selection, WithoutTheMultipleStyleOneRowAtATime) {
  Open();
  Click("notes.md");
  // The request to add the row is ignored without the Multiple style: the second click replaces
  // the first choice.
  Click("report.txt", /*add=*/true);
  EXPECT_EQ(SelectedNames(), (Lines{"report.txt"}));
}

TEST_F(Selection, AFolderRowKeepsTheSelectionAndADoubleClickEntersIt) {
  Open();
  Click("report.txt");
  // Sub is a folder, so a single click on it leaves the chosen file, the editor text and the
  // selected names as they were.
  Click("Sub");
  EXPECT_EQ(SelectedNames(), (Lines{"report.txt"}));
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "report");
  ASSERT_EQ(List()->UserDoubleClick(RowOf("Sub"), 0), 1);
  EXPECT_EQ(hostOK_, 0);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Sub");
  EXPECT_EQ(ComboLines(), (Lines{"Other", "P", "     Sub"}));
  // The current DLName and the combo change at once, but the list is filled in idle time. Without
  // this step the rows of the new DLName could not be expected yet.
  nuvtest::FireIdle(1);
  EXPECT_EQ(Column(0), (Lines{"inner.txt"}));
}

TEST_F(Selection, DoubleClickingAFileConfirmsIt) {
  Open();
  // No click comes first: the double-click both selects the file and confirms it.
  ASSERT_EQ(List()->UserDoubleClick(RowOf("report.txt"), 0), 1);
  EXPECT_EQ(hostOK_, 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.ToList().Size(), 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/report.txt");
}

TEST_F(Selection, DocumentIdsOfTheChosenFilesComeFromTheFileEnvironment) {
  Open(Multiple);
  Type("\"report.txt\"\"missing.txt\"\"notes.md\"");
  NUVIDocId* ids[3] = {nullptr, nullptr, nullptr};
  NUVIDocId** refs[3] = {&ids[0], &ids[1], &ids[2]};
  EXPECT_EQ(dialog_->GetSelectedDocIds(refs, 2), S_OK);  // a wrong count fills nothing
  EXPECT_EQ(ids[0], nullptr);
  EXPECT_EQ(dialog_->GetSelectedDocIds(refs, 3), S_OK);
  ASSERT_NE(ids[0], nullptr);
  EXPECT_EQ(ids[0]->GetLocation().ConvertToChar(), nuvtest::NativePath(InHome("dl/P/report.txt")));
  EXPECT_EQ(ids[0]->GetType().ConvertToChar(), "txt");
  EXPECT_EQ(ids[1], nullptr);  // no file there
  ASSERT_NE(ids[2], nullptr);
  EXPECT_EQ(ids[2]->GetType().ConvertToChar(), "md");
  NUVIDocId* first = nullptr;
  dialog_->GetSelectedDocId(first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLocation(), ids[0]->GetLocation());
  for (NUVIDocId* id : {ids[0], ids[2], first}) id->Release();
}

struct TypedCase {
  const char* typed;
  Lines names;
};

class TypedNames : public Selection, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNames, BecomeTheSelectedNames) {
  Open(Multiple);
  Type(GetParam().typed);
  EXPECT_EQ(SelectedNames(), GetParam().names) << GetParam().typed;
}

// Blanks between quoted names are skipped, but blanks inside the quotes belong to the name. A
// quote that is never closed runs to the end of the text. Empty quotes give no name at all,
// whereas an empty text gives one name that is empty.
INSTANTIATE_TEST_SUITE_P(Texts, TypedNames,
                         ::testing::Values(TypedCase{"report.txt", {"report.txt"}},
                                           TypedCase{"\"a.txt\"\"b.txt\"", {"a.txt", "b.txt"}},
                                           TypedCase{"\"a.txt\"  \"b c.txt\" ", {"a.txt", "b c.txt"}},
                                           TypedCase{"\"only.txt", {"only.txt"}},
                                           TypedCase{"\"\"", {}},
                                           TypedCase{"", {""}}));

TEST_F(Selection, ANameWithItsOwnFolderIsComposedThere) {
  Open(Multiple);
  // A physical folder of this system: rooted here, with its drive on Windows.
  const std::string physical = nuvtest::onWindows ? "C:/abs/z.txt" : "/abs/z.txt";
  // Each name is placed by itself: "Other/x.txt" goes to the DLName Other and not into a folder of
  // P, while "y.txt" has no folder part and goes to the current DLName P.
  Type("\"Other/x.txt\"\"y.txt\"\"Other/readme\"\"" + physical + "\"");
  // A folder that is no DLName is taken as a physical folder.
  EXPECT_EQ(Paths(4), (Lines{"dlname://Other/x.txt", "dlname://P/y.txt", "dlname://Other/readme", physical}));
  // The first path is the whole typed text in the current DLName.
  EXPECT_EQ(SelectedPath(), "dlname://P/Other/x.txt");
}

// A folder part that is neither a DLName nor a physical folder gives no logical path: OK says so
// and hands the host nothing, instead of confirming an empty path.
TEST_F(Selection, OKRefusesANameThatNoLogicalPathPlaces) {
  Open(Multiple);
  // The first name could be placed without trouble, yet one name that cannot be placed refuses the
  // whole selection, so the host never gets part of it.
  Type("\"y.txt\"\"NOPE/x.txt\"");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind("NOPE/x.txt\n", 0), 0u) << boxes_.Boxes()[0].text;
  EXPECT_TRUE(NUVFmuPrivateServices::_sLastSelectedPath.IsEmpty());
  // The same window accepts the corrected text, because Other is a DLName.
  Type("\"y.txt\"\"Other/x.txt\"");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
}

TEST_F(Selection, AWrongCountFillsNothing) {
  Open(Multiple);
  Type("\"a.txt\"\"b.txt\"");
  // The selection holds two names, so 1 is too small and 3 too large. The dialog fills neither
  // partly: the entries keep "unset", and the call inside Paths still reports S_OK.
  EXPECT_EQ(Paths(1), (Lines{"unset"}));
  EXPECT_EQ(Paths(3), (Lines{"unset", "unset", "unset"}));
}

TEST_F(Selection, OKHandsTheHostOneLogicalPathPerNameAndRemembersTheDLName) {
  Open(Multiple);
  LookIn()->UserSelectLine(0);  // Other
  // The new DLName is listed before the names are typed, so that the listing still due cannot come
  // between typing and OK.
  nuvtest::FireIdle(1);
  Type("\"one.txt\"\"two.txt\"");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
  Lines last;
  for (const NUVUnicodeString& p : NUVFmuPrivateServices::_sLastSelectedPath.ToList()) last.push_back(p.ConvertToChar());
  EXPECT_EQ(last, (Lines{"dlname://Other/one.txt", "dlname://Other/two.txt"}));
  // The selection stays readable after OK, until the dialog is destroyed.
  EXPECT_EQ(Paths(2), last);
  NUVRect rect;
  dialog_->GetRectDimensions(rect);
  // OK also stores the width of the window in setting 3.
  EXPECT_EQ(NUVDocEnvSettings::Get(3), rect.dx);
  dialog_->DestroyDialog();
  nuvtest::ProcessDelayedDestructions();
  // The new dialog opens in Other, where OK was pressed, and no longer in P, which SetUp had
  // recorded.
  Open();
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Other");
}

TEST_F(Selection, AnEmptyFileNameKeepsTheDialogOpen) {
  Open();
  PressOK();
  // A name is typed first and then cleared, so that the second OK shows that the earlier name does
  // not live on behind the empty editor. The first OK covers an editor that was never filled.
  Type("report");
  FileName()->UserType("");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
}

TEST_F(Selection, CancelAndClosingReachTheHost) {
  Open();
  dialog_->UserPressCancel();
  EXPECT_EQ(hostCancel_, 1);
  // Closing the window counts as cancelling. The dialog still exists after the first cancel, as
  // destroying it is left to the host, so the second one arrives too.
  dialog_->UserCloseWindow();
  EXPECT_EQ(hostCancel_, 2);
  EXPECT_EQ(hostOK_, 0);
}

TEST_F(Selection, TheReadOnlyChoice) {
  Open();
  auto* readOnly = dialog_->FindAs<NUVDlgCheckButton>("OpenAsReadOnlyCheckButton");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(dialog_->IsReadOnlyRequested(), 0);
  readOnly->UserToggle();
  EXPECT_EQ(dialog_->IsReadOnlyRequested(), 1);
}

TEST_F(Selection, TheLastDLNameIsRecordedAtDestructionOnlyWithTheOlderBehaviour) {
  for (int gate : {1, 0}) {
    SCOPED_TRACE(gate);
    NUVFmuPrivateServices::SetCompatibilityGate(38, gate);
    // P is recorded again in each pass, so that the result of one pass cannot be the starting
    // point of the next.
    NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
    Open();
    LookIn()->UserSelectLine(0);  // Other
    dialog_->DestroyDialog();
    nuvtest::ProcessDelayedDestructions();
    // Nobody pressed OK. With gate 1 the move to Other is therefore forgotten and P stays
    // recorded; with gate 0 the DLName shown last is recorded when the dialog goes.
    EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName("NUVFmuDLNameDocEnv").ConvertToChar(), gate ? "P" : "Other");
  }
}

TEST_F(Selection, TwoDialogsShareTheirTextsAndKeepThemForTheOther) {
  Open();
  // Open replaces dialog_, so the first dialog has to be kept here to be destroyed later.
  NUVFmuDLNameDialogBox* first = dialog_;
  Open();
  first->DestroyDialog();
  nuvtest::ProcessDelayedDestructions();
  // The remaining dialog lists P again after the other one is gone, so the texts checked below are
  // fetched at a time when only it can still hold them.
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  EXPECT_EQ(List()->GetColumnTitle(1).ConvertToChar(), "Size");
  EXPECT_EQ(Column(2)[0], "Folder");
}

TEST_F(Selection, InAPlainListingAFolderIsNeverHandedBack) {
  // Both switches are set before Open, so the dialog is built with them.
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  NUVDocEnvSettings::Set(2, 1);
  MakeFolder("dl/P/inner");
  Open();
  Click("inner");  // selecting shows no box: the folder is told once, on OK
  EXPECT_TRUE(boxes_.Boxes().empty());
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].title, "Folder selected");
  EXPECT_TRUE(NUVFmuPrivateServices::_sLastSelectedPath.IsEmpty());
  // The refusal is not final: choosing a file afterwards replaces the folder, and OK confirms it.
  Click("report.txt");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
}

TEST_F(Selection, AFileWithoutNamePartIsChosenBySelectingIt) {
  FileIn("P", ".stp");
  Open();
  Click(".stp");
  // Cutting the extension would leave nothing, and an empty editor keeps the dialog open on OK.
  // The editor therefore shows the whole name here, unlike "report" for report.txt.
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), ".stp");
  PressOK();
  ASSERT_EQ(hostOK_, 1);
  ASSERT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.Size(), 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/.stp");
}

TEST_F(Selection, EnterInTheFileNameConfirmsAsOKDoes) {
  Open();
  Click("report.txt");
  // The editor holds only "report" at this point, yet the recorded path ends in report.txt: Enter
  // confirms the selected file and not the bare text.
  ASSERT_EQ(FileName()->UserPressEnter(), 1);
  ASSERT_EQ(hostOK_, 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/report.txt");
}

// A typed name of a folder is never handed back: a sub-DLName folder of the list opens, as a
// double-click does; a plain folder and "." or ".." are refused with a box that says why.
struct TypedFolderCase {
  const char* typed;
  const char* boxText;  // null: no box
  const char* current;  // the DLName listed afterwards
};

const char kFolderSelected[] = "A folder cannot be opened as a document.\nPlease select a file.";

class TypedFolders : public Selection, public ::testing::WithParamInterface<TypedFolderCase> {};

// Cuts the indentation that shows the depth in the combo: "     Sub" gives "Sub". The line must
// hold at least one character that is not a blank; otherwise the search gives npos and substr
// throws std::out_of_range.
std::string StripBlanks(const std::string& line) { return line.substr(line.find_first_not_of(' ')); }

// There are two outcomes. A refused name shows one box and leaves the dialog in P. A sub-DLName
// shows no box, empties the editor and becomes current. In both the host hears nothing, no path is
// recorded, and the combo has to select the DLName that is current.
TEST_P(TypedFolders, AreNeverHandedBack) {
  const TypedFolderCase& c = GetParam();
  MakeFolder("dl/P/plain");
  Open(Multiple);
  Type(c.typed);
  PressOK();
  EXPECT_EQ(hostOK_, 0) << c.typed;
  EXPECT_TRUE(NUVFmuPrivateServices::_sLastSelectedPath.IsEmpty()) << c.typed;
  if (c.boxText) {
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.typed;
    EXPECT_EQ(boxes_.Boxes()[0].key, "error");
    EXPECT_EQ(boxes_.Boxes()[0].text, c.boxText) << c.typed;
  } else {
    EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
    EXPECT_EQ(FileName()->GetText().ConvertToChar(), "");
  }
  nuvtest::FireIdle(1);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), c.current) << c.typed;
  EXPECT_EQ(StripBlanks(LookIn()->GetLine(LookIn()->GetSelect()).ConvertToChar()), c.current) << c.typed;
}

// A single folder among several names refuses them all, as in the third case. "Sub/../report.txt"
// would lead back to an existing file of P, but a ".." anywhere in the name is enough to refuse
// it. "Sub" is the only case that opens something.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedFolders,
    ::testing::Values(TypedFolderCase{"Sub", nullptr, "Sub"}, TypedFolderCase{"plain", kFolderSelected, "P"},
                      TypedFolderCase{"\"report.txt\"\"plain\"", kFolderSelected, "P"},
                      TypedFolderCase{"..", "\"..\" names a folder, not a file.\n  Please type a file name.", "P"},
                      TypedFolderCase{".", "\".\" names a folder, not a file.\n  Please type a file name.", "P"},
                      TypedFolderCase{"Sub/../report.txt",
                                      "\"..\" names a folder, not a file.\n  Please type a file name.", "P"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Selection, FileTypesOfTheSessionAreOffered) {
  Open();
  // A second row is needed because filter 1 is made active below.
  ASSERT_GT(Types()->GetLineCount(), 1);
  EXPECT_EQ(Types()->GetLine(0).ConvertToChar(), "All Files (*.*)");
  EXPECT_EQ(Types()->GetSelect(), 0);
  EXPECT_EQ(dialog_->GetSelectedFileType().ConvertToChar(), "All Files (*.*)");
  // The row for all files has a label but stands for no single extension, so the extension is
  // empty while the type is not.
  EXPECT_EQ(dialog_->GetSelectedExtension().ConvertToChar(), "");
  dialog_->SetActiveFilter(1);
  EXPECT_EQ(dialog_->GetActiveFilter(), 1);
  EXPECT_EQ(dialog_->GetSelectedFileType(), Types()->GetLine(1));
  dialog_->SetActiveFilter(99);  // outside the rows: nothing selected, no type
  EXPECT_EQ(dialog_->GetActiveFilter(), -1);
  EXPECT_EQ(dialog_->GetSelectedFileType().ConvertToChar(), "");
  EXPECT_EQ(dialog_->GetSelectedExtension().ConvertToChar(), "");
  nuvtest::FireIdle(1);  // and the folder is listed again: without a type only the folders show
  EXPECT_EQ(Column(0), (Lines{"Sub"}));
}

TEST_F(Selection, TheWindowTextsOfFileSelection) {
  Open();
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "File Selection");
  // The blanks at the end belong to the label and are compared too. The two labels checked here
  // differ from those of Save As.
  EXPECT_EQ(dialog_->Find("LookInLabel")->GetTitle().ConvertToChar(), "Look in:    ");
  EXPECT_EQ(dialog_->Find("FilesOfTypeLabel")->GetTitle().ConvertToChar(), "Files of type:    ");
  EXPECT_EQ(dialog_->Find("FileNameLabel")->GetTitle().ConvertToChar(), "File name:");
  EXPECT_EQ(dialog_->Find("SearchButton")->GetIconName().Str(), "I_DLNameSearch");
  EXPECT_EQ(Up()->GetIconName().Str(), "I_FolderUp");
  EXPECT_NE(dialog_->Find("PreviewFrame"), nullptr);
  EXPECT_NE(dialog_->Find("OpenAsReadOnlyCheckButton"), nullptr);
  EXPECT_EQ(dialog_->GetResourceFilename(0).Str(), "NUVFmuDLNameDialogBox");
  EXPECT_STREQ(dialog_->IsA(), "NUVFmuDLNameDialogBox");
  EXPECT_TRUE(dialog_->IsAKindOf("NUVDlgDialog"));
}

}  // namespace

namespace {

// Runs the search as a user would: PressSearch opens it from the dialog, PickFound searches,
// selects rows and presses OK, and the result then shows in the file dialog. After that OK the
// search dialog is gone, so its pointer must not be used again.
class SearchFromTheDialog : public Selection {
protected:
  // The user presses Search; the search dialog opens from the current DLName.
  NUVFmuDLNameSearch* PressSearch() {
    EXPECT_EQ(dialog_->FindAs<NUVDlgPushButton>("SearchButton")->UserPress(), 1);
    auto* search = dialog_->FindAs<NUVFmuDLNameSearch>("Search");
    EXPECT_NE(search, nullptr);
    return search;
  }
  // In the search dialog: search for every name with the sub-DLNames, select the rows named names,
  // press OK. The names come back in the order of the result list.
  Lines PickFound(NUVFmuDLNameSearch* search, const Lines& names) {
    Lines picked;
    PickRows(search, names, picked);
    return picked;
  }
  // This part is a function of its own because the ASSERT macros need a void return type; the
  // result goes out through picked. When a check fails, picked may be incomplete, so callers that
  // index it test its size first.
  void PickRows(NUVFmuDLNameSearch* search, const Lines& names, Lines& picked) {
    auto* sub = search->FindAs<NUVDlgCheckButton>("SubDLName");
    // The button is toggled only when it is not on yet, since a toggle would otherwise switch the
    // sub-DLNames off and inner.txt in Sub would not be found.
    if (sub->GetState() != NUVDlgCheckButton::On) sub->UserToggle();
    ASSERT_EQ(search->FindAs<NUVDlgEditor>("Edt")->UserType("*"), 1);
    ASSERT_EQ(search->FindAs<NUVDlgPushButton>("Pb")->UserPress(), 1);
    auto* results = search->FindAs<NUVDlgMultiList>("Ml");
    std::vector<int> rows;
    // The rows are the outer loop, so both rows and picked follow the order of the result list,
    // whatever the order in names.
    for (int r = 0; r < results->GetLineCount(); ++r)
      for (const std::string& name : names)
        if (results->GetColumnItem(1, r).ConvertToChar() == name) {
          rows.push_back(r);
          picked.push_back(name);
        }
    // A name missing from the results makes the count too small and one listed twice makes it too
    // large; either way the test stops before a wrong set of rows is selected.
    ASSERT_EQ(rows.size(), names.size());
    ASSERT_EQ(results->UserSelectRows(rows, 1), 1);
    ASSERT_EQ(search->UserPressOK(), 1);
  }
};

TEST_F(SearchFromTheDialog, OneFoundFileBecomesTheFileName) {
  Open();
  NUVFmuDLNameSearch* search = PressSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetSearchPath().ConvertToChar(), "P");
  EXPECT_EQ(search->GetMode(), NUVFmuDLNameSearch::DLNamesAndFilesMode);
  // The reference is taken while the search still exists, so that its release can be checked
  // afterwards without touching the raw pointer.
  NUVCommandRef alive(search);
  PickFound(search, {"inner.txt"});
  EXPECT_FALSE(alive.IsAlive());  // released once its result arrived
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Sub");
  // A found file appears with its extension, whereas a clicked one is shown without it.
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "inner.txt");
  EXPECT_EQ(SelectedPath(), "dlname://Sub/inner.txt");
}

TEST_F(SearchFromTheDialog, SeveralFoundFilesKeepTheirDLNames) {
  Open(Multiple);
  // The order of the result list is not fixed here, so the expected texts are built from picked.
  // If inner.txt comes first, the editor holds "Sub/inner.txt""P/report.txt" and Sub becomes
  // current.
  Lines picked = PickFound(PressSearch(), {"report.txt", "inner.txt"});
  ASSERT_EQ(picked.size(), 2u);
  auto dlnameOf = [](const std::string& file) { return std::string(file == "inner.txt" ? "Sub" : "P"); };
  // The first found file's DLName becomes current; each file keeps its own.
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), dlnameOf(picked[0]));
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "\"" + dlnameOf(picked[0]) + "/" + picked[0] + "\"\"" +
                                                       dlnameOf(picked[1]) + "/" + picked[1] + "\"");
  EXPECT_EQ(Paths(2), (Lines{"dlname://" + dlnameOf(picked[0]) + "/" + picked[0],
                             "dlname://" + dlnameOf(picked[1]) + "/" + picked[1]}));
  PressOK();
  EXPECT_EQ(hostOK_, 1);
}

// Names come back from the search as they are, whatever characters they hold. A Windows folder cannot
// hold a name with a double quote (the editor's own separator): there the name has single quotes, a
// comma and a hash.
#ifndef _WIN32
const std::string kQuoted = "say \"hi\".txt";
#else
const std::string kQuoted = "say 'hi', #1.txt";
#endif

TEST_F(SearchFromTheDialog, AFoundNameWithQuotesIsOneFile) {
  FileIn("P", kQuoted);
  Open(Multiple);
  PickFound(PressSearch(), {kQuoted});
  // Typed into this editor, double quotes would separate names. A name from the search must not be
  // split that way, so exactly one selected name is expected, equal to the name of the file.
  EXPECT_EQ(SelectedNames(), (Lines{kQuoted}));
  PressOK();
  ASSERT_EQ(hostOK_, 1);
  ASSERT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.Size(), 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/" + kQuoted);
  EXPECT_EQ(SelectedPath(), "dlname://P/" + kQuoted);
}

TEST_F(SearchFromTheDialog, SeveralFoundNamesWithQuotesStayWhole) {
  FileIn("P", kQuoted);
  Open(Multiple);
  Lines picked = PickFound(PressSearch(), {kQuoted, "inner.txt"});
  ASSERT_EQ(picked.size(), 2u);
  PressOK();
  ASSERT_EQ(hostOK_, 1);
  ASSERT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.Size(), 2);
  for (int i = 0; i < 2; ++i) {
    std::string dlname = picked[static_cast<std::size_t>(i)] == "inner.txt" ? "Sub" : "P";
    // The recorded paths count from 1 and picked counts from 0, hence i + 1. The paths must come
    // in the order of the result list, each in the DLName where its file was found.
    EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[i + 1].ConvertToChar(),
              "dlname://" + dlname + "/" + picked[static_cast<std::size_t>(i)]);
  }
}

TEST_F(SearchFromTheDialog, ClosingTheSearchChangesNothing) {
  Open();
  Click("report.txt");
  NUVFmuDLNameSearch* search = PressSearch();
  NUVCommandRef alive(search);
  // Closing the search releases it just as a result does, but the file chosen before stays
  // selected and the editor keeps its text.
  search->UserCloseWindow();
  EXPECT_FALSE(alive.IsAlive());
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "report");
  EXPECT_EQ(SelectedNames(), (Lines{"report.txt"}));
}

}  // namespace
