// The journal of a large store: changes appended beside the store are durable when the call returns,
// seen by other processes and after a crash at any step (after the append, in the middle of it, while
// the journal is folded into the store), and a journal line that cannot be read refuses the store whole.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "NUVDLNameJournal.h"
#include "NUVFaultSeam.h"
#include "NUVRegistryTestHelpers.h"

namespace {

int ExitStatusOf(pid_t pid) {
  int status = -1;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Journal : public NUVRegistryTest {
protected:
  static constexpr int kBaseDLNames = 80;

  void SetUp() override {
    NUVRegistryTest::SetUp();
    // A store written by hand, large enough to be kept with a journal wherever the workspace lies, then
    // one change that writes it whole with the registry's stamp: later changes go to the journal.
    std::string store;
    for (int i = 0; i < kBaseDLNames; ++i) {
      const std::string name = "BASE" + std::to_string(i);
      store += name + "\t" + InHome("base/" + name) + "\tC:\\\\base\\\\" + name + "\t\tV\n";
    }
    nuvtest::WriteFile(StorePath(), store);
    ASSERT_EQ(Add("FIRST"), S_OK);
    ASSERT_FALSE(nuvtest::Exists(JournalPath()));
  }

  std::string JournalPath() const { return NUVDLNameJournalPath(StorePath()); }

  // The definitions another process reads, one "name unix windows parent lock" line each, every line
  // after a newline.
  static std::string ListedByNuvhost() {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "list"});
    EXPECT_EQ(r.status, 0) << r.err;
    return "\n" + r.out;
  }
};

}  // namespace

TEST_F(Journal, ChangesGoToTheJournalAndEveryProcessSeesThem) {
  const std::string store = nuvtest::ReadFile(StorePath());
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(Add("B", "A"), S_OK);
  ASSERT_EQ(NUVRenameDLName(U("BASE1"), U("RENAMED")), S_OK);
  ASSERT_EQ(NUVRemoveDLName(U("BASE2")), S_OK);
  ASSERT_EQ(NUVSetLockDLName(U("BASE3"), 1), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), store);  // the store is not rewritten
  const std::string journal = nuvtest::ReadFile(JournalPath());
  EXPECT_NE(journal.find("+\tB\t" + InHome("f/B") + "\tC:\\\\f\\\\B\tA\tV\n=\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("-\tBASE2\n=\n"), std::string::npos) << journal;

  const std::string listed = ListedByNuvhost();
  EXPECT_NE(listed.find("\nB\t" + InHome("f/B") + "\tC:\\f\\B\tA\tV\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\nRENAMED\t" + InHome("base/BASE1")), std::string::npos) << listed;
  EXPECT_EQ(listed.find("\nBASE1\t"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("\nBASE2\t"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\nBASE3\t" + InHome("base/BASE3") + "\tC:\\base\\BASE3\t\tO\n"), std::string::npos) << listed;
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + 2 - 1);
}

TEST_F(Journal, TheJournalIsFoldedIntoTheStoreWhenItOutgrowsIt) {
  const std::string store = nuvtest::ReadFile(StorePath());
  int i = 0;
  while (nuvtest::ReadFile(StorePath()) == store) {
    ASSERT_EQ(Add("N" + std::to_string(i++)), S_OK);
    ASSERT_LT(i, 200) << "the store is never written whole";
    if (nuvtest::ReadFile(StorePath()) == store) {
      EXPECT_LE(nuvtest::ReadFile(JournalPath()).size(), store.size());
    }
  }
  EXPECT_FALSE(nuvtest::Exists(JournalPath()));
  const std::string folded = nuvtest::ReadFile(StorePath());
  for (int k = 0; k < i; ++k) EXPECT_NE(folded.find("\nN" + std::to_string(k) + "\t"), std::string::npos) << k;
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + i);
  const std::string listed = ListedByNuvhost();
  for (int k = 0; k < i; ++k) EXPECT_NE(listed.find("\nN" + std::to_string(k) + "\t"), std::string::npos) << k;
}

TEST_F(Journal, RollbackRestoresJournaledChangesForEveryProcess) {
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string before = ListedByNuvhost();
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(NUVRenameDLName(U("BASE1"), U("RENAMED")), S_OK);
  ASSERT_EQ(NUVRemoveDLName(U("BASE2")), S_OK);
  ASSERT_NE(ListedByNuvhost(), before);
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(ListedByNuvhost(), before);
}

TEST_F(Journal, AnotherProcessSeesEachJournaledChangeAndAddsItsOwn) {
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    char go = 0;
    int failures = 0;
    for (int round = 0; round < 5; ++round) {
      if (::read(toChild[0], &go, 1) != 1) _exit(100);
      // The parent's change of this round is there, and so is nothing else.
      if (Describe("P" + std::to_string(round)).empty()) ++failures;
      if (!Describe("P" + std::to_string(round + 1)).empty()) ++failures;
      if (FAILED(Add("C" + std::to_string(round), "P" + std::to_string(round)))) ++failures;
      if (::write(toParent[1], "x", 1) != 1) _exit(101);
    }
    _exit(failures);
  }
  char done = 0;
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(Add("P" + std::to_string(round)), S_OK);
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    ASSERT_EQ(::read(toParent[0], &done, 1), 1);
    EXPECT_EQ(Describe("C" + std::to_string(round)),
              InHome("f/C" + std::to_string(round)) + "|C:\\f\\C" + std::to_string(round) + "|P" + std::to_string(round) + "|V");
  }
  EXPECT_EQ(ExitStatusOf(pid), 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
  EXPECT_TRUE(nuvtest::Exists(JournalPath()));
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + 10);
}

