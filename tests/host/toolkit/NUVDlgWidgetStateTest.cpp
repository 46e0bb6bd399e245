// NUVDlgWidgetStateTest.cpp
// The state the program sets and reads: multi-list rows and cells, combo lines, the lock indicator
// with its associated widgets, and blocking boxes through the modal handler.
#include <gtest/gtest.h>

#include "NUVDlgCombo.h"
#include "NUVDlgDialog.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgServices.h"
#include "NUVDlgStdFile.h"
#include "NUVDialogProtected.h"
#include "NUVSettingRepository.h"
#include "NUVToolkitTestSupport.h"

namespace {

// Checks that widgets keep and report the state a program gives them, by calling their setters and
// user actions and reading the result back. Each test gets a fresh fixture whose window is the
// parent of the widgets it creates. List tests flatten the whole list to text with Rows, so one
// comparison covers cells, row order and selection together. Blocking boxes are answered by a
// scripted handler, and observer calls are collected as strings, so both can be compared as a
// sequence.
class WidgetState : public NUVWorkspaceTest {
protected:
  // Built while the fixture is constructed, so it exists before SetUp runs.
  NUVDlgDialog* window = new NUVDlgDialog(nullptr, "Win");

  // Rows as "cell|cell|..." with "*" before a selected row.
  static std::vector<std::string> Rows(const NUVDlgMultiList* list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list->GetLineCount(); ++r) {
      std::string row = list->IsSelect(r) ? "*" : "";
      // The separator goes before each cell but the first, so an unfilled cell still shows: row
      // "b" in a two-column list reads "b|". Reading every cell also makes a list with a row
      // source write all its rows.
      for (int c = 0; c < list->GetColumnCount(); ++c) row += (c ? "|" : "") + list->GetColumnItem(c, r).ConvertToChar();
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(WidgetState, SetColumnItemFillsNewRowsColumnByColumnAndReplacesCells) {
  auto* list = new NUVDlgMultiList(window, "List");
  // The rows member is the full list expected after the step, not just the row the step touched.
  struct Step {
    const char* name;
    int column;
    const char* text;
    int row;
    int mode;
    HRESULT result;
    std::vector<std::string> rows;
  } steps[] = {
      {"column 0 appends a row", 0, "a", -1, 64, S_OK, {"a"}},
      {"later columns fill it", 1, "a1", -1, 64, S_OK, {"a|a1"}},
      {"column 0 appends again", 0, "b", -1, 64, S_OK, {"a|a1", "b|"}},
      {"a row equal to the count is created from any column", 1, "c1", 2, 64, S_OK, {"a|a1", "b|", "|c1"}},
      {"an existing row gets the cell", 0, "c", 2, 64, S_OK, {"a|a1", "b|", "c|c1"}},
      {"128 replaces a cell", 1, "B1", 1, 128, S_OK, {"a|a1", "b|B1", "c|c1"}},
      {"128 on a missing row is refused", 0, "x", 3, 128, E_INVALIDARG, {"a|a1", "b|B1", "c|c1"}},
      {"64 beyond the count is refused", 0, "x", 5, 64, E_INVALIDARG, {"a|a1", "b|B1", "c|c1"}},
      {"an unknown mode is refused", 0, "x", 0, 3, E_INVALIDARG, {"a|a1", "b|B1", "c|c1"}},
  };
  // All steps act on the same list, so their order matters. A refused step repeats the rows of the
  // step before it, which proves that the refusal changed nothing.
  for (const Step& s : steps) {
    // Row -1 depends on the column: column 0 starts a new row, and column 1 fills the last one.
    // "a" then "a1" gives the single row "a|a1".
    EXPECT_EQ(list->SetColumnItem(s.column, s.text, s.row, s.mode), s.result) << s.name;
    EXPECT_EQ(Rows(list), s.rows) << s.name;
  }
  // This overload takes an icon name after the text. The call without an icon below replaces the
  // whole cell, so the icon goes too.
  list->SetColumnItem(1, "", "CheckLock", 0, 128);
  EXPECT_STREQ(list->GetColumnIconName(1, 0).c_str(), "CheckLock");
  list->SetColumnItem(1, "text only", 0, 128);
  EXPECT_TRUE(list->GetColumnIconName(1, 0).IsEmpty()) << "a replaced cell loses its icon";
}

TEST_F(WidgetState, ClearingARowMovesTheLaterRowsUpWithTheirSelection) {
  auto* list = new NUVDlgMultiList(window, "List", NUVDlgMultiList::MultipleSelection);
  for (const char* t : {"a", "b", "c", "d"}) list->SetColumnItem(0, t, -1, 64);
  // Given in descending order so that the ascending answer below can't be a mere echo of the
  // input.
  int rows[] = {3, 1};
  list->SetSelect(rows, 2);
  // GetSelect returns how many entries it filled, and only that many are compared.
  int given[4] = {-1, -1, -1, -1};
  EXPECT_EQ(list->GetSelect(given, 4), 2);
  EXPECT_EQ(std::vector<int>(given, given + 2), (std::vector<int>{1, 3})) << "ascending order";
  // Rows 1 and 3 are selected. With "a" gone they become rows 0 and 2, so the marks stay on "b"
  // and "d".
  list->ClearLine(0);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"*b", "c", "*d"}));
  NUVUnicodeString texts[2];
  EXPECT_EQ(list->GetSelect(0, texts, 2), 2);
  EXPECT_EQ(texts[1].ConvertToChar(), "d");
  NUVUnicodeString wanted[] = {"c"};
  // Selecting by the text in column 0 replaces the earlier selection: "b" and "d" lose their marks
  // and only "c" has one.
  list->SetSelect(0, wanted, 1);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"b", "*c", "d"}));
  // Row -1 clears the whole list, and the selection with it.
  list->ClearLine(-1);
  EXPECT_EQ(list->GetLineCount(), 0);
  EXPECT_EQ(list->GetSelectCount(), 0);

  auto* single = new NUVDlgMultiList(window, "Single");
  for (const char* t : {"a", "b"}) single->SetColumnItem(0, t, -1, 64);
  int both[] = {0, 1};
  // Without the multiple selection style only the first row of the array is taken, here row 0.
  single->SetSelect(both, 2);
  EXPECT_EQ(Rows(single), (std::vector<std::string>{"*a", "b"})) << "one row only without style 0x40000";
}

