// The DLName document chooser as a host command uses it: asked of the environment, forwarding to
// its file dialog, document ids of the chosen files in order with missing ids reported, the start
// location, the destination access, and a dialog destroyed under it.
#include <gtest/gtest.h>

#include "NUVFmuDLNameEnvTestFixture.h"
#include "NUVFmuDocChooserOptions.h"
#include "NUVIFmuDestinationAccess.h"
#include "NUVIFmuLocationSource.h"
#include "NUVRawCollPV.h"

namespace {

// A host object that tells the chooser where to start, or fails.
class StartAt : public NUVIFmuLocationSource {
public:
  // The answer is fixed when the object is made: S_OK hands out the path, and a failing code such
  // as E_FAIL plays a host object that cannot tell its location.
  StartAt(const std::string& path, HRESULT answer = S_OK) : path_(path), answer_(answer) {}
  HRESULT GetLocationPath(NUVUnicodeString& path) override {
    // A failing answer leaves the caller's path as it was, so the chooser learns of the failure
    // from the HRESULT alone.
    if (SUCCEEDED(answer_)) path = path_.c_str();
    return answer_;
  }

private:
  std::string path_;
  HRESULT answer_;
};

// Asks the environment for a chooser and points the inherited dialog_ at the file dialog behind
// it, so the base fixture's helpers for rows, combos and the file name work on the chooser's own
// dialog. The usual path is AskChooser, then Choose or LookInto, then the chooser's answers. The
// test owns the chooser and releases it.
class DocChooser : public DLNameEnvTest {
protected:
  NUVIFmuDocChooser* AskChooser(int style = Multiple, NUVIFmuLocationSource* source = nullptr) {
    NUVIFmuDocChooser* chooser = nullptr;
    // A failure here is recorded but does not stop the helper; the null chooser goes back to the
    // caller, which is why the tests assert on it before use.
    EXPECT_EQ(Environment()->GetDocChooser(host_, "Chooser", style, source, 0, 0, chooser), S_OK);
    if (chooser) {
      NUVDialog* dialog = nullptr;
      chooser->GetDialog(dialog);
      // The cast is unchecked and holds as long as the environment builds its choosers on this
      // dialog class. Without a chooser dialog_ keeps its earlier value.
      dialog_ = static_cast<NUVFmuDLNameDialogBox*>(dialog);
    }
    return chooser;
  }
  // The user picks the DLName in the "Look in" combo.
  void LookInto(const std::string& dlname) {
    std::vector<std::string> lines = ComboLines();
    // Combo lines may be indented, so leading blanks are cut before the comparison: "  Bolts"
    // matches "Bolts". A line must hold some other character, or there is no start position for
    // substr.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].substr(lines[i].find_first_not_of(' ')) == dlname) LookIn()->UserSelectLine(static_cast<int>(i));
    // The listing runs on idle, so it has to be let through before a test clicks a row of the new
    // folder.
    Idle();
    // A fatal assertion leaves this helper only; a caller such as Choose carries on with its next
    // step.
    ASSERT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), dlname);
  }
  // Shows the chooser, looks into "Parts", picks the rows of names and presses OK.
  void Choose(NUVIFmuDocChooser* chooser, const std::vector<std::string>& names) {
    chooser->SetVisibility(2);
    Idle();
    LookInto("Parts");
    // The first click is a plain one and starts the selection; the later ones (i > 0) are
    // Ctrl-clicks that add to it.
    for (std::size_t i = 0; i < names.size(); ++i) Click(names[i], i > 0);
    PressOK();
  }
  std::vector<std::string> Ids(const NUVRawCollPV& ids) {
    std::vector<std::string> out;
    // The list counts from 1 to Size(), unlike the vectors around it.
    for (int i = 1; i <= ids.Size(); ++i) {
      auto* id = static_cast<NUVIDocId*>(ids[i]);
      out.push_back(IdText(id));
      // The ids are released as they are read, so a list can go through here once; its pointers
      // must not be used afterwards. A null entry becomes the text "null" and has nothing to
      // release.
      if (id) id->Release();
    }
    return out;
  }
};

