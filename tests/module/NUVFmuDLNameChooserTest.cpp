// The DLName chooser as the host gets it from the DLName environment: built for the chooser style
// bit, driven by the user through its combo, list, editor and search, checked on OK, and read and
// destroyed through the dialog-box interface.
#include <string>
#include <vector>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgEditor.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameChooserDialogBox.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDLNameListTestFixture.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocEnv.h"

namespace {

using Strings = std::vector<std::string>;

// Style 0 gives the file dialog instead, and a second high bit set beside this one does not change
// the outcome.
constexpr int kChooserBit = 0x10000000;
const char* const kSelectOne = "Select one DLName.";

// PARTS (BOLTS with M8, NUTS) and TOOLS, as the host's environment sees them.
class DLNameChooser : public DLNameListTest {
protected:
  // Each parent is defined before the DLNames under it. The tree gives three levels to walk: the
  // roots PARTS and TOOLS, then BOLTS and NUTS, then M8.
  void SetUp() override {
    DLNameListTest::SetUp();
    Define("PARTS");
    Define("BOLTS", "PARTS");
    Define("M8", "BOLTS");
    Define("NUTS", "PARTS");
    Define("TOOLS");
    // The manager finds an environment by its class name, so this checks that the metaclass
    // carries the very name the next line asks for.
    ASSERT_STREQ(NUVFmuDLNameDocEnv::MetaObject()->GetName(), "NUVFmuDLNameDocEnv");
    ASSERT_EQ(NUVFmuDocEnvManager::ProcessManager().GetEnvironment("NUVFmuDLNameDocEnv", environment_), S_OK);
  }
  // Either pointer may be null here, because a failed SetUp or a test that released its own box
  // leaves nothing to release. The box goes before its environment, and both go before the windows
  // and the process manager.
  void TearDown() override {
    if (box_) box_->Release();
    if (environment_) environment_->Release();
    nuvtest::DestroyAllWindows();
    NUVFmuDocEnvManager::ReleaseProcessManager();
    DLNameListTest::TearDown();
  }

  // Asks the environment for a dialog box under the host window, registers the host for its OK and
  // Cancel on the host's own window, and shows it.
  NUVIFmuDialogBox* Ask(int style = kChooserBit) {
    // EXPECT is used because an ASSERT cannot return from a function that gives back a value. The
    // call overwrites box_, so a test that asks twice has to release the first box itself.
    EXPECT_EQ(environment_->GetDialogBox(host_, "Chooser", style, box_, nullptr), S_OK);
    if (!box_) return nullptr;
    // The window is kept beside the box: tests play the user on dialog_ and read the result as the
    // host through box_.
    dialog_ = dynamic_cast<NUVDlgDialog*>(box_->GetDialog());
    // The counters separate an accepted OK from a refused one. UserPressOK returns 1 in both
    // cases, and only an accepted press reaches the host and raises hostOK_.
    host_->AddAnalyseNotificationCB(dialog_, box_->GetOKNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { ++hostOK_; });
    host_->AddAnalyseNotificationCB(dialog_, box_->GetCancelNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { ++hostCancel_; });
    box_->SetTitle("Choose a DLName");
    // The interface takes numbers for visibility: 2 shows the dialog and 4 hides it.
    box_->SetVisibility(2);
    return box_;
  }

  NUVDlgMultiList* Table() const { return dialog_->FindAs<NUVDlgMultiList>("DLNameFrame/DLNameList"); }
  NUVDlgEditor* Editor() const { return dialog_->FindAs<NUVDlgEditor>("Editor"); }
  NUVDlgCombo* LookIn() const { return dialog_->FindAs<NUVDlgCombo>("FrameCmd/Combo/Combo"); }
  std::string EditorText() const { return Editor()->GetText().ConvertToChar(); }
  // A negative selection means that no line is chosen. It reads as an empty text, so GetLine is
  // not called with a negative index.
  std::string ComboShows() const {
    NUVDlgCombo* combo = LookIn();
    const int line = combo->GetSelect();
    return line < 0 ? "" : combo->GetLine(line).ConvertToChar();
  }
  // Names are read from column 2 in row order, so a comparison with Listed checks the sorting as
  // well as the content.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (int r = 0; r < Table()->GetLineCount(); ++r) out.push_back(Table()->GetColumnItem(2, r).ConvertToChar());
    return out;
  }
  // The first match wins. An unlisted name is recorded as a failure and gives -1, which
  // DoubleClick and ClickRow pass on as the row.
  int Row(const std::string& name) const {
    const Strings names = Listed();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }
  // A failed ASSERT in this helper or the next returns from the helper only, and the test that
  // called it goes on.
  void DoubleClick(const std::string& name) { ASSERT_EQ(Table()->UserDoubleClick(Row(name), 2), 1) << name; }
  void ClickRow(const std::string& name) { ASSERT_EQ(Table()->UserClickCell(Row(name), 2), 1) << name; }
  // The string starts empty on each call, so an empty result also stands for a box that left the
  // caller's text alone.
  std::string SelectedPath() {
    NUVUnicodeString path;
    box_->GetSelectedPath(path);
    return path.ConvertToChar();
  }
  NUVFmuDLNameSearch* Search() const { return dialog_->FindAs<NUVFmuDLNameSearch>("Search"); }

