// NUVDlgObserverTest.cpp
// What observers of the widgets are told: each widget once it is fully built, what changed in it
// (a property, rows inserted or removed with their range, one cell), its destruction; several
// observers at once; and a front end that follows a large list from the changes alone.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVDlgRenderText.h"
#include "NUVToolkitTestSupport.h"

namespace {

// Writes down what it is told, one line an event: "created KEY KIND", "KEY WHAT", "destroyed KEY".
struct Recorder : NUVDlgObserver {
  // In the order told. The tests compare whole lists, so an extra, missing or swapped event fails
  // them.
  std::vector<std::string> events;
  void OnWidgetCreated(NUVDialog* w) override { events.push_back("created " + w->GetKey().Str() + " " + w->IsA()); }
  void OnWidgetChanged(NUVDialog* w, const NUVDlgChange& c) override {
    events.push_back(w->GetKey().Str() + " " + c.Describe());
  }
  void OnWidgetDestroyed(NUVDialog* w) override { events.push_back("destroyed " + w->GetKey().Str()); }
  // The events since the last call.
  std::vector<std::string> Take() {
    // Swapping leaves the member empty, so each check sees just what happened since the one
    // before. Tests also call this and drop the result to forget their own setup.
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }
};

using Events = std::vector<std::string>;

// A test name from a case's description: its words joined, each begun in capitals.
std::string CaseName(const char* description) {
  // Google Test accepts only letters, digits and underscores in these names and needs them unique.
  // "radio chosen, the other goes off" becomes "RadioChosenTheOtherGoesOff"; two descriptions that
  // differ only in punctuation or spacing would clash.
  std::string name;
  bool start = true;
  for (const char* c = description; *c; ++c) {
    // The cast matters because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      start = true;
      continue;
    }
    // Only the first character of a word is raised; the others keep the case they have.
    name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    start = false;
  }
  return name;
}

// A window as a module builds its own: a class on a toolkit kind whose constructor makes its widgets,
// sets their state and attaches them. Its observers must meet it as itself, never half built.
class BuiltWindow : public NUVDlgDialog {
public:
  // Children, text and title are all set here, before anything is announced. The title comes last,
  // so an observer that sees it has met the window after the whole constructor.
  explicit BuiltWindow(NUVDialog* parent) : NUVDlgDialog(parent, "Built") {
    auto* frame = new NUVDlgFrame(this, "Frame");
    Attach4Sides(frame);
    auto* name = new NUVDlgEditor(frame, "Name");
    name->SetText("a.txt");
    SetTitle("Built window");
  }
};

class Observers : public NUVWorkspaceTest {
protected:
  // The recorder is added last, once the window is shown and announced, so no event of the
  // window's own creation turns up in the tests.
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    window = new NUVDlgDialog(nullptr, "Win");
    window->SetVisibility(NUVDialog::Shown);
    NUVDialog::AnnounceNewWidgets();  // the window is known before each test observes
    NUVDialog::AddObserver(&recorder);
  }

  NUVDlgDialog* window = nullptr;
  // Most tests never remove it: an observer stops observing when it is destroyed, here along with
  // the fixture.
  Recorder recorder;
};

TEST_F(Observers, TwoObserversAreEachToldEveryChangeInTheOrderItHappens) {
  Recorder second;
  NUVDialog::AddObserver(&second);
  NUVDialog::AddObserver(&second);  // once is enough
  // Making a widget tells nobody yet. Both are announced together by the call below, in the order
  // they were made, and only changes after that are told.
  auto* check = new NUVDlgCheckButton(window, "ReadOnly");
  auto* editor = new NUVDlgEditor(window, "Name");
  NUVDialog::AnnounceNewWidgets();
  check->UserToggle();
  editor->UserType("b.txt");
  const Events expected = {"created ReadOnly NUVDlgCheckButton", "created Name NUVDlgEditor", "ReadOnly state",
                           "Name text"};
  EXPECT_EQ(recorder.Take(), expected);
  EXPECT_EQ(second.Take(), expected);

  NUVDialog::RemoveObserver(&second);
  editor->SetText("c.txt");
  EXPECT_EQ(recorder.Take(), Events{"Name text"});
  EXPECT_TRUE(second.Take().empty()) << "a removed observer is told nothing more";
}

