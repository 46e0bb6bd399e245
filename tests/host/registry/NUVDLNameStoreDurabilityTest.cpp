// The store on disk: a crash at any step of a write leaves the old or the new store, a failed write
// leaves the old one and says so, and processes that change the store at the same time lose nothing.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "NUVFaultSeam.h"
#include "NUVRegistryTestHelpers.h"

using Durability = NUVRegistryTest;

namespace {
// The temporary files of the store that process pid left beside it.
std::vector<std::string> TemporariesOf(const std::string& store, pid_t pid) {
  const std::string folder = store.substr(0, store.rfind('/'));
  const std::string mark = ".tmp." + std::to_string(pid) + ".";
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(mark) != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

int ExitStatusOf(pid_t pid) {
  int status = -1;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

struct CrashCase {
  NUVSafeWriteStep step;
  bool newStore;  // the store holds the change after the crash
};

std::string StepName(NUVSafeWriteStep step) {
  static const char* const names[] = {"None", "AfterTemp", "AfterWrite", "AfterFlush", "AfterRename"};
  return names[static_cast<int>(step)];
}

class DurabilityCrash : public NUVRegistryTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(DurabilityCrash, LeavesTheOldOrTheNewStore) {
  const CrashCase& c = GetParam();
  ASSERT_EQ(Add("OLD"), S_OK);
  const std::string oldText = nuvtest::ReadFile(StorePath());
  pid_t pid = ::fork();
  if (pid == 0) {
    NUVFaultCrashAt(c.step);
    Add("NEW");
    _exit(0);
  }
  ASSERT_EQ(ExitStatusOf(pid), NUVFaultCrashExitStatus);
  const std::string after = nuvtest::ReadFile(StorePath());
  if (c.newStore) {
    EXPECT_NE(after, oldText);
    EXPECT_EQ(Names(), (std::vector<std::string>{"NEW", "OLD"}));
  } else {
    EXPECT_EQ(after, oldText);
    EXPECT_EQ(Names(), std::vector<std::string>{"OLD"});
  }
  EXPECT_EQ(NUVDLNameStoreProblem(), "");
  EXPECT_EQ(Add("LATER"), S_OK);  // the next write is not hindered by what the crash left
  EXPECT_NE(Describe("LATER"), "");
  EXPECT_EQ(TemporariesOf(StorePath(), pid), std::vector<std::string>{});  // and clears it away
}

INSTANTIATE_TEST_SUITE_P(Steps, DurabilityCrash, ::testing::Values(
    CrashCase{NUVSafeWriteStep::AfterTemp, false}, CrashCase{NUVSafeWriteStep::AfterWrite, false},
    CrashCase{NUVSafeWriteStep::AfterFlush, false}, CrashCase{NUVSafeWriteStep::AfterRename, true}),
    [](const auto& info) { return StepName(info.param.step); });

TEST_F(Durability, AChangeRemovesOnlyTheStoreTemporariesOfProcessesThatAreGone) {
  ASSERT_EQ(Add("OLD"), S_OK);
  pid_t pid = ::fork();
  if (pid == 0) {
    NUVFaultCrashAt(NUVSafeWriteStep::AfterWrite);
    Add("NEW");
    _exit(0);
  }
  ASSERT_EQ(ExitStatusOf(pid), NUVFaultCrashExitStatus);
  const std::string gone = std::to_string(pid);
  const std::vector<std::string> left = TemporariesOf(StorePath(), pid);
  ASSERT_EQ(left.size(), 1u);
  const std::string stale = left[0];
  const std::string earlierForm = StorePath() + ".tmp." + gone;  // as earlier versions named them
  nuvtest::WriteFile(earlierForm, "x");
  const std::string store = StorePath().substr(StorePath().rfind('/') + 1);
  const std::vector<std::string> kept = {
      StorePath() + ".tmp." + std::to_string(::getppid()),  // a process that still runs
      StorePath() + ".tmp.1",                              // init: runs, also when it is not ours
      StorePath() + ".tmp." + gone + "x", StorePath() + ".tmp.0" + gone, StorePath() + ".tmp.",
      StorePath() + ".tmp.-" + gone, StorePath() + ".tmpx." + gone, StorePath() + "x.tmp." + gone,
      StorePath() + ".tmp." + gone + ".short", StorePath() + ".tmp." + gone + ".ABCDEFGHIJK!",
      InHome("other.tmp." + gone), InHome("sub/" + store + ".tmp." + gone)};
  for (const auto& file : kept) nuvtest::WriteFile(file, "x");
  ASSERT_EQ(::mkdir((StorePath() + ".tmp.999999").c_str(), 0755), 0);  // not a file

  EXPECT_EQ(Names(), std::vector<std::string>{"OLD"});
  EXPECT_TRUE(nuvtest::Exists(stale));  // reading changes nothing
  ASSERT_EQ(Add("LATER"), S_OK);
  EXPECT_FALSE(nuvtest::Exists(stale));
  EXPECT_FALSE(nuvtest::Exists(earlierForm));
  for (const auto& file : kept) EXPECT_TRUE(nuvtest::Exists(file)) << file;
  EXPECT_TRUE(nuvtest::Exists(StorePath() + ".tmp.999999"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"LATER", "OLD"}));
}

struct WriteFailure {
  const char* what;
  NUVFaultOp op;
  int err;
  HRESULT expected;
  const char* path;   // the calls on paths holding it fail; null: the first call of op
};

class DurabilityWriteFailure : public NUVRegistryTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(DurabilityWriteFailure, LeavesTheOldStoreAndReportsTheFailure) {
  const WriteFailure& c = GetParam();
  ASSERT_EQ(Add("OLD"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string oldText = nuvtest::ReadFile(StorePath());
  NUVFaultFailNth(c.op, 1, c.err, c.path);
  EXPECT_EQ(Add("NEW"), c.expected) << c.what;
  EXPECT_NE(NUVDLNameLastFailure().find("cannot write the DLName store " + StorePath()), std::string::npos)
      << c.what << ": " << NUVDLNameLastFailure();
  NUVFaultReset();
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), oldText) << c.what;
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD"}) << c.what;
  // Nothing half-done is left to roll back or to write later.
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD"}) << c.what;
  EXPECT_EQ(Add("NEW"), S_OK) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Failures, DurabilityWriteFailure, ::testing::Values(
    WriteFailure{"temporary file cannot be made", NUVFaultOp::Open, EACCES, NUV_E_ACCESS_DENIED, ".tmp."},
    WriteFailure{"disk full", NUVFaultOp::Write, ENOSPC, NUV_E_DISK_FULL, nullptr},
    WriteFailure{"flush fails", NUVFaultOp::Flush, EIO, NUV_E_WRITE_FAULT, nullptr},
    WriteFailure{"rename fails", NUVFaultOp::Rename, EACCES, NUV_E_ACCESS_DENIED, nullptr}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

TEST_F(Durability, ProcessesChangingTheStoreAtOnceLoseNoChange) {
  ASSERT_EQ(Add("SHARED"), S_OK);
  constexpr int perProcess = 40;
  std::vector<pid_t> children;
  for (const char* prefix : {"A", "B", "C"}) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < perProcess; ++i) {
        std::string name = std::string(prefix) + std::to_string(i);
        if (FAILED(Add(name, i % 2 ? "SHARED" : ""))) ++failures;
        if (i % 5 == 0 && FAILED(NUVSetLockDLName(U(name), 1))) ++failures;  // a second change of the same DLName
      }
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) EXPECT_EQ(ExitStatusOf(pid), 0);
  std::vector<std::string> names = Names();
  EXPECT_EQ(names.size(), 1u + 3 * perProcess);
  for (const char* prefix : {"A", "B", "C"})
    for (int i = 0; i < perProcess; ++i) {
      std::string name = std::string(prefix) + std::to_string(i);
      EXPECT_EQ(Lock(name), i % 5 == 0 ? 'O' : 'V') << name;
    }
  EXPECT_EQ(SubNames("SHARED").size(), 3u * perProcess / 2);
}

// What nuvhost prints while another process renames a DLName back and forth: each listing is one
// state of the store, so every line shows a DLName that exists with its lock, and exactly one of the
// two names is there.
struct Listing {
  const char* command;
  const char* oldShown;  // how the output shows the DLName under each of its names
  const char* newShown;
  const char* lockMark;  // how a line shows a lock that could not be read
};

class DurabilityListing : public NUVRegistryTest, public ::testing::WithParamInterface<Listing> {};

TEST_P(DurabilityListing, ShowsOneStateDuringAConcurrentRename) {
  for (int i = 0; i < 150; ++i) ASSERT_EQ(Add("D" + std::to_string(i), i % 3 ? "D0" : ""), S_OK);
  ASSERT_EQ(Add("OLD", "D0"), S_OK);
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t renamer = ::fork();
  if (renamer == 0) {
    ::close(stop[1]);
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    char c = 0;
    for (int i = 0; ::read(stop[0], &c, 1) < 0; ++i)
      if (FAILED(NUVRenameDLName(U(i % 2 ? "NEW" : "OLD"), U(i % 2 ? "OLD" : "NEW")))) _exit(1);
    _exit(0);
  }
  ::close(stop[0]);
  int torn = 0;
  for (int run = 0; run < 25; ++run) {
    const Listing& c = GetParam();
    const nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", c.command});
    ASSERT_EQ(r.status, 0) << r.err;
    const bool shownOld = r.out.find(c.oldShown) != std::string::npos;
    const bool shownNew = r.out.find(c.newShown) != std::string::npos;
    if (shownOld == shownNew || r.out.find(c.lockMark) != std::string::npos) {
      ++torn;
      ADD_FAILURE() << "run " << run << ":\n" << r.out;
      break;
    }
  }
  ::close(stop[1]);
  EXPECT_EQ(ExitStatusOf(renamer), 0);
  EXPECT_EQ(torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, DurabilityListing, ::testing::Values(
    Listing{"list", "\nOLD\t", "\nNEW\t", "\t?\n"},
    Listing{"tree", " OLD  [", " NEW  [", "[?]"}),
    [](const auto& info) { return std::string(info.param.command); });