  // The fixture holds one reference to the environment and one to the box, and TearDown gives both
  // back. dialog_ is a plain pointer that must not be used once the dialog is destroyed.
  NUVIFmuDocEnv* environment_ = nullptr;
  NUVIFmuDialogBox* box_ = nullptr;
  NUVDlgDialog* dialog_ = nullptr;
  int hostOK_ = 0;
  int hostCancel_ = 0;
};

TEST_F(DLNameChooser, TheChooserBitGivesTheChooserAndNotTheFileDialog) {
  for (int style : {kChooserBit, kChooserBit | static_cast<int>(0x80000000u)}) {
    ASSERT_NE(Ask(style), nullptr);
    EXPECT_STREQ(dialog_->IsA(), "NUVFmuDLNameChooserDialogBox") << style;
    EXPECT_EQ(dynamic_cast<NUVFmuDLNameDialogBox*>(dialog_), nullptr) << style;
    EXPECT_EQ(dialog_->GetStyle(), 0x2000200u) << "a dialog with OK and Cancel whatever was asked";
    EXPECT_FALSE(dialog_->IsAKindOf("NUVFmuDLNameDChooser")) << "its metaclass chains straight to the dialog's";
    EXPECT_TRUE(dialog_->IsAKindOf("NUVDlgDialog"));
    EXPECT_EQ(NUVFmuDLNameDChooser::MetaObject()->GetName(), std::string("NUVFmuDLNameDChooser"));
    // The box is destroyed, released and nulled before the next round. Without the null, TearDown
    // would release it a second time if the next request failed; processing the delayed
    // destructions makes each round start without the old window.
    box_->DestroyDialog();
    box_->Release();
    box_ = nullptr;
    nuvtest::ProcessDelayedDestructions();
  }
  ASSERT_NE(Ask(0), nullptr);
  EXPECT_NE(dynamic_cast<NUVFmuDLNameDialogBox*>(dialog_), nullptr) << "without the bit, the file dialog";
}

// BOLTS, NUTS and M8 are missing from the first list because they have parents; only DLNames
// without one appear under the root line.
TEST_F(DLNameChooser, ItStartsOnTheRootDLNamesWithAnEmptyEditor) {
  Ask();
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "Choose a DLName");
  EXPECT_EQ(ComboShows(), "Root DLNames");
  EXPECT_EQ(Listed(), (Strings{"PARTS", "TOOLS"}));
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(Table()->GetColumnVisibility(3), NUVDialog::Hidden) << "the chooser's list shows names only";
}

