// nuvhost dlnames and the workspace view, run as a user runs them: exit status, output and the store.
#include <cctype>
#include <cstdio>
#include <filesystem>
#ifdef _WIN32
#include <thread>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "NUVDLNameRegistry.h"
#include "NUVFaultSeam.h"
#include "NUVTestSupport.h"

namespace nuvtest {
// A test name from a case description: letters and digits, the rest as '_'.
inline std::string CaseName(const std::string& what) {
  std::string name;
  // isalnum is undefined for a negative char, hence the cast. "sub-DLNames left" becomes
  // "sub_DLNames_left", which googletest accepts as a test name. Two descriptions that differ only
  // in such replaced characters would give the same name, so keep them distinct.
  for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}
}  // namespace nuvtest

using nuvtest::RunNuvhost;

// The fixture for the dlnames commands. Each test starts from a store with no definitions, so it
// can compare whole listings instead of searching among demo entries.
class HostDlnames : public NUVWorkspaceTest {
protected:
  // An existing, empty store: no demo workspace is made.
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    nuvtest::WriteFile(StorePath(), "");
  }
  // The arguments come by value because "dlnames" is put in front of them. Run({}) is therefore a
  // bare "nuvhost dlnames", while RunNuvhost({}) asks for the workspace view.
  nuvtest::ProcessResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), "dlnames");
    return RunNuvhost(args, "", env);
  }
  // For the steps a test builds on. A failed ASSERT leaves only this helper, so the test itself
  // goes on after it. The list may not be empty, since the failure message reads its first
  // element.
  void MustRun(const std::vector<std::string>& args) {
    nuvtest::ProcessResult r = Run(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
  // "add NAME UNIX WINDOWS [PARENT]" with folder (a folder of the test) in the running platform's slot.
  static std::vector<std::string> Add(const std::string& name, const std::string& folder, const std::string& other,
                                      const std::string& parent = "") {
    // The pair puts folder into the slot of the running platform: on Unix, Add("LIB",
    // InHome("lib"), "D:\\lib") gives add, LIB, the test's folder, D:\lib.
    const nuvtest::DLNameFolderPair f = nuvtest::DLNameFolders(folder, other);
    std::vector<std::string> args = {"add", name, f.unix, f.windows};
    // A DLName at the top level leaves the argument out instead of passing an empty one.
    if (!parent.empty()) args.push_back(parent);
    return args;
  }
  // The two folders as a listing shows them, tab between; as a tree shows them, two blanks between.
  static std::string Listed(const std::string& folder, const std::string& other) {
    return nuvtest::DLNameFoldersText(folder, other, "\t");
  }
  static std::string Shown(const std::string& folder, const std::string& other) {
    return nuvtest::DLNameFoldersText(folder, other, "  ");
  }
  // The two folders as a line of the store or of an import file holds them: backslashes doubled.
  static std::string Stored(const std::string& folder, const std::string& other) {
    // Works on the joined text of Listed, so the tab between the folders stays as it is: C:\good
    // becomes C:\\good.
    std::string stored;
    for (char c : Listed(folder, other)) stored += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return stored;
  }
};

// Follows three DLNames through the commands, checking the flat listing against the nested tree
// and then who may unlock.
TEST_F(HostDlnames, AddListTreeAndChange) {
  MustRun(Add("PROJ", InHome("proj"), "C:\\proj"));
  MustRun(Add("ENGINE", InHome("proj/engine"), "C:\\proj\\engine", "PROJ"));
  MustRun(Add("LIB", InHome("lib"), "D:\\lib"));
  MustRun({"lock", "LIB"});
  // Nothing in the test makes this folder: add creates the folder of the running platform when it
  // is absent.
  EXPECT_TRUE(nuvtest::Exists(InHome("proj/engine")));

  nuvtest::ProcessResult list = Run({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  // The columns are name, Unix folder, Windows folder, parent and state, where O is locked and V
  // is not. An empty parent leaves two tabs in a row. The rows come in name order, not in the
  // order of adding.
  EXPECT_EQ(list.out, "ENGINE\t" + Listed(InHome("proj/engine"), "C:\\proj\\engine") + "\tPROJ\tV\n"
                      "LIB\t" + Listed(InHome("lib"), "D:\\lib") + "\t\tO\n"
                      "PROJ\t" + Listed(InHome("proj"), "C:\\proj") + "\t\tV\n");

  nuvtest::ProcessResult tree = Run({"tree"});
  ASSERT_EQ(tree.status, 0) << tree.err;
  // The tree puts a sub-DLName below its parent, five blanks further in for each level, so ENGINE
  // follows PROJ here although it leads the flat listing.
  EXPECT_EQ(tree.out, "LIB  [O]  " + Shown(InHome("lib"), "D:\\lib") + "\n"
                      "PROJ  [V]  " + Shown(InHome("proj"), "C:\\proj") + "\n"
                      "     ENGINE  [V]  " + Shown(InHome("proj/engine"), "C:\\proj\\engine") + "\n");

  // PROJ still has ENGINE below it at this point, so the rename covers a DLName that is a parent.
  MustRun({"rename", "PROJ", "PROJECTS"});
  MustRun({"remove", "ENGINE"});
  EXPECT_EQ(Run({"list"}).out, "LIB\t" + Listed(InHome("lib"), "D:\\lib") + "\t\tO\n"
                               "PROJECTS\t" + Listed(InHome("proj"), "C:\\proj") + "\t\tV\n");
  // Any user may lock, as above, but unlocking takes --admin.
  EXPECT_NE(Run({"unlock", "LIB"}).status, 0);
  ASSERT_EQ(RunNuvhost({"--admin", "dlnames", "unlock", "LIB"}).status, 0);
  EXPECT_NE(Run({"list"}).out.find(Listed(InHome("lib"), "D:\\lib") + "\t\tV\n"), std::string::npos);
}

// One refused command: what names the case in the test name and in messages, args go to Run, and
// line is compared with all of the error output.
struct HostFailure {
  const char* what;
  std::vector<std::string> args;
  std::string line;  // the whole message line
};

// googletest finds this by argument-dependent lookup and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const HostFailure& c, std::ostream* os) { *os << c.what; }

class HostDlnamesFailure : public HostDlnames, public ::testing::WithParamInterface<HostFailure> {};

TEST_P(HostDlnamesFailure, SaysWhatFailedWithTheResultCodeAndExits1) {
  const HostFailure& c = GetParam();
  // One store serves all the cases: P has the sub-DLName S, so it cannot be removed, and L is
  // locked and also occupies the name that the rename of S asks for.
  MustRun(Add("P", InHome("p"), "C:\\p"));
  MustRun(Add("S", InHome("p/s"), "C:\\p\\s", "P"));
  MustRun(Add("L", InHome("l"), "C:\\l"));
  MustRun({"lock", "L"});
  // Taken after the set-up, so the comparison at the end shows that the refused command changed no
  // byte of the store.
  const std::string before = nuvtest::ReadFile(StorePath());
  nuvtest::ProcessResult r = Run(c.args);
  EXPECT_EQ(r.status, 1) << c.what;
  EXPECT_EQ(r.err, c.line + "\n") << c.what;
  EXPECT_EQ(r.out, "") << c.what;
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), before) << c.what;
}

// The folders are literals because these values are built outside a running test, where there is
// no workspace to ask. Each line reads as the action, the reason and the result code in brackets.
INSTANTIATE_TEST_SUITE_P(Cases, HostDlnamesFailure, ::testing::Values(
    HostFailure{"locked", {"add", "L", "/tmp/l2", "C:\\l2"},
                "nuvhost: cannot add L: \"L\" is locked; only an administrator may change it (0x800700D4)"},
    HostFailure{"bad name", {"add", "A?", "/tmp/a", "C:\\a"},
                "nuvhost: cannot add A?: a DLName name may not hold any of \" * / < > ? \\ (0x8007007B)"},
    HostFailure{"unknown parent", {"add", "A", "/tmp/a", "C:\\a", "NOPE"},
                "nuvhost: cannot add A: the parent \"NOPE\" is not a DLName (0x80004005)"},
    HostFailure{"sub-DLNames left", {"remove", "P"},
                "nuvhost: cannot remove P: \"P\" has sub-DLNames; remove them first (0x80004005)"},
    HostFailure{"name in use", {"rename", "S", "L"},
                "nuvhost: cannot rename S to L: the name \"L\" is in use (0x800700B7)"},
    HostFailure{"unknown", {"lock", "NOPE"}, "nuvhost: cannot lock NOPE: \"NOPE\" is not a DLName (0x80004005)"}),
    [](const auto& info) { return nuvtest::CaseName(info.param.what); });

TEST_F(HostDlnames, UsageErrorsExit2) {
  // Covers no command, an unknown one, and too few or too many arguments. add takes three or four
  // after its own name, so two and five are both wrong.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"add", "A", "/tmp"}, {"add", "A", "/a", "C:", "P", "extra"}, {"remove"},
      {"rename", "A"}, {"list", "extra"}, {"export"}, {"import", "a", "b"}};
  for (const auto& args : cases) {
    nuvtest::ProcessResult r = Run(args);
    // The empty case has no first element to print.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(r.err.find("nuvhost: "), std::string::npos) << r.err;
  }
}