TEST_F(DocChooser, ForwardsToItsFileDialog) {
  NUVIFmuDocChooser* chooser = AskChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_NE(dialog_, nullptr);
  EXPECT_EQ(chooser->SetTitle("Pick parts"), S_OK);
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "Pick parts");
  const NUVUnicodeString labels[] = {"Part (*.prt)", "Assembly (*.asm)"};
  const NUVString patterns[] = {"*.prt", "*.asm"};
  EXPECT_EQ(chooser->SetFilters(labels, patterns, 2), S_OK);
  EXPECT_EQ(Types()->GetLineCount(), 2);
  // Filter rows count from 0, so 1 is the assembly filter.
  EXPECT_EQ(chooser->SetActiveFilter(1), S_OK);
  int row = -1;
  EXPECT_EQ(chooser->GetActiveFilter(row), S_OK);
  EXPECT_EQ(row, 1);
  unsigned int visibility = 0;
  EXPECT_EQ(chooser->GetVisibility(visibility), S_OK);
  // 4 is what a chooser reports before it was ever shown; SetVisibility(2) below turns it into 2.
  EXPECT_EQ(visibility, 4u);
  EXPECT_EQ(chooser->SetVisibility(2), S_OK);
  chooser->GetVisibility(visibility);
  EXPECT_EQ(visibility, 2u);
  NUVDialog* dialog = nullptr;
  NUVDialog* window = nullptr;
  chooser->GetDialog(dialog);
  chooser->GetDialogWindow(window);
  EXPECT_EQ(dialog, window);
  NUVNotification* ok = nullptr;
  NUVNotification* cancel = nullptr;
  EXPECT_EQ(chooser->GetOKNotification(ok), S_OK);
  EXPECT_EQ(chooser->GetCancelNotification(cancel), S_OK);
  // The notifications are the dialog's own objects, so a host that subscribes with them hears the
  // dialog itself.
  EXPECT_EQ(ok, dialog_->GetOKNotification());
  EXPECT_EQ(cancel, dialog_->GetCancelNotification());

  NUVFmuDocChooserOptions options;
  // Starting from 1 shows that GetOptions really writes the button's state: a call that left the
  // options alone would still read 1.
  options.SetReadOnlyRequested(1);
  EXPECT_EQ(chooser->GetOptions(options), S_OK);
  EXPECT_EQ(options.IsReadOnlyRequested(), 0) << "the check button is off";
  dialog_->FindAs<NUVDlgCheckButton>("OpenAsReadOnlyCheckButton")->UserToggle();
  chooser->GetOptions(options);
  EXPECT_EQ(options.IsReadOnlyRequested(), 1);
  chooser->Release();
}

// The chooser hands its style to its file dialog as it is: bit 31 is no Save As and bit 28 no DLName
// chooser here (those belong to the dialog-box request).
TEST_F(DocChooser, TheStyleReachesItsFileDialogUnchanged) {
  for (std::uint32_t style : {0x80000000u, 0x10000000u}) {
    // The conversion to int keeps the bits; 0x80000000 merely becomes a negative number.
    NUVIFmuDocChooser* chooser = AskChooser(static_cast<int>(style));
    ASSERT_NE(chooser, nullptr) << std::hex << style;
    NUVDialog* dialog = nullptr;
    chooser->GetDialog(dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsAKindOf("NUVFmuDLNameDialogBox")) << std::hex << style;
    EXPECT_EQ(dialog_->IsSaveAsMode(), 0) << std::hex << style;
    EXPECT_NE(dialog_->FindAs<NUVDlgCheckButton>("OpenAsReadOnlyCheckButton"), nullptr) << std::hex << style;
    // Masked to bit 31, the first style must still show the bit and the second must not have
    // gained it.
    EXPECT_EQ(dialog_->GetStyle() & 0x80000000u, style & 0x80000000u) << std::hex << style;
    chooser->Release();
    // The released chooser's dialog goes with the delayed destructions, so they are run before the
    // next style builds its dialog under the same host window.
    nuvtest::ProcessDelayedDestructions();
  }
}