TEST_F(Observers, AnObserverThatGoesOrIsRemovedWhileTheOthersAreToldMissesNothingForTheOthers) {
  // The first observer removes itself and a later one while they are told; the one that stays still
  // hears the change, and neither removed one hears anything more.
  struct Leaving : NUVDlgObserver {
    // Set by the test to an observer registered later; it is not owned here.
    NUVDlgObserver* alsoRemove = nullptr;
    int told = 0;
    void OnWidgetCreated(NUVDialog*) override {}
    void OnWidgetChanged(NUVDialog*, const NUVDlgChange&) override {
      ++told;
      // Both removals happen while the observers are being told, so whoever walks the list must
      // cope with its shrinking under it.
      NUVDialog::RemoveObserver(this);
      NUVDialog::RemoveObserver(alsoRemove);
    }
    void OnWidgetDestroyed(NUVDialog*) override {}
  } leaving;
  // Taken off and added again to stand between the leaving observer and the removed one. The
  // removed one is then still waiting for its turn when it is taken away.
  NUVDialog::RemoveObserver(&recorder);
  auto removed = std::make_unique<Recorder>();
  leaving.alsoRemove = removed.get();
  NUVDialog::AddObserver(&leaving);
  NUVDialog::AddObserver(&recorder);
  NUVDialog::AddObserver(removed.get());
  // The first title reaches the leaving observer and the recorder; the second reaches the recorder
  // alone. Hence one call told against two titles recorded.
  window->SetTitle("One");
  window->SetTitle("Two");
  EXPECT_EQ(leaving.told, 1);
  EXPECT_EQ(recorder.Take(), (Events{"Win title", "Win title"}));
  EXPECT_TRUE(removed->Take().empty());
  {
    // Destroyed while still registered. The title change after the block would call into a dead
    // object if its destructor did not take it off the list.
    Recorder shortLived;
    NUVDialog::AddObserver(&shortLived);
  }  // gone: it stopped observing as it went
  window->SetTitle("Three");
  EXPECT_EQ(recorder.Take(), Events{"Win title"});
}

TEST_F(Observers, AWidgetIsAnnouncedOnlyOnceItsOwnConstructorHasRun) {
  struct KindChecker : NUVDlgObserver {
    std::vector<std::string> seen;
    void OnWidgetCreated(NUVDialog* w) override {
      // While a base constructor runs, the object is not yet a BuiltWindow and the cast gives
      // null. The name recorded therefore shows whether the announcement came too early.
      std::string kind = dynamic_cast<BuiltWindow*>(w) ? "BuiltWindow" : w->IsA();
      seen.push_back(w->GetKey().Str() + " as " + kind + " " + NUVDlgQuote(w->GetTitle()));
    }
    void OnWidgetChanged(NUVDialog* w, const NUVDlgChange& c) override {
      seen.push_back(w->GetKey().Str() + " " + c.Describe());
    }
    void OnWidgetDestroyed(NUVDialog*) override {}
  } checker;
  NUVDialog::AddObserver(&checker);
  auto* open = new NUVDlgPushButton(window, "Open");
  NUVDialog::AnnounceNewWidgets();
  // The announcements of the window's new button are forgotten, which leaves just what the press
  // brings about.
  checker.seen.clear();
  BuiltWindow* built = nullptr;
  window->AddAnalyseNotificationCB(open, open->GetPushBActivateNotification(),
                                   [&](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                     // Made inside a callback, so its announcement waits for the
                                     // end of the press and needs no explicit AnnounceNewWidgets
                                     // call.
                                     built = new BuiltWindow(window);
                                     EXPECT_FALSE(built->IsAnnounced()) << "not inside the event that makes it";
                                     // A change to a widget not yet announced is not told; the
                                     // observer finds the window already shown when it meets it.
                                     built->SetVisibility(NUVDialog::Shown);
                                   });
  open->UserPress();
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->IsAnnounced());
  // The editor's title is empty because "a.txt" is its text, which is checked separately below.
  EXPECT_EQ(checker.seen, (Events{"Built as BuiltWindow \"Built window\"", "Frame as NUVDlgFrame \"\"",
                                  "Name as NUVDlgEditor \"\""}))
      << "announced at the end of the event, parents first, as they are by then; no change before";
  // Find looks through the whole tree: the editor sits inside the frame, not directly in the
  // window.
  auto* name = built->FindAs<NUVDlgEditor>("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText().ConvertToChar(), "a.txt");
}

