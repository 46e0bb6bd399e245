// The console and scripts acting on module windows as a person would: open a window on its own,
// type, press, toggle, click, and read the windows' text rendering.
#include <string>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// A workspace with the demo DLNames (LIBRARY, PROJECTS with BODY and ENGINE, ENGINE_DRAWINGS, ...).
class ConsoleWindows : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    // A run of nuvhost has to succeed before the test's own console starts. ASSERT_EQ makes a
    // failure here fatal, and GoogleTest then leaves the test body out.
    ASSERT_EQ(RunNuvhost({"dlnames", "list"}).status, 0);
  }
  // What the console printed after its last "echo ----" line (the input puts one before "show").
  static std::string LastShown(const std::string& out) {
    // The search runs from the end, so what was printed while the windows were being opened and
    // used stays out. The 5 skipped below is "----" and its newline: in "a\n----\nb\n" the marker
    // is at 2 and the result starts at 7, "b\n". Without a marker the result is empty.
    std::size_t at = out.rfind("----\n");
    return at == std::string::npos ? "" : out.substr(at + 5);
  }
};

// pattern is both typed into the window and looked for in its rendering. rows is a piece of that
// rendering, holding the list's key together with its row count, so another list's count cannot
// match.
struct SearchCase {
  const char* what;
  const char* pattern;
  bool caseSensitive;
  const char* rows;
};

// Each case in a fresh workspace: the search options persist as settings.
class ConsoleSearch : public ConsoleWindows, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ConsoleSearch, TypedAndPressedShowsItsResults) {
  const SearchCase& c = GetParam();
  std::string input = "window search-dlnames\n";
  // toggle flips the button, so the case relies on it starting unchecked, as it does in a fresh
  // workspace.
  if (c.caseSensitive) input += "toggle CaseSensitif\n";
  // The console strips the quotes: the editor is expected to show text="ENG*". The marker goes in
  // after the search has been pressed, so that LastShown returns just the rendering that show
  // prints.
  input += "type Edt \"" + std::string(c.pattern) + "\"\npress Pb\necho ----\nshow\n";
  ProcessResult r = RunNuvhost({"console"}, input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string shown = LastShown(r.out);
  EXPECT_NE(shown.find(std::string("NUVDlgEditor \"Edt\" text=\"") + c.pattern + "\""), std::string::npos) << shown;
  EXPECT_NE(shown.find(c.rows), std::string::npos) << shown;
  // The state is looked for together with the title and the blank before it. "checked" alone would
  // also be found inside "unchecked".
  EXPECT_NE(shown.find(std::string("\"CaseSensitif\" title=\"Case sensitive\" ") +
                       (c.caseSensitive ? "checked" : "unchecked")),
            std::string::npos)
      << shown;
}

// ENG* fits ENGINE and ENGINE_DRAWINGS, hence 2 rows. eng* finds the same two while case is
// ignored and none once it counts, and ?ODY needs exactly one character before ODY, which BODY
// has.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleSearch,
                         ::testing::Values(SearchCase{"prefix", "ENG*", false, "\"Ml\" rows=2"},
                                           SearchCase{"lower case, case ignored", "eng*", false, "\"Ml\" rows=2"},
                                           SearchCase{"lower case, case sensitive", "eng*", true, "\"Ml\" rows=0"},
                                           SearchCase{"one character", "?ODY", false, "\"Ml\" rows=1"}));

TEST_F(ConsoleWindows, OKClosesAWindowOpenedOnItsOwnAndTheConsoleSaysSo) {
  // windows is asked twice, before and after ok, to see the window first listed as active and then
  // gone.
  ProcessResult r = RunNuvhost(
      {"console"}, "window search-dlnames\ntype Edt PROJECTS\npress Pb\nclick Ml 0 1\nwindows\nok\nwindows\nshow\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("*1 Search shown \"Search results\"\n"), std::string::npos) << r.out;
  // Both lines are in one search, so the answer of the second windows must directly follow the
  // message that ok caused. The show after it has no window left, which is a plain message on
  // stdout and no error.
  EXPECT_NE(r.out.find("the window \"Search results\" is closed\nno window\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no window shown\n"), std::string::npos) << r.out;
}

