// NUVHostConsoleWidgets.cpp
// Console commands for a user's actions on widgets, found by resource-key path in the active
// window: buttons, menu items, editors, combos, check and radio buttons, lists, context menus and
// file dialogs. Each runs as one event, as the toolkit's user actions do.
#include <cstdio>
#include <vector>

#include "NUVApplication.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVHostConsole.h"
#include "NUVHostConsoleWindows.h"

namespace {

// The widget of args[1] as class T; null (the console told why) when absent or of another kind.
template <class T>
T* Widget(NUVHostConsole& console, const NUVHostArgs& args, std::size_t least, const char* usage, const char* kind) {
  // least counts the command word too, so a command taking only PATH passes 2. The test comes
  // before args[1] is read, and since args[0] opens the usage message, each command passes just
  // its arguments.
  if (args.size() < least) {
    console.Fail(std::string("usage: ") + args[0] + " " + usage);
    return nullptr;
  }
  NUVDialog* widget = NUVHostFindWidget(console, args[1]);
  if (!widget) return nullptr;
  // A widget of another kind gives null here. Both failure paths have already called Fail, so a
  // caller that gets null just returns 1 and adds no message of its own.
  T* typed = dynamic_cast<T*>(widget);
  if (!typed) console.Fail(args[1] + " is no " + kind);
  return typed;
}

// Turns the answer of a User... method into a console status: nonzero becomes 0, zero becomes the
// 1 that Fail answers. It reads args[1], so callers check the argument count first.
int Done(NUVHostConsole& console, const NUVHostArgs& args, int done) {
  return done ? 0 : console.Fail(args[0] + " " + args[1] + " refused: hidden, insensitive or not allowed");
}

// Appends the numbers in args[from] up to, but not including, args[to]. Running out of arguments
// is no failure, which is how an optional last number works: "activate List 3" asks for 2 to 4,
// has three words and gets {3}. The caller must have checked that the required numbers are there.
// After a failure out keeps the numbers read before the bad one.
bool Ints(NUVHostConsole& console, const NUVHostArgs& args, std::size_t from, std::size_t to, std::vector<int>& out) {
  for (std::size_t i = from; i < to && i < args.size(); ++i) {
    int v = 0;
    if (!NUVHostParseInt(args[i], v)) {
      console.Fail("not a number: " + args[i]);
      return false;
    }
    out.push_back(v);
  }
  return true;
}

// Takes two widget kinds, so it casts the found widget itself instead of using Widget, which knows
// one kind and would report a failure at the first mismatch.
int Press(NUVHostConsole& console, const NUVHostArgs& args) {
  if (args.size() < 2) return console.Fail("usage: press PATH");
  NUVDialog* widget = NUVHostFindWidget(console, args[1]);
  if (!widget) return 1;
  // Opened only once the widget is found and alive until the function returns, so the user action
  // below runs inside it. The other commands here keep the same order: look up and parse first,
  // then open the event, then act.
  NUVEventScope event;
  if (auto* button = dynamic_cast<NUVDlgPushButton*>(widget)) return Done(console, args, button->UserPress());
  if (auto* item = dynamic_cast<NUVDlgPushItem*>(widget)) return Done(console, args, item->UserPress());
  return console.Fail(args[1] + " is no push button or menu item");
}

// The text is the single word args[2], so text with blanks has to be quoted on the line. It is
// read as UTF-8.
int Type(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* editor = Widget<NUVDlgEditor>(console, args, 3, "PATH TEXT", "editor");
  if (!editor) return 1;
  NUVEventScope event;
  return Done(console, args, editor->UserType(NUVUnicodeString::FromUtf8(args[2])));
}

int Enter(NUVHostConsole& console, const NUVHostArgs& args) {
  if (args.size() < 2) return console.Fail("usage: enter PATH");
  NUVDialog* widget = NUVHostFindWidget(console, args[1]);
  if (!widget) return 1;
  NUVEventScope event;
  // The editor is tried first, then the list; a widget that is neither falls through to the
  // message below.
  if (auto* editor = dynamic_cast<NUVDlgEditor*>(widget)) return Done(console, args, editor->UserPressEnter());
  if (auto* list = dynamic_cast<NUVDlgMultiList*>(widget)) return Done(console, args, list->UserPressEnter());
  return console.Fail(args[1] + " is no editor or list");
}

int Drop(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* combo = Widget<NUVDlgCombo>(console, args, 2, "PATH", "combo");
  if (!combo) return 1;
  NUVEventScope event;
  return Done(console, args, combo->UserDrop());
}

int Pick(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* combo = Widget<NUVDlgCombo>(console, args, 3, "PATH ROW", "combo");
  std::vector<int> row;
  // The combo test must come first: when Widget has failed, Ints is skipped and the first reason
  // stands. Widget asked for three words, so after success row holds exactly one number. Its range
  // is not checked here; the combo gets it as typed.
  if (!combo || !Ints(console, args, 2, 3, row)) return 1;
  NUVEventScope event;
  return Done(console, args, combo->UserSelectLine(row[0]));
}

int Toggle(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* check = Widget<NUVDlgCheckButton>(console, args, 2, "PATH", "check button");
  if (!check) return 1;
  NUVEventScope event;
  return Done(console, args, check->UserToggle());
}

int Radio(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* radio = Widget<NUVDlgRadioButton>(console, args, 2, "PATH", "radio button");
  if (!radio) return 1;
  NUVEventScope event;
  return Done(console, args, radio->UserChoose());
}

int Click(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* list = Widget<NUVDlgMultiList>(console, args, 4, "PATH ROW COLUMN [ctrl|shift]", "list");
  std::vector<int> cell;
  if (!list || !Ints(console, args, 2, 4, cell)) return 1;
  int modifier = 0;
  // 0 is a plain click, 1 ctrl and 2 shift. -1 marks any other word and is refused before the
  // event opens, so a mistyped modifier clicks nothing.
  if (args.size() > 4) modifier = args[4] == "ctrl" ? 1 : args[4] == "shift" ? 2 : -1;
  if (modifier < 0) return console.Fail("modifier is ctrl or shift");
  NUVEventScope event;
  return Done(console, args, list->UserClickCell(cell[0], cell[1], modifier));
}

// The column comes before the rows on the line because the rows are open-ended, while
// UserSelectRows takes the rows first. "select List 0 2 5" reads {0, 2, 5}: column 0, rows 2 and
// 5. The minimum of four words means there is at least one row.
int Select(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* list = Widget<NUVDlgMultiList>(console, args, 4, "PATH COLUMN ROW...", "list");
  std::vector<int> numbers;
  if (!list || !Ints(console, args, 2, args.size(), numbers)) return 1;
  std::vector<int> rows(numbers.begin() + 1, numbers.end());
  NUVEventScope event;
  return Done(console, args, list->UserSelectRows(rows, numbers[0]));
}

int Activate(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* list = Widget<NUVDlgMultiList>(console, args, 3, "PATH ROW [COLUMN]", "list");
  std::vector<int> cell;
  if (!list || !Ints(console, args, 2, 4, cell)) return 1;
  NUVEventScope event;
  // Without COLUMN, cell holds only the row and the double-click goes to column 0.
  return Done(console, args, list->UserDoubleClick(cell[0], cell.size() > 1 ? cell[1] : 0));
}

int Edit(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* list = Widget<NUVDlgMultiList>(console, args, 5, "PATH ROW COLUMN TEXT", "list");
  std::vector<int> cell;
  // Parsing stops before args[4], so the new cell text is never read as a number: "edit List 1 2
  // 30" edits row 1, column 2 and passes "30" on as text.
  if (!list || !Ints(console, args, 2, 4, cell)) return 1;
  NUVEventScope event;
  return Done(console, args, list->UserEditCell(cell[0], cell[1], NUVUnicodeString::FromUtf8(args[4])));
}

// Only the column is passed on, as with a real click on a title; the command has no argument for a
// direction, so the resulting order is up to the list.
int Sort(NUVHostConsole& console, const NUVHostArgs& args) {
  auto* list = Widget<NUVDlgMultiList>(console, args, 3, "PATH COLUMN", "list");
  std::vector<int> column;
  if (!list || !Ints(console, args, 2, 3, column)) return 1;
  NUVEventScope event;
  return Done(console, args, list->UserClickColumnTitle(column[0]));
}

int Menu(NUVHostConsole& console, const NUVHostArgs& args) {
  if (args.size() < 2) return console.Fail("usage: menu PATH");
  NUVDialog* widget = NUVHostFindWidget(console, args[1]);
  if (!widget) return 1;
  NUVEventScope event;
  int done = widget->UserOpenContextMenu();
  // The menu is asked for only after it was opened. The printed lines are full key paths, from
  // which the user can take what "item" needs. A refused opening prints no items and fails through
  // Done.
  NUVDlgContextualMenu* menu = done ? widget->GetContextMenu() : nullptr;
  if (menu)
    for (NUVDlgPushItem* item : menu->GetItems()) std::printf("  item %s\n", item->GetKeyPath().c_str());
  return Done(console, args, done);
}

int Item(NUVHostConsole& console, const NUVHostArgs& args) {
  // args[1] must lead to the context menu itself, not to the widget it was opened on, which would
  // fail the cast. The item is then named by its key as typed, without a widget lookup here.
  auto* menu = Widget<NUVDlgContextualMenu>(console, args, 3, "MENU-PATH ITEM-KEY", "context menu");
  if (!menu) return 1;
  NUVEventScope event;
  return Done(console, args, menu->UserChooseItem(args[2].c_str()));
}

// Serves both "file" and "folder"; args[0] tells them apart. args[1] is a path on disk, not a
// widget path, so neither Widget nor Done fits here. The dialog comes from the optional args[2],
// else it is the active window.
int File(NUVHostConsole& console, const NUVHostArgs& args) {
  if (args.size() < 2) return console.Fail(std::string("usage: ") + args[0] + " PATH [WINDOW-PATH]");
  NUVDlgFile* dialog = nullptr;
  if (args.size() > 2) {
    NUVDialog* widget = NUVHostFindWidget(console, args[2]);
    if (!widget) return 1;
    dialog = dynamic_cast<NUVDlgFile*>(widget);
  } else {
    // With no active window the cast of null gives null, so that case ends in the same message as
    // a window of another kind.
    dialog = dynamic_cast<NUVDlgFile*>(NUVHostActiveWindow());
  }
  if (!dialog) return console.Fail("the active window is no file dialog");
  NUVEventScope event;
  NUVUnicodeString path = NUVUnicodeString::FromUtf8(args[1]);
  int done = args[0] == "folder" ? dialog->UserChooseFolder(path) : dialog->UserChooseFile(path);
  return done ? 0 : console.Fail(args[0] + " " + args[1] + " refused by the file dialog");
}

// The usage texts do more than fill the help: the console counts their words to refuse extra
// arguments. A command that learns a new argument needs a word for it here, or lines using it are
// refused before the function runs. The names "file" and "folder" matter too, since File compares
// args[0] with "folder".
const NUVHostConsoleCommand kWidgetCommands[] = {
    {"press", "PATH", "press a push button or a menu item", &Press},
    {"type", "PATH TEXT", "type text into an editor (replacing its text)", &Type},
    {"enter", "PATH", "press Enter in an editor or a list", &Enter},
    {"drop", "PATH", "drop a combo open", &Drop},
    {"pick", "PATH ROW", "pick line ROW (from 0) of a combo", &Pick},
    {"toggle", "PATH", "toggle a check button", &Toggle},
    {"radio", "PATH", "choose a radio button", &Radio},
    {"click", "PATH ROW COLUMN [ctrl|shift]", "click a cell of a list", &Click},
    {"select", "PATH COLUMN ROW...", "select exactly these rows of a list", &Select},
    {"activate", "PATH ROW [COLUMN]", "double-click a row of a list", &Activate},
    {"edit", "PATH ROW COLUMN TEXT", "edit a cell of a list in place", &Edit},
    {"sort", "PATH COLUMN", "click a column title of a list", &Sort},
    {"menu", "PATH", "open the context menu of a widget (lists its items)", &Menu},
    {"item", "MENU-PATH ITEM-KEY", "choose an item of a shown context menu", &Item},
    {"file", "PATH [WINDOW-PATH]", "choose a file in the active file dialog (and press OK)", &File},
    {"folder", "PATH [WINDOW-PATH]", "choose a folder in the active folder dialog", &File},
};
const NUVHostConsoleGroup widgetGroup("Widgets (PATH: resource keys from the active window, N:PATH in window N)",
                                      kWidgetCommands);

}  // namespace