// Rows made from a source are written when first read, and then are rows like any other.
TEST_F(WidgetState, RowsFromASourceAreWrittenWhenFirstReadAndActAsOtherRows) {
  auto* list = new NUVDlgMultiList(window, "List", NUVDlgMultiList::MultipleSelection);
  // SetRows replaces existing rows: the count afterwards is 4, not 5.
  list->SetColumnItem(0, "old", -1, NUVDlgMultiList::Append);
  std::vector<int> asked;
  // The list keeps this function and calls it on later reads, so the captured vector has to
  // outlive them. Only column 0 is logged, which gives one entry for each row written.
  list->SetRows(4, 2, [&asked](int origin, int column, NUVUnicodeString& text, NUVString& icon) {
    if (column == 0) asked.push_back(origin);
    text = NUVUnicodeString::FromUtf8("r" + std::to_string(origin) + "c" + std::to_string(column));
    icon = column == 0 ? "I_File" : "";
  });
  EXPECT_EQ(list->GetLineCount(), 4);
  EXPECT_TRUE(asked.empty()) << "no row is written before it is read";
  // Reading one cell writes the entire row: column 1 is asked for, yet column 0 is logged too. The
  // icon read that follows finds the row written and adds no second entry.
  EXPECT_EQ(list->GetColumnItem(1, 2).ConvertToChar(), "r2c1");
  EXPECT_EQ(list->GetColumnIconName(0, 2), NUVString("I_File"));
  EXPECT_EQ(asked, (std::vector<int>{2}));
  list->ClearLine(0);  // the later rows move up and keep their own texts
  // Row 0 now comes from origin 1 and hasn't been read yet. The edit replaces its first cell only,
  // and the second still comes from the source, giving "edited|r1c1".
  list->SetColumnItem(0, "edited", 0, NUVDlgMultiList::Replace);
  list->SetSelect(2);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"edited|r1c1", "r2c0|r2c1", "*r3c0|r3c1"}));
  // Origin 0 was cleared before any read, so it is never asked for, and origin 2 is not asked for
  // again.
  EXPECT_EQ(asked, (std::vector<int>{2, 1, 3}));
  list->SetRows(0, 2, nullptr);
  EXPECT_EQ(list->GetLineCount(), 0);
}

