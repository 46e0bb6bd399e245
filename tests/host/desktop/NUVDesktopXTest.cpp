// NUVDesktopXTest.cpp
// The desktop windows as a person uses them: the real nuvhost process with --gui on an X server with
// a window manager, driven by keys and clicks sent through the X server; what counts is what the
// process prints, what the store and the files hold, where its windows are, and that it ends.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"
#include "NUVXDesktop.h"

namespace {

using nuvx::MapRow;
using nuvx::MapWidget;
using nuvx::MapWindow;
using nuvx::Nuvhost;

[[maybe_unused]] ::testing::Environment* const xServer = ::testing::AddGlobalTestEnvironment(new nuvx::XServer);

class DesktopOnX : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    if (nuvx::XServer::ToolMissing()) GTEST_SKIP() << nuvx::XServer::Unavailable();
    ASSERT_FALSE(nuvx::XServer::Display().empty()) << nuvx::XServer::Unavailable();
    // The first run on a new workspace makes the demo DLNames and their files.
    ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "list"}).status, 0);
  }
  void TearDown() override {
    processes_.clear();
    NUVWorkspaceTest::TearDown();
  }

  Nuvhost& Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    processes_.push_back(std::make_unique<Nuvhost>(Home(), args, env));
    return *processes_.back();
  }

  // Waits for the process's window titled title, shown and settled where the X server has it.
  MapWindow Shown(const Nuvhost& process, const std::string& title) {
    const std::optional<MapWindow> window = process.WaitForWindow(title);
    if (!window) {
      ADD_FAILURE() << "no window \"" << title << "\" shows" << process.Report();
      return {};
    }
    EXPECT_TRUE(process.WaitForPlaced(*window)) << title << " does not keep its place" << process.Report();
    return *window;
  }

  // Clicks the window's widget (its key path ends with key, or @OK, @Cancel, @Close).
  void ClickWidget(const Nuvhost& process, const MapWindow& window, const std::string& key, int count = 1) {
    const std::optional<MapWidget> widget = process.WaitForWidget(window, key);
    ASSERT_TRUE(widget) << window.title << " shows no " << key << process.Report();
    nuvx::Click(widget->rect, count);
  }

  // Clicks row `row` of the window's list once the list shows it; false when it does not.
  bool ClickRow(const Nuvhost& process, const MapWindow& window, int row, const std::string& list = "") {
    const std::vector<MapRow> rows = process.WaitForRows(window, static_cast<std::size_t>(row) + 1, list);
    for (const MapRow& r : rows)
      if (r.row == row) {
        nuvx::Click(r.rect.x + 20, r.rect.CenterY());
        // The person sees the row highlighted before the next step.
        return nuvx::WaitUntil([&] {
          const nuvx::DesktopMap map = process.Map();
          const MapRow* shown = map.Row(window.key, row, list);
          return shown && shown->selected;
        }, nuvx::kStepTimeout);
      }
    ADD_FAILURE() << window.title << " lists no row " << row << process.Report();
    return false;
  }

  // The one highlighted row of the window's list once it is `expected` (any row when -1), or the one
  // last seen (-1: none, or several) when it does not get there.
  int WaitForHighlight(const Nuvhost& process, const MapWindow& window, int expected, const std::string& list = "") {
    int highlighted = -1;
    nuvx::WaitUntil([&] {
      std::vector<int> selected;
      for (const MapRow& r : process.Map().Rows(window.key, list))
        if (r.selected) selected.push_back(r.row);
      highlighted = selected.size() == 1 ? selected[0] : -1;
      return highlighted >= 0 && (expected < 0 || highlighted == expected);
    }, nuvx::kStepTimeout);
    return highlighted;
  }

  // Waits for the process to end; its status, or -1 (a failure) when it is still running and was killed.
  int Ended(Nuvhost& process) {
    const std::optional<int> status = process.WaitForExit();
    if (status) return *status;
    ADD_FAILURE() << "nuvhost still runs " << nuvx::kExitTimeout.count() << " ms after its window was ended; windows shown: "
                  << Titles(nuvx::VisibleWindows(process.Pid())) << process.Report();
    process.Kill();
    return -1;
  }

  static std::string Titles(const std::vector<nuvx::XWindow>& windows) {
    std::string titles;
    for (const nuvx::XWindow& w : windows) titles += (titles.empty() ? "\"" : ", \"") + w.title + "\"";
    return titles.empty() ? "none" : titles;
  }

  static std::size_t IndexOf(const std::vector<std::string>& rows, const std::string& name) {
    return static_cast<std::size_t>(std::find(rows.begin(), rows.end(), name) - rows.begin());
  }

private:
  std::vector<std::unique_ptr<Nuvhost>> processes_;
};

// How the person ends a window.
enum class Ending { OK, Cancel, Close, Escape, WindowManager };

