// NUVDlgUserActionTest.cpp
// Every user action changes the widget as a toolkit would and sends its notifications in order;
// calls the program makes notify only when asked to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgStyles.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVToolkitTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Plays a person's actions through the User... methods and checks what each widget sends and what
// state it is left in. SetUp builds one shown window, names the notifications by address and hangs
// a catch-all callback on the window, which logs what climbs to it. Tests clear the log, act, then
// compare log and state. Many run a table of cases on the same widgets, where a case may start
// from what the one before left, so their order matters.
class UserActions : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    window = new NUVDlgDialog(nullptr, "Win", 0x2000200);
    window->SetVisibility(NUVDialog::Shown);
    frame = new NUVDlgFrame(window, "Frame");
    combo = new NUVDlgCombo(frame, "Combo");
    editor = new NUVDlgEditor(frame, "Editor");
    check = new NUVDlgCheckButton(frame, "Check");
    // The two radio buttons get a frame to themselves and act as a group: setting one on turns the
    // other off.
    radios = new NUVDlgFrame(frame, "Radios");
    radio1 = new NUVDlgRadioButton(radios, "R1");
    radio2 = new NUVDlgRadioButton(radios, "R2");
    button = new NUVDlgPushButton(frame, "Push");
    list = new NUVDlgMultiList(frame, "List", NUVDlgMultiList::MultipleSelection);
    // Notifications are told apart by address, so each is registered once here. Several widgets
    // share the word "modify"; the sender's name in the log line keeps them apart.
    Name(window->GetDiaOKNotification(), "ok");
    Name(window->GetDiaCANCELNotification(), "cancel");
    Name(window->GetWindCloseNotification(), "close");
    Name(combo->GetComboSelectNotification(), "select");
    Name(combo->GetComboDropNotification(), "drop");
    Name(editor->GetEditModifyNotification(), "modify");
    Name(editor->GetEditModifyExtNotification(), "modify-ext");
    Name(check->GetChkBModifyNotification(), "modify");
    Name(radio1->GetRadBModifyNotification(), "modify");
    Name(radio2->GetRadBModifyNotification(), "modify");
    Name(button->GetPushBActivateNotification(), "activate");
    Name(list->GetListSelectNotification(), "select");
    Name(list->GetListActivateNotification(), "activate");
    Name(list->GetListCellModifyNotification(), "cell-modify");
    Name(list->GetListColumnActivateNotification(), "column-activate");
    Name(list->GetListSingleClickNotification(), "single-click");
    // The window hears everything that climbs to it: "<sender key> <notification>".
    window->AddAnalyseNotificationCB(nullptr, nullptr, [this](NUVCommand* sender, NUVNotification* n, void*) {
      // A notification not registered above is logged as "?", as happens for the cancel of a file
      // dialog.
      auto it = names.find(n);
      log.push_back(sender->GetName().Str() + " " + (it == names.end() ? "?" : it->second));
    });
    for (const char* text : {"zero", "one", "two"}) combo->SetLine(text, -1, NUVDlgCombo::Append);
    // Row "a" gets the cells "a" and "a1", and so on, so row 3, column 1 holds "d1", which the
    // edit test relies on.
    for (const char* row : {"a", "b", "c", "d"}) {
      list->SetColumnItem(0, row, -1, NUVDlgMultiList::Append);
      list->SetColumnItem(1, (std::string(row) + "1").c_str(), -1, NUVDlgMultiList::Append);
    }
    // Set without the notify flag, and so silent although the callback is already in place: tests
    // start with R1 on and an empty log.
    radio1->SetState(NUVDlgRadioButton::On);
  }
  void Name(NUVNotification* n, const char* name) { names[n] = name; }

  Log log;
  std::map<NUVNotification*, std::string> names;
  NUVDlgDialog* window = nullptr;
  NUVDlgFrame* frame = nullptr;
  NUVDlgCombo* combo = nullptr;
  NUVDlgEditor* editor = nullptr;
  NUVDlgCheckButton* check = nullptr;
  NUVDlgFrame* radios = nullptr;
  NUVDlgRadioButton* radio1 = nullptr;
  NUVDlgRadioButton* radio2 = nullptr;
  NUVDlgPushButton* button = nullptr;
  NUVDlgMultiList* list = nullptr;
};

