// The search dialog as its user and its opener see it: how it opens, sorting by column, the detail
// panel, the options with their locks and what they write, the root option, and the reports of OK
// and of closing the window.
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "NUVDocEnvSettings.h"
#include "NUVFmuDLNameAdminController.h"
#include "NUVFmuDLNameSearchTestFixture.h"
#include "NUVFmuDevelFlags.h"
#include "NUVSettingFile.h"

namespace {

// Plays the user of the search dialog and checks what the window shows, what it stores and what it
// reports to its opener. A test usually sets administrator values or reference settings first,
// then calls Open, changes options, runs SearchFor, selects rows, and ends with OK or by closing
// the window, which adds an entry to reports_. The helpers turn rows, detail labels and the
// preference file into plain strings, so that a whole state is compared at once. The parametrised
// suites run one such path over a table of cases. Expected rows rest on the DLName and folder tree
// of the base fixture.
class SearchDialogTest : public SearchTreeTest {
protected:
  // name|location of each row, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> rows;
    for (int r = 0; r < List()->GetLineCount(); ++r)
      rows.push_back(List()->GetColumnItem(1, r).ConvertToChar() + "|" + List()->GetColumnItem(2, r).ConvertToChar());
    return rows;
  }
  // Finds a row by name and location together, because the name alone is not unique: f.txt is
  // listed under both A and A/B. When the text is missing the test is marked failed but goes on,
  // and the number returned is one past the last row.
  int RowOf(const std::string& nameAndLocation) const {
    const std::vector<std::string> rows = Shown();
    auto it = std::find(rows.begin(), rows.end(), nameAndLocation);
    EXPECT_NE(it, rows.end()) << nameAndLocation;
    return static_cast<int>(it - rows.begin());
  }
  std::vector<std::string> DetailLabels() const {
    std::vector<std::string> labels;
    for (const char* key : {"LabelTitle", "LabelName", "LabelLocation", "LabelSize", "LabelYype", "LabelModified"})
      labels.push_back(Label(key));
    return labels;
  }
  // The preferences as stored on disk: key=value for each option key present.
  std::string StoredPreferences() const {
    NUVSettingFile file;
    // Reads the file afresh, so the result shows what reached the disk and not what the dialog
    // holds in memory. A key that was not written leaves no trace in the text, which is how the
    // tests tell "not written" from "written as 0".
    file.Refresh(InHome("preferences/DLNamesPreferences.txt"));
    std::string text;
    for (const char* key : {"DLNameOnly", "Inc_Sub_DLName", "Opt_RootDLName", "Case_Sensitif"})
      if (const NUVSettingFile::Entry* e = file.Find(key)) text += std::string(key) + "=" + e->value + " ";
    return text;
  }
  // Writes the content as the site's search options and points the environment at that site. Call
  // it before Open, so that the dialog is built with these values and locks.
  void UseReference(const std::string& content) {
    const std::string site = MakeFolder("site");
    nuvtest::WriteFile(site + "/settings/DLNameSearchOptions.txt", content);
    ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
  }
};