const char* EndingName(Ending e) {
  switch (e) {
    case Ending::OK: return "OK";
    case Ending::Cancel: return "Cancel";
    case Ending::Close: return "Close";
    case Ending::Escape: return "Escape";
    case Ending::WindowManager: return "WindowManagersClose";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------------
// Every host request ends with its dialog: the result is printed, the process exits, and no other
// window of the process shows meanwhile.

struct RequestCase {
  const char* name;
  std::vector<std::string> args;
  const char* title;
  // What OK needs first: a row of this list clicked (empty: nothing), the row the console lists
  // with this text in column `column`.
  const char* list;
  int column;
  const char* row;
  const char* okText;
  const char* cancelText;
};

const RequestCase kRequests[] = {
    {"Open", {"open", "--from", "LIBRARY"}, "File Selection", "FileMultiList2", 0, "bolts.csv",
     "logical path:   dlname://LIBRARY/bolts.csv", "Cancel: nothing chosen"},
    {"SaveAs", {"save-as"}, "Save As", "", 0, "", "OK: save as LIBRARY/Part1.prt", "Cancel: nothing chosen"},
    {"ChooseDLName", {"choose-dlname"}, "Choose a DLName", "DLNameList", 2, "SCRATCH",
     "logical path:   dlname://SCRATCH", "Cancel: no DLName chosen"},
    {"Admin", {"admin"}, "DLName Administration", "", 0, "", "OK: the settings page is closed",
     "Cancel: the settings page is closed"},
    {"Configure", {"configure"}, "DLName Configuration", "", 0, "", "OK: the DLName definitions stay",
     "Cancel: the DLName definitions are back as they were"},
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Ending e, std::ostream* out) { *out << EndingName(e); }

class DesktopOnXRequest : public DesktopOnX,
                     public ::testing::WithParamInterface<std::tuple<RequestCase, Ending>> {};

TEST_P(DesktopOnXRequest, EndsWithItsDialogAndPrintsTheResult) {
  const auto& [request, ending] = GetParam();
  int row = -1;
  if (*request.list && ending == Ending::OK) {
    const std::vector<std::string> rows = nuvx::ConsoleRows(request.args, request.list, request.column);
    row = static_cast<int>(IndexOf(rows, request.row));
    ASSERT_LT(static_cast<std::size_t>(row), rows.size()) << "the console lists no " << request.row;
  }
  Nuvhost& nuvhost = Start(request.args);
  const MapWindow dialog = Shown(nuvhost, request.title);
  ASSERT_NE(dialog.xid, 0u);
  const std::vector<nuvx::XWindow> shown = nuvx::VisibleWindows(nuvhost.Pid());
  EXPECT_EQ(Titles(shown), "\"" + std::string(request.title) + "\"") << "the dialog is the only window shown";

  if (row >= 0) {
    ASSERT_TRUE(ClickRow(nuvhost, dialog, row, request.list)) << nuvhost.Report();
  }
  switch (ending) {
    case Ending::OK: ClickWidget(nuvhost, dialog, "@OK"); break;
    case Ending::Cancel: ClickWidget(nuvhost, dialog, "@Cancel"); break;
    case Ending::Escape: nuvx::Keys(dialog.xid, {"Escape"}); break;
    case Ending::WindowManager: nuvx::Keys(dialog.xid, {"alt+F4"}); break;
    default: FAIL() << "no such ending here";
  }
  const std::string expected = ending == Ending::OK ? request.okText : request.cancelText;
  EXPECT_TRUE(nuvhost.WaitForOutput(expected)) << "expected \"" << expected << "\"" << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
  EXPECT_TRUE(nuvhost.WaitUntilGone(dialog));
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopOnXRequest,
                         ::testing::Combine(::testing::ValuesIn(kRequests),
                                            ::testing::Values(Ending::OK, Ending::Cancel, Ending::Escape,
                                                              Ending::WindowManager)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  EndingName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------------------------------
// A module window opened on its own closes on each of its buttons, Escape and the window manager's
// close, and the process ends.

struct WindowCase {
  const char* name;
  const char* window;  // nuvhost window NAME
  const char* title;
  Ending ending;
  const char* row;     // the list clicked before OK (the list's first row whose key path ends so), or empty
};

const WindowCase kWindows[] = {
    {"FileSelection", "file-selection", "File Selection", Ending::OK, "FileMultiList2"},
    {"FileSelection", "file-selection", "File Selection", Ending::Cancel, ""},
    {"FileSelection", "file-selection", "File Selection", Ending::Escape, ""},
    {"FileSelection", "file-selection", "File Selection", Ending::WindowManager, ""},
    {"SaveAs", "save-as", "Save As", Ending::Cancel, ""},
    {"SaveAs", "save-as", "Save As", Ending::Escape, ""},
    {"SaveAs", "save-as", "Save As", Ending::WindowManager, ""},
    {"DLNameChooser", "dlname-chooser", "Choose a DLName", Ending::OK, "DLNameList"},
    {"DLNameChooser", "dlname-chooser", "Choose a DLName", Ending::Cancel, ""},
    {"DLNameChooser", "dlname-chooser", "Choose a DLName", Ending::Escape, ""},
    {"DLNameChooser", "dlname-chooser", "Choose a DLName", Ending::WindowManager, ""},
    {"DLNameList", "dlname-list", "DLNames", Ending::OK, ""},
    {"DLNameList", "dlname-list", "DLNames", Ending::Cancel, ""},
    {"DLNameList", "dlname-list", "DLNames", Ending::Close, ""},
    {"DLNameList", "dlname-list", "DLNames", Ending::Escape, ""},
    {"DLNameList", "dlname-list", "DLNames", Ending::WindowManager, ""},
    {"Search", "search", "Search results", Ending::Cancel, ""},
    {"Search", "search", "Search results", Ending::Close, ""},
    {"Search", "search", "Search results", Ending::Escape, ""},
    {"Search", "search", "Search results", Ending::WindowManager, ""},
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name << " " << EndingName(c.ending); }

class DesktopOnXWindow : public DesktopOnX, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DesktopOnXWindow, ClosesAndTheProcessEnds) {
  const WindowCase& c = GetParam();
  Nuvhost& nuvhost = Start({"window", c.window});
  const MapWindow window = Shown(nuvhost, c.title);
  ASSERT_NE(window.xid, 0u);
  if (*c.row) {
    ASSERT_TRUE(ClickRow(nuvhost, window, 1, c.row));
  }
  switch (c.ending) {
    case Ending::OK: ClickWidget(nuvhost, window, "@OK"); break;
    case Ending::Cancel: ClickWidget(nuvhost, window, "@Cancel"); break;
    case Ending::Close: ClickWidget(nuvhost, window, "@Close"); break;
    case Ending::Escape: nuvx::Keys(window.xid, {"Escape"}); break;
    case Ending::WindowManager: nuvx::Keys(window.xid, {"alt+F4"}); break;
    default: FAIL() << "no such ending here";
  }
  EXPECT_TRUE(nuvhost.WaitUntilGone(window)) << c.title << " stays on screen" << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopOnXWindow, ::testing::ValuesIn(kWindows), [](const auto& info) {
  return std::string(info.param.name) + "_" + EndingName(info.param.ending);
});

// ---------------------------------------------------------------------------------------------------
// The keyboard chooses what OK uses.

// File Selection on LIBRARY: a click on a file, keys that move the highlight, Enter: the file
// highlighted comes back, not the one clicked.
struct KeyMoveCase {
  const char* name;
  const char* clicked;             // the file clicked first
  std::vector<std::string> keys;   // keys pressed (xdotool names)
  const char* typed;               // or text typed (type-ahead)
  // The row the highlight moves to, from the rows as listed and the row clicked.
  std::size_t (*moved)(const std::vector<std::string>& rows, std::size_t clicked);
};

void PrintTo(const KeyMoveCase& c, std::ostream* out) { *out << c.name; }

const KeyMoveCase kKeyMoves[] = {
    {"UpUp", "standards.pdf", {"Up", "Up"}, "", [](const std::vector<std::string>&, std::size_t c) { return c - 2; }},
    {"Down", "bolts.csv", {"Down"}, "", [](const std::vector<std::string>&, std::size_t c) { return c + 1; }},
    {"End", "bolts.csv", {"End"}, "", [](const std::vector<std::string>& rows, std::size_t) { return rows.size() - 1; }},
    {"TypeAhead", "standards.pdf", {}, "r", [](const std::vector<std::string>& rows, std::size_t) {
       std::size_t i = 0;
       while (i < rows.size() && rows[i][0] != 'r') ++i;
       return i;
     }},
};

class DesktopOnXKeyMove : public DesktopOnX, public ::testing::WithParamInterface<KeyMoveCase> {};

TEST_P(DesktopOnXKeyMove, FileSelectionOKUsesTheRowTheKeyboardHighlights) {
  const KeyMoveCase& c = GetParam();
  const std::vector<std::string> rows = nuvx::ConsoleRows({"open", "--from", "LIBRARY"}, "FileMultiList2", 0);
  const std::size_t clicked = IndexOf(rows, c.clicked);
  ASSERT_LT(clicked, rows.size());
  const std::size_t moved = c.moved(rows, clicked);
  ASSERT_TRUE(moved < rows.size() && moved != clicked && rows[moved].find('.') != std::string::npos)
      << "the keys move the highlight to another file";
  const std::string expected = rows[moved];
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ASSERT_TRUE(ClickRow(nuvhost, dialog, static_cast<int>(clicked), "FileMultiList2"));
  if (!c.keys.empty()) nuvx::Keys(dialog.xid, c.keys);
  if (*c.typed) nuvx::Type(dialog.xid, c.typed);
  EXPECT_EQ(WaitForHighlight(nuvhost, dialog, static_cast<int>(moved)), static_cast<int>(moved));
  nuvx::Keys(dialog.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitForOutput("logical path:   dlname://LIBRARY/" + expected + "\n")) << nuvhost.Report();
  EXPECT_EQ(nuvhost.Out().find(std::string("/") + c.clicked), std::string::npos) << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopOnXKeyMove, ::testing::ValuesIn(kKeyMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// The chooser: a click on LIBRARY, then "s" typed: the next DLName starting with s is highlighted and
// Enter chooses it.
TEST_F(DesktopOnX, ChooserOKUsesTheRowTypeAheadHighlights) {
  const std::vector<std::string> rows = nuvx::ConsoleRows({"choose-dlname"}, "DLNameList", 2);
  const std::size_t clicked = IndexOf(rows, "LIBRARY");
  ASSERT_LT(clicked, rows.size());
  std::size_t next = clicked + 1;
  while (next < rows.size() && (rows[next].empty() || (rows[next][0] != 's' && rows[next][0] != 'S'))) ++next;
  ASSERT_LT(next, rows.size()) << "a DLName starting with s follows LIBRARY";
  Nuvhost& nuvhost = Start({"choose-dlname"});
  const MapWindow chooser = Shown(nuvhost, "Choose a DLName");
  ASSERT_TRUE(ClickRow(nuvhost, chooser, static_cast<int>(clicked), "DLNameList"));
  nuvx::Type(chooser.xid, "s");
  EXPECT_EQ(WaitForHighlight(nuvhost, chooser, static_cast<int>(next)), static_cast<int>(next));
  nuvx::Keys(chooser.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitForOutput("logical path:   dlname://" + rows[next] + "\n")) << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

// One result of the search as nuvhost search lists it: kind, name, location, DLName.
struct SearchResult {
  std::string kind, name, dlname;
};
std::vector<SearchResult> SearchResults(const std::vector<std::string>& args) {
  std::vector<std::string> all{"search"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<SearchResult> results;
  std::stringstream lines(nuvtest::RunNuvhost(all).out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    if (f.size() >= 4) results.push_back({f[0], f[1], f[3]});
  }
  return results;
}

// The search: a click on a file found, Down, OK: the next file found comes back.
TEST_F(DesktopOnX, SearchOKUsesTheRowTheArrowKeysHighlight) {
  const std::vector<SearchResult> results = SearchResults({"--files", "--sub-dlnames", "--from", "PROJECTS", "*"});
  std::size_t clicked = 0;
  while (clicked + 1 < results.size() && !(results[clicked].kind == "file" && results[clicked + 1].kind == "file")) ++clicked;
  ASSERT_LT(clicked + 1, results.size()) << "PROJECTS holds two files found one after the other";
  const SearchResult& expected = results[clicked + 1];
  Nuvhost& nuvhost = Start({"search-dialog", "--files", "--from", "PROJECTS"});
  const MapWindow search = Shown(nuvhost, "Search results");
  ClickWidget(nuvhost, search, "Pb");  // Search
  ASSERT_GE(nuvhost.WaitForRows(search, clicked + 2, "Ml").size(), clicked + 2) << nuvhost.Report();
  ASSERT_TRUE(ClickRow(nuvhost, search, static_cast<int>(clicked), "Ml"));
  nuvx::Keys(search.xid, {"Down"});
  EXPECT_EQ(WaitForHighlight(nuvhost, search, static_cast<int>(clicked) + 1, "Ml"), static_cast<int>(clicked) + 1);
  ClickWidget(nuvhost, search, "@OK");
  EXPECT_TRUE(nuvhost.WaitForOutput("result: " + expected.dlname + "\t" + expected.name + "\n")) << nuvhost.Report();
  EXPECT_EQ(nuvhost.Out().find("\t" + results[clicked].name + "\n"), std::string::npos) << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

// File Selection: a click on a file, a click on the Name column's title (the order reverses), a row
// highlighted with the keyboard: OK uses the row highlighted in the new order.
TEST_F(DesktopOnX, FileSelectionOKAfterASortUsesTheHighlightedRow) {
  const std::vector<std::string> rows = nuvx::ConsoleRows({"open", "--from", "LIBRARY"}, "FileMultiList2", 0);
  const std::vector<std::string> sorted =
      nuvx::ConsoleRows({"open", "--from", "LIBRARY"}, "FileMultiList2", 0, {"sort FileMultiList2 0"});
  ASSERT_EQ(sorted.size(), rows.size());
  ASSERT_NE(sorted, rows) << "a click on Name changes the order";
  const std::size_t clicked = IndexOf(rows, "bolts.csv");
  ASSERT_LT(clicked, rows.size());
  ASSERT_NE(IndexOf(sorted, "bolts.csv"), clicked) << "the clicked file moves";
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ASSERT_TRUE(ClickRow(nuvhost, dialog, static_cast<int>(clicked), "FileMultiList2"));
  const std::optional<MapWidget> list = nuvhost.WaitForWidget(dialog, "FileMultiList2");
  const nuvx::DesktopMap shownMap = nuvhost.Map();  // the row below points into it
  const MapRow* first = shownMap.Row(dialog.key, 0, "FileMultiList2");
  ASSERT_TRUE(list && first);
  nuvx::Click(first->rect.x + 20, (list->rect.y + first->rect.y) / 2);  // the Name column's title
  // The clicked file has left its row.
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    const nuvx::DesktopMap map = nuvhost.Map();
    const MapRow* row = map.Row(dialog.key, static_cast<int>(clicked), "FileMultiList2");
    return row && !row->selected;
  }, nuvx::kStepTimeout)) << nuvhost.Report();
  // The person moves the highlight to the first row of the new order and presses OK.
  nuvx::Keys(dialog.xid, {"Home"});
  const int highlighted = WaitForHighlight(nuvhost, dialog, 0, "FileMultiList2");
  ASSERT_EQ(highlighted, 0) << "Home highlights the first row" << nuvhost.Report();
  ClickWidget(nuvhost, dialog, "@OK");
  const std::string expected = sorted[static_cast<std::size_t>(highlighted)];
  EXPECT_TRUE(nuvhost.WaitForOutput("logical path:   dlname://LIBRARY/" + expected + "\n"))
      << "the highlighted row is " << expected << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

// ---------------------------------------------------------------------------------------------------
// The search dialog: Enter in "Named:" runs the search and the window stays; Escape then closes it.

TEST_F(DesktopOnX, SearchEnterInTheNameFieldRunsTheSearchAndTheWindowStays) {
  const std::vector<SearchResult> results = SearchResults({"--files", "--sub-dlnames", "--from", "PROJECTS", "*.txt"});
  ASSERT_GE(results.size(), 1u);
  ASSERT_LE(results.size(), 5u) << "every result fits the list's rows";
  Nuvhost& nuvhost = Start({"search-dialog", "--files", "--from", "PROJECTS"});
  const MapWindow search = Shown(nuvhost, "Search results");
  ClickWidget(nuvhost, search, "Edt");
  nuvx::Keys(search.xid, {"ctrl+a"});
  nuvx::Type(search.xid, "*.txt");
  nuvx::Keys(search.xid, {"Return"});
  const std::vector<MapRow> rows = nuvhost.WaitForRows(search, results.size(), "Ml");
  EXPECT_EQ(rows.size(), results.size()) << "the results of *.txt are listed" << nuvhost.Report();
  EXPECT_TRUE(nuvx::XViewable(search.xid)) << "the search window stays" << nuvhost.Report();
  EXPECT_EQ(nuvhost.Out().find("search result:"), std::string::npos) << nuvhost.Report();
  nuvx::Keys(search.xid, {"Escape"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(search)) << "Escape closes the search window" << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
  EXPECT_NE(nuvhost.Out().find("search result: 0 row(s)"), std::string::npos) << "nothing is chosen" << nuvhost.Report();
}

// The search window made taller gives the room to its result list, not to the description beside it.
TEST_F(DesktopOnX, SearchATallerWindowGivesTheRoomToTheResultList) {
  Nuvhost& nuvhost = Start({"search-dialog", "--files", "--from", "PROJECTS"});
  const MapWindow search = Shown(nuvhost, "Search results");
  const std::optional<MapWidget> list = nuvhost.WaitForWidget(search, "Ml");
  const std::optional<MapWidget> description = nuvhost.WaitForWidget(search, "FrmRes1");
  ASSERT_TRUE(list && description) << nuvhost.Report();
  constexpr int kGrowth = 300;
  ASSERT_LE(search.rect.h + kGrowth, nuvx::XServer::kScreenHeight - 60) << "the taller window fits the screen";
  nuvx::Resize(search.xid, search.rect.w, search.rect.h + kGrowth);
  std::optional<nuvx::DesktopMap> grown;
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    grown = nuvhost.WaitForPlaced(search, nuvx::Milliseconds(0));
    const MapWindow* w = grown ? grown->WindowTitled(search.title) : nullptr;
    return w && w->rect.h >= search.rect.h + kGrowth - 2;
  }, nuvx::kStepTimeout)) << "the window grows" << nuvhost.Report();
  const MapWidget* listNow = grown->Widget(search.key, "Ml");
  const MapWidget* descriptionNow = grown->Widget(search.key, "FrmRes1");
  ASSERT_TRUE(listNow && descriptionNow);
  const int listGrowth = listNow->rect.h - list->rect.h;
  const int descriptionGrowth = descriptionNow->rect.h - description->rect.h;
  EXPECT_GE(listGrowth, kGrowth / 2) << "the result list grows by " << listGrowth << " px, the description by "
                                     << descriptionGrowth << " px";
  EXPECT_GT(listGrowth, descriptionGrowth);
}

// File Selection made wider gives the room to its file list; the tool buttons keep their size.
TEST_F(DesktopOnX, FileSelectionAWiderWindowGivesTheRoomToTheListNotToTheToolButtons) {
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  const char* const kTools[] = {"UpButton", "SearchButton"};
  std::vector<MapWidget> tools;
  for (const char* key : kTools) {
    const std::optional<MapWidget> tool = nuvhost.WaitForWidget(dialog, key);
    ASSERT_TRUE(tool) << nuvhost.Report();
    tools.push_back(*tool);
  }
  const std::optional<MapWidget> list = nuvhost.WaitForWidget(dialog, "FileMultiList2");
  ASSERT_TRUE(list) << nuvhost.Report();
  constexpr int kGrowth = 400;
  ASSERT_LE(dialog.rect.w + kGrowth, nuvx::XServer::kScreenWidth - 20) << "the wider window fits the screen";
  nuvx::Resize(dialog.xid, dialog.rect.w + kGrowth, dialog.rect.h);
  std::optional<nuvx::DesktopMap> grown;
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    grown = nuvhost.WaitForPlaced(dialog, nuvx::Milliseconds(0));
    const MapWindow* w = grown ? grown->WindowTitled(dialog.title) : nullptr;
    return w && w->rect.w >= dialog.rect.w + kGrowth - 2;
  }, nuvx::kStepTimeout)) << "the window grows" << nuvhost.Report();
  const MapWidget* listNow = grown->Widget(dialog.key, "FileMultiList2");
  ASSERT_TRUE(listNow);
  EXPECT_GE(listNow->rect.w - list->rect.w, kGrowth / 2) << "the file list grows";
  for (const MapWidget& tool : tools) {
    const MapWidget* now = grown->Widget(dialog.key, tool.key);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->rect.w, tool.rect.w) << tool.key << " keeps its width";
    EXPECT_LE(now->rect.w, 3 * now->rect.h) << tool.key << " is " << now->rect << ": a button of one picture";
  }
}