TEST_F(DLNameChooser, DoubleClickDescendsAndASingleClickFillsTheEditor) {
  Ask();
  // The list shows one level at a time: below PARTS come BOLTS and NUTS, while M8 stays out
  // because its parent is BOLTS.
  DoubleClick("PARTS");
  EXPECT_EQ(ComboShows(), "PARTS");
  EXPECT_EQ(Listed(), (Strings{"BOLTS", "NUTS"}));
  EXPECT_EQ(EditorText(), "") << "the fill's report comes last";
  ClickRow("NUTS");
  EXPECT_EQ(EditorText(), "NUTS");
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(hostOK_, 1);
  EXPECT_EQ(SelectedPath(), "dlname://NUTS");
  NUVUnicodeString directory;
  box_->GetDirectory(directory);
  EXPECT_EQ(directory.ConvertToChar(), "dlname://NUTS") << "GetDirectory gives the same path";
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The work of walking down a chain of DLNames is linear in its depth: every registry call and every
// name a registry list hands out is counted while the user double-clicks down 2,000 levels. A walk that
// reads the whole list at each level hands out about 2,000,000 names; the bound allows 40 a level.
TEST_F(DLNameChooser, WalkingDownADeepChainAsksTheRegistryForWorkLinearInItsDepth) {
  constexpr int depth = 2000;
  const std::string folder = MakeFolder("deep");
  std::string lines;
  // Each line holds a name, its folders and, from level 1 on, its parent, so C1 ends with C0 and
  // C0 ends after its folders. Parents come before their children, and all levels share one
  // folder.
  for (int level = 0; level < depth; ++level)
    lines += "C" + std::to_string(level) + "\t" + nuvtest::DLNameFoldersText(folder, "C:\\\\deep", "\t") +
             (level ? "\tC" + std::to_string(level - 1) : "") + "\n";
  unsigned int file = 0;
  ASSERT_EQ(NUVFOpen(U(MakeFile("chain.txt", lines)), "r", file), S_OK);
  NUVUnicodeString* names = nullptr;
  int* statuses = nullptr;
  unsigned int count = 0;
  ASSERT_EQ(NUVSysImportDLNames('u', 16, file, 0, names, statuses, count), S_OK);
  // The import hands out two arrays that the caller has to free. The owners take them before the
  // count is checked, so a failed check does not leak them.
  NUVOwnedStringValues ownedNames(names);
  NUVOwnedInts ownedStatuses(statuses);
  NUVFClose(file);
  ASSERT_EQ(count, static_cast<unsigned int>(depth));

  unsigned long long calls = 0;
  // The observer is a plain function pointer and cannot capture, so the counter travels through
  // the data argument.
  NUVDLNameSetCallObserver([](const char*, void* data) { ++*static_cast<unsigned long long*>(data); }, &calls);
  // The registry keeps a running total, so the value before the walk is subtracted later. Names
  // handed out during the import do not count.
  const unsigned long long handedOutBefore = NUVDLNameNamesHandedOut();
  Ask();
  // Double-clicking C0 to C1998 brings up C1999, the last level, which is then clicked. The check
  // of a single row starts at level 1 because the root list also holds PARTS and TOOLS.
  for (int level = 0; level + 1 < depth; ++level) {
    if (level > 0) {
      ASSERT_EQ(Listed(), Strings{"C" + std::to_string(level)});
    }
    DoubleClick("C" + std::to_string(level));
  }
  ClickRow("C" + std::to_string(depth - 1));
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  // Counting stops before SelectedPath is asked, so reading the result adds nothing to the
  // measured work.
  NUVDLNameSetCallObserver(nullptr, nullptr);
  const unsigned long long work = calls + (NUVDLNameNamesHandedOut() - handedOutBefore);
  EXPECT_EQ(SelectedPath(), "dlname://C" + std::to_string(depth - 1));
  // The limit is 40 × 2,000 = 80,000, far enough below 2,000,000 that a walk reading the whole
  // list at each level cannot pass.
  EXPECT_LE(work, 40ull * depth) << calls << " calls";
}

TEST_F(DLNameChooser, UpShowsTheParentLevelAndPutsItIntoTheEditor) {
  Ask();
  DoubleClick("PARTS");
  DoubleClick("BOLTS");
  EXPECT_EQ(Listed(), Strings{"M8"});
  // Up from the BOLTS level shows PARTS again and fills the editor with PARTS, the level now
  // shown, not with BOLTS, the level left. OK then accepts it without a click on a row.
  ASSERT_EQ(dialog_->FindAs<NUVDlgPushButton>("FrameCmd/Combo/Up")->UserPress(), 1);
  EXPECT_EQ(ComboShows(), "PARTS");
  EXPECT_EQ(Listed(), (Strings{"BOLTS", "NUTS"}));
  EXPECT_EQ(EditorText(), "PARTS");
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(SelectedPath(), "dlname://PARTS");
}

TEST_F(DLNameChooser, TheContextMenuNavigatesToo) {
  Ask();
  // The click comes first because DownCtxt descends into the row chosen in the list. The menu is
  // opened again before each choice, as a user would do.
  ClickRow("PARTS");
  auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Table()->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->UserChooseItem("DownCtxt"), 1);
  EXPECT_EQ(Listed(), (Strings{"BOLTS", "NUTS"}));
  ASSERT_EQ(Table()->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->UserChooseItem("UPCtxt"), 1);
  EXPECT_EQ(Listed(), (Strings{"PARTS", "TOOLS"}));
  EXPECT_EQ(ComboShows(), "Root DLNames");
}