TEST_F(DocChooser, DocumentIdsInTheOrderOfTheChosenFiles) {
  NUVIFmuDocChooser* chooser = AskChooser();
  ASSERT_NE(chooser, nullptr);
  NUVRawCollPV ids;
  // The fixture's address is a mere marker that is counted and never used as an id; RemoveAll
  // takes it out before Ids reads the list.
  ids.Append(this);
  EXPECT_EQ(chooser->GetDocumentIds(ids), S_OK);
  EXPECT_EQ(ids.Size(), 1) << "nothing chosen leaves the caller's list alone";
  ids.RemoveAll();

  Choose(chooser, {"frame.asm", "axle.prt", "body.prt"});
  int count = 0;
  EXPECT_EQ(chooser->GetDocumentCount(count), S_OK);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(chooser->GetDocumentIds(ids), S_OK);
  std::vector<std::string> expected;
  // The expected ids follow the order in which the dialog reports its selection, not the order of
  // the clicks, so the test holds whichever order the dialog keeps. An entry looks like
  // <parts>/axle.prt|prt.
  for (const std::string& name : SelectedNames())
    expected.push_back(nuvtest::NativePath(parts_ + "/" + name) + (name.ends_with(".asm") ? "|asm" : "|prt"));
  EXPECT_EQ(Ids(ids), expected);
  EXPECT_TRUE(NUVSysCheckFailureReports().empty());
  chooser->Release();
}

TEST_F(DocChooser, AFileWithoutIdIsReportedAndAppendedOnlyWhenTheReportSaysSo) {
  for (int answer : {0, 1}) {
    // The reset also drops the reports of the previous round, so the count of one below holds for
    // both answers.
    NUVSysCheckFailureReset();
    NUVSysCheckFailureSetAnswer(answer);
    NUVIFmuDocChooser* chooser = AskChooser();
    ASSERT_NE(chooser, nullptr);
    chooser->SetVisibility(2);
    Idle();
    LookInto("Parts");
    // Typing quoted names can ask for a file that has no row to click: axle.prt was created by the
    // fixture, gone.prt was not.
    Type("\"axle.prt\"\"gone.prt\"");
    PressOK();
    NUVRawCollPV ids;
    EXPECT_EQ(chooser->GetDocumentIds(ids), S_OK);
    std::vector<std::string> expected = {nuvtest::NativePath(parts_ + "/axle.prt") + "|prt"};
    // Answer 0 gives the id of axle.prt alone; answer 1 gives that id followed by a null entry in
    // the place of gone.prt.
    if (answer) expected.push_back("null");
    EXPECT_EQ(Ids(ids), expected) << "report answer " << answer;
    ASSERT_EQ(NUVSysCheckFailureReports().size(), 1u);
    const NUVCheckFailureReport& report = NUVSysCheckFailureReports()[0];
    EXPECT_EQ(report.expression, "ExpressionCheck:pDocId != NULL");
    EXPECT_EQ(report.file, "FileMenu/NUVFmuDLName.m/src/NUVFmuDLNameDocChooser");
    EXPECT_EQ(report.line, 89);
    chooser->Release();
    nuvtest::ProcessDelayedDestructions();
  }
}