// ---------------------------------------------------------------------------------------------------
// Keyboard basics.

struct FocusCase {
  const char* name;
  std::vector<std::string> args;
  const char* title;
  std::vector<std::string> accepted;  // the widgets (key path endings) the first focus may be on
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

const FocusCase kFocus[] = {
    {"Open", {"open", "--from", "LIBRARY"}, "File Selection", {"FileMultiList2", "FileNameEditor"}},
    {"SaveAs", {"save-as"}, "Save As", {"FileNameEditor", "FileMultiList1", "FileMultiList2"}},
    {"ChooseDLName", {"choose-dlname"}, "Choose a DLName", {"DLNameList", "Editor"}},
    {"Admin", {"admin"}, "DLName Administration", {"DLNameList"}},
    {"DLNameList", {"window", "dlname-list"}, "DLNames", {"DLNameList"}},
    {"Search", {"search-dialog", "--files", "--from", "PROJECTS"}, "Search results", {"Edt"}},
};

class DesktopOnXFocus : public DesktopOnX, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(DesktopOnXFocus, TheFirstFocusIsOnTheListOrTheNameField) {
  const FocusCase& c = GetParam();
  Nuvhost& nuvhost = Start(c.args);
  const MapWindow window = Shown(nuvhost, c.title);
  ASSERT_NE(window.xid, 0u);
  std::string focused = "nothing";
  const bool accepted = nuvx::WaitUntil([&] {
    const nuvx::DesktopMap map = nuvhost.Map();
    const MapWidget* w = map.Focused(window.key);
    focused = w ? w->key : "nothing";
    if (!w) return false;
    for (const std::string& key : c.accepted)
      if (focused == key || (focused.size() > key.size() && focused.compare(focused.size() - key.size(), key.size(), key) == 0 &&
                             focused[focused.size() - key.size() - 1] == '/'))
        return true;
    return false;
  }, nuvx::kStepTimeout);
  EXPECT_TRUE(accepted) << "the keyboard focus is on " << focused << nuvhost.Report();
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopOnXFocus, ::testing::ValuesIn(kFocus),
                         [](const auto& info) { return std::string(info.param.name); });

// The two view buttons of File Selection are one group: one Tab stop, left with one Shift+Tab.
TEST_F(DesktopOnX, FileSelectionsViewButtonsAreOneTabStop) {
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ClickWidget(nuvhost, dialog, "DetailsButton");
  std::string focused;
  auto focusLeaves = [&](const std::string& from) {
    return nuvx::WaitUntil([&] {
      const nuvx::DesktopMap map = nuvhost.Map();
      const MapWidget* w = map.Focused(dialog.key);
      focused = w ? w->key : "";
      return !focused.empty() && (from.empty() || focused != from);
    }, nuvx::kStepTimeout);
  };
  ASSERT_TRUE(focusLeaves("")) << nuvhost.Report();
  ASSERT_NE(focused.find("DetailsButton"), std::string::npos) << "the click puts the focus on the button";
  const std::string details = focused;
  nuvx::Keys(dialog.xid, {"shift+Tab"});
  ASSERT_TRUE(focusLeaves(details)) << "Shift+Tab moves the focus" << nuvhost.Report();
  EXPECT_EQ(focused.find("ListButton"), std::string::npos) << "Shift+Tab went to the other view button";
}

// The items of the context menu of LIBRARY's file list on a clicked row, in the menu's order (their keys).
std::vector<std::string> FileMenuItems(int row) {
  const nuvtest::ProcessResult shown = nuvtest::RunNuvhost(
      {"--console", "open", "--from", "LIBRARY"}, "click FileMultiList2 " + std::to_string(row) + " 0\nmenu FileMultiList2\ncancel\n");
  std::vector<std::string> items;
  std::stringstream lines(shown.out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("  item ", 0) == 0) items.push_back(line.substr(line.rfind('/') + 1));
  return items;
}

class DesktopOnXFileMenu : public DesktopOnX {
protected:
  // Opens File Selection on LIBRARY and chooses the item of file's context menu with the keyboard;
  // the box it opens, titled title.
  MapWindow OpenBoxOf(Nuvhost& nuvhost, const std::string& file, const std::string& item, const std::string& title) {
    const std::vector<std::string> rows = nuvx::ConsoleRows({"open", "--from", "LIBRARY"}, "FileMultiList2", 0);
    const std::size_t row = IndexOf(rows, file);
    EXPECT_LT(row, rows.size());
    const std::vector<std::string> items = FileMenuItems(static_cast<int>(row));
    const std::size_t at = IndexOf(items, item);
    EXPECT_LT(at, items.size()) << "the context menu has " << item;
    dialog_ = Shown(nuvhost, "File Selection");
    if (!ClickRow(nuvhost, dialog_, static_cast<int>(row), "FileMultiList2")) return {};
    const nuvx::DesktopMap map = nuvhost.Map();  // the row below points into it
    const MapRow* shown = map.Row(dialog_.key, static_cast<int>(row), "FileMultiList2");
    if (!shown) return {};
    // The menu is up once the process shows one window more.
    const std::size_t before = nuvx::VisibleWindows(nuvhost.Pid()).size();
    nuvx::Click(shown->rect.x + 20, shown->rect.CenterY(), 1, 3);
    EXPECT_TRUE(nuvx::WaitUntil([&] { return nuvx::VisibleWindows(nuvhost.Pid()).size() > before; }, nuvx::kStepTimeout))
        << "the context menu shows";
    std::vector<std::string> keys(at + 1, "Down");
    keys.push_back("Return");
    nuvx::KeysToFocus(keys);
    return Shown(nuvhost, title);
  }
  std::string Library() const { return Home() + "/demo/library"; }
  MapWindow dialog_;
};

// Rename File: the name typed is the file's new name on disk.
TEST_F(DesktopOnXFileMenu, RenameFileRenamesTheFileToTheTypedName) {
  ASSERT_TRUE(nuvtest::Exists(Library() + "/bolts.csv"));
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow box = OpenBoxOf(nuvhost, "bolts.csv", "RenameCtxt", "Rename File");
  ASSERT_NE(box.xid, 0u);
  nuvx::Keys(box.xid, {"ctrl+a"});
  nuvx::Type(box.xid, "renamed.csv");
  nuvx::Keys(box.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(box)) << nuvhost.Report();
  EXPECT_TRUE(nuvx::WaitUntil([&] { return nuvtest::Exists(Library() + "/renamed.csv"); }, nuvx::kStepTimeout))
      << "bolts.csv is renamed.csv on disk" << nuvhost.Report();
  EXPECT_FALSE(nuvtest::Exists(Library() + "/bolts.csv"));
}

// The delete question's default answer keeps the file.
TEST_F(DesktopOnXFileMenu, EnterInTheDeleteQuestionKeepsTheFile) {
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"});
  const MapWindow box = OpenBoxOf(nuvhost, "bolts.csv", "DeleteCtxt", "Warning");
  ASSERT_NE(box.xid, 0u);
  nuvx::Keys(box.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(box)) << nuvhost.Report();
  ClickWidget(nuvhost, dialog_, "@Cancel");
  // Once the dialog has answered the host, every step of the question is done.
  EXPECT_TRUE(nuvhost.WaitForOutput("Cancel: nothing chosen")) << nuvhost.Report();
  EXPECT_TRUE(nuvtest::Exists(Library() + "/bolts.csv")) << "Enter deleted the file";
}

// The administration dialog: deleting a DLName with sub-DLNames asks first, and Enter keeps them all.
TEST_F(DesktopOnX, EnterInTheDeleteDLNameQuestionKeepsTheDLNames) {
  const std::vector<std::string> rows = nuvx::ConsoleRows({"admin"}, "DLNameList", 2);
  const std::size_t row = IndexOf(rows, "PROJECTS");
  ASSERT_LT(row, rows.size());
  const std::string before = nuvtest::RunNuvhost({"dlnames", "list"}).out;
  ASSERT_NE(before.find("\tPROJECTS\t"), std::string::npos) << "PROJECTS has sub-DLNames" << before;
  Nuvhost& nuvhost = Start({"admin"});
  const MapWindow admin = Shown(nuvhost, "DLName Administration");
  ASSERT_TRUE(ClickRow(nuvhost, admin, static_cast<int>(row), "DLNameList"));
  ClickWidget(nuvhost, admin, "PBDelete");
  const MapWindow question = Shown(nuvhost, "Delete DLName Warning");
  ASSERT_NE(question.xid, 0u);
  nuvx::Keys(question.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(question)) << nuvhost.Report();
  // The DLNames kept are reported ("All DLNames are not deleted"); the person acknowledges it.
  const std::optional<MapWindow> told = nuvhost.WaitForWindow("Delete DLName Error", nuvx::kStepTimeout);
  EXPECT_TRUE(told) << "the person is told the DLNames stay" << nuvhost.Report();
  if (told) {
    nuvx::Keys(told->xid, {"Return"});
    EXPECT_TRUE(nuvhost.WaitUntilGone(*told)) << nuvhost.Report();
  }
  ClickWidget(nuvhost, admin, "@OK");
  // Once the settings page has answered, every step of the question is done.
  EXPECT_TRUE(nuvhost.WaitForOutput("OK: the settings page is closed")) << nuvhost.Report();
  EXPECT_EQ(nuvtest::RunNuvhost({"dlnames", "list"}).out, before) << "Enter deleted the DLNames";
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

// Save As on an existing file: Enter in the question before replacing it keeps the file.
TEST_F(DesktopOnX, EnterInTheReplaceQuestionKeepsTheFile) {
  const std::string file = Home() + "/demo/library/fasteners/washer.prt";
  const std::string content = nuvtest::ReadFile(file);
  ASSERT_FALSE(content.empty()) << "FASTENERS holds washer.prt";
  Nuvhost& nuvhost = Start({"save-as", "--from", "FASTENERS"});
  const MapWindow dialog = Shown(nuvhost, "Save As");
  ClickWidget(nuvhost, dialog, "FileNameEditor");
  nuvx::Keys(dialog.xid, {"ctrl+a"});
  nuvx::Type(dialog.xid, "washer.prt");
  std::vector<unsigned long> before;
  for (const MapWindow& w : nuvhost.Map().windows) before.push_back(w.xid);
  ClickWidget(nuvhost, dialog, "@OK");
  // The question is a window of its own, whatever its title.
  std::optional<MapWindow> question;
  nuvx::WaitUntil([&] {
    for (const MapWindow& w : nuvhost.Map().windows)
      if (std::find(before.begin(), before.end(), w.xid) == before.end() && nuvx::XViewable(w.xid)) question = w;
    return question.has_value();
  }, nuvx::kStepTimeout);
  ASSERT_TRUE(question) << "replacing washer.prt asks first" << nuvhost.Report();
  nuvx::Keys(question->xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(*question)) << nuvhost.Report();
  ClickWidget(nuvhost, dialog, "@Cancel");
  EXPECT_TRUE(nuvhost.WaitForOutput("Cancel: nothing chosen")) << "the dialog stays after the answer" << nuvhost.Report();
  EXPECT_EQ(nuvtest::ReadFile(file), content) << "Enter replaced the file";
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

// ---------------------------------------------------------------------------------------------------
// Windows fit the screen.

struct FitCase {
  const char* name;
  std::vector<std::string> args;
  const char* title;
  int scale;           // QT_SCALE_FACTOR
  bool longDLName;     // a DLName of 240 characters in the store
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

const FitCase kFit[] = {
    {"FileSelectionWithALongDLName", {"open", "--from", "LIBRARY"}, "File Selection", 1, true},
    {"SaveAsWithALongDLName", {"save-as"}, "Save As", 1, true},
    {"SearchAtScale2", {"search-dialog", "--files", "--from", "PROJECTS"}, "Search results", 2, false},
    {"FileSelectionAtScale2", {"open", "--from", "LIBRARY"}, "File Selection", 2, false},
    {"AdminAtScale2", {"admin"}, "DLName Administration", 2, false},
};

class DesktopOnXFit : public DesktopOnX, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DesktopOnXFit, TheWindowAndItsButtonsAreOnTheScreen) {
  const FitCase& c = GetParam();
  if (c.longDLName) {
    const std::string name = "L" + std::string(239, 'X');
    const std::string folder = MakeFolder("long");
    ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", name, folder, "C:\\long"}).status, 0);
  }
  std::vector<std::string> env;
  if (c.scale != 1) env.push_back("QT_SCALE_FACTOR=" + std::to_string(c.scale));
  Nuvhost& nuvhost = Start(c.args, env);
  const MapWindow window = Shown(nuvhost, c.title);
  ASSERT_NE(window.xid, 0u);
  const nuvx::Rect screen{0, 0, nuvx::XServer::kScreenWidth, nuvx::XServer::kScreenHeight};
  const nuvx::Rect frame = nuvx::XFrameGeometry(window.xid);
  EXPECT_TRUE(frame.Inside(screen)) << c.title << " is " << frame << " on a screen of " << screen;
  for (const char* button : {"@OK", "@Cancel"}) {
    const std::optional<MapWidget> b = nuvhost.WaitForWidget(window, button);
    ASSERT_TRUE(b) << nuvhost.Report();
    const nuvx::Rect r = b->rect;  // the map counts the screen's own pixels
    EXPECT_TRUE(r.Inside(screen)) << button << " is at " << r << " on a screen of " << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopOnXFit, ::testing::ValuesIn(kFit),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Export in the administration dialog goes through a save box.

class DesktopOnXExport : public DesktopOnX {
protected:
  // Opens the administration dialog and its Export box; the box.
  MapWindow OpenExport(Nuvhost& nuvhost) {
    admin_ = Shown(nuvhost, "DLName Administration");
    if (!admin_.xid) return {};
    ClickWidget(nuvhost, admin_, "PBExport");
    return Shown(nuvhost, "Export DLNames");
  }
  MapWindow admin_;
};

TEST_F(DesktopOnXExport, ANewFileNameIsAcceptedAndTheExportWritten) {
  const std::string file = Home() + "/exported.txt";
  Nuvhost& nuvhost = Start({"admin"});
  const MapWindow box = OpenExport(nuvhost);
  ASSERT_NE(box.xid, 0u);
  nuvx::Type(box.xid, file);
  nuvx::Keys(box.xid, {"Return"});
  EXPECT_TRUE(nuvhost.WaitUntilGone(box)) << nuvhost.Report();
  EXPECT_TRUE(nuvx::WaitUntil([&] { return nuvtest::ReadFile(file).find("LIBRARY") != std::string::npos; }, nuvx::kStepTimeout))
      << "the export is written to the new file" << nuvhost.Report();
  EXPECT_EQ(Titles(nuvx::VisibleWindows(nuvhost.Pid())).find("Export DLNames"), std::string::npos)
      << "no message follows";
}

TEST_F(DesktopOnXExport, AnExistingFileIsReplacedOnlyOnceThePersonSaysSo) {
  const std::string file = Home() + "/existing.txt";
  nuvtest::WriteFile(file, "kept\n");
  Nuvhost& nuvhost = Start({"admin"});
  const MapWindow box = OpenExport(nuvhost);
  ASSERT_NE(box.xid, 0u);
  nuvx::Type(box.xid, file);
  nuvx::Keys(box.xid, {"Return"});
  // A question shows: a window of the process other than the dialog and the box.
  std::vector<nuvx::XWindow> shown;
  const bool asked = nuvx::WaitUntil([&] {
    shown = nuvx::VisibleWindows(nuvhost.Pid());
    return std::any_of(shown.begin(), shown.end(), [&](const nuvx::XWindow& w) {
      return w.xid != box.xid && w.xid != admin_.xid && w.title != "nuvhost";
    });
  }, nuvx::kStepTimeout);
  EXPECT_TRUE(asked) << "no question before replacing; windows shown: " << Titles(shown) << nuvhost.Report();
  EXPECT_EQ(nuvtest::ReadFile(file), "kept\n") << "the file is replaced without asking";
}

// ---------------------------------------------------------------------------------------------------
// A slow folder's read, cancelled by the person, is not reported as a missing folder.

// The lines of LIBRARY's Look-in combo as the console shows them, in order.
std::vector<std::string> LookInLines() {
  const nuvtest::ProcessResult shown = nuvtest::RunNuvhost({"--console", "open", "--from", "LIBRARY"}, "show\ncancel\n");
  std::vector<std::string> lines;
  std::stringstream text(shown.out);
  std::string line;
  bool inCombo = false;
  while (std::getline(text, line)) {
    if (line.find("\"DLNameCombo\"") != std::string::npos) {
      inCombo = true;
      continue;
    }
    if (!inCombo) continue;
    const std::size_t open = line.find('"');
    if (line.find("| ") == std::string::npos || open == std::string::npos) break;
    lines.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  return lines;
}

TEST_F(DesktopOnX, ACancelledSlowReadIsNotReportedAsAMissingFolder) {
  const std::string folder = MakeFolder("slow");
  for (int i = 0; i < 3000; ++i) nuvtest::WriteFile(folder + "/f" + std::to_string(i) + ".txt", "");
  ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", "SLOW", folder, "C:\\slow"}).status, 0);
  const std::vector<std::string> lookIn = LookInLines();
  const std::size_t slow = IndexOf(lookIn, "SLOW");
  ASSERT_LT(slow, lookIn.size()) << "Look in lists SLOW";
  // Each entry of a folder takes 10 ms to read.
  Nuvhost& nuvhost = Start({"open", "--from", "LIBRARY"}, {"NUV_FAULT_DELAY=10"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ASSERT_NE(dialog.xid, 0u);
  const nuvx::Rect before = nuvx::XFrameGeometry(dialog.xid);
  std::vector<std::string> shownBefore;
  for (const MapWindow& w : nuvhost.Map().windows) shownBefore.push_back(w.key);
  // The person picks SLOW in Look in.
  ClickWidget(nuvhost, dialog, "DLNameCombo");
  ASSERT_TRUE(nuvx::WaitUntil([&] { return nuvx::VisibleWindows(nuvhost.Pid()).size() > shownBefore.size(); },
                              nuvx::kStepTimeout)) << "the combo's list drops open";
  std::vector<std::string> keys(slow, "Down");
  keys.push_back("Return");
  nuvx::KeysToFocus(keys);
  // The progress shows; Escape cancels the read.
  std::optional<nuvx::XWindow> progress;
  nuvx::WaitUntil([&] {
    for (const nuvx::XWindow& w : nuvx::VisibleWindows(nuvhost.Pid()))
      if (w.xid != dialog.xid && w.title == "Reading a folder") progress = w;
    return progress.has_value();
  }, nuvx::kShowTimeout);
  ASSERT_TRUE(progress) << "the read of SLOW shows its progress" << nuvhost.Report();
  nuvx::Keys(progress->xid, {"Escape"});
  EXPECT_TRUE(nuvx::WaitUntil([&] { return !nuvx::XViewable(progress->xid); }, nuvx::kStepTimeout));
  // The window comes back to its size, with one list; then the person ends the dialog.
  EXPECT_TRUE(nuvx::WaitUntil([&] { return nuvx::XFrameGeometry(dialog.xid).h == before.h; }, nuvx::kStepTimeout))
      << "File Selection was " << before << ", is " << nuvx::XFrameGeometry(dialog.xid);
  std::vector<std::string> appeared;
  auto look = [&] {
    for (const MapWindow& w : nuvhost.Map().windows)
      if (std::find(shownBefore.begin(), shownBefore.end(), w.key) == shownBefore.end() &&
          std::find(appeared.begin(), appeared.end(), w.key + " \"" + w.title + "\"") == appeared.end())
        appeared.push_back(w.key + " \"" + w.title + "\"");
  };
  look();
  ClickWidget(nuvhost, dialog, "@Cancel");
  EXPECT_TRUE(nuvx::WaitUntil([&] {
    look();
    return nuvhost.Out().find("Cancel: nothing chosen") != std::string::npos;
  }, nuvx::kStepTimeout)) << nuvhost.Report();
  EXPECT_TRUE(appeared.empty()) << "after the cancel, windows shown: " << ::testing::PrintToString(appeared);
}

// ---------------------------------------------------------------------------------------------------
// Live folders: what another program does in the folder File Selection shows appears in the window
// while the person's highlighted row, typed name and focus stay; idle, the window costs nothing.

class DesktopOnXLive : public DesktopOnX {
protected:
  void SetUp() override {
    DesktopOnX::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    folder_ = MakeFolder("live");
    for (const char* name : {"a.prt", "c.prt", "e.prt", "z.txt"}) nuvtest::WriteFile(folder_ + "/" + name, "x");
    ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", "LIVE", folder_, "C:\\live"}).status, 0);
  }
  std::string folder_;
};

// CPU time (user and system, in clock ticks) and voluntary context switches of the process's main
// thread, as /proc has them.
struct ProcessUse {
  long long ticks = -1;
  long long wakes = -1;
};
ProcessUse UseOf(pid_t pid) {
  ProcessUse use;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return use;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15: utime, stime
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  use.ticks = utime + stime;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) use.wakes = std::stoll(line.substr(24));
  return use;
}

// File Selection open on a local folder, nothing changing (and no window map written): over 3 s the
// process is woken a few times at most (a timer of the front end would wake it ten times a second)
// and uses no measurable CPU time.
TEST_F(DesktopOnXLive, AnIdleDialogOnALocalFolderCostsNothing) {
  Nuvhost& nuvhost = Start({"open", "--from", "LIVE"}, {"NUV_DESKTOP_MAP="});
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    for (const nuvx::XWindow& w : nuvx::VisibleWindows(nuvhost.Pid()))
      if (w.title == "File Selection") return true;
    return false;
  }, nuvx::kShowTimeout)) << nuvhost.Report();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // shown, painted, settled
  const ProcessUse before = UseOf(nuvhost.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const ProcessUse after = UseOf(nuvhost.Pid());
  ASSERT_GE(before.ticks, 0);
  ASSERT_GE(before.wakes, 0);
  EXPECT_LE(after.ticks - before.ticks, 1) << "CPU ticks over 3 s idle";
  EXPECT_LE(after.wakes - before.wakes, 10) << "wake-ups of the window's thread over 3 s idle";
  nuvhost.Kill();
}

// The person highlights the first of many files, then scrolls the list down with the mouse wheel; a
// file another program creates before the top row's name is listed, and the list still shows from
// the same file at its top (one row further down), with the focus still in it.
TEST_F(DesktopOnXLive, ListingAgainKeepsTheTopRowAndTheFocus) {
  for (int i = 100; i < 180; ++i) nuvtest::WriteFile(folder_ + "/f" + std::to_string(i) + ".prt", "x");
  Nuvhost& nuvhost = Start({"open", "--from", "LIVE"});
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ASSERT_NE(dialog.xid, 0u);
  ASSERT_TRUE(ClickRow(nuvhost, dialog, 0, "FileMultiList2")) << nuvhost.Report();
  const std::optional<MapWidget> list = nuvhost.WaitForWidget(dialog, "FileMultiList2");
  ASSERT_TRUE(list);
  nuvx::Click(list->rect.CenterX(), list->rect.CenterY(), 4, 5);  // the wheel, down
  auto topRow = [&](const nuvx::DesktopMap& map) {
    int top = -1;
    for (const MapRow& r : map.Rows(dialog.key))
      if (top < 0 || r.row < top) top = r.row;
    return top;
  };
  int top = -1;
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    top = topRow(nuvhost.Map());
    return top > 2;
  }, nuvx::kStepTimeout)) << "the wheel scrolls the list" << nuvhost.Report();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  top = topRow(nuvhost.Map());
  nuvtest::WriteFile(folder_ + "/b0.prt", "x");  // sorts before every f*.prt and after a.prt
  nuvx::DesktopMap map;  // each listing makes its own list: FileMultiList3 and on
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    map = nuvhost.Map();
    return map.text.find("FileMultiList2") == std::string::npos && !map.Rows(dialog.key).empty();
  }, nuvx::kStepTimeout)) << "the folder is listed again" << nuvhost.Report();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  map = nuvhost.Map();
  EXPECT_EQ(topRow(map), top + 1) << "the same file at the top" << nuvhost.Report();
  const MapWidget* focused = map.Focused(dialog.key);
  ASSERT_NE(focused, nullptr) << nuvhost.Report();
  EXPECT_NE(focused->key.find("FileMultiList"), std::string::npos) << "the focus in the list, now " << focused->key;
  int highlighted = -1;
  for (const MapRow& r : map.Rows(dialog.key))
    if (r.selected) highlighted = r.row;
  EXPECT_EQ(highlighted, -1) << "the highlighted first row is out of view, as the person scrolled";
  nuvhost.Kill();
}