struct OpeningCase {
  const char* name;
  NUVStyle style;
  const char* searchLabel;
  // Option key and the grid row where its check button is expected.
  std::vector<std::pair<const char*, int>> optionRows;
  int listRows;
  NUVStyle listStyle;
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's helpers with GetParam, so that each case runs as a test of its own with a
// fresh fixture.
class SearchDialogOpening : public SearchDialogTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(SearchDialogOpening, ShowsAnEmptyListThePatternAndTheOpenersDLName) {
  const OpeningCase& c = GetParam();
  Open(c.style, "A");
  EXPECT_EQ(search_->GetVisibility(), 2);
  EXPECT_EQ(search_->GetTitle().ConvertToChar(), "Search results");
  EXPECT_NE(search_->Find(c.searchLabel), nullptr) << c.searchLabel;
  EXPECT_EQ(Widget<NUVDlgEditor>("Edt")->GetText().ConvertToChar(), "*");
  EXPECT_EQ(Widget<NUVDlgCombo>("Cmb/Combo")->GetLine(0).ConvertToChar(), "A");
  EXPECT_EQ(List()->GetLineCount(), 0);
  EXPECT_EQ(List()->GetStyle(), c.listStyle);
  EXPECT_EQ(List()->GetGrid().rowSpan, c.listRows);
  EXPECT_EQ(DetailLabels(), (std::vector<std::string>{"Select an item to view it's description.", "\n", "\n", "\n",
                                                      "\n", "\n"}));
  const char* titles[] = {"", "Name", "Location", "Size", "Type", "Modified"};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(List()->GetColumnTitle(col).ConvertToChar(), titles[col]);
  // 4 is also the visibility of the dialog once OK has hidden it; the column that holds no title
  // is hidden.
  EXPECT_EQ(List()->GetColumnVisibility(0), 4);
  // Compares the whole style and not just the bit: 0xC000 contains 0x8000 too, yet it must not
  // offer this option.
  EXPECT_EQ(search_->FindAs<NUVDlgCheckButton>("DLNameOnly") != nullptr, c.style == 0x8000);
  for (const auto& [key, row] : c.optionRows) {
    ASSERT_NE(Option(key), nullptr) << key;
    EXPECT_EQ(Option(key)->GetGrid().row, row) << key;
  }
  // Before any search the placeholder is still there: a click on a column title shows it.
  ASSERT_EQ(List()->UserClickColumnTitle(1), 1);
  ASSERT_EQ(List()->GetLineCount(), 1);
  EXPECT_EQ(List()->GetColumnItem(1, 0).ConvertToChar(), "None");
  EXPECT_EQ(List()->GetColumnIconName(1, 0).Str(), "I_Folder");
  EXPECT_TRUE(reports_.empty());
}

// Without the DLNameOnly button the other options each move up one row, SubDLName from 8 to 7 for
// example, and the list spans 6 rows instead of 7. 0xC000 sets both mode bits and expects the same
// layout as 0x4000 alone.
INSTANTIATE_TEST_SUITE_P(Cases, SearchDialogOpening, ::testing::Values(
    OpeningCase{"dlnames_and_files", 0x8000, "LblSearchDLandF",
                {{"DLNameOnly", 7}, {"SubDLName", 8}, {"CaseSensitif", 9}, {"RootDLName", 10}}, 7, 0xC0000},
    OpeningCase{"dlnames_only", 0x4000, "LblSearchDL", {{"SubDLName", 7}, {"CaseSensitif", 8}, {"RootDLName", 9}}, 6,
                0x80000},
    OpeningCase{"both_mode_bits_mean_dlnames_only", 0xC000, "LblSearchDL",
                {{"SubDLName", 7}, {"CaseSensitif", 8}, {"RootDLName", 9}}, 6, 0x80000}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

struct SortCase {
  const char* name;
  int column;
  std::vector<std::string> ascending;   // DLNames first
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SearchDialogSort : public SearchDialogTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SearchDialogSort, AColumnTitleSortsAndASecondClickReverses) {
  const SortCase& c = GetParam();
  Open(0x8000, "A");
  SearchFor("*");
  // The descending order is the exact mirror of the ascending one. DLNames therefore move to the
  // end, and rows with equal keys swap places as well.
  std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
  // The results come sorted by name, so the Name column's first click already reverses.
  const bool byName = c.column == 1;
  ASSERT_EQ(List()->UserClickColumnTitle(c.column), 1);
  EXPECT_EQ(Shown(), byName ? descending : c.ascending) << "first click";
  ASSERT_EQ(List()->UserClickColumnTitle(c.column), 1);
  EXPECT_EQ(Shown(), byName ? c.ascending : descending) << "second click";
  ASSERT_EQ(List()->UserClickColumnTitle(c.column), 1);
  EXPECT_EQ(Shown(), byName ? descending : c.ascending) << "third click";
}

// Upper-case letters sort before lower-case ones, so Upper.TXT precedes deep.txt by name, and the
// type order is TXT, doc, txt. Rows of equal type stay in name order: deep.txt, then f.txt of A/B,
// then f.txt of A. DLNames lead in each ascending order, whichever column is chosen.
INSTANTIATE_TEST_SUITE_P(Cases, SearchDialogSort, ::testing::Values(
    SortCase{"name", 1,
             {"B|A", "C|A", "D|A/B", "Upper.TXT|A/B/Upper.TXT", "deep.txt|A/B/D/deep.txt", "f.txt|A/B/f.txt",
              "f.txt|A/f.txt", "g.doc|A/g.doc"}},
    SortCase{"location", 2,
             {"B|A", "C|A", "D|A/B", "deep.txt|A/B/D/deep.txt", "Upper.TXT|A/B/Upper.TXT", "f.txt|A/B/f.txt",
              "f.txt|A/f.txt", "g.doc|A/g.doc"}},
    SortCase{"size", 3,
             {"B|A", "C|A", "D|A/B", "f.txt|A/f.txt", "f.txt|A/B/f.txt", "g.doc|A/g.doc", "Upper.TXT|A/B/Upper.TXT",
              "deep.txt|A/B/D/deep.txt"}},
    SortCase{"type", 4,
             {"B|A", "C|A", "D|A/B", "Upper.TXT|A/B/Upper.TXT", "g.doc|A/g.doc", "deep.txt|A/B/D/deep.txt",
              "f.txt|A/B/f.txt", "f.txt|A/f.txt"}},
    SortCase{"modified", 5,
             {"B|A", "C|A", "D|A/B", "g.doc|A/g.doc", "f.txt|A/B/f.txt", "f.txt|A/f.txt", "Upper.TXT|A/B/Upper.TXT",
              "deep.txt|A/B/D/deep.txt"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(SearchDialogTest, SortingBySizeThenTypeStartsAscendingAgain) {
  Open(0x8000, "A");
  SearchFor("*");
  // Two clicks leave the size column descending. The direction must not carry over to the type
  // column, whose first click has to sort ascending.
  List()->UserClickColumnTitle(3);
  List()->UserClickColumnTitle(3);
  ASSERT_EQ(Shown().back(), "B|A");   // descending: DLNames last
  List()->UserClickColumnTitle(4);
  EXPECT_EQ(Shown().front(), "B|A");
  // Row 3 is the first file after the three DLNames B, C and D; the type TXT sorts before doc and
  // txt.
  EXPECT_EQ(Shown()[3], "Upper.TXT|A/B/Upper.TXT");
  // A click elsewhere than on a sortable column changes nothing.
  List()->UserClickColumnTitle(0);
  EXPECT_EQ(Shown()[3], "Upper.TXT|A/B/Upper.TXT");
}

// A column-title sort keeps the selection on the results chosen before it, so OK reports the rows
// the user sees selected.
TEST_P(SearchDialogSort, TheSelectedResultsStaySelectedAfterASort) {
  const SortCase& c = GetParam();
  Open(0x8000, "A");
  SearchFor("*");
  // One DLName and one file, so the selection has to follow rows from both groups of the sorted
  // list.
  ASSERT_EQ(List()->UserSelectRows({RowOf("C|A"), RowOf("g.doc|A/g.doc")}, 1), 1);
  for (int click = 0; click < 2; ++click) {
    ASSERT_EQ(List()->UserClickColumnTitle(c.column), 1);
    std::vector<std::string> selected;
    // Row numbers change with each sort, so the selected rows are translated back to their text.
    // Sorting those texts then makes the comparison independent of the order on screen.
    for (int row : List()->GetSelectedRows()) selected.push_back(Shown()[static_cast<std::size_t>(row)]);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"C|A", "g.doc|A/g.doc"})) << "click " << click;
  }
  ASSERT_EQ(search_->UserPressOK(), 1);
  ASSERT_EQ(reports_.size(), 1u);
  std::vector<std::string> reported = reports_[0];
  std::sort(reported.begin(), reported.end());
  // A report entry is the DLName, a bar and the file name. A selected DLName has nothing after the
  // bar, hence "C|".
  EXPECT_EQ(reported, (std::vector<std::string>{"A|g.doc", "C|"}));
}

TEST_F(SearchDialogTest, ADLNameWhoseFolderIsMissingShowsNoDate) {
  Open(0x8000, "A");
  SearchFor("*");
  // C is still found although its folder is missing; only its date cell stays empty. B, whose
  // folder exists, shows that DLNames do get a date otherwise.
  EXPECT_EQ(List()->GetColumnItem(5, RowOf("C|A")).ConvertToChar(), "");
  EXPECT_NE(List()->GetColumnItem(5, RowOf("B|A")).ConvertToChar(), "");
}

struct DetailCase {
  const char* name;
  std::vector<std::string> rows;      // name|location of the rows the user selects
  std::vector<std::string> labels;    // title, name, location, size, type, modified
  std::vector<std::string> reported;  // DLName|file name per selected row, on OK
};

void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }

class SearchDialogDetails : public SearchDialogTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(SearchDialogDetails, TheDetailPanelDescribesTheSelectionAndOKReportsIt) {
  const DetailCase& c = GetParam();
  Open(0x8000, "A");
  SearchFor("*");
  std::vector<int> rows;
  for (const std::string& row : c.rows) rows.push_back(RowOf(row));
  ASSERT_EQ(List()->UserSelectRows(rows, 1), 1);
  EXPECT_EQ(DetailLabels(), c.labels);
  // Selecting rows only fills the panel; the opener hears nothing until OK.
  EXPECT_TRUE(reports_.empty());

  // Taken before OK, because the opener releases the dialog while handling the report. The
  // reference can still be asked afterwards, when search_ may no longer be followed.
  const NUVCommandRef dialog(search_);
  ASSERT_EQ(search_->UserPressOK(), 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], c.reported);
  // The opener released the dialog on its report.
  EXPECT_FALSE(dialog.IsAlive());
}

// A file belongs to the nearest DLName above it, so A/B/D/deep.txt is shown in folder D and
// reported as "D|deep.txt". Reports follow the order of the list and not that of the selection:
// f.txt is chosen first in the last case but comes after Upper.TXT and deep.txt. DLNames add
// nothing to the total, so B, C and g.doc give the 3 of g.doc alone. The label of one file says Kb
// and the total says Ko, and the texts must match exactly.
INSTANTIATE_TEST_SUITE_P(Cases, SearchDialogDetails, ::testing::Values(
    DetailCase{"one_file", {"g.doc|A/g.doc"},
               {"Search Result :   ", "File : g.doc", "In Folder : A", "Size : 3 Kb", "Is a doc",
                "Last modification : 11/14/23 :: 22:15"},
               {"A|g.doc"}},
    DetailCase{"a_small_file_shows_one_kb", {"f.txt|A/f.txt"},
               {"Search Result :   ", "File : f.txt", "In Folder : A", "Size : 1 Kb", "Is a txt",
                "Last modification : 11/14/23 :: 22:18"},
               {"A|f.txt"}},
    DetailCase{"a_file_of_a_sub_dlname", {"deep.txt|A/B/D/deep.txt"},
               {"Search Result :   ", "File : deep.txt", "In Folder : D", "Size : 10 Kb", "Is a txt",
                "Last modification : 11/14/23 :: 22:21"},
               {"D|deep.txt"}},
    DetailCase{"one_dlname", {"B|A"}, {"Search Result :   ", "B", "", "", " Is a DLName", ""}, {"B|"}},
    DetailCase{"two_dlnames_and_a_file", {"B|A", "C|A", "g.doc|A/g.doc"},
               {"Search Result :   ", "3 Items selected", "", "Total File Size : 3 Ko", "", ""},
               {"B|", "C|", "A|g.doc"}},
    DetailCase{"files_add_up_without_small_ones", {"f.txt|A/f.txt", "Upper.TXT|A/B/Upper.TXT", "deep.txt|A/B/D/deep.txt"},
               {"Search Result :   ", "3 Items selected", "", "Total File Size : 15 Ko", "", ""},
               {"B|Upper.TXT", "D|deep.txt", "A|f.txt"}}),
    [](const ::testing::TestParamInfo<DetailCase>& info) { return std::string(info.param.name); });

TEST_F(SearchDialogTest, ClearingTheSelectionClearsTheDetails) {
  Open(0x8000, "A");
  SearchFor("*");
  List()->UserSelectRows({RowOf("g.doc|A/g.doc")}, 1);
  // Makes sure the panel had left its opening texts, otherwise the check after clearing would
  // prove nothing.
  ASSERT_EQ(Label("LabelName"), "File : g.doc");
  List()->UserSelectRows({}, 1);
  EXPECT_EQ(DetailLabels(), (std::vector<std::string>{"Select an item to view it's description.", "\n", "\n", "\n",
                                                      "\n", "\n"}));
}

TEST_F(SearchDialogTest, ClosingTheWindowReportsNothingSelected) {
  Open(0x8000, "A");
  SearchFor("*");
  // Rows are selected on purpose: closing must drop them, yet still send one report, an empty one,
  // so that the opener learns the dialog is finished.
  List()->UserSelectRows({0, 1}, 1);
  ASSERT_EQ(search_->UserCloseWindow(), 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_TRUE(reports_[0].empty());
}

TEST_F(SearchDialogTest, OKHidesTheDialogWhenTheOpenerKeepsIt) {
  // Built by hand instead of through Open, whose opener releases the dialog on the report. The
  // callback here only counts, which leaves the dialog alive to be asked for its visibility.
  search_ = new NUVFmuDLNameSearch(owner_, "Search", 0x4000);
  search_->SetSearchString("*");
  search_->SetSearchPath("A");
  int reports = 0;
  owner_->AddAnalyseNotificationCB(search_, search_->GetFileSelectedNotification(),
                                   [&reports](NUVCommand*, NUVNotification*, NUVCommandClientData) { ++reports; });
  SearchFor("B");
  List()->UserSelectRows({0}, 1);
  ASSERT_EQ(search_->UserPressOK(), 1);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(search_->GetVisibility(), 4);
}

TEST_F(SearchDialogTest, TheRootOptionSearchesFromTheRootsAndReturnsToTheOpenersDLName) {
  Open(0x8000, "A");
  // With sub-DLNames off, each search below lists only what lies directly under its starting
  // point, so the results show where the search began.
  SetOption("SubDLName", false);
  NUVDlgCombo* combo = Widget<NUVDlgCombo>("Cmb/Combo");
  // The user picks Beta in the combo first.
  combo->UserDrop();
  ASSERT_EQ(combo->GetLine(3).ConvertToChar(), "Beta");
  combo->UserSelectLine(3);
  ASSERT_EQ(combo->GetLine(0).ConvertToChar(), "Beta");

  SetOption("RootDLName", true);
  EXPECT_EQ(combo->GetLine(0).ConvertToChar(), "Root DLNames");
  // While the root option is on, the combo is reduced to this one line and is insensitive (16), so
  // the user's attempt to drop it returns 0.
  EXPECT_EQ(combo->GetLineCount(), 1);
  EXPECT_EQ(combo->GetSensitivity(), 16);
  EXPECT_EQ(combo->UserDrop(), 0);
  SearchFor("*");
  // Only the root DLNames themselves appear, because sub-DLNames are off.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "ABCdef", "Beta"}));

  SetOption("RootDLName", false);
  // The combo goes back to A, the DLName given by the opener, and not to Beta, which the user had
  // picked before turning the option on.
  EXPECT_EQ(combo->GetLine(0).ConvertToChar(), "A");
  EXPECT_EQ(combo->GetSensitivity(), 8);
  SearchFor("*");
  // D and deep.txt are missing because they lie deeper than the direct content of A.
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "f.txt", "g.doc"}));
}

