// nuvhost's search tools as a user runs them: "search" prints what the search dialog finds,
// "options" shows and sets the four search options, and "search-dialog" opens the dialog for the
// console, which reports what the user chose.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "NUVDLNameRegistry.h"
#include "NUVTestSupport.h"

namespace {

// Runs nuvhost as a separate process for each request and compares its exit status, standard
// output and standard error with exact expected text. The fixture first builds a small tree of
// DLNames and files, which the searches then read through the DLName registry. What one run leaves
// behind, such as an option set or a lock put in the site folder, is seen by later runs of the
// same test, so the order of the calls within a test matters. Console tests pass their commands in
// a script file and look for the reports in the output.
class HostSearchTest : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    // A (a.txt 3000 bytes, b.doc) > B (c.TXT); Beta (d.txt)
    Define("A", "", "A");
    // B names A as its parent, so A is defined first. Its folder also lies inside A's folder, yet
    // c.TXT counts as a file of B: it prints with location A/B/c.TXT and DLName B.
    Define("B", "A", "A/B");
    Define("Beta", "", "Beta");
    // The size is chosen for the size field: 3000 / 1024 is 2.9 and prints as "2 Kb", cut down and
    // not rounded. The one-byte files and the empty d.txt all print as "1 Kb", so no file shows as
    // 0.
    MakeFile("folders/A/a.txt", std::string(3000, 'a'));
    MakeFile("folders/A/b.doc", "b");
    MakeFile("folders/A/B/c.TXT", "c");
    MakeFile("folders/Beta/d.txt", "");
  }
  // Creates the folder and registers the DLName for it; an empty parent makes a root DLName. A
  // failed ASSERT_EQ ends only this helper: the test is marked failed, but its caller goes on.
  void Define(const std::string& name, const std::string& parent, const std::string& folder) {
    const NUVUnicodeString p(parent.c_str());
    // The real folder serves the platform the test runs on. "W:" plus the name fills the other
    // platform's place and differs for each DLName.
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(MakeFolder("folders/" + folder), "W:" + name);
    ASSERT_EQ(NUVSetDLNameMultiEx(name.c_str(), folders.unix.c_str(), folders.windows.c_str(),
                                  parent.empty() ? nullptr : &p),
              S_OK);
  }
  // Ends each line with a newline, the last one too. An empty list gives an empty text, so a case
  // that finds nothing expects no output at all, not an empty line.
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }
  // Returns the environment setting that points nuvhost at the test's one site folder. Calling it
  // again with content writes the same options file anew; empty content writes nothing, so options
  // already stored there stay.
  std::string UseSite(const std::string& content) {
    const std::string site = MakeFolder("site");
    if (!content.empty()) nuvtest::WriteFile(site + "/settings/DLNameSearchOptions.txt", content);
    return "NUVReferenceSettingPath=" + site;
  }
};