TEST_F(Journal, ProcessesChangingALargeStoreAtOnceLoseNoChange) {
  constexpr int perProcess = 40;  // enough for the journal to be folded in more than once
  std::vector<pid_t> children;
  for (const char* prefix : {"A", "B", "C"}) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < perProcess; ++i)
        if (FAILED(Add(std::string(prefix) + std::to_string(i), i % 2 ? "BASE0" : ""))) ++failures;
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) EXPECT_EQ(ExitStatusOf(pid), 0);
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + 3 * perProcess);
  EXPECT_EQ(SubNames("BASE0").size(), 3u * perProcess / 2);
  const std::string listed = ListedByNuvhost();
  for (const char* prefix : {"A", "B", "C"})
    for (int i = 0; i < perProcess; ++i)
      EXPECT_NE(listed.find("\n" + std::string(prefix) + std::to_string(i) + "\t"), std::string::npos) << prefix << i;
}

struct JournalCrash {
  const char* what;
  NUVSafeWriteStep step;
  bool kept;  // the change the crash cut short is there afterwards
};

class JournalCrashAt : public Journal, public ::testing::WithParamInterface<JournalCrash> {};

// A process adds N0, N1, ... until it is killed at the step; every change that returned is there after
// the crash, for this process and for a new one, and the next change is not hindered by what was left.
TEST_P(JournalCrashAt, LeavesEveryChangeThatReturned) {
  const JournalCrash& c = GetParam();
  int returned[2];
  ASSERT_EQ(::pipe(returned), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(returned[0]);
    NUVFaultCrashAt(c.step);
    for (int i = 0; i < 500; ++i) {
      if (FAILED(Add("N" + std::to_string(i)))) _exit(1);
      if (::write(returned[1], "x", 1) != 1) _exit(2);
    }
    _exit(0);
  }
  ::close(returned[1]);
  int count = 0;
  char byte = 0;
  while (::read(returned[0], &byte, 1) == 1) ++count;
  ::close(returned[0]);
  ASSERT_EQ(ExitStatusOf(pid), NUVFaultCrashExitStatus) << c.what;
  const std::string cut = "N" + std::to_string(count);

  EXPECT_EQ(NUVDLNameStoreProblem(), "") << c.what;
  for (int i = 0; i < count; ++i) EXPECT_NE(Describe("N" + std::to_string(i)), "") << c.what << ": N" << i;
  EXPECT_EQ(Describe(cut) != "", c.kept) << c.what;
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + count + (c.kept ? 1 : 0)) << c.what;
  const std::string listed = ListedByNuvhost();
  EXPECT_EQ(listed.find("\n" + cut + "\t") != std::string::npos, c.kept) << c.what;

  ASSERT_EQ(Add("LATER"), S_OK) << c.what;
  ASSERT_EQ(Add("LAST", "LATER"), S_OK) << c.what;
  const std::string after = ListedByNuvhost();
  EXPECT_NE(after.find("\nLAST\t" + InHome("f/LAST") + "\tC:\\f\\LAST\tLATER\tV\n"), std::string::npos) << c.what;
  EXPECT_EQ(after.find("\n" + cut + "\t") != std::string::npos, c.kept) << c.what;
  EXPECT_EQ(Names().size(), kBaseDLNames + 1u + count + (c.kept ? 1 : 0) + 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Steps, JournalCrashAt, ::testing::Values(
    JournalCrash{"killed once the change is appended", NUVSafeWriteStep::AfterAppend, true},
    JournalCrash{"killed in the middle of the append", NUVSafeWriteStep::MidAppend, false},
    JournalCrash{"killed while folding, the new store half made", NUVSafeWriteStep::AfterWrite, false},
    JournalCrash{"killed while folding, before the new store replaces the old", NUVSafeWriteStep::AfterFlush, false},
    JournalCrash{"killed while folding, before the journal is removed", NUVSafeWriteStep::AfterRename, true}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

TEST_F(Journal, ATornChangeIsPassedOverAndCutOffByTheNextChange) {
  ASSERT_EQ(Add("A"), S_OK);
  const std::string whole = nuvtest::ReadFile(JournalPath());
  // What a crash in the middle of an append leaves: a change without its last line.
  nuvtest::WriteFile(JournalPath(), whole + "+\tTORN\t" + InHome("torn") + "\tC:\\\\torn\t\tV\n+\tTO");
  EXPECT_EQ(Describe("TORN"), "");
  EXPECT_NE(Describe("A"), "");
  ASSERT_EQ(Add("B"), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(JournalPath()).substr(0, whole.size() + 2), whole + "+\t");
  EXPECT_EQ(nuvtest::ReadFile(JournalPath()).find("TORN"), std::string::npos);
  const std::string listed = ListedByNuvhost();
  EXPECT_NE(listed.find("\nB\t"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("TORN"), std::string::npos) << listed;
}

TEST_F(Journal, AJournalLineThatCannotBeReadRefusesTheStoreWhole) {
  ASSERT_EQ(Add("A"), S_OK);
  const std::string damaged = nuvtest::ReadFile(JournalPath()) + "+\tB\tnot enough fields\n=\n";
  nuvtest::WriteFile(JournalPath(), damaged);
  HRESULT h = S_OK;
  EXPECT_TRUE(Names(&h).empty());
  EXPECT_EQ(h, NUV_E_BAD_FORMAT);
  EXPECT_NE(NUVDLNameStoreProblem().find(JournalPath() + ":4: "), std::string::npos) << NUVDLNameStoreProblem();
  EXPECT_EQ(Add("C"), NUV_E_BAD_FORMAT);
  EXPECT_EQ(nuvtest::ReadFile(JournalPath()), damaged);  // left for a person to mend
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "list"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(JournalPath()), std::string::npos) << r.err;
}

TEST_F(Journal, AnAppendThatFailsLeavesTheDefinitionsAsTheyWere) {
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string before = Snapshot();
  NUVFaultFailNth(NUVFaultOp::Write, 2, ENOSPC, ".journal");  // the second half of the change
  EXPECT_EQ(Add("B"), NUV_E_DISK_FULL);
  EXPECT_NE(NUVDLNameLastFailure().find("cannot write the DLName store " + StorePath()), std::string::npos)
      << NUVDLNameLastFailure();
  NUVFaultReset();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ListedByNuvhost().find("\nB\t"), std::string::npos);
  ASSERT_EQ(NUVRollbackDLName(), S_OK);  // nothing half-done to roll back
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(Add("C"), S_OK);
  EXPECT_NE(ListedByNuvhost().find("\nC\t"), std::string::npos);
  EXPECT_EQ(Describe("B"), "");
}

TEST_F(Journal, TheJournalIsNoEasierToReadThanTheStore) {
  ASSERT_EQ(::chmod(StorePath().c_str(), 0600), 0);
  ASSERT_EQ(Add("A"), S_OK);
  struct stat journal {};
  ASSERT_EQ(::stat(JournalPath().c_str(), &journal), 0);
  EXPECT_EQ(journal.st_mode & 077, 0u);
}

TEST_F(Journal, AChangeWrittenOverATornChangeOfItsLengthInTheSameSecondIsNotLost) {
  ASSERT_EQ(Add("A"), S_OK);
  // The change another process appends, and a torn change of exactly its length in its place.
  NUVDLNameDefinition other;
  other.name = U("OTHER");
  other.unixFolder = U(InHome("f/OTHER"));
  other.windowsFolder = U("C:\\f");
  std::string change;
  NUVDLNameJournalDefine(change, other);
  NUVDLNameJournalEnd(change);
  const std::string torn = "+\tTORN\t" + std::string(change.size() - 7, 'x');
  ASSERT_EQ(torn.size(), change.size());
  nuvtest::WriteFile(JournalPath(), nuvtest::ReadFile(JournalPath()) + torn);
  // A file system that keeps whole seconds: the journal's time as it shows it.
  struct stat was {};
  ASSERT_EQ(::stat(JournalPath().c_str(), &was), 0);
  const struct timespec whole[2] = {{0, UTIME_OMIT}, {was.st_mtim.tv_sec, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, JournalPath().c_str(), whole, 0), 0);
  ASSERT_EQ(::stat(JournalPath().c_str(), &was), 0);
  ::usleep(100'000);
  EXPECT_EQ(Describe("TORN"), "");  // this process reads the journal and keeps what it read

  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "add", "OTHER", InHome("f/OTHER"), "C:\\f"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(::utimensat(AT_FDCWD, JournalPath().c_str(), whole, 0), 0);
  struct stat now {};
  ASSERT_EQ(::stat(JournalPath().c_str(), &now), 0);
  ASSERT_EQ(now.st_ino, was.st_ino);
  ASSERT_EQ(now.st_size, was.st_size);
  ASSERT_NE(nuvtest::ReadFile(JournalPath()).find(change), std::string::npos);

  ASSERT_EQ(Add("MINE"), S_OK);
  const std::string listed = ListedByNuvhost();
  EXPECT_NE(listed.find("\nOTHER\t"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\nMINE\t"), std::string::npos) << listed;
}

// A journal line holds what a store line may hold, and no more.
struct StoreRule {
  const char* what;
  const char* line;    // the definition line the journal holds after "+\t"
  const char* reason;  // what the message says
};

class JournalLine : public Journal, public ::testing::WithParamInterface<StoreRule> {};

TEST_P(JournalLine, ThatTheStoreWouldRefuseRefusesTheStoreWhole) {
  const StoreRule& c = GetParam();
  ASSERT_EQ(Add("A"), S_OK);
  const std::string damaged = nuvtest::ReadFile(JournalPath()) + "+\t" + c.line + "\n=\n";
  nuvtest::WriteFile(JournalPath(), damaged);
  HRESULT h = S_OK;
  EXPECT_TRUE(Names(&h).empty());
  EXPECT_EQ(h, NUV_E_BAD_FORMAT);
  const std::string problem = NUVDLNameStoreProblem();
  EXPECT_NE(problem.find(JournalPath() + ":4: "), std::string::npos) << problem;
  EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  EXPECT_EQ(Add("C"), NUV_E_BAD_FORMAT);
  EXPECT_EQ(nuvtest::ReadFile(JournalPath()), damaged);
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "list"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(JournalPath() + ":4: "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Rules, JournalLine, ::testing::Values(
    StoreRule{"relative Unix folder", "B\twork/B\tC:\\\\f\\\\B\t\tV", "is not an absolute path"},
    StoreRule{"Unix folder of the current folder", "B\t.\tC:\\\\f\\\\B\t\tV", "is not an absolute path"},
    StoreRule{"name with a slash", "B/C\t/work/B\tC:\\\\f\\\\B\t\tV", "may not hold"},
    StoreRule{"reference lock", "B\t/work/B\tC:\\\\f\\\\B\t\tR", "lock"}),
    [](const auto& info) { return NUVCaseName(info.param.what); });