// One running story: the drop-down must be open before it can be closed or picked from, and the
// typed text grows from "ab" to "abcd". UserType sends one notification for the whole text,
// UserTypeKeys one for each key. OK, Cancel and close only notify; the window stays shown.
TEST_F(UserActions, ComboEditorCheckAndPushButtons) {
  struct Case {
    const char* name;
    std::function<int()> act;
    Log notifications;
    // Checked after the action and its notifications are done.
    std::function<bool()> state;
  } cases[] = {
      {"drop the combo open", [&] { return combo->UserDrop(); }, {"Combo drop"}, [&] { return combo->IsDropped() == 1; }},
      {"close the drop-down without a pick", [&] { return combo->UserCloseDropDown(); }, {},
       [&] { return combo->IsDropped() == 0 && combo->GetLineCount() == 3; }},
      {"drop it again", [&] { return combo->UserDrop(); }, {"Combo drop"}, [&] { return combo->IsDropped() == 1; }},
      {"pick a combo line", [&] { return combo->UserSelectLine(2); }, {"Combo select"},
       [&] { return combo->GetSelect() == 2 && !combo->IsDropped(); }},
      {"type into the editor", [&] { return editor->UserType("ab"); }, {"Editor modify"},
       [&] { return editor->GetText() == NUVUnicodeString("ab"); }},
      {"type keys", [&] { return editor->UserTypeKeys("cd"); }, {"Editor modify", "Editor modify"},
       [&] { return editor->GetText() == NUVUnicodeString("abcd"); }},
      {"press Enter in the editor", [&] { return editor->UserPressEnter(); }, {"Editor modify-ext"},
       [&] { return editor->GetText() == NUVUnicodeString("abcd"); }},
      {"check the check button", [&] { return check->UserToggle(); }, {"Check modify"},
       [&] { return check->GetState() == NUVDlgCheckButton::On; }},
      {"uncheck it", [&] { return check->UserToggle(); }, {"Check modify"},
       [&] { return check->GetState() == NUVDlgCheckButton::Off; }},
      {"press the push button", [&] { return button->UserPress(); }, {"Push activate"}, [] { return true; }},
      {"press OK", [&] { return window->UserPressOK(); }, {"Win ok"},
       [&] { return window->GetVisibility() == NUVDialog::Shown; }},
      {"press Cancel", [&] { return window->UserPressCancel(); }, {"Win cancel"},
       [&] { return window->GetVisibility() == NUVDialog::Shown; }},
      {"close the window", [&] { return window->UserCloseWindow(); }, {"Win close"},
       [&] { return window->GetVisibility() == NUVDialog::Shown; }},
  };
  for (const Case& c : cases) {
    log.clear();
    // 1 says that the widget took the action, also where it sends nothing, as when the drop-down
    // is closed without a pick.
    EXPECT_EQ(c.act(), 1) << c.name;
    EXPECT_EQ(log, c.notifications) << c.name;
    EXPECT_TRUE(c.state()) << c.name;
  }
}

TEST_F(UserActions, ARadioButtonNotifiesEveryChangeOfItsGroupAfterBothStatesAreSet) {
  // One pair (R1, R2) for each notification, taken while it is being sent.
  std::vector<std::pair<int, int>> statesSeen;
  auto record = [&](NUVCommand*, NUVNotification*, void*) {
    statesSeen.emplace_back(radio1->GetState(), radio2->GetState());
  };
  radios->AddAnalyseNotificationCB(radio1, radio1->GetRadBModifyNotification(), record);
  radios->AddAnalyseNotificationCB(radio2, radio2->GetRadBModifyNotification(), record);
  EXPECT_EQ(radio2->UserChoose(), 1);
  // Both notifications, of the button going off and of the one going on, must see this pair. Sent
  // between the two changes, one of them would see both buttons off or both on.
  const std::pair<int, int> after{NUVDlgRadioButton::Off, NUVDlgRadioButton::On};
  EXPECT_EQ(statesSeen, (std::vector<std::pair<int, int>>{after, after}));
  statesSeen.clear();
  // The choice is accepted and returns 1 although nothing changes, so the return value does not
  // tell whether a notification went out.
  EXPECT_EQ(radio2->UserChoose(), 1);
  EXPECT_TRUE(statesSeen.empty()) << "choosing the button that is on changes nothing";
}