TEST_F(SearchDialogTest, OptionsStartFromTheAdministratorsValues) {
  // The administrator's values are set before Open, since the dialog takes the starting state of
  // its options from them.
  NUVFmuDLNameAdminController::SetSubDLNameSetting(0);
  NUVFmuDLNameAdminController::SetRootDLNameSettings(1);
  NUVFmuDLNameAdminController::SetOptCasesSetting(2);   // anything but 1 is off
  Open(0x8000, "A");
  EXPECT_EQ(Option("DLNameOnly")->GetState(), NUVDlgCheckButton::Off);
  EXPECT_EQ(Option("SubDLName")->GetState(), NUVDlgCheckButton::Off);
  EXPECT_EQ(Option("CaseSensitif")->GetState(), NUVDlgCheckButton::Off);
  EXPECT_EQ(Option("RootDLName")->GetState(), NUVDlgCheckButton::On);
  // The root option applies from the start, so the combo shows the roots although the opener
  // passed A.
  EXPECT_EQ(Widget<NUVDlgCombo>("Cmb/Combo")->GetLine(0).ConvertToChar(), "Root DLNames");
  // Opening writes nothing.
  EXPECT_EQ(StoredPreferences(), "");
}

struct WriteCase {
  const char* name;
  NUVStyle style;
  const char* reference;   // the site's reference settings ("" none)
  const char* toggled;
  const char* stored;      // the preferences on disk afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class SearchDialogOptionWrite : public SearchDialogTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SearchDialogOptionWrite, ChangingAnOptionWritesEveryOptionThatIsNotLocked) {
  const WriteCase& c = GetParam();
  // An empty reference means the case runs without a site. Otherwise the site has to be in place
  // before Open, so that the locks are known when the option is toggled.
  if (*c.reference) UseReference(c.reference);
  Open(c.style, "A");
  ASSERT_EQ(Option(c.toggled)->UserToggle(), 1);
  EXPECT_EQ(StoredPreferences(), c.stored);
}