TEST_F(WidgetState, ComboLinesFollowInsertionAndRemoval) {
  auto* combo = new NUVDlgCombo(window, "Combo");
  combo->SetLine("Root DLNames", "I_blank", -1, 64);
  combo->SetLine("PROJ", "I_FolderOpen", -1, 64);
  combo->SetSelect(1);
  combo->SetLine("ALPHA", "I_Folder", 1, 64);
  EXPECT_EQ(combo->GetSelect(), 2) << "the selected line moves with an insertion before it";
  EXPECT_EQ(combo->GetLine(2).ConvertToChar(), "PROJ");
  // Preset so that a refused GetLine can be seen to leave the caller's text alone.
  NUVUnicodeString text("kept");
  EXPECT_EQ(combo->GetLine(text, 7), E_INVALIDARG);
  EXPECT_EQ(text.ConvertToChar(), "kept");
  combo->ClearLine(2);
  EXPECT_EQ(combo->GetSelect(), -1);
  combo->ClearLine();
  EXPECT_EQ(combo->GetLineCount(), 0);
}

TEST_F(WidgetState, ALockKeepsItsWidgetsInsensitiveWhileTheSettingReadsR) {
  window->SetVisibility(NUVDialog::Shown);
  struct Case {
    const char* name;
    NUVSettingInfo info;
    int locked;
  } cases[] = {
      {"empty information", NUVSettingInfo(), 0},
      {"not locked", NUVSettingInfo("Repo", "Setting"), 0},
      {"locked R", NUVSettingInfo("Repo", "Setting", 'R'), 1},
      {"locked r", NUVSettingInfo("Repo", "Setting", 'r'), 1},
  };
  // Taken by non-const reference because the loop resets the information after the lock is built.
  // Each pass makes its own button and lock, and deletes the lock before the button associated
  // with it.
  for (Case& c : cases) {
    auto* button = new NUVDlgPushButton(window, "Add");
    auto* lock = new NUVDlgLock(window, "AddLock", c.info, 0);
    c.info.Reset();  // the lock keeps its own copy
    // The association comes before SetSensitivity on purpose: a locked button stays insensitive
    // although the program asks for sensitive, and that request takes effect once the lock opens.
    lock->AddAssociatedDialog(button);
    button->SetSensitivity(NUVDialog::Sensitive);
    EXPECT_EQ(lock->IsLocked(), c.locked) << c.name;
    EXPECT_EQ(button->GetSensitivity(), c.locked ? NUVDialog::Insensitive : NUVDialog::Sensitive) << c.name;
    EXPECT_EQ(button->UserPress(), c.locked ? 0 : 1) << c.name;
    // Empty information counts as not locked, as the first case shows, so this opens the lock.
    lock->SetSettingInfo(NUVSettingInfo());
    EXPECT_EQ(button->GetSensitivity(), NUVDialog::Sensitive) << c.name << ": what was set comes back";
    delete lock;
    delete button;
  }
}

TEST_F(WidgetState, ALockBuiltFromARepositoryReadsTheSettingsInformation) {
  NUVSettingRepository* repository = NUVSettingRepository::GetRepository("NUVTestLockRepo");
  ASSERT_NE(repository, nullptr);
  auto* lock = new NUVDlgLock(window, "AddLock", 0, repository, "NUVFmuDLNameDocEnv");
  EXPECT_EQ(lock->IsLocked(), 0);
  EXPECT_STREQ(lock->GetSettingInfo().GetSettingName().c_str(), "NUVFmuDLNameDocEnv");
  // With no repository to ask, the setting name is not kept either and the information stays
  // empty.
  auto* none = new NUVDlgLock(window, "NoRepo", 0, nullptr, "X");
  EXPECT_TRUE(none->GetSettingInfo().IsEmpty());
}