// One refused entry: what the user types, and the full text of the error box that must follow.
struct RefusedCase {
  const char* typed;
  const char* text;
};

class DLNameChooserRefuses : public DLNameChooser, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DLNameChooserRefuses, OKWithoutAnExistingDLNameShowsTheErrorAndStaysOpen) {
  const RefusedCase& c = GetParam();
  Ask();
  ASSERT_EQ(Editor()->UserType(c.typed), 1);
  // The press itself succeeds. The refusal shows in the host's counter staying at 0, in one error
  // box, and in a dialog that stays visible with its text kept.
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(hostOK_, 0) << c.typed;
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Shown);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "DLName Selection Error");
  EXPECT_EQ(boxes_.Boxes()[0].text, c.text) << c.typed;
  EXPECT_EQ(EditorText(), c.typed) << "the state is unchanged";
}

// Only a truly empty editor asks for a selection. Three blanks are looked up as a name and appear
// unchanged in the message, and parts is refused although PARTS exists, so the lookup respects
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, DLNameChooserRefuses,
    ::testing::Values(
        RefusedCase{"", kSelectOne},
        RefusedCase{"   ", "The selected DLName,    , does not exists.\nSelect a valid DLName."},
        RefusedCase{"parts", "The selected DLName, parts, does not exists.\nSelect a valid DLName."},
        RefusedCase{"GHOST", "The selected DLName, GHOST, does not exists.\nSelect a valid DLName."}));

// The row and the editor still hold TOOLS after the removal. OK looks the name up in the registry
// again instead of relying on the list it filled earlier.
TEST_F(DLNameChooser, ADLNameRemovedByAnotherProcessIsRefusedAtOK) {
  Ask();
  ClickRow("TOOLS");
  ASSERT_EQ(NUVRemoveDLName(U("TOOLS")), S_OK);  // another process
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(hostOK_, 0);
  EXPECT_EQ(BoxTexts(), Strings{"The selected DLName, TOOLS, does not exists.\nSelect a valid DLName."});
}

TEST_F(DLNameChooser, AClickOnARowWhoseDLNameIsGoneLeavesNoEarlierDLNameToChoose) {
  Ask();
  ClickRow("PARTS");
  ASSERT_EQ(EditorText(), "PARTS");
  ASSERT_EQ(NUVRemoveDLName(U("TOOLS")), S_OK);  // another process
  // The row is still in the list, but its DLName is not in the registry. The click empties the
  // editor; had PARTS stayed there, OK would have handed out a DLName from an earlier click.
  ClickRow("TOOLS");
  EXPECT_EQ(EditorText(), "");
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(hostOK_, 0) << "OK hands out no DLName the user did not choose";
  EXPECT_EQ(SelectedPath(), "");
  EXPECT_EQ(BoxTexts(), Strings{kSelectOne});
}

// The activated row has no level to show, so the chooser falls back to the roots and reads them
// afresh, which is why TOOLS drops out of the list.
TEST_F(DLNameChooser, ActivatingADLNameThatIsGoneShowsTheRootsUnderTheRootLine) {
  Ask();
  ASSERT_EQ(NUVRemoveDLName(U("TOOLS")), S_OK);  // another process
  DoubleClick("TOOLS");
  EXPECT_EQ(ComboShows(), "Root DLNames");
  EXPECT_EQ(Listed(), Strings{"PARTS"});
}

// Closing sends the same notification as the Cancel button. It does not destroy the dialog, so
// Cancel can still be pressed afterwards and the count reaches 2.
TEST_F(DLNameChooser, ClosingTheWindowIsCancel) {
  Ask();
  ASSERT_EQ(dialog_->UserCloseWindow(), 1);
  EXPECT_EQ(hostCancel_, 1);
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  EXPECT_EQ(hostCancel_, 2);
}