TEST_F(Observers, AWidgetMadeAndDestroyedBeforeItIsAnnouncedIsNeverTold) {
  // It is renamed and deleted before any announcement, so neither the change nor the destruction
  // may be told: an observer would hear of a widget it never met.
  auto* passing = new NUVDlgLabel(window, "Passing");
  passing->SetTitle("gone soon");
  delete passing;
  auto* staying = new NUVDlgLabel(window, "Staying");
  NUVDialog::AnnounceNewWidgets();
  EXPECT_EQ(recorder.Take(), Events{"created Staying NUVDlgLabel"});
  // Nothing is waiting any more, so this second call must add no event.
  NUVDialog::AnnounceNewWidgets();
  staying->SetTitle("here");
  EXPECT_EQ(recorder.Take(), Events{"Staying title"}) << "each widget is announced once";
}

TEST_F(Observers, ABlockingBoxIsAnnouncedBeforeThePersonIsAsked) {
  // Copies the events at the moment the question is put, which separates what was told before the
  // answer from what came after it.
  struct Asking : NUVModalHandler {
    Recorder* recorder = nullptr;
    Events seenWhenAsked;
    int Answer(const NUVModalBox&) override {
      seenWhenAsked = recorder->events;
      return NUVDlgNotify::OKButton;
    }
  } asking;
  asking.recorder = &recorder;
  // The handler and the recorder it points to are local, so the previous handler is restored as
  // soon as the box has been answered.
  NUVModalHandler* previous = NUVApplication::MainApplication()->SetModalHandler(&asking);
  auto* box = new NUVDlgNotify(window, "error", 0x10000200);
  box->DisplayBlocked("Folder not found.", "Error");
  NUVApplication::MainApplication()->SetModalHandler(previous);
  // No explicit announcement is made: DisplayBlocked itself has to announce the box before asking.
  // The visibility event is missing from the copy, so it was told only later.
  EXPECT_EQ(asking.seenWhenAsked, (Events{"created error NUVDlgNotify"}));
  EXPECT_EQ(recorder.Take(), (Events{"created error NUVDlgNotify", "error visibility"}));
  EXPECT_EQ(box->GetVisibility(), NUVDialog::Hidden);
}

TEST_F(Observers, ADestroyedWindowIsToldAfterItsWidgetsAndNothingMoreAfterIt) {
  // A window of its own, so that its end leaves the fixture's window alone.
  auto* dialog = new NUVDlgDialog(nullptr, "Dialog");
  auto* frame = new NUVDlgFrame(dialog, "Frame");
  new NUVDlgLabel(frame, "Label");
  new NUVDlgEditor(dialog, "Editor");
  NUVDialog::AnnounceNewWidgets();
  recorder.Take();
  dialog->RequestDelayedDestruction();
  EXPECT_TRUE(recorder.Take().empty()) << "not before the delayed destruction runs";
  nuvtest::ProcessDelayedDestructions();
  // Children go before their parent and the last made goes first: the editor, then the frame's
  // label, the frame, and the dialog at the end.
  EXPECT_EQ(recorder.Take(), (Events{"destroyed Editor", "destroyed Label", "destroyed Frame", "destroyed Dialog"}));
}