TEST_F(WidgetState, BlockingBoxesGoThroughTheModalHandlerWhichRecordsThem) {
  // One answer is scripted for three boxes. The first box uses it, and the other two get the
  // handler's own answers, OK and Cancel, marked "(unscripted)".
  nuvtest::ScriptedModalHandler script({NUVDlgNotify::YesButton});
  auto* question = new NUVDlgNotify(window, "warning", 0x08800200);
  EXPECT_EQ(question->DisplayBlocked("Delete\n\"PROJ\"?", "Delete"), NUVDlgNotify::YesButton);
  EXPECT_EQ(question->GetVisibility(), NUVDialog::Hidden) << "hidden again once answered";
  auto* error = new NUVDlgNotify(window, "error", 0x10000200);
  EXPECT_EQ(error->DisplayBlocked("Folder not found.", "DLName"), NUVDlgNotify::OKButton);
  auto* okCancel = new NUVDlgNotify(window, "NotifDeleteCmd", 0x08200200);
  EXPECT_EQ(okCancel->DisplayBlocked("Sure?", "Warning"), NUVDlgNotify::CancelButton);
  // Each line holds key, style, title, text and the button's value: Yes is 3, OK 1, Cancel 2. The
  // style is printed without its leading zero, the title comes before the text although
  // DisplayBlocked takes it second, and newlines and quotes are escaped to keep one box on one
  // line.
  EXPECT_EQ(script.Transcript(),
            "warning 0x8800200 \"Delete\" \"Delete\\n\\\"PROJ\\\"?\" -> 3\n"
            "error 0x10000200 \"DLName\" \"Folder not found.\" -> 1 (unscripted)\n"
            "NotifDeleteCmd 0x8200200 \"Warning\" \"Sure?\" -> 2 (unscripted)\n");
  EXPECT_EQ(error->GetText().ConvertToChar(), "Folder not found.");
}

TEST_F(WidgetState, StoredGeometryWinsOverTheWindowsOwnWhereItWasRead) {
  window->SetRectDimensions(10, 20, 300, 400);
  // Zero means that no value was stored. Position 250 and height 500 replace 10 and 300, while y
  // 20 and width 400 remain from the call above, which takes height before width.
  NUVDialogProtected::SetRectDimensionsWithSettingsPriority(window, 250, 0, 500, 0);
  NUVRect r;
  window->GetRectDimensions(r);
  EXPECT_EQ(r.x, 250);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.dy, 500);
  EXPECT_EQ(r.dx, 400);
}

// Only a dot after the last slash or backslash counts, and the last such dot decides: "b.tar.gz"
// gives "gz", and the dot in "/x.d/readme" gives nothing.
TEST_F(WidgetState, FileExtensionOfTheLastPathComponent) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {{"a.TXT", "TXT"}, {"/x.d/readme", ""}, {"dir\\b.tar.gz", "gz"}, {"c.", ""}, {".profile", "profile"}};
  for (const Case& c : cases)
    EXPECT_EQ(NUVDlgServices::GetFileExtensionName(c.path).ConvertToChar(), c.extension) << c.path;
}

TEST_F(WidgetState, AnObserverSeesEveryWidgetComeChangeAndGo) {
  struct Recorder : NUVDlgObserver {
    std::vector<std::string> events;
    void OnWidgetCreated(NUVDialog* w) override { events.push_back("created " + w->GetKey().Str()); }
    void OnWidgetChanged(NUVDialog* w, const NUVDlgChange& c) override {
      events.push_back("changed " + w->GetKey().Str() + " " + c.Describe());
    }
    void OnWidgetDestroyed(NUVDialog* w) override { events.push_back("destroyed " + w->GetKey().Str()); }
  } recorder;
  // The window already exists here, yet "created Win" is the first event expected.
  NUVDialog::AddObserver(&recorder);
  auto* combo = new NUVDlgCombo(window, "Combo");
  combo->SetLine("PROJ", -1, 64);
  combo->SetSelect(0);
  window->SetVisibility(NUVDialog::Shown);
  combo->UserSelectLine(0);  // the end of this event announces the window and the combo as they are
  // Lines, selection and visibility set before the announcement produce no "changed" events. From
  // here on each change is reported, so this call and the title give one event each.
  combo->SetSelect(-1);
  window->SetTitle("Look in");
  delete combo;
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"created Win", "created Combo", "changed Combo selection",
                                                       "changed Win title", "destroyed Combo"}));
}

TEST_F(WidgetState, TheStandardFileDialogIsAnOpenStyleFileDialog) {
  auto* chooser = new NUVDlgStdFile(window, "FolderChooser");
  EXPECT_TRUE(chooser->IsAKindOf("NUVDlgFile"));
  EXPECT_EQ(chooser->GetMode(), 1);
  // Setting a directory selects no file, so GetSelection stays empty.
  chooser->SetDirectory("/last/folder");
  EXPECT_EQ(chooser->GetDirectory().ConvertToChar(), "/last/folder");
  EXPECT_TRUE(chooser->GetSelection().IsEmpty());
}

}  // namespace