struct LiveCase {
  const char* name;
  std::vector<std::string> env;
  std::chrono::milliseconds within;  // each change shows this soon (the map is written every 50 ms)
};

void PrintTo(const LiveCase& c, std::ostream* out) { *out << c.name; }

const LiveCase kLiveCases[] = {
    {"Notified", {}, std::chrono::milliseconds(1000 + 250)},
    {"Polled", {"NUV_WATCH_FORCE_POLL=1", "NUV_WATCH_POLL=1"}, std::chrono::milliseconds(1000 + 1000 + 250)},
};

class DesktopOnXLiveChange : public DesktopOnXLive, public ::testing::WithParamInterface<LiveCase> {};

// The person highlights c.prt and types *.prt in the name field; another program then creates,
// removes and renames files: each shows in the list soon, the list read again with the typed pattern
// (z.txt and b.txt left out), c.prt still the one highlighted wherever it moves, and the typing
// still in the name field.
TEST_P(DesktopOnXLiveChange, RowsFollowTheFolderKeepingHighlightTypedNameAndFocus) {
  namespace fs = std::filesystem;
  const LiveCase& c = GetParam();
  const std::vector<std::string> rows = nuvx::ConsoleRows({"open", "--from", "LIVE"}, "FileMultiList2", 0);
  ASSERT_EQ(rows, (std::vector<std::string>{"a.prt", "c.prt", "e.prt", "z.txt"}));
  Nuvhost& nuvhost = Start({"open", "--from", "LIVE"}, c.env);
  const MapWindow dialog = Shown(nuvhost, "File Selection");
  ASSERT_NE(dialog.xid, 0u);
  ASSERT_TRUE(ClickRow(nuvhost, dialog, 1, "FileMultiList2")) << nuvhost.Report();
  ClickWidget(nuvhost, dialog, "FileNameEditor");
  ASSERT_TRUE(nuvx::WaitUntil([&] {
    const nuvx::DesktopMap map = nuvhost.Map();
    const MapWidget* focused = map.Focused(dialog.key);
    return focused && focused->key.size() >= 14 && focused->key.rfind("FileNameEditor") == focused->key.size() - 14;
  }, nuvx::kStepTimeout)) << nuvhost.Report();
  nuvx::Keys(dialog.xid, {"ctrl+a"});  // the name the click put there is replaced
  nuvx::Type(dialog.xid, "*.prt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(WaitForHighlight(nuvhost, dialog, 1, "FileMultiList2"), 1) << "typing leaves the highlight";

  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t rows;
    int highlighted;  // the row of c.prt then
  };
  const Step steps[] = {
      {"b.prt and b.txt created",
       [&] {
         nuvtest::WriteFile(folder_ + "/b.prt", "x");
         nuvtest::WriteFile(folder_ + "/b.txt", "x");
       },
       4, 2},  // a b c e
      {"a.prt removed", [&] { fs::remove(folder_ + "/a.prt"); }, 3, 1},                      // b c e
      {"e.prt renamed 0.prt", [&] { fs::rename(folder_ + "/e.prt", folder_ + "/0.prt"); }, 3, 2},  // 0 b c
  };
  for (const Step& step : steps) {
    const auto start = std::chrono::steady_clock::now();
    step.change();
    std::size_t shownRows = 0;
    int highlighted = -1;
    const bool shown = nuvx::WaitUntil([&] {
      const nuvx::DesktopMap map = nuvhost.Map();
      const std::vector<MapRow> now = map.Rows(dialog.key);  // each listing makes its own list
      shownRows = now.size();
      highlighted = -1;
      for (const MapRow& r : now)
        if (r.selected) highlighted = highlighted == -1 ? r.row : -2;
      return shownRows == step.rows && highlighted == step.highlighted;
    }, nuvx::kStepTimeout);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(shown) << step.what << ": " << shownRows << " rows, row " << highlighted << " highlighted"
                       << nuvhost.Report();
    EXPECT_LE(took, c.within) << step.what;
    const nuvx::DesktopMap map = nuvhost.Map();
    const MapWidget* focused = map.Focused(dialog.key);
    ASSERT_NE(focused, nullptr) << step.what << nuvhost.Report();
    EXPECT_NE(focused->key.find("FileNameEditor"), std::string::npos) << step.what << ": the focus stays";
  }
  // The person ends the dialog.
  ClickWidget(nuvhost, dialog, "@Cancel");
  EXPECT_TRUE(nuvhost.WaitForOutput("Cancel: nothing chosen")) << nuvhost.Report();
  EXPECT_EQ(Ended(nuvhost), 0) << nuvhost.Report();
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopOnXLiveChange, ::testing::ValuesIn(kLiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