// --- properties ---

struct PropertyCase {
  const char* name;
  // Receives the window and finds its widgets by key, since the cases are built before any widget
  // exists.
  std::function<void(NUVDlgDialog* window)> act;  // on a shown window, observed after its widgets exist
  // The complete list in order, repeats included.
  Events told;
};
// Lets a failing case be printed by its name, as std::function has no readable form.
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

// Each case runs the fixture's SetUp anew, so no state passes from one case to the next.
class ObservedProperty : public Observers, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(ObservedProperty, TellsWhichPropertyChanged) {
  const PropertyCase& c = GetParam();
  // One widget for each key the cases look up. A key renamed here makes the lookup in a case fail,
  // not this setup.
  new NUVDlgCheckButton(window, "Check");
  new NUVDlgRadioButton(window, "First");
  new NUVDlgRadioButton(window, "Second");
  new NUVDlgEditor(window, "Editor");
  auto* combo = new NUVDlgCombo(window, "Combo");
  combo->SetLine("ROOT", -1, 64);
  combo->SetLine("PROJ", -1, 64);
  new NUVDlgLock(window, "Lock", NUVSettingInfo("Docs", "Env", 'V'));
  new NUVDlgPushButton(window, "Add");
  new NUVDlgFile(window, "Files", NUVDlgFile::SaveStyle);
  NUVDialog::AnnounceNewWidgets();
  // Drops the creation events; from here on only what the case does is recorded.
  recorder.Take();
  c.act(window);
  EXPECT_EQ(recorder.Take(), c.told) << c.name;
}

// Events are not merged: typing the two keys of "ab" must tell the editor's text twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservedProperty,
    ::testing::Values(
        PropertyCase{"title", [](NUVDlgDialog* w) { w->SetTitle("File Selection"); }, {"Win title"}},
        PropertyCase{"hidden", [](NUVDlgDialog* w) { w->Find("Editor")->SetVisibility(NUVDialog::Hidden); },
                     {"Editor visibility"}},
        PropertyCase{"insensitive",
                     [](NUVDlgDialog* w) { w->Find("Add")->SetSensitivity(NUVDialog::Insensitive); },
                     {"Add sensitivity"}},
        PropertyCase{"style", [](NUVDlgDialog* w) { w->Find("Combo")->SetStyle(0x40000); }, {"Combo style"}},
        PropertyCase{"check toggled", [](NUVDlgDialog* w) { w->FindAs<NUVDlgCheckButton>("Check")->UserToggle(); },
                     {"Check state"}},
        PropertyCase{"radio chosen, the other goes off",
                     [](NUVDlgDialog* w) {
                       // Switched on first, so that choosing the second has something to switch
                       // off. The chosen button is told before the one that goes off, which makes
                       // the first one appear twice.
                       w->FindAs<NUVDlgRadioButton>("First")->SetState(NUVDlgRadioButton::On);
                       w->FindAs<NUVDlgRadioButton>("Second")->UserChoose();
                     },
                     {"First state", "Second state", "First state"}},
        PropertyCase{"typed", [](NUVDlgDialog* w) { w->FindAs<NUVDlgEditor>("Editor")->UserTypeKeys("ab"); },
                     {"Editor text", "Editor text"}},
        PropertyCase{"combo line picked from the drop-down",
                     [](NUVDlgDialog* w) {
                       auto* combo = w->FindAs<NUVDlgCombo>("Combo");
                       // The drop-down is told twice, once as it opens and once as it closes on
                       // the choice, and the selection follows the closing.
                       combo->UserDrop();
                       combo->UserSelectLine(1);
                     },
                     {"Combo drop-down", "Combo drop-down", "Combo selection"}},
        PropertyCase{"lock starts holding a widget",
                     [](NUVDlgDialog* w) {
                       auto* lock = w->FindAs<NUVDlgLock>("Lock");
                       // The order of the two calls matters: the widget is tied to the lock before
                       // the setting changes. Its sensitivity is told first and last, with two
                       // changes of the lock's state between.
                       lock->AddAssociatedDialog(w->Find("Add"));
                       lock->SetSettingInfo(NUVSettingInfo("Docs", "Env", 'R'));
                     },
                     {"Add sensitivity", "Lock state", "Lock state", "Add sensitivity"}},
        PropertyCase{"layout", [](NUVDlgDialog* w) { w->Find("Editor")->SetGrid(1, 2); }, {"Editor layout"}},
        PropertyCase{"file dialog folder, type and chosen name",
                     [](NUVDlgDialog* w) {
                       auto* files = w->FindAs<NUVDlgFile>("Files");
                       NUVUnicodeString labels[] = {"Text"}, patterns[] = {"*.txt"};
                       // The folder is told twice, once when it is set and once more after the
                       // dialog is shown, just before the selection.
                       files->SetFilterStrings(labels, patterns, 1);
                       files->SetDirectory("/tmp");
                       files->SetVisibility(NUVDialog::Shown);
                       files->UserChooseFile("new.txt");
                     },
                     {"Files filters", "Files directory", "Files visibility", "Files directory", "Files selection"}}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return CaseName(info.param.name); });