// The third argument of UserClickCell is the key held: 1 for ctrl, 2 for shift. Each case starts
// from the last selection: ctrl-click on row 3 gives {1, 3}, then shift-click on row 0 spans rows
// 3 to 0 and gives {0, 1, 2, 3}.
TEST_F(UserActions, MultiListClicksSelectWithTheClickedColumn) {
  struct Case {
    const char* name;
    std::function<int()> act;
    Log notifications;
    std::vector<int> selected;
    int column;
  } cases[] = {
      {"click a cell", [&] { return list->UserClickCell(1, 1); }, {"List select", "List single-click"}, {1}, 1},
      {"click the selected row again", [&] { return list->UserClickCell(1, 0); },
       {"List select", "List single-click"}, {1}, 0},
      {"ctrl-click adds a row", [&] { return list->UserClickCell(3, 0, 1); }, {"List select", "List single-click"},
       {1, 3}, 0},
      {"shift-click extends from the last click", [&] { return list->UserClickCell(0, 1, 2); },
       {"List select", "List single-click"}, {0, 1, 2, 3}, 1},
      {"select several rows", [&] { return list->UserSelectRows({2, 0}, 0); }, {"List select"}, {0, 2}, 0},
      {"double-click", [&] { return list->UserDoubleClick(2, 1); }, {"List select", "List activate"}, {2}, 1},
      {"Enter activates", [&] { return list->UserPressEnter(); }, {"List activate"}, {2}, 1},
      {"click a column title", [&] { return list->UserClickColumnTitle(0); }, {"List column-activate"}, {2}, 0},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(c.act(), 1) << c.name;
    // A click on a row already selected still sends its select. Selecting several rows sends no
    // single-click, and a double-click sends select then activate, without a single-click.
    EXPECT_EQ(log, c.notifications) << c.name;
    // Rows come back in ascending order, whatever order they were picked in: {2, 0} reads back as
    // {0, 2}. A click on a column title leaves the rows alone and moves only the column.
    EXPECT_EQ(list->GetSelectedRows(), c.selected) << c.name;
    EXPECT_EQ(list->GetSelectedColumn(), c.column) << c.name;
  }
}

TEST_F(UserActions, AnInPlaceEditSelectsItsRowThenReportsTheModifiedCell) {
  list->SetColumnEditable(1);
  // Two other rows are selected first, so the edit of row 3 has to replace a selection and not
  // merely add to it. The temporary vector lives until the call returns, which keeps its data
  // pointer valid.
  list->SetSelect(std::vector<int>{0, 2}.data(), 2);
  std::string textAtSelect;
  // A notification taken by a callback on the list does not climb further: the log below holds
  // "select" and no "List select" from the window.
  list->AddAnalyseNotificationCB(list, list->GetListSelectNotification(),
                                 [&](NUVCommand*, NUVNotification*, void*) {
                                   textAtSelect = list->GetColumnItem(1, 3).ConvertToChar();
                                   log.push_back("select");
                                 });
  // No real row or column is -9, so the 3 and 1 expected below must come from GetModifiedCell.
  int row = -9, column = -9;
  list->AddAnalyseNotificationCB(list, list->GetListCellModifyNotification(),
                                 [&](NUVCommand*, NUVNotification*, void*) {
                                   // Asked from inside the notification, where the edited cell is
                                   // known. Before any edit the same call returns 0, as checked
                                   // next.
                                   list->GetModifiedCell(row, column);
                                   log.push_back("cell-modify " + list->GetColumnItem(1, 3).ConvertToChar());
                                 });
  EXPECT_EQ(list->GetModifiedCell(row, column), 0);
  // The person's edit runs in order: select the row, put the text in, report the cell. A select
  // listener that reads the cell therefore still gets "d1".
  EXPECT_EQ(list->UserEditCell(3, 1, "typed"), 1);
  EXPECT_EQ(log, (Log{"select", "cell-modify typed"}));
  EXPECT_EQ(textAtSelect, "d1") << "the select comes before the text goes in";
  EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{3}));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 1);

  log.clear();
  list->SetRowEditable(2, 0);
  struct Refused {
    const char* name;
    // Each case fails for one reason only: column 0 was never made editable, row 2 was just barred
    // in an editable column, and row 9 lies past the four rows.
    int row, column;
  } refused[] = {{"column not editable", 1, 0}, {"row not editable", 2, 1}, {"no such row", 9, 1}};
  for (const Refused& r : refused) {
    EXPECT_EQ(list->UserEditCell(r.row, r.column, "x"), 0) << r.name;
    // An empty log means the refusal comes before the row is selected, so a refused edit does not
    // even send the select.
    EXPECT_TRUE(log.empty()) << r.name;
  }
}