TEST_F(DLNameChooser, ASearchWithARowShowsItsLevelAndPutsItIntoTheEditor) {
  Ask();
  ASSERT_EQ(dialog_->FindAs<NUVDlgPushButton>("FrameCmd/PBSearch")->UserPress(), 1);
  NUVFmuDLNameSearch* search = Search();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetMode(), NUVFmuDLNameSearch::DLNamesOnlyMode);
  EXPECT_EQ(search->GetVisibility(), NUVDialog::Shown);
  auto* sub = search->FindAs<NUVDlgCheckButton>("SubDLName");
  ASSERT_NE(sub, nullptr);
  // Toggled only when it is off, since a toggle on a checked button would clear it. M8 lies two
  // levels below the roots, so the search has to include sub-DLNames to find it.
  if (sub->GetState() != NUVDlgCheckButton::On) {
    ASSERT_EQ(sub->UserToggle(), 1);
  }
  ASSERT_EQ(search->FindAs<NUVDlgEditor>("Edt")->UserType("M*"), 1);
  ASSERT_EQ(search->FindAs<NUVDlgPushButton>("Pb")->UserPress(), 1);
  auto* results = search->FindAs<NUVDlgMultiList>("Ml");
  ASSERT_EQ(results->GetLineCount(), 1);
  ASSERT_EQ(results->UserClickCell(0, 1), 1);
  // The reference is taken while the search still exists, because it can be asked for life after
  // the raw pointer has become invalid. The same pattern is used wherever a window is expected to
  // go.
  const NUVCommandRef searchRef(search);
  ASSERT_EQ(search->UserPressOK(), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(searchRef.IsAlive()) << "the chooser released the search";
  // The chooser goes to the level that holds the found DLName: M8 has BOLTS as its parent, so the
  // combo shows BOLTS, the list shows M8, and the editor takes the name.
  EXPECT_EQ(ComboShows(), "BOLTS");
  EXPECT_EQ(Listed(), Strings{"M8"});
  EXPECT_EQ(EditorText(), "M8");
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  EXPECT_EQ(SelectedPath(), "dlname://M8");
}

TEST_F(DLNameChooser, ASearchClosedWithoutARowChangesNothing) {
  Ask();
  DoubleClick("PARTS");
  ClickRow("BOLTS");
  ASSERT_EQ(dialog_->FindAs<NUVDlgPushButton>("FrameCmd/PBSearch")->UserPress(), 1);
  NUVFmuDLNameSearch* search = Search();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetSearchPath().ConvertToChar(), "PARTS") << "the search starts at the level shown";
  const NUVCommandRef searchRef(search);
  // The search is released on this way out too, while the level, the list and the editor stay as
  // they were before it opened.
  ASSERT_EQ(search->UserCloseWindow(), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(searchRef.IsAlive());
  EXPECT_EQ(ComboShows(), "PARTS");
  EXPECT_EQ(Listed(), (Strings{"BOLTS", "NUTS"}));
  EXPECT_EQ(EditorText(), "BOLTS");
}