// Every window opened on its own ends with its OK, Cancel and close, and the console says so.
TEST_F(ConsoleWindows, EveryWindowOpenedOnItsOwnClosesOnOKCancelAndClose) {
  struct Case { const char* window; const char* action; const char* said; };
  // said is the piece of output that the action must cause; some cases name the window's title in
  // it and others leave it open.
  for (const Case& c : {Case{"file-selection", "cancel", "the window \"File Selection\" is closed\n"},
                        Case{"file-selection", "close", "the window \"File Selection\" is closed\n"},
                        Case{"save-as", "cancel", "the window \"Save As\" is closed\n"},
                        Case{"dlname-chooser", "close", "is closed\n"},
                        Case{"dlname-list", "ok", "OK: the window"},
                        Case{"dlname-list", "cancel", "is closed\n"},
                        Case{"search", "cancel", "the window \"Search results\" is closed\n"}}) {
    // Each case gets a console of its own, so its window is the only one and "no window"
    // afterwards can be expected.
    ProcessResult r = RunNuvhost({"console"}, std::string("window ") + c.window + "\n" + c.action + "\nwindows\n");
    EXPECT_EQ(r.status, 0) << c.window << " " << c.action;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.window << " " << c.action << "\n" << r.out;
    // The newline belongs to the search: it keeps "no window shown", which show prints, from
    // passing as the answer of windows.
    EXPECT_NE(r.out.find("no window\n"), std::string::npos) << c.window << " " << c.action << "\n" << r.out;
  }
}

