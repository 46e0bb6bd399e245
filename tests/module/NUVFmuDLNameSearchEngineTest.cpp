// The search over a real tree of DLNames and folders, run as a user runs it from the search dialog:
// where it starts, which options are on, what it lists and with which display paths.
#include <chrono>

#include "NUVDocEnvSettings.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameSearchTestFixture.h"
#include "NUVFmuDevelFlags.h"

namespace {

// One run of the search: how the dialog is opened, which options are set, and the whole list
// expected back. The rows are compared in order and in full, so a case fails on a missing row, an
// extra one or a changed sort order.
struct EngineCase {
  const char* name;
  NUVStyle style;          // 0x8000 DLNames and files, 0x4000 DLNames only
  const char* start;       // the opener's DLName ("" the root level)
  bool subDLNames;
  bool caseSensitive;
  bool dlnamesOnly;        // the "DLNameOnly" option (DLNames-and-files mode)
  const char* pattern;
  // The expected order is by name with capitals before small letters, then by location: Upper.TXT
  // comes before b.txt, and f.txt in A/B before f.txt in A. DLNames leave the size empty, and a
  // DLName at the root level also has an empty location, as in "A|||DLName".
  std::vector<std::string> rows;   // name|location|size|type, in the dialog's default order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EngineCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

class SearchEngine : public SearchTreeTest, public ::testing::WithParamInterface<EngineCase> {};

// The options are set between Open and SearchFor, because the list is filled by the search and
// must already reflect them.
TEST_P(SearchEngine, ListsWhatMatchesBelowTheStartingPoint) {
  const EngineCase& c = GetParam();
  Open(c.style, c.start);
  SetOption("SubDLName", c.subDLNames);
  SetOption("CaseSensitif", c.caseSensitive);
  // The 0x4000 cases leave this option alone; their dlnamesOnly field has no effect.
  if (c.style == 0x8000) SetOption("DLNameOnly", c.dlnamesOnly);
  SearchFor(c.pattern);
  EXPECT_EQ(Rows(), c.rows);
}

// The paths follow the chain of parents from the starting DLName. deep.txt belongs to D, which is
// below B, which is below A: from the root level or from A it shows as A/B/D/deep.txt, from B as
// B/D/deep.txt. The starting DLName itself is not listed. Case names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SearchEngine, ::testing::Values(
    EngineCase{"root_level_without_sub_dlnames_lists_the_roots_only", 0x8000, "", false, false, false, "*",
               {"A|||DLName", "ABCdef|||DLName", "Beta|||DLName"}},
    EngineCase{"root_level_with_sub_dlnames_lists_every_dlname_and_file", 0x8000, "", true, false, false, "*",
               {"A|||DLName", "ABCdef|||DLName", "B|A||DLName", "Beta|||DLName", "C|A||DLName", "D|A/B||DLName",
                "Upper.TXT|A/B/Upper.TXT|5 Kb|TXT", "b.txt|Beta/b.txt|1 Kb|txt", "deep.txt|A/B/D/deep.txt|10 Kb|txt",
                "f.txt|A/B/f.txt|2 Kb|txt", "f.txt|A/f.txt|1 Kb|txt", "g.doc|A/g.doc|3 Kb|doc"}},
    EngineCase{"from_a_dlname_display_paths_start_there", 0x8000, "A", true, false, false, "*",
               {"B|A||DLName", "C|A||DLName", "D|A/B||DLName", "Upper.TXT|A/B/Upper.TXT|5 Kb|TXT",
                "deep.txt|A/B/D/deep.txt|10 Kb|txt", "f.txt|A/B/f.txt|2 Kb|txt", "f.txt|A/f.txt|1 Kb|txt",
                "g.doc|A/g.doc|3 Kb|doc"}},
    EngineCase{"from_a_sub_dlname", 0x8000, "B", true, false, false, "*",
               {"D|B||DLName", "Upper.TXT|B/Upper.TXT|5 Kb|TXT", "deep.txt|B/D/deep.txt|10 Kb|txt",
                "f.txt|B/f.txt|2 Kb|txt"}},
    EngineCase{"without_sub_dlnames_only_the_folder_itself", 0x8000, "A", false, false, false, "*",
               {"B|A||DLName", "C|A||DLName", "f.txt|A/f.txt|1 Kb|txt", "g.doc|A/g.doc|3 Kb|doc"}},
    EngineCase{"a_dlname_that_does_not_match_is_still_searched", 0x8000, "A", true, false, false, "deep*",
               {"deep.txt|A/B/D/deep.txt|10 Kb|txt"}},
    EngineCase{"case_ignored_finds_upper_case_names", 0x8000, "", true, false, false, "*.txt",
               {"Upper.TXT|A/B/Upper.TXT|5 Kb|TXT", "b.txt|Beta/b.txt|1 Kb|txt", "deep.txt|A/B/D/deep.txt|10 Kb|txt",
                "f.txt|A/B/f.txt|2 Kb|txt", "f.txt|A/f.txt|1 Kb|txt"}},
    EngineCase{"case_sensitive_does_not", 0x8000, "", true, true, false, "*.txt",
               {"b.txt|Beta/b.txt|1 Kb|txt", "deep.txt|A/B/D/deep.txt|10 Kb|txt", "f.txt|A/B/f.txt|2 Kb|txt",
                "f.txt|A/f.txt|1 Kb|txt"}},
    EngineCase{"lower_case_pattern_finds_a_mixed_case_dlname", 0x8000, "", false, false, false, "abc*",
               {"ABCdef|||DLName"}},
    EngineCase{"but_not_when_case_sensitive", 0x8000, "", false, true, false, "abc*", {}},
    EngineCase{"upper_case_pattern_ignoring_case", 0x8000, "", true, false, false, "UPPER*",
               {"Upper.TXT|A/B/Upper.TXT|5 Kb|TXT"}},
    EngineCase{"question_marks_count_characters", 0x8000, "A", true, false, false, "?.txt",
               {"f.txt|A/B/f.txt|2 Kb|txt", "f.txt|A/f.txt|1 Kb|txt"}},
    EngineCase{"dlnames_only_option_reads_no_folder", 0x8000, "A", true, false, true, "*",
               {"B|A||DLName", "C|A||DLName", "D|A/B||DLName"}},
    EngineCase{"dlnames_only_dialog_reads_no_folder", 0x4000, "A", true, false, false, "*",
               {"B|A||DLName", "C|A||DLName", "D|A/B||DLName"}},
    EngineCase{"nothing_matches", 0x8000, "", true, false, false, "zzz", {}}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

// Typing alone must not start a search: the list is checked while still empty, and only then is
// Enter pressed. The pattern "u*" finds Upper.TXT although this test sets no case option.
TEST_F(SearchTreeTest, ATypedPatternIsConfirmedWithEnterToo) {
  Open(0x8000, "B");
  NUVDlgEditor* editor = Widget<NUVDlgEditor>("Edt");
  editor->UserType("u*");
  EXPECT_TRUE(Rows().empty());
  editor->UserPressEnter();
  EXPECT_EQ(Names(), std::vector<std::string>{"Upper.TXT"});
}

// The first search leaves one row on purpose, so that a list left as it was can be told from one
// that was cleared.
TEST_F(SearchTreeTest, AnEmptyPatternDoesNothing) {
  Open(0x8000, "A");
  SearchFor("g*");
  ASSERT_EQ(Names(), std::vector<std::string>{"g.doc"});
  SearchFor("");
  EXPECT_EQ(Names(), std::vector<std::string>{"g.doc"});
}

TEST_F(SearchTreeTest, AnUnreadableFolderGivesNoFilesAndNoMessage) {
  nuvtest::ScriptedModalHandler boxes;
  Open(0x8000, "A");
  // Armed after Open, so that only the search meets the failing folder reads, and reset right
  // after it so that the checks and later code run without the fault.
  NUVFaultFailNth(NUVFaultOp::ReadDir, 0, EACCES);
  SearchFor("*");
  NUVFaultReset();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Transcript();
}

// Guards against a matcher whose time explodes with the number of stars. The name is 200 times "a"
// and the first pattern is 60 times "*a" followed by "*b": plain backtracking would try a huge
// number of ways to place the stars before finding that there is no "b".
TEST_F(SearchTreeTest, PatternsOfAnyShapeAnswerAtOnce) {
  const std::string longName(200, 'a');
  File("A", longName, 1, 1700000000);
  Open(0x8000, "A");
  std::string pattern;
  for (int i = 0; i < 60; ++i) pattern += "*a";
  const auto started = std::chrono::steady_clock::now();
  SearchFor(pattern + "*b");
  EXPECT_TRUE(Rows().empty());
  // Without the final "b" the same pattern needs at least 60 letters "a", and the name has 200, so
  // it matches.
  SearchFor(pattern + "*");
  EXPECT_EQ(Names(), std::vector<std::string>{longName});
  // Each question mark takes exactly one character, so 500 of them cannot match a name of 200.
  SearchFor(std::string(500, '?'));
  EXPECT_TRUE(Rows().empty());
  // One limit for all three searches together; the steady clock is used because changes to the
  // system time do not move it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// The search reads the DLName tree once: the registry is asked as often for a tree of 200 DLNames as
// for one of 20, and what is found is every file below the start.
TEST_F(SearchWorkspaceTest, TheRegistryIsAskedNothingPerDLName) {
  const int counts[2] = {20, 200};
  for (int round = 0; round < 2; ++round) {
    const std::string top = "T" + std::to_string(round);
    Define(top, "", top);
    std::string parent = top, folder = top;
    for (int i = 0; i < counts[round] - 1; ++i) {
      // Chains of ten below the top, each DLName with one file.
      const std::string name = top + "_" + std::to_string(i);
      if (i % 10 == 0) {
        parent = top;
        folder = top;
      }
      folder += "/" + name;
      Define(name, parent, folder);
      File(folder, name + ".txt", 1, 1700000000);
      parent = name;
    }
  }
  Open(0x8000, "T0");
  SetOption("SubDLName", true);
  unsigned long long calls[2] = {0, 0};
  for (int round = 0; round < 2; ++round) {
    search_->SetSearchPath(("T" + std::to_string(round)).c_str());
    NUVDLNameSetCallObserver([](const char*, void* data) { ++*static_cast<unsigned long long*>(data); }, &calls[round]);
    SearchFor("*.txt");
    NUVDLNameSetCallObserver(nullptr, nullptr);
    EXPECT_EQ(Names().size(), static_cast<std::size_t>(counts[round] - 1)) << round;
  }
  EXPECT_EQ(calls[1], calls[0]);
  EXPECT_LE(calls[0], 10ull);
}

// P has Q as parent and Q has P. A walk down from P that did not remember where it had been would
// go P, Q, P, Q without end. Here Q is listed once below P, P is not listed below Q, and each file
// appears once.
TEST_F(SearchWorkspaceTest, ParentLinksThatFormACycleAreSearchedOnce) {
  const std::string p = MakeFolder("folders/P");
  const std::string q = MakeFolder("folders/Q");
  const std::string r = MakeFolder("folders/R");
  File("P", "p.txt", 1, 1700000000);
  File("Q", "q.txt", 1, 1700000000);
  // A store line: name, Unix folder, Windows folder, parent, lock.
  auto line = [](const char* name, const std::string& folder, const char* other, const char* parent) {
    // Puts the real folder in the column of the running platform and the made-up one in the other,
    // so the same store text works on Unix and on Windows.
    const nuvtest::DLNameFolderPair f = nuvtest::DLNameFolders(folder, other);
    return std::string(name) + "\t" + f.unix + "\t" + f.windows + "\t" + parent + "\tV\n";
  };
  // The store is written directly, and before Open, so that the dialog starts from these links. P
  // names Q as its parent one line before Q itself is defined.
  nuvtest::WriteFile(StorePath(), line("R", r, "W:r", "") + line("P", p, "W:p", "Q") + line("Q", q, "W:q", "P"));
  Open(0x8000, "P");
  // Confirms that the dialog did start at P, as the expected paths all begin there.
  ASSERT_EQ(Widget<NUVDlgCombo>("Cmb/Combo")->GetLine(0).ConvertToChar(), "P");
  SearchFor("*");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Q|P||DLName", "p.txt|P/p.txt|1 Kb|txt", "q.txt|P/Q/q.txt|1 Kb|txt"}));
}

// The compact layout (new presentation, flat mode): entries without details; a DLName's sub-folders
// are listed unless a sub-DLName met in this search has their name.
TEST_F(SearchTreeTest, CompactLayoutListsSubFoldersExceptThoseOfSubDLNames) {
  // The flag and the setting are both needed for this layout: with the flag alone, as in the tree
  // mode test below, IsCompactLayout is false. They are set before Open and put back at the end
  // because they outlive the dialog.
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  NUVDocEnvSettings::Set(2, 0);
  Open(0x8000, "A");
  ASSERT_TRUE(search_->IsCompactLayout());
  SearchFor("*");
  std::vector<std::string> shown;
  // The cells are read one by one so that the icon is checked along with name and location.
  // DLNames, files and folders all carry the same icon here.
  for (int r = 0; r < List()->GetLineCount(); ++r)
    shown.push_back(List()->GetColumnItem(1, r).ConvertToChar() + "|" + List()->GetColumnItem(2, r).ConvertToChar() +
                    "|" + List()->GetColumnIconName(1, r).Str());
  // "sub" is the one plain folder in the list. B, C and D appear once each, as DLNames, and not a
  // second time as folders.
  EXPECT_EQ(shown, (std::vector<std::string>{"B|A|I_Empty", "C|A|I_Empty", "D|A/B|I_Empty",
                                             "Upper.TXT|A/B/Upper.TXT|I_Empty", "deep.txt|A/B/D/deep.txt|I_Empty",
                                             "f.txt|A/B/f.txt|I_Empty", "f.txt|A/f.txt|I_Empty",
                                             "g.doc|A/g.doc|I_Empty", "sub|A/sub|I_Empty"}));
  for (int c : {0, 3, 4, 5}) EXPECT_EQ(List()->GetColumnVisibility(c), 4) << "column " << c;
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
  NUVDocEnvSettings::Set(2, 5);
}

// The names of sub-DLNames met in one search stay pending until a folder of that name is skipped,
// in this search or a later one.
TEST_F(SearchTreeTest, CompactLayoutKeepsPendingSubDLNameNamesAcrossSearches) {
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  NUVDocEnvSettings::Set(2, 0);
  // C and E are plain folders of Beta, although C is also the name of a sub-DLName of A. That
  // shared name is what the test turns on.
  MakeFolder("folders/Beta/C");
  MakeFolder("folders/Beta/E");
  Open(0x8000, "Beta");
  // "?" matches names of one character, which keeps b.txt out of the lists. Nothing is pending
  // yet, so both folders show.
  SearchFor("?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "E"}));
  // From A, C's own folder is gone, so the name C stays pending ...
  Widget<NUVDlgCombo>("Cmb/Combo")->UserDrop();
  Widget<NUVDlgCombo>("Cmb/Combo")->UserSelectLine(1);
  SearchFor("?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "D"}));
  // ... and keeps Beta's folder C out of the next listing, once.
  Widget<NUVDlgCombo>("Cmb/Combo")->UserDrop();
  Widget<NUVDlgCombo>("Cmb/Combo")->UserSelectLine(3);
  SearchFor("?");
  EXPECT_EQ(Names(), std::vector<std::string>{"E"});
  // The search before this one used up the pending C when it skipped the folder, so the same
  // search now lists both again.
  SearchFor("?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "E"}));
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
  NUVDocEnvSettings::Set(2, 5);
}

TEST_F(SearchTreeTest, TreeModeKeepsTheNormalLayoutUnderTheNewPresentation) {
  // Only the flag is set here, not the setting the compact tests change as well; that is why the
  // normal layout stays.
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  Open(0x8000, "A");
  EXPECT_FALSE(search_->IsCompactLayout());
  SearchFor("sub");
  EXPECT_TRUE(Rows().empty());   // a sub-folder is never listed in the normal layout
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
}

}  // namespace