TEST_F(DLNameChooser, EverySlotAnswersAsTheChooserDoes) {
  Ask();
  ClickRow("TOOLS");
  NUVFmuDocEnv* file = box_->GetDocEnvironment();
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->IsA(), "NUVFmuFileDocEnv");
  // GetDocEnvironment hands out a reference that belongs to the caller.
  file->Release();
  NUVUnicodeString paths[1] = {"untouched"};
  EXPECT_EQ(box_->GetSelectedPaths(paths, 1), S_OK);
  EXPECT_EQ(paths[0].ConvertToChar(), "untouched");
  EXPECT_EQ(SelectedPath(), "dlname://TOOLS");
  EXPECT_EQ(box_->GetSelectionCount(), 1);
  // The fixture's address serves as a recognisable non-null marker and is never used as a
  // document. GetSelectedDocIds leaves it in place, while GetSelectedDocId overwrites it with
  // null.
  NUVIDocId* id = reinterpret_cast<NUVIDocId*>(this);
  NUVIDocId** refs[1] = {&id};
  EXPECT_EQ(box_->GetSelectedDocIds(refs, 1), S_OK);
  EXPECT_EQ(id, reinterpret_cast<NUVIDocId*>(this)) << "slot 5 fills nothing";
  box_->GetSelectedDocId(id);
  EXPECT_EQ(id, nullptr);
  EXPECT_TRUE(box_->GetSelectedExtension().IsEmpty());
  EXPECT_TRUE(box_->GetSelectedFileType().IsEmpty());
  NUVUnicodeString labels[] = {"Parts"};
  NUVString patterns[] = {"*.prt"};
  box_->SetFilters(labels, patterns, 1);
  box_->SetActiveFilter(0);
  EXPECT_EQ(box_->GetActiveFilter(), 0);
  box_->SetDirectory("PARTS");
  box_->SetFileName("name");
  EXPECT_EQ(Listed(), (Strings{"PARTS", "TOOLS"})) << "slots 9, 10, 12 and 14 change nothing";
  EXPECT_EQ(EditorText(), "TOOLS");
  NUVUnicodeString directory;
  box_->GetDirectory(directory);
  EXPECT_EQ(directory.ConvertToChar(), "dlname://TOOLS");
  EXPECT_EQ(box_->IsReadOnlyRequested(), 0);
  // The status is E_FAIL even with a live dialog and a chosen DLName, so a host cannot read
  // success from it. The answer is the same after the dialog is gone.
  EXPECT_EQ(box_->GetStatus(), E_FAIL);
  box_->SetTitle("Pick");
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "Pick");
  EXPECT_EQ(box_->GetVisibility(), 2u);
  box_->SetVisibility(4);
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(box_->GetVisibility(), 4u);
  EXPECT_EQ(box_->GetDialog(), dialog_);
  EXPECT_EQ(box_->GetOKNotification(), dialog_->GetDiaOKNotification());
  EXPECT_EQ(box_->GetCancelNotification(), dialog_->GetDiaCANCELNotification());
  const NUVCommandRef alive(dialog_);
  box_->DestroyDialog();
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(alive.IsAlive());
  EXPECT_EQ(box_->GetStatus(), E_FAIL) << "the adapter outlives its dialog safely";
}

TEST_F(DLNameChooser, AnEmptyEditorLeavesTheCallersTextAndCountsOneSelection) {
  Ask();
  NUVUnicodeString path("as it was");
  box_->GetSelectedPath(path);
  EXPECT_EQ(path.ConvertToChar(), "as it was");
  // The count is 1 without any choice, just as it is with TOOLS chosen, so it does not tell a host
  // whether there is a path to read.
  EXPECT_EQ(box_->GetSelectionCount(), 1);
}

// The host's request, as the host makes it: everything through the interfaces, the user's choice
// through the window the interface hands out.
TEST_F(DLNameChooser, TheTypicalRequestThroughTheInterfacesOnly) {
  // A local box is used and box_ stays null, so the Release at the end of this test is the only
  // one.
  NUVIFmuDialogBox* box = nullptr;
  ASSERT_EQ(environment_->GetDialogBox(host_, "ChooseDLName", kChooserBit, box, nullptr), S_OK);
  ASSERT_NE(box, nullptr);
  NUVDialog* window = box->GetDialog();
  std::string received;
  // The path is read before DestroyDialog, and the dialog is destroyed from inside its own OK
  // notification.
  host_->AddAnalyseNotificationCB(window, box->GetOKNotification(), [&](NUVCommand*, NUVNotification*, void*) {
    NUVUnicodeString path;
    box->GetSelectedPath(path);
    received = path.ConvertToChar();
    box->DestroyDialog();
  });
  box->SetTitle("Choose the DLName of the project");
  box->SetVisibility(2);
  // The user descends into PARTS and picks BOLTS.
  auto* list = window->FindAs<NUVDlgMultiList>("DLNameFrame/DLNameList");
  ASSERT_NE(list, nullptr);
  // Row 0 means two different DLNames here. The double click hits PARTS among the roots, the list
  // is filled again, and the click then hits BOLTS.
  ASSERT_EQ(list->UserDoubleClick(0, 2), 1);
  ASSERT_EQ(list->UserClickCell(0, 2), 1);
  const NUVCommandRef alive(window);
  ASSERT_EQ(dynamic_cast<NUVDlgDialog*>(window)->UserPressOK(), 1);
  EXPECT_EQ(received, "dlname://BOLTS");
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(alive.IsAlive());
  // Destroying the dialog does not give back the interface, so the host still releases the box.
  box->Release();
}

}  // namespace