TEST_F(UserActions, AContextMenuShowsWithVisibilityTwoAndStartsEachShowingWithoutTheEarlierItems) {
  auto* menu = new NUVDlgContextualMenu(frame, "CtxMenu", 0x20000);
  // The menu is created in the frame but belongs to the list, whose UserOpenContextMenu opens it.
  menu->SetFather(list);
  int shows = 0;
  // Called at each change of visibility, so twice for one use of the menu: when it shows and when
  // it hides. The line is logged before the item is added, which is why the showing counts 0 items
  // and the hiding 1.
  list->AddAnalyseNotificationCB(menu, menu->GetVisibilityNotification(), [&](NUVCommand*, NUVNotification*, void*) {
    log.push_back("menu visibility " + std::to_string(menu->GetVisibility()) + " items " +
                  std::to_string(menu->GetItems().size()));
    // Without this test the hiding would add an item too.
    if (menu->GetVisibility() != NUVDialog::Shown) return;
    // The first showing offers DeleteCtxt, the next RenameCtxt, so an item left over from the
    // first would be noticed.
    auto* item = new NUVDlgPushItem(menu, ++shows == 1 ? "DeleteCtxt" : "RenameCtxt");
    // The inner callback runs after this one has returned, so it takes the local item pointer by
    // value; a reference to it would dangle.
    list->AddAnalyseNotificationCB(item, item->GetMenuIActivateNotification(), [&, item](NUVCommand*, NUVNotification*, void*) {
      log.push_back(item->GetKey().Str() + " activate");
    });
  });
  EXPECT_EQ(list->UserOpenContextMenu(), 1);
  EXPECT_EQ(menu->GetItems().size(), 1u);
  // Choosing hides the menu first and then activates the item, as the order in the log shows.
  EXPECT_EQ(menu->UserChooseItem("DeleteCtxt"), 1);
  EXPECT_EQ(log, (Log{"menu visibility 2 items 0", "menu visibility 4 items 1", "DeleteCtxt activate"}));

  log.clear();
  // Hiding keeps the items; they are dropped at the next opening, before the visibility
  // notification, so a listener starts from an empty menu.
  EXPECT_EQ(list->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->GetItems().size(), 1u);
  EXPECT_STREQ(menu->GetItems()[0]->GetKey().c_str(), "RenameCtxt");
  EXPECT_EQ(menu->UserChooseItem("DeleteCtxt"), 0) << "the earlier item is gone";
  EXPECT_EQ(menu->UserDismiss(), 1);
  // RenameCtxt is still in the menu, but an item can be chosen only while the menu is shown.
  EXPECT_EQ(menu->UserChooseItem("RenameCtxt"), 0) << "a hidden menu offers nothing";
  EXPECT_EQ(log, (Log{"menu visibility 2 items 0", "menu visibility 4 items 1"}));
}