// --- rows and cells ---

struct RowsCase {
  const char* name;
  // Receives the list alone. Rows count from 0, so "b" is row 1.
  std::function<void(NUVDlgMultiList* list)> act;  // on three rows "a", "b", "c" of two columns, "b" selected
  Events told;
};
// As for the property cases, the name stands for the whole case in a failure.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class ObservedRows : public Observers, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ObservedRows, TellsTheRangeOfRowsOrTheCellThatChanged) {
  const RowsCase& c = GetParam();
  auto* list = new NUVDlgMultiList(window, "List");
  list->SetColumnTitles({"Name", "Size"});
  // Needed by the case that edits a cell in place in column 0.
  list->SetColumnEditable(0);
  for (const char* name : {"a", "b", "c"}) {
    // Appending to column 0 at -1 begins a new row; appending to column 1 at -1 fills the row just
    // begun.
    list->SetColumnItem(0, name, -1, NUVDlgMultiList::Append);
    list->SetColumnItem(1, "1 Kb", -1, NUVDlgMultiList::Append);
  }
  // A selection has to exist, because removing the selected row, or all rows, must tell the
  // selection as well, and removing another row below it must not.
  list->SetSelect(1);
  NUVDialog::AnnounceNewWidgets();
  recorder.Take();
  c.act(list);
  EXPECT_EQ(recorder.Take(), c.told) << c.name;
}