// One toggle stores all unlocked options, including those still at their starting values. The
// reference and the preferences use different keys: locking SubDLName leaves out Inc_Sub_DLName,
// and locking OptCases leaves out Case_Sensitif. Both [R] and [r] lock. A dialog opened with
// 0x4000 has no DLNameOnly button and writes no such key.
INSTANTIATE_TEST_SUITE_P(Cases, SearchDialogOptionWrite, ::testing::Values(
    WriteCase{"files_mode_case", 0x8000, "", "CaseSensitif",
              "DLNameOnly=0 Inc_Sub_DLName=1 Opt_RootDLName=0 Case_Sensitif=1 "},
    WriteCase{"files_mode_dlnames_only", 0x8000, "", "DLNameOnly",
              "DLNameOnly=1 Inc_Sub_DLName=1 Opt_RootDLName=0 Case_Sensitif=0 "},
    WriteCase{"dlnames_only_mode_never_writes_the_dlnames_only_option", 0x4000, "", "SubDLName",
              "Inc_Sub_DLName=0 Opt_RootDLName=0 Case_Sensitif=0 "},
    WriteCase{"root_option", 0x4000, "", "RootDLName", "Inc_Sub_DLName=1 Opt_RootDLName=1 Case_Sensitif=0 "},
    WriteCase{"a_locked_option_is_never_written", 0x8000, "[R] SubDLName = 0\n", "CaseSensitif",
              "DLNameOnly=0 Opt_RootDLName=0 Case_Sensitif=1 "},
    WriteCase{"two_locked_options", 0x8000, "[R] OptCases = 1\n[r] DLNameOnly = 0\n", "RootDLName",
              "Inc_Sub_DLName=1 Opt_RootDLName=1 "}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(SearchDialogTest, TheUsersChoiceIsKeptForTheNextDialogUnlessLocked) {
  Open(0x8000, "A");
  SetOption("SubDLName", false);
  SetOption("CaseSensitif", true);
  // Closing ends the first dialog, so the next Open has to get the choices from what was stored.
  search_->UserCloseWindow();
  Open(0x8000, "A");
  EXPECT_EQ(Option("SubDLName")->GetState(), NUVDlgCheckButton::Off);
  EXPECT_EQ(Option("CaseSensitif")->GetState(), NUVDlgCheckButton::On);
  search_->UserCloseWindow();

  // Now the site fixes sub-DLNames on: the stored choice no longer counts and the user cannot change it.
  UseReference("[R] SubDLName = 1\n");
  Open(0x8000, "A");
  EXPECT_EQ(Option("SubDLName")->GetState(), NUVDlgCheckButton::On);
  EXPECT_EQ(Option("SubDLName")->GetSensitivity(), 16);
  EXPECT_EQ(Option("SubDLName")->UserToggle(), 0);
  // The lock covers one option only; the other stays open to the user (8, against 16 for the
  // locked one).
  EXPECT_EQ(Option("CaseSensitif")->GetSensitivity(), 8);
  // deep.txt lies in A/B/D, two DLNames below A, so finding it shows that the locked value also
  // rules the search and not just the check button.
  SearchFor("deep*");
  EXPECT_EQ(Names(), std::vector<std::string>{"deep.txt"});
}

TEST_F(SearchDialogTest, AStoredValueThatIsNeitherOnNorOffKeepsTheAdministratorsValue) {
  // 7 is neither 0 nor 1 and is passed over in favour of the administrator's value, which is on.
  // The valid second line shows that the file was read and that one bad value does not spoil the
  // others.
  nuvtest::WriteFile(InHome("preferences/DLNamesPreferences.txt"), "Inc_Sub_DLName = 7\nCase_Sensitif = 1\n");
  Open(0x8000, "A");
  EXPECT_EQ(Option("SubDLName")->GetState(), NUVDlgCheckButton::On);
  EXPECT_EQ(Option("CaseSensitif")->GetState(), NUVDlgCheckButton::On);
}

// Files larger than the KB count can hold show the largest count, and a selection of several adds
// them up without wrapping.
TEST_F(SearchDialogTest, HugeSizesAreCappedAndTheirTotalDoesNotWrap) {
  // 5 * 2^40 bytes are 5 * 2^30 = 5368709120 KB, more than the largest 32-bit count, 4294967295.
  const std::uintmax_t fiveTiB = std::uintmax_t{5} << 40;
  for (const char* name : {"huge1.img", "huge2.img"}) {
    const std::string path = MakeFile(std::string("folders/Beta/") + name);
#ifdef _WIN32
    if (!nuvtest::windows::ResizeSparse(path, fiveTiB)) GTEST_SKIP() << "this file system cannot hold a sparse 5 TiB file";
#else
    std::error_code error;
    // Sets the length without writing data. A file system that refuses such a length skips the
    // test, because that says nothing about the dialog.
    std::filesystem::resize_file(path, fiveTiB, error);
    if (error) GTEST_SKIP() << "this file system cannot hold a sparse 5 TiB file: " << error.message();
#endif
  }
  Open(0x8000, "Beta");
  SearchFor("huge*");
  ASSERT_EQ(Rows(), (std::vector<std::string>{"huge1.img|Beta/huge1.img|4294967295 Kb|img",
                                             "huge2.img|Beta/huge2.img|4294967295 Kb|img"}));
  List()->UserSelectRows({0, 1}, 1);
  // Twice the capped 4294967295 is 8589934590, which no longer fits in 32 bits, so the sum needs a
  // wider type than the single counts. It adds the capped sizes, not the real ones.
  EXPECT_EQ(Label("LabelSize"), "Total File Size : 8589934590 Ko");
}

TEST_F(SearchDialogTest, TheResultNotificationIsAnObjectModelClassOfItsOwn) {
  Open(0x4000, "A");
  NUVNotification* n = search_->GetFileSelectedNotification();
  EXPECT_STREQ(n->IsA(), "NUVFmuDLNameSearch_SearchNotification");
  EXPECT_TRUE(n->IsAKindOf("NUVNotification"));
  EXPECT_EQ(n->GetAutomaticDeletion(), 0);
  // Looks the class up by its name, as code without the C++ type would do.
  const NUVMetaClass* meta = NUVFindMetaObject("NUVFmuDLNameSearch_SearchNotification");
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetFWname(), "FileMenu");
  EXPECT_STREQ(search_->IsA(), "NUVFmuDLNameSearch");
  EXPECT_TRUE(search_->IsAKindOf("NUVDlgDialog"));
}

// In the compact layout with files allowed, selecting a row that is a folder is an error the user
// is told about; the row stays selected and is still reported.
TEST_F(SearchDialogTest, CompactLayoutTellsWhenASelectedRowIsAFolder) {
  // Both switches are set before Open, so that the dialog is built in the compact layout.
  NUVFmuDevelFlags::SetDLNameNewUI(1);
  NUVDocEnvSettings::Set(2, 0);
  // Stands in for the user in front of message boxes and records them, so the test can count them
  // and go on.
  nuvtest::ScriptedModalHandler boxes;
  Open(0x8000, "A");
  SearchFor("*");
  EXPECT_EQ(Label("LabelTitle"), "");
  List()->UserSelectRows({RowOf("g.doc|A/g.doc")}, 1);
  // A file raises no box, so the single box counted below comes from the folder row.
  EXPECT_TRUE(boxes.Boxes().empty());
  List()->UserSelectRows({RowOf("sub|A/sub")}, 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].key, "error");
  EXPECT_EQ(boxes.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(List()->GetSelectCount(), 1);
  search_->UserPressOK();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], std::vector<std::string>{"A|sub"});
  // The switches outlive the dialog, so they are set again here to keep the compact layout out of
  // the tests that follow.
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
  NUVDocEnvSettings::Set(2, 5);
}

}  // namespace