TEST_F(UserActions, ProgramCallsNotifyOnlyWithTheNotifyFlag) {
  // The last argument is the notify flag, 0 here. The calls that change lines and cells are made
  // without one and are expected to be silent too.
  combo->SetSelect(1, 0);
  combo->SetLine("three", -1, NUVDlgCombo::Append);
  combo->ClearLine(0);
  editor->SetText("t", 0);
  check->SetState(NUVDlgCheckButton::On, 0);
  radio2->SetState(NUVDlgRadioButton::On, 0);
  list->SetSelect(1, 0);
  list->SetColumnItem(0, "x", 0, NUVDlgMultiList::Replace);
  // Removes row "d", the last of the four, without touching the selected row 1.
  list->ClearLine(3);
  list->ClearSelect(0);
  window->SetVisibility(NUVDialog::Shown, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(radio1->GetState(), NUVDlgRadioButton::Off) << "the group follows a program call too";

  // The check button and R2 were left on above, so turning the one off and R1 on are real changes.
  combo->SetSelect(0, 1);
  editor->SetText("u", 1);
  check->SetState(NUVDlgCheckButton::Off, 1);
  // One call sends two notifications, first from the button that was set, then from the one it
  // turned off: "R1 modify", "R2 modify".
  radio1->SetState(NUVDlgRadioButton::On, 1);
  int rows[] = {0};
  // This form takes an array, its length and then the flag; the form used above takes one row and
  // the flag.
  list->SetSelect(rows, 1, 1);
  EXPECT_EQ(log, (Log{"Combo select", "Editor modify", "Check modify", "R1 modify", "R2 modify", "List select"}));
}

// Buttons go by number: 1 OK, 2 Cancel, 3 Yes, 4 No. All four are pressed on a box of each style,
// and only those the style offers may answer.
TEST_F(UserActions, NonBlockingBoxesOfferOnlyTheButtonsOfTheirStyle) {
  struct Case {
    NUVStyle style;
    std::vector<int> buttons;
  } cases[] = {{NUVDlgStyles::ErrorBox, {1}},         {NUVDlgStyles::ErrorOKBox, {1}},
               {NUVDlgStyles::WarningBox, {1}},       {NUVDlgStyles::WarningOKBox, {1}},
               {NUVDlgStyles::WarningOKCancelBox, {1, 2}}, {NUVDlgStyles::QuestionYesNoBox, {3, 4}},
               {NUVDlgStyles::NoticeBox, {1}}};
  for (const Case& c : cases) {
    auto* box = new NUVDlgNotify(list, "box", c.style);
    Log pressed;
    box->SetText("message");
    box->SetVisibility(NUVDialog::Shown);
    // A null notification listens to whatever the box sends. The list is the box's parent, so the
    // callback hangs there.
    list->AddAnalyseNotificationCB(box, nullptr, [&](NUVCommand*, NUVNotification* n, void*) {
      // The box's notifications are told apart by comparing addresses; one that is not OK, Cancel
      // or Yes counts as "no".
      pressed.push_back(n == box->GetNfyOKNotification()       ? "ok"
                        : n == box->GetNfyCancelNotification() ? "cancel"
                        : n == box->GetNfyYesNotification()    ? "yes"
                                                               : "no");
    });
    Log expected;
    // A press leaves the box usable: for the OK and Cancel style, both presses in a row return 1
    // and both are logged.
    for (int b : {1, 2, 3, 4}) {
      bool offered = std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end();
      int done = b == 1 ? box->UserPressOK() : b == 2 ? box->UserPressCancel() : b == 3 ? box->UserPressYes() : box->UserPressNo();
      EXPECT_EQ(done, offered ? 1 : 0) << std::hex << c.style << " button " << b;
      if (offered) expected.push_back(b == 1 ? "ok" : b == 2 ? "cancel" : b == 3 ? "yes" : "no");
    }
    EXPECT_EQ(pressed, expected) << std::hex << c.style;
    EXPECT_EQ(box->GetButtons(), c.buttons);
    delete box;
  }
}

// The style decides what may be chosen: 512 (0x200) takes an existing file, 0x800200 also a new
// name in an existing folder, and 0x10000200 an existing folder. A bare name such as "a.txt" is
// looked up in the folder set by SetDirectory and comes back as a full path.
TEST_F(UserActions, FileDialogsChooseFilesAndFoldersByTheirStyle) {
  std::string folder = MakeFolder("docs");
  std::string file = MakeFile("docs/a.txt", "x");
  struct Case {
    const char* name;
    NUVStyle style;
    std::string chosen;
    int accepted;
    std::string selection;
    std::string directory;
  } cases[] = {
      {"open an existing file", 512, file, 1, file, folder},
      {"open a name in the shown folder", 512, "a.txt", 1, file, folder},
      {"open a missing file", 512, folder + "/new.txt", 0, "", ""},
      {"open a folder", 512, folder, 0, "", ""},
      {"save under a new name", 0x800200, folder + "/new.txt", 1, folder + "/new.txt", folder},
      {"save into a missing folder", 0x800200, folder + "/no/new.txt", 0, "", ""},
      {"choose a folder", 0x10000200, folder, 1, folder, folder},
      {"choose a file as folder", 0x10000200, file, 0, "", ""},
  };
  for (const Case& c : cases) {
    auto* dialog = new NUVDlgFile(window, "FileDlg", c.style);
    dialog->SetDirectory(NUVUnicodeString::FromUtf8(folder));
    dialog->SetVisibility(NUVDialog::Shown);
    int oks = 0;
    window->AddAnalyseNotificationCB(dialog, dialog->GetDiaOKNotification(),
                                     [&](NUVCommand*, NUVNotification*, void*) { ++oks; });
    EXPECT_EQ(dialog->UserChooseFile(NUVUnicodeString::FromUtf8(c.chosen)), c.accepted) << c.name;
    // An accepted choice sends OK once, a refused one not at all.
    EXPECT_EQ(oks, c.accepted) << c.name;
    // For a chosen file the directory is the folder that holds it; for a chosen folder, selection
    // and directory are the same.
    if (c.accepted) {
      EXPECT_EQ(dialog->GetSelection().ConvertToChar(), c.selection) << c.name;
      EXPECT_EQ(dialog->GetDirectory().ConvertToChar(), c.directory) << c.name;
    }
    delete dialog;
  }
}

// A save box replaces a file that exists only after the person said Yes to the question naming it;
// No (the default) leaves the box open with nothing chosen.
TEST_F(UserActions, ASaveBoxAsksBeforeItReplacesAFile) {
  const std::string folder = MakeFolder("docs");
  const std::string file = MakeFile("docs/list.txt", "kept");
  for (int answer : {NUVDlgNotify::NoButton, NUVDlgNotify::YesButton}) {
    // Holds one scripted answer and must exist before the choice is made, since the question is
    // put and answered inside UserChooseFile.
    nuvtest::ScriptedModalHandler person({answer});
    auto* dialog = new NUVDlgFile(window, "FileDlg", 0x800200);
    dialog->SetDirectory(NUVUnicodeString::FromUtf8(folder));
    dialog->SetVisibility(NUVDialog::Shown);
    int oks = 0;
    window->AddAnalyseNotificationCB(dialog, dialog->GetDiaOKNotification(),
                                     [&](NUVCommand*, NUVNotification*, void*) { ++oks; });
    const int taken = dialog->UserChooseFile(NUVUnicodeString::FromUtf8(file));
    // Asserted, not just expected, because the next line reads the first box.
    ASSERT_EQ(person.Boxes().size(), 1u) << answer;
    EXPECT_NE(person.Boxes()[0].text.find("list.txt already exists"), std::string::npos) << person.Transcript();
    const bool yes = answer == NUVDlgNotify::YesButton;
    EXPECT_EQ(taken, yes ? 1 : 0);
    EXPECT_EQ(oks, yes ? 1 : 0);
    // After No the selection is empty, not the name that was refused.
    EXPECT_EQ(dialog->GetSelection().ConvertToChar(), yes ? file : "");
    // Tried after both answers: the dialog still takes a choice, and the count of one box shows
    // that no second question came, for which the script has no answer.
    EXPECT_EQ(dialog->UserChooseFile(NUVUnicodeString::FromUtf8(folder + "/new.txt")), 1) << "a new name asks nothing";
    EXPECT_EQ(person.Boxes().size(), 1u);
    delete dialog;
  }
}

TEST_F(UserActions, MovingBetweenFoldersChoosingATypeOrResizingAColumnSendsNothing) {
  std::string folder = MakeFolder("docs");
  auto* dialog = new NUVDlgFile(window, "FileDlg", 512);
  dialog->SetVisibility(NUVDialog::Shown);
  NUVUnicodeString labels[] = {"Text", "All"}, patterns[] = {"*.txt", "*.*"};
  dialog->SetFilterStrings(labels, patterns, 2);
  // Clears the log after the setup, so that what follows is charged only to the person's actions.
  log.clear();
  EXPECT_EQ(dialog->UserSetDirectory(NUVUnicodeString::FromUtf8(folder)), 1);
  EXPECT_EQ(dialog->GetDirectory().ConvertToChar(), folder);
  // A missing folder is refused with 0 and the folder shown before stays.
  EXPECT_EQ(dialog->UserSetDirectory(NUVUnicodeString::FromUtf8(folder + "/missing")), 0);
  EXPECT_EQ(dialog->GetDirectory().ConvertToChar(), folder);
  EXPECT_EQ(dialog->UserSelectFilter(1), 1);
  EXPECT_EQ(dialog->GetActiveFilterIndex(), 1);
  // With two filters the valid indexes are 0 and 1, so 2 is refused.
  EXPECT_EQ(dialog->UserSelectFilter(2), 0);
  EXPECT_EQ(list->UserResizeColumn(1, 30), 1);
  EXPECT_EQ(list->GetColumnTextWidth(1), 30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dialog->UserPressCancel(), 1);
  // Logged as "?" because only the window's own cancel was given a name in SetUp, and each dialog
  // has its own notifications.
  EXPECT_EQ(log, (Log{"FileDlg ?"})) << "the cancel notification climbs to the window";
  EXPECT_EQ(dialog->GetVisibility(), NUVDialog::Shown) << "Cancel only notifies";
}

}  // namespace