// In the texts "3+1" means one row starting at row 3, and "3,1" means row 3, column 1. A column of
// -1 means the row as a whole, as when its editability changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservedRows,
    ::testing::Values(
        RowsCase{"a row appended and filled",
                 [](NUVDlgMultiList* l) {
                   // SetColumnItem takes the column before the row, the reverse of the order in
                   // which the events name a cell.
                   l->SetColumnItem(0, "d", -1, NUVDlgMultiList::Append);
                   l->SetColumnItem(1, "2 Kb", -1, NUVDlgMultiList::Append);
                 },
                 {"List rows-inserted 3+1", "List cell 3,1"}},
        RowsCase{"a row made at the line count from its second column",
                 [](NUVDlgMultiList* l) { l->SetColumnItem(1, "3 Kb", 3, NUVDlgMultiList::Append); },
                 {"List rows-inserted 3+1"}},
        RowsCase{"a cell replaced", [](NUVDlgMultiList* l) { l->SetColumnItem(0, "z", 2, NUVDlgMultiList::Replace); },
                 {"List cell 2,0"}},
        RowsCase{"a cell of a new column",
                 [](NUVDlgMultiList* l) { l->SetColumnItem(2, "txt", 0, NUVDlgMultiList::Replace); },
                 {"List columns", "List cell 0,2"}},
        RowsCase{"an unselected row removed", [](NUVDlgMultiList* l) { l->ClearLine(2); }, {"List rows-removed 2+1"}},
        RowsCase{"the selected row removed", [](NUVDlgMultiList* l) { l->ClearLine(1); },
                 {"List rows-removed 1+1", "List selection"}},
        RowsCase{"every row removed", [](NUVDlgMultiList* l) { l->ClearLine(-1); },
                 {"List rows-removed 0+3", "List selection"}},
        RowsCase{"an empty table cleared", [](NUVDlgMultiList* l) {
                   l->ClearLine(-1);
                   // The list is empty by now, so this second clearing must tell nothing.
                   l->ClearLine(-1);
                 },
                 {"List rows-removed 0+3", "List selection"}},
        RowsCase{"a row no longer editable", [](NUVDlgMultiList* l) { l->SetRowEditable(0, 0); }, {"List cell 0,-1"}},
        RowsCase{"a cell edited in place", [](NUVDlgMultiList* l) { l->UserEditCell(2, 0, "new.txt"); },
                 {"List selection", "List cell 2,0"}},
        RowsCase{"a click selects another row", [](NUVDlgMultiList* l) { l->UserClickCell(0, 0, 1); }, {"List selection"}},
        RowsCase{"a column title clicked", [](NUVDlgMultiList* l) { l->UserClickColumnTitle(1); }, {"List selection"}},
        RowsCase{"a column widened", [](NUVDlgMultiList* l) { l->UserResizeColumn(0, 30); }, {"List columns"}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return CaseName(info.param.name); });

TEST_F(Observers, ComboLinesAreRowsAndTheSelectionFollowsThem) {
  auto* combo = new NUVDlgCombo(window, "Combo");
  combo->SetLine("ROOT", -1, 64);
  combo->SetLine("PROJ", -1, 64);
  combo->SetSelect(1);
  NUVDialog::AnnounceNewWidgets();
  recorder.Take();
  combo->SetLine("FIRST", 0, NUVDlgCombo::Append);
  combo->SetLine("LAST", -1, NUVDlgCombo::Append);
  combo->SetLine("     PROJ", NUVString("I_FolderOpen"), 2, NUVDlgCombo::Replace);
  combo->ClearLine(2);
  combo->ClearLine(-1);
  EXPECT_EQ(recorder.Take(), (Events{"Combo rows-inserted 0+1", "Combo selection", "Combo rows-inserted 3+1",
                                     "Combo cell 2,0", "Combo rows-removed 2+1", "Combo selection",
                                     "Combo rows-removed 0+3"}));
}

// A front end's copy of a list, kept up to date from the changes alone: it reads a cell only when
// told that the cell or its row is new or changed.
struct ListMirror : NUVDlgObserver {
  // The one widget followed, set before observing begins; events of others are ignored.
  const NUVDlgMultiList* list = nullptr;
  // One entry for each row, holding its cells by column. After each event it must match the list,
  // since later events refer to rows by position.
  std::vector<std::vector<std::string>> rows;
  // Counts the cells fetched, which is how the test shows that the whole list is never read again.
  long cellsRead = 0;