TEST_F(ConsoleWindows, AWindowOpenedAfterUseBecomesTheActiveOne) {
  // The second window opened is the active one until use 1 goes back to the first. The third,
  // opened from there, must take over as number 3. In the listing "*" stands before the active
  // window's number and a blank before the others.
  ProcessResult r = RunNuvhost({"console"}, "window search-dlnames\nwindow search-dlnames\nuse 1\necho ----\nwindows\n"
                                            "window search-dlnames\necho ----\nwindows\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::size_t first = r.out.find("----\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  // The part between the two markers is the listing after use 1; LastShown below gives the one
  // after the third window was opened.
  std::string afterUse = r.out.substr(first, r.out.rfind("----\n") - first);
  EXPECT_NE(afterUse.find("*1 Search"), std::string::npos) << r.out;
  std::string afterOpen = LastShown(r.out);
  EXPECT_NE(afterOpen.find("*3 Search"), std::string::npos) << afterOpen;
  EXPECT_NE(afterOpen.find(" 1 Search"), std::string::npos) << afterOpen;
}

TEST_F(ConsoleWindows, TheFileListsContextMenuListsTheItemsItShows) {
  ProcessResult r =
      RunNuvhost({"console"}, "window file-selection\nidle 2\nclick FileMultiList2 1 0\necho ----\nmenu FileMultiList2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string menu = "Frame/FileListPreviewFrame/FileListFrame/FileMultiList2/CtxMenu/";
  // The output is compared whole, so an extra item, a missing one or another order fails too.
  EXPECT_EQ(LastShown(r.out), "  item " + menu + "DeleteCtxt\n  item " + menu + "RenameCtxt\n"
                              "the window \"File Selection\" is closed\n");  // by the end of the input
}

TEST_F(ConsoleWindows, FileListClickPutsTheSelectedNameIntoTheEditor) {
  // The click names row 1, column 0, with rows counted from 0 as in the rendering: row 1 is
  // bolts.csv, and the editor gets the name without its extension.
  ProcessResult r = RunNuvhost({"console"}, "window file-selection\nidle 2\nclick FileMultiList2 1 0\necho ----\nshow\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string shown = LastShown(r.out);
  EXPECT_NE(shown.find("\"DLNameCombo\" selected=0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("row 1: \"bolts.csv\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("NUVDlgEditor \"FileNameEditor\" text=\"bolts\""), std::string::npos) << shown;
}

// Shared by the two tests below, which run their cases in a loop: what goes to SCOPED_TRACE, so
// that a failure tells which case it was. line is put into a script and reason is expected on
// stderr after the script's path and line number.
struct RefusedCase {
  const char* what;
  const char* line;
  const char* reason;
};

TEST_F(ConsoleWindows, ScriptStopsAtAWidgetActionThatCannotBeDone) {
  const RefusedCase cases[] = {
      {"wrong kind", "toggle Pb", "Pb is no check button"},
      {"no such widget", "press NoSuchButton", "no widget NoSuchButton in window 1"},
      {"no such window", "press 4:Pb", "no window 4 (see windows)"},
      {"row outside the list", "click Ml 7 1", "click Ml refused"},
      {"not a number", "pick Cmb/Combo first", "not a number: first"},
      {"usage", "type Edt", "usage: type PATH TEXT"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The tried line is the third: the comment line counts too, so the message must say ":3:". The
    // echo after it shows whether the script went on.
    std::string script = MakeFile("script.txt", std::string("window search\n# then\n") + c.line + "\necho never\n");
    ProcessResult r = RunNuvhost({"--script", script});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("never"), std::string::npos);
    EXPECT_NE(r.err.find("nuvhost: " + script + ":3: " + c.reason), std::string::npos) << r.err;
  }
}

// A command given more than its usage names is refused with its usage, never run as if the extra
// words were not there.
TEST_F(ConsoleWindows, ScriptStopsAtACommandWithUnexpectedArguments) {
  // Two forms of refusal are expected: the console's own commands quote their usage, while those
  // that are also nuvhost's tools begin with the tool's name. The word named is the first one too
  // many: in "click Ml 0 1 ctrl 2", ctrl fills the optional place and 2 is refused.
  const RefusedCase cases[] = {
      {"windows", "windows --x", "unexpected argument --x (usage: windows)"},
      {"workspace", "workspace --x", "workspace: unknown option --x"},
      {"workspace operand", "workspace x", "workspace: unexpected argument x"},
      {"help", "help --x", "unexpected argument --x (usage: help)"},
      {"quit", "quit --x", "unexpected argument --x (usage: quit)"},
      {"components", "components --x", "components: unknown option --x"},
      {"selectors", "selectors --x", "selectors: unknown option --x"},
      {"dlnames", "dlnames list --x", "dlnames list: unknown option --x"},
      {"tool", "search --x *", "search: unknown option --x"},
      {"show", "show 1 2", "unexpected argument 2 (usage: show [N])"},
      {"use", "use 1 2", "unexpected argument 2 (usage: use N)"},
      {"ok", "ok 1 2", "unexpected argument 2 (usage: ok [N])"},
      {"idle", "idle 1 2", "unexpected argument 2 (usage: idle [N])"},
      {"press", "press Pb Pb", "unexpected argument Pb (usage: press PATH)"},
      {"type", "type Edt a b", "unexpected argument b (usage: type PATH TEXT)"},
      {"click", "click Ml 0 1 ctrl 2", "unexpected argument 2 (usage: click PATH ROW COLUMN [ctrl|shift])"},
      {"file", "file a.txt 1:. more", "unexpected argument more (usage: file PATH [WINDOW-PATH])"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = MakeFile("script.txt", std::string("window search\n") + c.line + "\necho never\n");
    ProcessResult r = RunNuvhost({"--script", script});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
    // There is no comment line in this script, so the tried line is number 2. The newline after
    // reason requires the message to end there, where the test above accepts more text.
    EXPECT_NE(r.err.find("nuvhost: " + script + ":2: " + c.reason + "\n"), std::string::npos) << r.err;
  }
  // Words that a usage allows any number of stay allowed.
  ProcessResult r = RunNuvhost({"console"}, "echo a b c\nanswer 1 2 3\n");
  // Equality also shows that no prompt is written when the input is a pipe, and that answer prints
  // nothing.
  EXPECT_EQ(r.out, "a b c\n");
  EXPECT_EQ(r.err, "");
}

// The file list is rebuilt under a new numbered key at each listing; its key without the number,
// or a number it had before, names the newest list.
TEST_F(ConsoleWindows, ARebuiltFileListIsNamedByAKeyThatStays) {
  // Picking another DLName causes a new listing and so a new key. The two clicks then name the
  // list by its key without a number and by number 1, which is out of date by then; an empty
  // stderr means both were understood.
  ProcessResult r = RunNuvhost({"console"}, "window file-selection\nidle 3\npick DLNameCombo 1\nidle 3\n"
                                            "click FileMultiList 0 0\nclick FileMultiList1 1 0\necho ----\nshow\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string shown = LastShown(r.out);
  const std::size_t list = shown.find("NUVMngtMultiList \"FileMultiList");
  ASSERT_NE(list, std::string::npos) << shown;
  // The closing quote is part of the search, so that a key such as FileMultiList10 would not count
  // as the old one.
  EXPECT_EQ(shown.find("FileMultiList1\""), std::string::npos) << "the list was rebuilt: " << shown;
  EXPECT_NE(shown.find("selected-column=0", list), std::string::npos) << shown;
  // A key that no list ever had is still refused. Piped input has no file name, so the error gives
  // just the line.
  ProcessResult none = RunNuvhost({"console"}, "window file-selection\nclick NoSuchList 0 0\n");
  EXPECT_EQ(none.err, "error: line 2: no widget NoSuchList in window 1\n");
}

TEST_F(ConsoleWindows, WindowToolNamesItsWindows) {
  ProcessResult r = RunNuvhost({"window", "nonsense"});
  // Arguments that are wrong give status 2, unlike a script that stops at a line, which gives 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "nuvhost: window: no window nonsense (one of search, search-dlnames, file-selection, save-as, "
            "dlname-chooser, dlname-list) (see nuvhost window --help)\n");
  ProcessResult opened = RunNuvhost({"window", "save-as"});
  EXPECT_EQ(opened.status, 0) << opened.err;
  // rfind from position 0 can match only at the very start: the rendering must be the first thing
  // printed.
  EXPECT_EQ(opened.out.rfind("NUVFmuDLNameDialogBox \"SaveAs\"", 0), 0u) << opened.out;
}

}  // namespace

namespace {

// Save As opened on its own offers a type to save as: any file.
TEST_F(ConsoleWindows, SaveAsOnItsOwnOffersAnyFileAsItsType) {
  ProcessResult r = RunNuvhost({"console"}, "window save-as\n");
  EXPECT_EQ(r.status, 0);
  // Opening a window prints it, so no show is needed. The combo and its entry are searched as one
  // text, which requires the entry to be the first line below it.
  EXPECT_NE(r.out.find("NUVDlgCombo \"FilesOfTypeCombo\" selected=0\n          | * 0 \"All Files (*.*)\""), std::string::npos)
      << r.out;
}

}  // namespace

namespace {

// Another program adds a file to the folder File Selection shows, once the console has shown the
// list: the next "show" says the list changed and shows the file.
TEST_F(ConsoleWindows, ShowFollowsWhatAnotherProgramAddsToTheShownFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "the other program is played by a POSIX shell, which Windows has not";
#endif
  const std::string out = InHome("console.txt");
  const std::string added = InHome("demo/library/added-by-colleague.prt");
  // The group in braces plays the person and the colleague. It keeps the pipe open while it waits
  // for "ready" in the output file, at most 200 times 0.05 s, about 10 s, then creates the file
  // and sends the remaining lines. The output goes to a file, where stdio would hold it back in a
  // buffer; stdbuf -oL writes it line by line, so that "ready" can be seen in time. The pipeline's
  // status is that of nuvhost, its last command.
  const std::string script =
      "{ printf 'window file-selection\\nidle 2\\necho ready\\n'; i=0; "
      "until grep -q '^ready' \"$1\" || [ $i -ge 200 ]; do sleep 0.05; i=$((i+1)); done; "
      ": > \"$2\"; printf 'echo ----\\nshow\\necho ====\\nshow\\n'; } | "
      // stdbuf preloads its library before a sanitizer's runtime: the sanitizer is told that is fine.
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" stdbuf -oL \"$3\" console > \"$1\"";
  // The word "sh" after the script becomes $0, so out, the file and nuvhost are $1, $2 and $3.
  ProcessResult r = nuvtest::RunProgram("/bin/sh", {"-c", script, "sh", out, added, NUV_BIN_DIR "/nuvhost"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = nuvtest::ReadFile(out);
  const std::size_t first = text.find("----\n"), second = text.find("====\n");
  ASSERT_NE(second, std::string::npos) << text;
  // The file must be missing from the first part, or finding it in the second would prove nothing.
  // The part from "====" on is the second show, with no change in between.
  const std::string before = text.substr(0, first), shown = text.substr(first, second - first);
  EXPECT_EQ(before.find("added-by-colleague.prt"), std::string::npos) << before;
  EXPECT_EQ(shown.rfind("----\nthe list of DLName LIBRARY changed\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("\"added-by-colleague.prt\""), std::string::npos) << shown;
  EXPECT_EQ(text.substr(second).find("changed"), std::string::npos) << "said once";
}

}  // namespace

namespace {

// Another program writes more into a file of the folder File Selection shows while the console waits
// for its next line (the same names, the folder's own time as it was): the next "show" says the list
// changed, once.
TEST_F(ConsoleWindows, ShowFollowsAFileAnotherProgramWritesInPlaceWhileTheConsoleWaits) {
#ifdef _WIN32
  GTEST_SKIP() << "the other program is played by a POSIX shell, which Windows has not";
#endif
  const std::string out = InHome("console.txt");
  const std::string written = InHome("demo/library/readme.txt");
  // As in the test above, but the file exists already and >> adds 23 bytes to it, so comparing
  // names alone would not notice. The sleep after "ready" gives the console time to get to waiting
  // for its next line before the write.
  const std::string script =
      "{ printf 'window file-selection\\nidle 2\\necho ready\\n'; i=0; "
      "until grep -q '^ready' \"$1\" || [ $i -ge 200 ]; do sleep 0.05; i=$((i+1)); done; "
      "sleep 0.1; printf 'written by a colleague\\n' >> \"$2\"; printf 'echo ----\\nshow\\necho ====\\nshow\\n'; } | "
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" stdbuf -oL \"$3\" console > \"$1\"";
  ProcessResult r = nuvtest::RunProgram("/bin/sh", {"-c", script, "sh", out, written, NUV_BIN_DIR "/nuvhost"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = nuvtest::ReadFile(out);
  const std::size_t first = text.find("----\n"), second = text.find("====\n");
  ASSERT_NE(second, std::string::npos) << text;
  const std::string shown = text.substr(first, second - first);
  // The message must come directly after the marker, ahead of the rendering.
  EXPECT_EQ(shown.rfind("----\nthe list of DLName LIBRARY changed\n", 0), 0u) << shown;
  EXPECT_EQ(text.substr(second).find("changed"), std::string::npos) << "said once";
}

}  // namespace