TEST_F(DocChooser, StartLocation) {
  const std::string folder = MakeFolder("elsewhere");
  struct Case {
    const char* what;
    // The case owns its source, which has to outlive the chooser that was given it.
    StartAt* source;
    std::string editor;
  } cases[] = {
      {"no location source", nullptr, ""},
      {"a query that fails", new StartAt(folder + "/wheel.prt", E_FAIL), ""},
      {"a folder that does not exist", new StartAt(InHome("nowhere/wheel.prt")), ""},
      {"an existing folder gives the file name", new StartAt(folder + "/wheel.prt"), "wheel.prt"},
  };
  std::string start;
  for (const Case& c : cases) {
    NUVIFmuDocChooser* chooser = AskChooser(0, c.source);
    ASSERT_NE(chooser, nullptr) << c.what;
    // The case without a source sets the start the others are compared with, so it must stay first
    // in the table.
    if (!c.source) start = dialog_->GetCurrentDLName().ConvertToChar();
    EXPECT_FALSE(start.empty());
    // Even an existing folder does not move the "Look in" place; such a location shows up in the
    // file name alone.
    EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), start) << c.what << ": the dialog's own start";
    EXPECT_EQ(FileName()->GetText().ConvertToChar(), c.editor) << c.what;
    chooser->Release();
    // Deleted after the chooser's release, so the chooser never holds a source that is gone.
    delete c.source;
    nuvtest::ProcessDelayedDestructions();
  }
}

TEST_F(DocChooser, DestinationAccessIgnoresFoldersThatDoNotOpen) {
  NUVIFmuDocChooser* chooser = AskChooser();
  ASSERT_NE(chooser, nullptr);
  void* answer = nullptr;
  ASSERT_EQ(chooser->QueryInterface(IID_NUVIFmuDestinationAccess, &answer), S_OK);
  auto* access = NUVInterfaceCast<NUVIFmuDestinationAccess>(answer);
  void* again = nullptr;
  ASSERT_EQ(chooser->QueryInterface(IID_NUVIFmuDestinationAccess, &again), S_OK);
  EXPECT_EQ(again, answer) << "one adapter per chooser";
  // Both queries gave a reference, so both are released: this one here and the first through
  // access at the end.
  static_cast<NUVBaseUnknown*>(again)->Release();

  const std::string before = dialog_->GetCurrentDLName().ConvertToChar();
  // Success does not mean that the folder was taken; the unchanged current DLName below is the
  // real check.
  EXPECT_EQ(access->SetDestination(InHome("nowhere").c_str()), S_OK);
  EXPECT_EQ(chooser->SetDirectory("Parts"), S_OK) << "a DLName name is no folder that opens";
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), before);
  access->Release();
  chooser->Release();
}

TEST_F(DocChooser, DialogEndsWithTheChooserOrBeforeIt) {
  NUVIFmuDocChooser* chooser = AskChooser();
  ASSERT_NE(chooser, nullptr);
  // The reference watches the window without keeping it alive, so it can be asked after the
  // destruction.
  NUVCommandRef window(dialog_);
  EXPECT_EQ(chooser->Release(), 0u);
  EXPECT_TRUE(window.IsAlive()) << "destroyed after the current event";
  nuvtest::ProcessDelayedDestructions();
  EXPECT_FALSE(window.IsAlive());

  // The host window goes first, taking the dialog with it: the chooser answers without it.
  chooser = AskChooser();
  ASSERT_NE(chooser, nullptr);
  window = NUVCommandRef(dialog_);
  host_->RequestDelayedDestruction();
  nuvtest::ProcessDelayedDestructions();
  // The window is gone, so the fixture's pointer to it is cleared.
  host_ = nullptr;
  ASSERT_FALSE(window.IsAlive());
  // A non-null start value proves that GetDialog writes null itself.
  NUVDialog* dialog = reinterpret_cast<NUVDialog*>(this);
  chooser->GetDialog(dialog);
  EXPECT_EQ(dialog, nullptr);
  int row = 0;
  // Without a dialog the answers differ: the active filter fails, the document count succeeds with
  // 0 in place of the -1, and setting the title succeeds with nothing to act on.
  EXPECT_EQ(chooser->GetActiveFilter(row), E_FAIL);
  int count = -1;
  EXPECT_EQ(chooser->GetDocumentCount(count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(chooser->SetTitle("late"), S_OK);
  EXPECT_EQ(chooser->Release(), 0u);
  nuvtest::ProcessDelayedDestructions();
}

}  // namespace