  // Reading goes through here so that the count stays true. The row comes first here, unlike in
  // GetColumnItem.
  std::string Read(int row, int column) {
    ++cellsRead;
    return list->GetColumnItem(column, row).ConvertToChar();
  }
  std::vector<std::string> ReadRow(int row) {
    std::vector<std::string> cells;
    // Reads as many columns as the list has now; a column added later leaves this row shorter
    // until one of its cells is told.
    for (int c = 0; c < list->GetColumnCount(); ++c) cells.push_back(Read(row, c));
    return cells;
  }
  void OnWidgetCreated(NUVDialog* w) override {
    if (w != list) return;
    // Rows added before the announcement were never told as inserted, so they have to be copied
    // here.
    for (int r = 0; r < list->GetLineCount(); ++r) rows.push_back(ReadRow(r));
  }
  void OnWidgetChanged(NUVDialog* w, const NUVDlgChange& c) override {
    if (w != list) return;
    switch (c.kind) {
      case NUVDlgChange::RowsInserted:
        // The list already holds the new rows when it tells of them, so they can be read at once.
        // Going upwards keeps the order: for 3+2, row 3 is put in first and then row 4 behind it.
        for (int i = 0; i < c.count; ++i) rows.insert(rows.begin() + c.first + i, ReadRow(c.first + i));
        break;
      case NUVDlgChange::RowsRemoved:
        // The end is exclusive: 0+3 erases rows 0, 1 and 2.
        rows.erase(rows.begin() + c.first, rows.begin() + c.first + c.count);
        break;
      case NUVDlgChange::CellChanged:
        // A row-level change has column -1 and no text to fetch; going on would turn -1 into a
        // huge index.
        if (c.column < 0) break;
        // A row copied before a column was added is too short. With two cells and a change in
        // column 2, it grows to three.
        if (rows[static_cast<std::size_t>(c.first)].size() <= static_cast<std::size_t>(c.column))
          rows[static_cast<std::size_t>(c.first)].resize(static_cast<std::size_t>(c.column) + 1);
        rows[static_cast<std::size_t>(c.first)][static_cast<std::size_t>(c.column)] = Read(c.first, c.column);
        break;
      // The mirror keeps only cell texts, so changes of properties need no work.
      case NUVDlgChange::Property:
        break;
    }
  }
  void OnWidgetDestroyed(NUVDialog*) override {}
};

TEST_F(Observers, AFrontEndFollowsAHundredThousandRowsReadingEachCellOnce) {
  constexpr int kRows = 100000;
  auto* list = new NUVDlgMultiList(window, "FileMultiList1");
  list->SetColumnTitles({"Name", "Size"});
  ListMirror mirror;
  mirror.list = list;
  // The recorder would store a string for each of the two events a row causes, 200,000 in all.
  NUVDialog::RemoveObserver(&recorder);
  NUVDialog::AddObserver(&mirror);
  // Announced while still empty, so the mirror copies nothing at first and depends on the changes
  // alone.
  NUVDialog::AnnounceNewWidgets();
  for (int r = 0; r < kRows; ++r) {
    list->SetColumnItem(0, NUVUnicodeString::FromUtf8("f" + std::to_string(r)), -1, NUVDlgMultiList::Append);
    list->SetColumnItem(1, "1 Kb", -1, NUVDlgMultiList::Append);
  }
  // A new row is read whole, two cells, with its second still empty; filling that one reads it
  // again. That makes three reads for each row, 300,000 in all.
  EXPECT_EQ(mirror.cellsRead, 3L * kRows)
      << "each new row read once as it comes, its second cell again as it is filled: never the whole list";
  // Everything below row 10 moves up by one, so row 10 now holds "f11". The mirror must have moved
  // its rows likewise for the next event, at row 500, to hit the right one.
  list->ClearLine(10);
  list->SetColumnItem(1, "9 Kb", 500, NUVDlgMultiList::Replace);
  // Taken after the single replacement, so that only the clearing below could still raise the
  // count.
  const long beforeFill = mirror.cellsRead;
  ASSERT_EQ(static_cast<int>(mirror.rows.size()), list->GetLineCount());
  // The first row, the two places changed, and the last: 99,999 rows are left, so the last index
  // is 99,998.
  for (int r : {0, 10, 500, kRows - 2})
    EXPECT_EQ(mirror.rows[static_cast<std::size_t>(r)], (std::vector<std::string>{list->GetColumnItem(0, r).ConvertToChar(),
                                                                                   list->GetColumnItem(1, r).ConvertToChar()}))
        << "row " << r;
  EXPECT_EQ(mirror.rows[10][0], "f11");
  EXPECT_EQ(mirror.rows[500][1], "9 Kb");
  list->ClearLine(-1);
  EXPECT_TRUE(mirror.rows.empty());
  EXPECT_EQ(mirror.cellsRead, beforeFill) << "a removal reads nothing";
}

}  // namespace