struct SearchCase {
  // Also becomes the end of the test's name, where GoogleTest takes only letters, digits and
  // underscores, and no name twice.
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> out;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SearchCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class HostSearch : public HostSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(HostSearch, PrintsOneResultALineInTheDialogsOrder) {
  const SearchCase& c = GetParam();
  std::vector<std::string> args{"search"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const nuvtest::ProcessResult r = nuvtest::RunNuvhost(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines(c.out));
}

// A line has six fields: kind, name, location, DLName, size and type. For B that is "DLName", "B",
// "A", "A", an empty size and "DLName"; a root DLName leaves location and DLName empty as well.
// DLNames come before files, and files go by name and not by folder. Without --sub-dlnames a
// search from the root level lists root DLNames only, while one from A still lists B and the files
// directly in A, but not c.TXT.
INSTANTIATE_TEST_SUITE_P(Cases, HostSearch, ::testing::Values(
    SearchCase{"root_dlnames", {"*"}, {"DLName\tA\t\t\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}},
    SearchCase{"with_sub_dlnames", {"--sub-dlnames", "*"},
               {"DLName\tA\t\t\t\tDLName", "DLName\tB\tA\tA\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}},
    SearchCase{"files_need_sub_dlnames_at_the_root_level", {"--files", "*"},
               {"DLName\tA\t\t\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}},
    SearchCase{"files_ignoring_case", {"--files", "--sub-dlnames", "*.txt"},
               {"file\ta.txt\tA/a.txt\tA\t2 Kb\ttxt", "file\tc.TXT\tA/B/c.TXT\tB\t1 Kb\tTXT",
                "file\td.txt\tBeta/d.txt\tBeta\t1 Kb\ttxt"}},
    SearchCase{"files_case_sensitive", {"--files", "--sub-dlnames", "--case-sensitive", "*.txt"},
               {"file\ta.txt\tA/a.txt\tA\t2 Kb\ttxt", "file\td.txt\tBeta/d.txt\tBeta\t1 Kb\ttxt"}},
    SearchCase{"from_a_dlname", {"--files", "--from", "A", "*"},
               {"DLName\tB\tA\tA\t\tDLName", "file\ta.txt\tA/a.txt\tA\t2 Kb\ttxt", "file\tb.doc\tA/b.doc\tA\t1 Kb\tdoc"}},
    SearchCase{"from_a_dlname_without_files", {"--from", "A", "--sub-dlnames", "?"}, {"DLName\tB\tA\tA\t\tDLName"}},
    SearchCase{"nothing_found", {"--files", "--sub-dlnames", "zz*"}, {}},
    SearchCase{"paths_only", {"--files", "--sub-dlnames", "--paths", "*"},
               {"A", "A/B", "Beta", "A/a.txt", "A/b.doc", "A/B/c.TXT", "Beta/d.txt"}},
    SearchCase{"paths_only_from_a_dlname", {"--paths", "--files", "--from", "A", "*"}, {"A/B", "A/a.txt", "A/b.doc"}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Paths only finds what the whole search finds, its statuses read or not: a folder that is no DLName
// is left out, a link counts as what it leads to (one to a folder and one to nothing are left out),
// a pipe is found.
TEST_F(HostSearchTest, PathsOnlyFindWhatTheWholeSearchFinds) {
  // The folder "plain" has no DLName, so neither it nor inner.txt may show up in either search.
  MakeFile("folders/Beta/plain/inner.txt", "i");
#ifndef _WIN32  // making a link on Windows needs a privilege, and Wine makes none that Windows calls see
  // If the link to A's folder were followed, A's files would be found a second time under Beta.
  ASSERT_EQ(::symlink(InHome("folders/A").c_str(), InHome("folders/Beta/to_a").c_str()), 0);
  ASSERT_EQ(::symlink(InHome("folders/A/a.txt").c_str(), InHome("folders/Beta/to_a.txt").c_str()), 0);
  ASSERT_EQ(::symlink(InHome("nowhere").c_str(), InHome("folders/Beta/dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo(InHome("folders/Beta/pipe").c_str(), 0600), 0);
#endif
  const nuvtest::ProcessResult whole = nuvtest::RunNuvhost({"search", "--files", "--sub-dlnames", "*"});
  const nuvtest::ProcessResult paths = nuvtest::RunNuvhost({"search", "--files", "--sub-dlnames", "--paths", "*"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_EQ(paths.status, 0) << paths.err;
  // Each whole line as its path: a file's location, a DLName's location and name.
  std::string expected;
  std::size_t at = 0;
  // Walks the output line by line, with "end" at the newline of the current line. Text after the
  // last newline would not be looked at.
  for (std::size_t end; (end = whole.out.find('\n', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> fields;
    // Splits one line at its tabs. A tab found beyond "end" belongs to a later line, so the rest
    // of this line is its last field. Empty fields are kept, which keeps the field numbers used
    // below right.
    for (std::size_t from = at;;) {
      const std::size_t tab = whole.out.find('\t', from);
      if (tab == std::string::npos || tab > end) {
        fields.push_back(whole.out.substr(from, end - from));
        break;
      }
      fields.push_back(whole.out.substr(from, tab - from));
      from = tab + 1;
    }
    // The next statement reads fields[2], so a shorter line has to stop the test here.
    ASSERT_GE(fields.size(), 3u) << whole.out;
    // "DLName", "B", "A" gives A/B, and a root DLName with an empty location gives just its name,
    // such as Beta. A file's location already ends in its name and is taken as it is.
    expected += fields[0] == "DLName" ? (fields[2].empty() ? fields[1] : fields[2] + "/" + fields[1]) : fields[2];
    expected += "\n";
  }
  // Compares the order too, but only one search with the other: an entry missing from both would
  // pass. The list for Beta below pins down what has to be found.
  EXPECT_EQ(paths.out, expected);
  std::vector<std::string> beta{"Beta/d.txt"};
#ifndef _WIN32
  beta = {"Beta/d.txt", "Beta/pipe", "Beta/to_a.txt"};
#endif
  std::vector<std::string> found;
  at = 0;
  // The slash matters: the line of the DLName itself is "Beta" and a newline, so its first five
  // characters differ from "Beta/" and it is left out.
  for (std::size_t end; (end = paths.out.find('\n', at)) != std::string::npos; at = end + 1)
    if (paths.out.compare(at, 5, "Beta/") == 0) found.push_back(paths.out.substr(at, end - at));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, beta) << paths.out;
}

TEST_F(HostSearchTest, BadSearchRequestsAreRefusedClearly) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 2 stands for a command line that cannot be used, status 1 for a well-formed request
  // that fails. The last case also shows that DLNames are told apart by case: A exists, a does
  // not.
  const Case cases[] = {
      {{"search"}, 2, "nuvhost: search: missing operand"},
      {{"search", ""}, 2, "nuvhost: search: an empty pattern finds nothing (see nuvhost search --help)"},
      {{"search", "--fast", "*"}, 2, "nuvhost: search: unknown option --fast"},
      {{"search", "--from"}, 2, "nuvhost: search: option --from needs a value (DLNAME)"},
      {{"search", "*", "extra"}, 2, "nuvhost: search: unexpected argument extra"},
      {{"search", "--from", "a", "*"}, 1, "nuvhost: search: no DLName is called a"},
  };
  for (const Case& c : cases) {
    const nuvtest::ProcessResult r = nuvtest::RunNuvhost(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, "") << c.args.back();
    // rfind with position 0 can match only at the very start, so this tests for a prefix; the
    // message may go on after it.
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args.back() << ": " << r.err;
    // The first newline has to be the last character. An empty text would pass this check alone,
    // since npos equals size() - 1 when size() is 0, but the prefix check above already fails for
    // it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

TEST_F(HostSearchTest, OptionsShowsAndSetsTheAdministratorsValues) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"options"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The fields are the command line name, the value, the lock state and the name used in the
  // options file. Although sub-dlnames starts as on, a search without --sub-dlnames leaves sub
  // DLNames out: unless an option is locked, search goes by its own flags.
  EXPECT_EQ(r.out, Lines({"dlnames-only\toff\tunlocked\tDLNameOnly", "sub-dlnames\ton\tunlocked\tSubDLName",
                          "case-sensitive\toff\tunlocked\tOptCases", "root-dlnames\toff\tunlocked\tRootDLName"}));
  ASSERT_EQ(nuvtest::RunNuvhost({"options", "set", "sub-dlnames", "off"}).status, 0);
  // An option can be set by either of its names. Each set is a process of its own, so the listing
  // that follows also proves that the values were stored.
  ASSERT_EQ(nuvtest::RunNuvhost({"options", "set", "RootDLName", "on"}).status, 0);
  r = nuvtest::RunNuvhost({"options"});
  EXPECT_EQ(r.out, Lines({"dlnames-only\toff\tunlocked\tDLNameOnly", "sub-dlnames\toff\tunlocked\tSubDLName",
                          "case-sensitive\toff\tunlocked\tOptCases", "root-dlnames\ton\tunlocked\tRootDLName"}));
  // In turn: a value left out, an unknown option, a value other than on or off, and an unknown
  // action. Each one ends with status 2, prints its usage to standard error and leaves standard
  // output empty.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"options", "set", "sub-dlnames"}, {"options", "set", "speed", "on"}, {"options", "set", "sub-dlnames", "2"},
           {"options", "clear"}}) {
    r = nuvtest::RunNuvhost(bad);
    EXPECT_EQ(r.status, 2) << bad.back();
    EXPECT_EQ(r.out, "") << bad.back();
    EXPECT_EQ(r.err.rfind("nuvhost: options: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: nuvhost options"), std::string::npos) << bad.back();
  }
}

TEST_F(HostSearchTest, ASiteLocksAnOptionAtTheReferenceLevel) {
  const std::string site = UseSite("[R] OptCases = 1\n");
  // The "[R]" line with the value 1 shows as on and locked, without any earlier command having set
  // it.
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"options"}, "", {site});
  EXPECT_NE(r.out.find("case-sensitive\ton\tlocked\tOptCases\n"), std::string::npos) << r.out;
  r = nuvtest::RunNuvhost({"options", "set", "case-sensitive", "off"}, "", {site});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "nuvhost: options: case-sensitive: the option is locked at the reference level\n");

  // The site administrator locks one more and unlocks the first.
  EXPECT_EQ(nuvtest::RunNuvhost({"options", "lock", "root-dlnames", "on"}, "", {site}).status, 1);
  // The same request failed with status 1 just above; --admin, given before the command, is what
  // lets it through. Locking sets the value as well, here to on.
  ASSERT_EQ(nuvtest::RunNuvhost({"--admin", "options", "lock", "root-dlnames", "on"}, "", {site}).status, 0);
  // Unlocking gives up the lock but not the value: case-sensitive stays on in the listing below.
  ASSERT_EQ(nuvtest::RunNuvhost({"--admin", "options", "unlock", "case-sensitive"}, "", {site}).status, 0);
  r = nuvtest::RunNuvhost({"options"}, "", {site});
  EXPECT_NE(r.out.find("case-sensitive\ton\tunlocked\tOptCases\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("root-dlnames\ton\tlocked\tRootDLName\n"), std::string::npos) << r.out;
}

// A search over more DLNames than are opened at once, and more results than one block of output:
// every file of every readable folder is printed whole, a line each, in name order; a DLName whose
// folder is gone holds no file and stops nothing.
TEST_F(HostSearchTest, ManyFoldersAndResultsArePrintedWholeInNameOrder) {
  std::vector<std::string> expected;
  // D000 is the root and the parent of the other 149, so it has to be defined first. The
  // zero-padded numbers make the order of creation the same as the name order, so "expected" needs
  // no sorting.
  for (int d = 0; d < 150; ++d) {
    char dlname[16];
    std::snprintf(dlname, sizeof dlname, "D%03d", d);
    Define(dlname, d == 0 ? "" : "D000", std::string("D000/") + (d == 0 ? "" : dlname));
    for (int f = 0; f < 8; ++f) {
      char name[64];
      std::snprintf(name, sizeof name, "n%03d_%d_a_rather_long_name_for_a_part_file.txt", d, f);
      const std::string location = d == 0 ? std::string("D000/") + name : std::string("D000/") + dlname + "/" + name;
      MakeFile("folders/" + (d == 0 ? std::string("D000") : std::string("D000/") + dlname) + "/" + name, "x");
      // D077 loses its folder below, so its 8 files are not expected: 1200 files are made and 1192
      // lines remain.
      if (d != 77) expected.push_back(std::string("file\t") + name + "\t" + location + "\t" + dlname + "\t1 Kb\ttxt");
    }
  }
  // The folder goes only after the DLName was defined and its files made, so the DLName is still
  // registered when the search reaches it.
  nuvtest::RemoveTree(InHome("folders/D000/D077"));
  const nuvtest::ProcessResult r =
      nuvtest::RunNuvhost({"search", "--files", "--sub-dlnames", "--case-sensitive", "--from", "D000", "n*.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Keeps the test meaningful: the 1192 lines of about 120 bytes come to some 144,000 bytes, well
  // over 65,536. Shorter names or fewer folders could drop below that and no longer test long
  // output.
  EXPECT_GT(r.out.size(), 64u * 1024);
  EXPECT_EQ(r.out, Lines(expected));
}

#ifndef _WIN32  // tabs, line ends and backslashes: a Windows file name cannot hold them
// A name holding a tab, a newline, a carriage return, a backslash or a terminal's control keeps its line
// and its six fields, and reaches the terminal escaped.
TEST_F(HostSearchTest, PrintedFieldsEscapeWhatWouldBreakTheirLines) {
  const struct {
    std::string name;
    std::string printed;
  } cases[] = {{"tab\there.log", "tab\\there.log"},
               {"new\nline.log", "new\\nline.log"},
               {"carriage\rreturn.log", "carriage\\rreturn.log"},
               {"back\\slash.log", "back\\\\slash.log"},
               {"all\\t\t.log", "all\\\\t\\t.log"},
               // what a terminal would act on: escape sequences, a bell, DEL, a C1 control, a byte
               // that is not UTF-8 (in an 8-bit terminal 0x9B starts a control sequence)
               {"esc\x1b[2Jape.log", "esc\\x1B[2Jape.log"},
               {"bell\a.log", "bell\\x07.log"},
               {"del\x7f.log", "del\\x7F.log"},
               {"c1\xc2\x9b" "31m.log", "c1\\u009B31m.log"},
               {"raw\x9b" "31m.log", "raw\\x9B31m.log"},
               {"caf\xc3\xa9.log", "caf\xc3\xa9.log"}};
  for (const auto& c : cases) MakeFile("folders/Beta/" + c.name, "x");
  const nuvtest::ProcessResult r = nuvtest::RunNuvhost({"search", "--files", "--from", "Beta", "*.log"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::size_t lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, std::size(cases)) << r.out;
  // The cast is needed where char is signed: bytes from 0x80 up would be negative and fail the
  // comparison, although the accented letter rightly holds such bytes.
  for (const char ch : r.out)
    EXPECT_TRUE(ch == '\t' || ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)) << int(ch);
  // The newline put in front lets the first line match like the others, so each match covers a
  // whole line. Name and location both have to be escaped.
  for (const auto& c : cases)
    EXPECT_NE(("\n" + r.out).find("\nfile\t" + c.printed + "\tBeta/" + c.printed + "\tBeta\t1 Kb\tlog\n"),
              std::string::npos)
        << c.printed << "\n" << r.out;

  // Paths alone, escaped the same way.
  const nuvtest::ProcessResult paths = nuvtest::RunNuvhost({"search", "--files", "--from", "Beta", "--paths", "*.log"});
  ASSERT_EQ(paths.status, 0) << paths.err;
  std::string expected;
  for (const auto& c : cases) expected += "Beta/" + c.printed + "\n";
  std::string got = paths.out;
  // Sorting both sides leaves the order open, as the cases are not listed in name order.
  const auto sortedLines = [](const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(sortedLines(got), sortedLines(expected)) << got;

  // The search dialog's report too: every row chosen in the console, one line each.
  const std::string script = InHome("report.nuv");
  std::string rows;
  // Gives " 0 1 2" and so on, one row for each case. The pattern *.log leaves out d.txt, so the
  // rows of the dialog are exactly the cases.
  for (std::size_t i = 0; i < std::size(cases); ++i) rows += " " + std::to_string(i);
  nuvtest::WriteFile(script, "search-dialog --files --from Beta\ntype Edt \"*.log\"\npress Pb\nselect Ml 1" + rows + "\nok\n");
  const nuvtest::ProcessResult report = nuvtest::RunNuvhost({"--script", script});
  ASSERT_EQ(report.status, 0) << report.out << report.err;
  EXPECT_NE(report.out.find("search result: " + std::to_string(std::size(cases)) + " row(s)\n"), std::string::npos)
      << report.out;
  for (const auto& c : cases)
    EXPECT_NE(report.out.find("\nresult: Beta\t" + c.printed + "\n"), std::string::npos) << c.printed << "\n" << report.out;
}
#endif

// A search runs as the dialog would: an option the site locked keeps its locked value whatever the
// command line asks, and a request for the other value gets one note.
TEST_F(HostSearchTest, ALockedOptionKeepsItsLockedValue) {
  const std::string site = UseSite("");
  // The lock is written into the site folder by one process and has to hold in the next one, which
  // asks for the opposite value.
  ASSERT_EQ(nuvtest::RunNuvhost({"--admin", "options", "lock", "sub-dlnames", "off"}, "", {site}).status, 0);
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"search", "--sub-dlnames", "*"}, "", {site});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"DLName\tA\t\t\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}));
  EXPECT_EQ(r.err, "[search] sub-dlnames is locked by the site: off\n");

  struct Case {
    const char* lock;
    std::vector<std::string> args;
    std::vector<std::string> out;
    const char* note;
  };
  // Leaving a flag out counts as asking for off, so the first case gets a note although its
  // command line never names the option; the second asks for the locked value and gets none. With
  // DLNameOnly locked on, --files finds no files. With RootDLName locked on, --from A no longer
  // limits the search, and Beta is found too.
  const Case cases[] = {
      {"[R] SubDLName = 1\n", {"*"},
       {"DLName\tA\t\t\t\tDLName", "DLName\tB\tA\tA\t\tDLName", "DLName\tBeta\t\t\t\tDLName"},
       "[search] sub-dlnames is locked by the site: on\n"},
      {"[R] SubDLName = 1\n", {"--sub-dlnames", "*"},
       {"DLName\tA\t\t\t\tDLName", "DLName\tB\tA\tA\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}, ""},
      {"[R] OptCases = 1\n", {"--files", "--sub-dlnames", "*.txt"},
       {"file\ta.txt\tA/a.txt\tA\t2 Kb\ttxt", "file\td.txt\tBeta/d.txt\tBeta\t1 Kb\ttxt"},
       "[search] case-sensitive is locked by the site: on\n"},
      {"[R] DLNameOnly = 1\n", {"--files", "--from", "A", "*"}, {"DLName\tB\tA\tA\t\tDLName"},
       "[search] dlnames-only is locked by the site: on\n"},
      {"[R] RootDLName = 1\n", {"--from", "A", "--sub-dlnames", "B*"},
       {"DLName\tB\tA\tA\t\tDLName", "DLName\tBeta\t\t\t\tDLName"}, "[search] root-dlnames is locked by the site: on\n"},
  };
  for (const Case& c : cases) {
    const std::string trace = std::string(c.lock) + " " + c.args.front();
    SCOPED_TRACE(trace);
    // The site folder is shared by all the cases, so each one writes its own options over the
    // last. A lock left over would change the results and add a second note.
    const std::string env = UseSite(c.lock);
    std::vector<std::string> args{"search"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    r = nuvtest::RunNuvhost(args, "", {env});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Lines(c.out));
    // Compares all of standard error, so a second note, or one where none is due, fails the case.
    EXPECT_EQ(r.err, c.note);
  }
}

TEST_F(HostSearchTest, TheConsoleDrivesTheSearchDialogAndSeesItsReport) {
  const std::string script = InHome("search.nuv");
  // The first search finds B, a.txt and b.doc, and rows 0 and 2 are B and b.doc once the list is
  // sorted again. The sorts come before the selection because rows are chosen by their current
  // position. The last dialog has a row selected as well, but ends with "close" instead of "ok",
  // so its report has to count 0 rows.
  nuvtest::WriteFile(script,
                     "search-dialog --files --from A\n"
                     "type Edt \"*\"\n"
                     "press Pb\n"
                     "sort Ml 3\n"
                     "sort Ml 3\n"
                     "sort Ml 1\n"
                     "select Ml 1 0 2\n"
                     "show\n"
                     "ok\n"
                     "search-dialog\n"
                     "drop Cmb/Combo\n"
                     "pick Cmb/Combo 1\n"
                     "type Edt B*\n"
                     "enter Edt\n"
                     "select Ml 1 0\n"
                     "ok\n"
                     "search-dialog --files --from A\n"
                     "press Pb\n"
                     "select Ml 1 0\n"
                     "close\n");
  const nuvtest::ProcessResult r = nuvtest::RunNuvhost({"--script", script});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Two rows chosen (a DLName and a file); then B found below A picked in the combo; then a window
  // closed: nothing reported.
  const std::string reports = "search result: 2 row(s)\nresult: B\t\nresult: A\tb.doc\n";
  // Each later search starts from where an earlier report was found, so the three reports have to
  // come in the order of the dialogs. In a report line the DLName comes first and the file second,
  // which is empty when a DLName itself was chosen.
  const std::size_t first = r.out.find(reports);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("title=\"2 Items selected\""), std::string::npos) << r.out;
  const std::size_t second = r.out.find("search result: 1 row(s)\nresult: B\t\n", first + reports.size());
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("search result: 0 row(s)\n", second), std::string::npos) << r.out;
}

}  // namespace