TEST_F(HostDlnames, ADamagedStoreIsReportedWithFileAndLineAndLeftAlone) {
  const std::string damaged = "A\t/a\t\t\tV\nthis line is not a definition\n";
  nuvtest::WriteFile(StorePath(), damaged);
  // Commands that only read and one that writes must all refuse: an add that went on would rewrite
  // the store without the damaged line.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"list"}, {"tree"}, {"add", "B", "/tmp/b", "C:\\b"}}) {
    nuvtest::ProcessResult r = Run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find(StorePath() + ":2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(0x8007000B)"), std::string::npos) << r.err;
  }
  nuvtest::ProcessResult shown = RunNuvhost({});
  EXPECT_EQ(shown.status, 1);
  EXPECT_NE(shown.err.find(StorePath() + ":2:"), std::string::npos) << shown.err;
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), damaged);
}

TEST_F(HostDlnames, ExportAndImportRoundTripIncludingNamesThatAreNotUtf8) {
#ifdef _WIN32
  const std::string odd = "caf\xC3\xA9";  // Windows hands a program its arguments as UTF-16: a name beyond ASCII
#else
  const std::string odd = "caf\xE9";  // a Latin-1 byte
#endif
  // The parent goes first, since add refuses a parent that is not yet a DLName.
  MustRun(Add("ROOT", InHome("root"), "C:\\root"));
  MustRun(Add(odd, InHome("root/" + odd), "C:\\root\\x", "ROOT"));
  const std::string listed = Run({"list"}).out;
  EXPECT_NE(listed.find(odd + "\t" + Listed(InHome("root/" + odd), "C:\\root\\x") + "\t"), std::string::npos) << listed;

  nuvtest::ProcessResult exported = Run({"export", InHome("defs.txt")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "exported 2 DLNames to " + InHome("defs.txt") + "\n");

  const std::string other = MakeFile("other-store", "");
  // The variable points this one run at the second, empty store; the first store keeps its two
  // definitions.
  nuvtest::ProcessResult imported = Run({"import", InHome("defs.txt")}, {"NUV_DLNAME_STORE=" + other});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported\tROOT\nimported\t" + odd + "\n");
  // Equal listings show that folders, parent, state and the bytes of the odd name all came through
  // the file.
  EXPECT_EQ(Run({"list"}, {"NUV_DLNAME_STORE=" + other}).out, listed);

  // Names already present are reported and left alone, which counts as success, unlike a refused
  // line.
  nuvtest::ProcessResult again = Run({"import", InHome("defs.txt")}, {"NUV_DLNAME_STORE=" + other});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "existed\tROOT\tnot imported\nexisted\t" + odd + "\tnot imported\n");
}

TEST_F(HostDlnames, ImportReportsRefusedLines) {
  // The line stops after the two folders: parent and state may be left out of an import file.
  MakeFile("in.txt", "GOOD\t" + Stored(InHome("good"), "C:\\good") + "\nnot a definition\n");
  nuvtest::ProcessResult r = Run({"import", InHome("in.txt")});
  EXPECT_EQ(r.status, 1);
  // The good line is imported although the other is refused, and the exit status still tells of
  // the refusal. A refused line is repeated with its result code.
  EXPECT_EQ(r.out, "imported\tGOOD\nrefused\tnot a definition\t0x8007000B\n");
  EXPECT_NE(r.err.find("cannot import 1 of the 2 definitions"), std::string::npos) << r.err;
  // A file with only a comment is an error, not an import of nothing.
  nuvtest::ProcessResult empty = Run({"import", MakeFile("empty.txt", "# nothing\n")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("holds no DLName definition"), std::string::npos) << empty.err;
  nuvtest::ProcessResult missing = Run({"import", InHome("missing.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST_F(HostDlnames, ANulByteInAnImportLineRefusesOnlyThatLine) {
  // The length is needed because a string built from the bare literal would end at the NUL byte.
  // It counts 5 for the name and tab, 8 for the folder and tab, 6 for the Windows folder, then the
  // NUL and the newline: 21.
  MakeFile("in.txt", std::string("NULA\t/tmp/na\tC:\\\\na\0\n", 21) + "NULB\t" + Stored(InHome("nb"), "C:\\nb") + "\t\tV\n");
  nuvtest::ProcessResult r = Run({"import", InHome("in.txt")});
  EXPECT_EQ(r.status, 1);
  // The leading newline demands an output line before this one, the report on the refused line.
  EXPECT_NE(r.out.find("\nimported\tNULB\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot import 1 of the 2 definitions"), std::string::npos) << r.err;
  EXPECT_EQ(Run({"list"}).out, "NULB\t" + Listed(InHome("nb"), "C:\\nb") + "\t\tV\n");
}

TEST_F(HostDlnames, ACrashDuringTheWriteLeavesTheOldOrTheNewStore) {
  MustRun(Add("OLD", InHome("old"), "C:\\old"));
  const std::string old = nuvtest::ReadFile(StorePath());
  // At these three steps the new text has not yet taken the store's place, so the old bytes must
  // still be there. After the rename, below, the new definition must be there.
  for (const char* step : {"after-temp", "after-write", "after-flush"}) {
    nuvtest::ProcessResult r = Run(Add("NEW", InHome("new"), "C:\\new"), {std::string("NUV_FAULT_CRASH=") + step});
    // The special exit status proves that the run reached the named step and did not end for some
    // other reason.
    EXPECT_EQ(r.status, NUVFaultCrashExitStatus) << step;
    EXPECT_EQ(nuvtest::ReadFile(StorePath()), old) << step;
  }
  nuvtest::ProcessResult r = Run(Add("NEW", InHome("new"), "C:\\new"), {"NUV_FAULT_CRASH=after-rename"});
  EXPECT_EQ(r.status, NUVFaultCrashExitStatus);
  EXPECT_NE(Run({"list"}).out.find("NEW\t"), std::string::npos);
}

TEST_F(HostDlnames, AFailedExportLeavesThePreviousExportWhole) {
  MustRun(Add("A", InHome("a"), "C:\\a"));
  const std::string previous = MakeFile("defs.txt", "the export of yesterday\n");
  const struct { const char* what; std::vector<std::string> env; std::string store; } cases[] = {
      {"the disk is full", {"NUV_FAULT=write:0:28:.tmp."}, ""},
      {"the store cannot be read", {}, "A\t/a\t\t\tX\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.store.empty()) nuvtest::WriteFile(StorePath(), c.store);
    nuvtest::ProcessResult r = Run({"export", previous}, c.env);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err.rfind("nuvhost: ", 0), 0u) << r.err;
    EXPECT_EQ(nuvtest::ReadFile(previous), "the export of yesterday\n");
  }
  for (const auto& entry : std::filesystem::directory_iterator(Home()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

#ifndef _WIN32  // links, named pipes and /proc: the Windows counterparts are NUL and the console
// An export goes where its path leads without replacing what is no file: "-" is the standard output,
// and a standard output, a named pipe or a device named by a path or a link is written as a stream
// and stays what it was. A link to a regular file is replaced by the export, as every file the host
// writes is, and the file it pointed to stays as it was.
struct ExportTarget {
  const char* what;
  std::string made;      // what the test puts at HOME/target: "link:TO", "fifo", "file:TEXT" (a link to
                         // HOME/victim.txt holding TEXT) or nothing
  std::string argument;  // the export's argument: "-" or the target's path
  bool redirected;       // the standard output goes to HOME/out.txt
  const char* written;   // where the export lands: "stdout", "out.txt", "fifo", "target" or "nowhere"
  mode_t kindAfter;      // what HOME/target is afterwards (lstat), 0 for nothing
};

void PrintTo(const ExportTarget& c, std::ostream* os) { *os << c.what; }

class HostDlnamesExport : public HostDlnames, public ::testing::WithParamInterface<ExportTarget> {};

TEST_P(HostDlnamesExport, WritesAStreamWhereAFileCannotBeReplaced) {
  const ExportTarget& c = GetParam();
  MustRun(Add("A", InHome("a"), "C:\\a"));
  MustRun({"export", InHome("reference.txt")});
  const std::string expected = nuvtest::ReadFile(InHome("reference.txt"));
  const std::string target = InHome("target");
  if (c.made.rfind("link:", 0) == 0) {
    ASSERT_EQ(::symlink(c.made.substr(5).c_str(), target.c_str()), 0);
  }
  if (c.made == "fifo") {
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  }
  if (c.made.rfind("file:", 0) == 0) {
    nuvtest::WriteFile(InHome("victim.txt"), c.made.substr(5));
    ASSERT_EQ(::symlink(InHome("victim.txt").c_str(), target.c_str()), 0);
  }
  // The pipe's reader is the test, open before the export so that nothing waits.
  const int fifo = c.made == "fifo" ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK) : -1;

  // Run from the workspace folder, so that a file made for "-" would show there.
  const std::string command = "cd '" + Home() + "' && exec '" NUV_BIN_DIR "/nuvhost' dlnames export '" +
                              (c.argument == "-" ? std::string("-") : target) + "'" +
                              (c.redirected ? " > '" + InHome("out.txt") + "'" : "");
  const nuvtest::ProcessResult r = nuvtest::RunProgram("/bin/sh", {"-c", command});
  std::string fromFifo;
  char buffer[4096];
  for (ssize_t n; fifo >= 0 && (n = ::read(fifo, buffer, sizeof buffer)) > 0;) fromFifo.append(buffer, static_cast<std::size_t>(n));
  if (fifo >= 0) ::close(fifo);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string where = c.written;
  EXPECT_EQ(where == "stdout" ? r.out : where == "out.txt" ? nuvtest::ReadFile(InHome("out.txt"))
                                       : where == "fifo"    ? fromFifo
                                       : where == "target"  ? nuvtest::ReadFile(target)
                                                            : expected,
            expected);
  if (where != "stdout") {
    EXPECT_EQ(r.out, where == "target" ? "exported 1 DLNames to " + target + "\n" : "");
  }
  struct stat st {};
  EXPECT_EQ(::lstat(target.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0, c.kindAfter);
  EXPECT_FALSE(nuvtest::Exists(InHome("-")));
  if (c.made.rfind("file:", 0) == 0) {
    EXPECT_EQ(nuvtest::ReadFile(InHome("victim.txt")), c.made.substr(5));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, HostDlnamesExport, ::testing::Values(
    ExportTarget{"Dash", "", "-", false, "stdout", 0},
    ExportTarget{"DashRedirected", "", "-", true, "out.txt", 0},
    ExportTarget{"LinkToTheStandardOutput", "link:/proc/self/fd/1", "target", false, "stdout", S_IFLNK},
    ExportTarget{"LinkToTheStandardOutputRedirectedToAFile", "link:/proc/self/fd/1", "target", true, "out.txt", S_IFLNK},
    ExportTarget{"NamedPipe", "fifo", "target", false, "fifo", S_IFIFO},
    ExportTarget{"LinkToADevice", "link:/dev/null", "target", false, "nowhere", S_IFLNK},
    ExportTarget{"LinkToARegularFile", "file:kept", "target", false, "target", S_IFREG}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HostDlnames, ImportOfDashReadsTheStandardInput) {
  MustRun(Add("A", InHome("a"), "C:\\a"));
  MustRun({"export", InHome("exported.txt")});
  const std::string other = MakeFile("other-store", "");
  const nuvtest::ProcessResult r = nuvtest::RunProgram(
      "/bin/sh", {"-c", "cd '" + Home() + "' && exec '" NUV_BIN_DIR "/nuvhost' dlnames import -"},
      nuvtest::ReadFile(InHome("exported.txt")), {"NUV_DLNAME_STORE=" + other});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "imported\tA\n");
}
#endif

TEST_F(HostDlnames, AFailedAddRemovesTheFolderItMade) {
  nuvtest::ProcessResult r = Run(Add("NEW", InHome("made/new"), "C:\\new"), {"NUV_FAULT=rename:0:13:.tmp."});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write the DLName store " + StorePath()), std::string::npos) << r.err;
  EXPECT_FALSE(nuvtest::Exists(InHome("made")));
  EXPECT_EQ(Run({"list"}).out, "");
}

#ifndef _WIN32  // other users and permission bits: Wine applies no access rights of its own
// nuvhost, its libraries and its resources copied into a new folder below the system's temporary
// folder, with a workspace there that every user may read: the build tree may lie inside a folder
// only its owner may enter, where another user cannot load the program. Removed when it goes.
class NuvhostCopyForOthers {
public:
  NuvhostCopyForOthers() {
    std::error_code ec;
    std::string templ = (std::filesystem::temp_directory_path(ec) / "nuvhost-others-XXXXXX").string();
    if (ec || !::mkdtemp(templ.data())) { problem_ = "cannot make a folder in the temporary folder"; return; }
    folder_ = templ;
    ::chmod(folder_.c_str(), 0755);
    const std::filesystem::path bin(NUV_BIN_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(bin)) {
      const std::string name = entry.path().filename().string();
      if (name == "nuvhost" || name == "resources" || name.rfind("lib", 0) == 0)
        std::filesystem::copy(entry.path(), folder_ + "/" + name,
                              std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive, ec);
      if (ec) { problem_ = "cannot copy " + entry.path().string() + ": " + ec.message(); return; }
    }
    std::filesystem::create_directory(Workspace(), ec);
    ::chmod(Workspace().c_str(), 0755);
  }
  ~NuvhostCopyForOthers() { if (!folder_.empty()) nuvtest::RemoveTree(folder_); }
  // Empty when the copy is ready.
  const std::string& Problem() const { return problem_; }
  std::string Program() const { return folder_ + "/nuvhost"; }
  std::string Resources() const { return folder_ + "/resources"; }
  std::string Workspace() const { return folder_ + "/ws"; }

private:
  std::string folder_;
  std::string problem_;
};

// Run as a user without the right to write the store's folder: the change is refused naming the
// store, and nothing is made. Root may write every folder, so as root the user is the unprivileged
// user nobody, running a copy of nuvhost that user may reach; otherwise the folder has no write bit.
TEST_F(HostDlnames, AUserWhoCannotWriteTheStoreFolderChangesNothing) {
  const bool asRoot = ::geteuid() == 0;
  NuvhostCopyForOthers copy;
  ASSERT_EQ(copy.Problem(), "");
  const std::string home = copy.Workspace(), store = home + "/dlnames", open = home + "/open";
  nuvtest::WriteFile(store, "");
  std::filesystem::create_directory(open);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);     // where the DLName's folder would go
  ASSERT_EQ(::chmod(home.c_str(), asRoot ? 0755 : 0555), 0);   // the user may read the workspace, not write it
  std::vector<std::string> args = {"dlnames", "add", "NEW", open + "/new", "C:\\new"};
  std::string program = copy.Program();
  if (asRoot) {
    const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> enter = asNobody;
    enter.insert(enter.end(), {"/usr/bin/test", "-x", home});
    if (nuvtest::RunProgram("/usr/bin/setpriv", enter).status != 0)
      GTEST_SKIP() << "the user nobody cannot enter " << home << " below the temporary folder";
    args.insert(args.begin(), asNobody.begin(), asNobody.end());
    args.insert(args.begin() + static_cast<long>(asNobody.size()), program);
    program = "/usr/bin/setpriv";
  }
  nuvtest::ProcessResult r = nuvtest::RunProgram(program, args, "",
      {"NUV_HOME=" + home, "NUV_DLNAME_STORE=" + store, "NUV_RESOURCE_PATH=" + copy.Resources(), "HOME=" + home});
  ::chmod(home.c_str(), 0755);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("nuvhost: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not writable"), std::string::npos) << r.err;
  EXPECT_FALSE(nuvtest::Exists(open + "/new"));
  EXPECT_EQ(nuvtest::ReadFile(store), "");
}
#endif

#ifndef _WIN32  // a shell: its memory limit (ulimit), its pipes and /dev/null
// A valid chain of 100,000 sub-DLNames: the tree, the workspace view, the file dialog at its deepest
// level and a search through it all end normally, within a memory limit far below what lines or
// paths of quadratic size would need.
TEST_F(HostDlnames, AChainOfAHundredThousandLevelsIsShownOpenedAndSearched) {
  constexpr int kLevels = 100000;
  const std::string folder = MakeFolder("dl");
  std::string text;
  for (int i = 0; i < kLevels; ++i)
    text += "L" + std::to_string(i) + "\t" + folder + "\tC:\\\\dl\t" + (i ? "L" + std::to_string(i - 1) : "") + "\tV\n";
  nuvtest::WriteFile(StorePath(), text);
  const std::string last = "L" + std::to_string(kLevels - 1);
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;  // the address sanitizer reserves more address space than any such limit
#else
  const std::string limit = "ulimit -v 1500000; ";
#endif
  const std::string nuvhost = std::string(NUV_BIN_DIR) + "/nuvhost";
  // The tree's lines hold five blanks a level, some 25 GB in all: they are written away unread.
  const struct { const char* what; std::string command; std::string shows; } cases[] = {
      {"tree", nuvhost + " dlnames tree >/dev/null && echo shown", "shown"},
      {"workspace view", nuvhost + " </dev/null >/dev/null && echo shown", "shown"},
      {"file dialog", "echo cancel | " + nuvhost + " open --from dlname://" + last + " | grep -c 'Cancel: nothing chosen'", "1"},
      {"search", nuvhost + " search --sub-dlnames --from L0 " + last + " | cut -f 1,2", "DLName\t" + last},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nuvtest::ProcessResult r = nuvtest::RunProgram("/bin/bash", {"-c", "set -o pipefail; " + limit + c.command}, "",
                                                   {"NUV_HOME=" + Home(), "NUV_DLNAME_STORE=" + StorePath()});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out.substr(0, 2000);
  }
}

#endif

TEST_F(HostDlnames, ConcurrentNuvhostProcessesLoseNoChange) {
  constexpr int perProcess = 8;
  // Each adds its DLNames one nuvhost after the other; the number of failed adds.
  auto adds = [&](const std::string& prefix) {
    int failures = 0;
    for (int i = 0; i < perProcess; ++i) {
      std::string name = prefix + std::to_string(i);
      const nuvtest::ProcessResult r = Run(Add(name, InHome("c/" + name), "C:\\c"));
      if (r.status != 0) {
        ++failures;
        // Printed directly, because on Unix this runs in a forked child, where a googletest
        // failure would never reach the parent.
        std::fprintf(stderr, "add %s: %s", name.c_str(), r.err.c_str());
      }
    }
    return failures;
  };
#ifdef _WIN32
  // No fork: two threads, each starting its nuvhost processes.
  int failures[2] = {-1, -1};
  // Each thread writes its own element, and both are read only after the joins, so no lock is
  // needed.
  std::thread x([&] { failures[0] = adds("X"); }), y([&] { failures[1] = adds("Y"); });
  x.join();
  y.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
#else
  std::vector<pid_t> children;
  for (const char* prefix : {"X", "Y"}) {
    pid_t pid = ::fork();
    // _exit ends the child at once, without running the rest of the tests or the parent's exit
    // handlers. The count of failed adds, 0 to 8, fits in the exit status.
    if (pid == 0) _exit(adds(prefix));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = -1;
    ::waitpid(pid, &status, 0);
    // The exit status has a meaning only for a child that ended normally, so that is asked first;
    // a child killed by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
#endif
  // Listed after both sides have finished. If one add had overwritten the store from an outdated
  // copy, one of the 16 names would be missing even though every add reported success.
  std::string list = Run({"list"}).out;
  for (const char* prefix : {"X", "Y"})
    for (int i = 0; i < perProcess; ++i)
      EXPECT_NE(list.find(std::string(prefix) + std::to_string(i) + "\t"), std::string::npos) << prefix << i;
}

// Unlike HostDlnames this writes no store beforehand, so the first run meets a new workspace.
class HostWorkspace : public NUVWorkspaceTest {};

TEST_F(HostWorkspace, ANewWorkspaceGetsADemoOnceAndShowsItsTree) {
  nuvtest::ProcessResult first = RunNuvhost({});
  ASSERT_EQ(first.status, 0) << first.err;
  // The notice about the demo goes to the error output, which lets the output proper be the same
  // in both runs.
  EXPECT_NE(first.err.find("are in " + nuvtest::NativePath(InHome("demo")) + "\n"), std::string::npos) << first.err;
  EXPECT_NE(first.out.find("Workspace: " + Home() + "\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("DLName store: " + StorePath() + "\n"), std::string::npos) << first.out;
#ifdef _WIN32
  // The Unix folder comes first; the Windows folder, the one used here, is written with backslashes.
  EXPECT_NE(first.out.find("\n     ENGINE  [V]  /nuvdemo/projects/engine  " + nuvtest::NativePath(InHome("demo/projects/engine")) +
                           "\n"),
            std::string::npos)
      << first.out;
#else
  EXPECT_NE(first.out.find("\n     ENGINE  [V]  " + InHome("demo/projects/engine") + "  "), std::string::npos) << first.out;
#endif
  // Ten blanks are two levels: ENGINE_DRAWINGS lies below ENGINE, which lies below PROJECTS.
  EXPECT_NE(first.out.find("\n          ENGINE_DRAWINGS  [V]  "), std::string::npos) << first.out;
  for (const char* file : {"projects/overview.txt", "projects/engine/piston.prt", "projects/engine/drawings/tolerances.pdf",
                           "library/bolts.csv", "scratch/todo.txt"})
    EXPECT_TRUE(nuvtest::Exists(InHome(std::string("demo/") + file))) << file;

  nuvtest::ProcessResult second = RunNuvhost({});
  EXPECT_EQ(second.status, 0);
  // An empty error output means that no second demo was announced, and the equal tree that the
  // first was kept.
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out, first.out);
}

TEST_F(HostWorkspace, AnEmptyStoreShowsNoDLNames) {
  // The file exists but holds nothing, which is not the same as a new workspace: no demo is made.
  nuvtest::WriteFile(StorePath(), "");
  nuvtest::ProcessResult r = RunNuvhost({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Workspace: " + Home() + "\nDLName store: " + StorePath() + "\nDLNames:\n(no DLNames)\n");
}
