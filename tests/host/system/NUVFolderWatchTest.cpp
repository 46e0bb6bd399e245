// NUVFolderWatchTest.cpp
// The folder watch tells of each kind of change to the folder's entries and of the folder's own
// removal, whether the system notifies it or the watch polls (forced by NUV_WATCH_FORCE_POLL), says
// nothing while nothing changes, and leaves no watch behind once stopped. What it gives the front end
// to wait on wakes it for a change and not while nothing changes; a poll whose look hangs (a lost
// server) never holds the caller.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <poll.h>
#endif

#include "NUVEnv.h"
#include "NUVFaultSeam.h"
#include "NUVFolderWatch.h"
#include "NUVTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Change {
  const char* name;
  std::function<void(const std::string& folder)> make;
};

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"Created", [](const std::string& f) { Write(f + "/new.prt", "n"); }},
    {"Removed", [](const std::string& f) { fs::remove(f + "/old.prt"); }},
    {"Renamed", [](const std::string& f) { fs::rename(f + "/old.prt", f + "/moved.prt"); }},
    {"FolderMadeInside", [](const std::string& f) { fs::create_directory(f + "/sub"); }},
    // On Windows a folder cannot be removed while a poll's look has it open: tried again for a moment,
    // as a person would.
    {"FolderRemoved",
     [](const std::string& f) {
       std::error_code e;
       for (int i = 0; i < 100 && (fs::remove_all(f, e), e); ++i)
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
       ASSERT_FALSE(e) << e.message();
     }},
    // Nothing inside changes: only the folder's own going tells.
    {"FolderRenamedAway", [](const std::string& f) { fs::rename(f, f + "-moved"); }},
    // The same name, size and count, the folder's own time as it was: only the file's time tells.
    {"ChangedInPlace",
     [](const std::string& f) {
       const std::string path = f + "/old.prt";
       const auto folderTime = fs::last_write_time(f);
       std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "p";
       fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
       std::error_code ignored;  // the folder's time, where the system lets it be set again (not under Wine)
       fs::last_write_time(f, folderTime, ignored);
     }},
};

class FolderWatch : public NUVWorkspaceTest, public ::testing::WithParamInterface<std::tuple<bool, Change>> {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    polls_ = std::get<0>(GetParam());
    NUVSetEnv("NUV_WATCH_POLL", "0.2");  // where the system polls anyway (Windows) too
    if (polls_) NUVSetEnv("NUV_WATCH_FORCE_POLL", "1");
    folder_ = MakeFolder("shared");
    MakeFile("shared/old.prt", "o");
  }
  // Asks the watch until it answers true or 3 s pass (the poll runs every 0.2 s here).
  static bool ChangedWithin(NUVFolderWatch* watch, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      if (NUVFolderWatchChanged(watch)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  bool polls_ = false;
  std::string folder_;
};

TEST_P(FolderWatch, TellsOfTheChangeOnceAndLeavesNoWatch) {
  const int before = NUVFolderWatchCount();
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder_, watch), S_OK);
  ASSERT_NE(watch, nullptr);
#if defined(__linux__) || defined(_WIN32)
  EXPECT_EQ(NUVFolderWatchPolls(watch), polls_);
#endif
  EXPECT_EQ(NUVFolderWatchCount(), before + 1);
  EXPECT_FALSE(ChangedWithin(watch, std::chrono::milliseconds(500))) << "nothing changed yet";
  std::get<1>(GetParam()).make(folder_);
  EXPECT_TRUE(ChangedWithin(watch, std::chrono::seconds(3)));
  EXPECT_FALSE(ChangedWithin(watch, std::chrono::milliseconds(500))) << "the change was told once";
  NUVStopFolderWatch(watch);
  EXPECT_EQ(watch, nullptr);
  EXPECT_EQ(NUVFolderWatchCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderWatch, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Polled" : "Notified") +
                                  std::get<1>(info.param).name;
                         });

// A change made after the watch started and before anything asks it (the notifications begin at
// the first question) is told all the same, whether the system notifies or the watch polls.
class FolderWatchBeforeAsked : public FolderWatch {};

TEST_P(FolderWatchBeforeAsked, TellsAChangeMadeBeforeTheFirstQuestion) {
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder_, watch), S_OK);
  std::get<1>(GetParam()).make(folder_);
  // Told; a poll whose first look came to the file between its making and its writing may tell the
  // writing too, so no "once" here (TellsOfTheChangeOnceAndLeavesNoWatch holds that).
  EXPECT_TRUE(ChangedWithin(watch, std::chrono::seconds(3)));
  NUVStopFolderWatch(watch);
}

// Nothing changed before the first question, nor after it: nothing is told.
class FolderWatchQuiet : public NUVWorkspaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FolderWatchQuiet, TellsNothingWhenNothingChangedBeforeTheFirstQuestion) {
  NUVSetEnv("NUV_WATCH_POLL", "0.2");
  if (GetParam()) NUVSetEnv("NUV_WATCH_FORCE_POLL", "1");
  const std::string folder = MakeFolder("quiet");
  MakeFile("quiet/old.prt", "o");
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder, watch), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the watch started, not yet asked
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  bool told = false;
  while (!told && std::chrono::steady_clock::now() < end) {
    told = NUVFolderWatchChanged(watch);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(told);
  NUVStopFolderWatch(watch);
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderWatchQuiet, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Polled" : "Notified"); });

// What changes the folder's own time or the folder itself (a change in place of an entry shows in the
// notifications only, which begin before the front end waits for the person).
INSTANTIATE_TEST_SUITE_P(Changes, FolderWatchBeforeAsked,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kChanges, kChanges + 6)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Polled" : "Notified") +
                                  std::get<1>(info.param).name;
                         });

// On a file system that keeps whole seconds, a rename within the second the watch started leaves the
// folder's identity as it was: the watch tells it all the same (once more, rather than never).
class FolderWatchCoarseTime : public NUVWorkspaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FolderWatchCoarseTime, AStartWithinTheFoldersLastSecondIsNoProofOfNoChange) {
  NUVSetEnv("NUV_WATCH_POLL", "0.2");
  if (GetParam()) NUVSetEnv("NUV_WATCH_FORCE_POLL", "1");
  const std::string folder = MakeFolder("coarse");
  MakeFile("coarse/old.prt", "o");
  // The folder's time as such a file system keeps it: the second of its last change.
  const auto whole = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(folder));
  std::error_code set;
  fs::last_write_time(folder, whole, set);
  if (set) GTEST_SKIP() << "the folder's time cannot be set here: " << set.message();
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder, watch), S_OK);
  fs::rename(folder + "/old.prt", folder + "/new.prt");  // the same length, the same count
  fs::last_write_time(folder, whole, set);
  ASSERT_FALSE(set) << set.message();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool told = false;
  while (!told && std::chrono::steady_clock::now() < end) {
    told = NUVFolderWatchChanged(watch);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(told) << "the rename is never shown";
  NUVStopFolderWatch(watch);
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderWatchCoarseTime, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Polled" : "Notified"); });

// Waits as the front end does: on the descriptors the watches give, or the time they give, then asks
// the watch. Answers the number of times it woke and whether the watch told of a change.
struct Waited {
  int wakes = 0;
  bool changed = false;
};
Waited WaitAsTheFrontEnd(NUVFolderWatch* watch, std::chrono::milliseconds limit) {
  Waited waited;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return waited;
    const NUVFolderWatchWait wait = NUVFolderWatchWaitFor();
    const int timeout = wait.milliseconds < 0 ? static_cast<int>(left.count())
                                              : std::min(wait.milliseconds, static_cast<int>(left.count()));
#ifdef _WIN32
    EXPECT_TRUE(wait.descriptors.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    const bool woken = wait.milliseconds >= 0 && timeout == wait.milliseconds;
#else
    std::vector<pollfd> fds;
    for (int fd : wait.descriptors) fds.push_back({fd, POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    const bool woken = ready > 0 || (wait.milliseconds >= 0 && timeout == wait.milliseconds);
#endif
    if (!woken) continue;  // the limit came first
    ++waited.wakes;
    if (NUVFolderWatchChanged(watch)) {
      waited.changed = true;
      return waited;
    }
  }
}

class FolderWatchWait : public NUVWorkspaceTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    NUVSetEnv("NUV_WATCH_POLL", "0.5");
    if (GetParam()) NUVSetEnv("NUV_WATCH_FORCE_POLL", "1");
    folder_ = MakeFolder("shared");
  }
  std::string folder_;
};

// Idle, a notified watch wakes the front end never and a polling one once or twice an interval (its
// look, then its result); a change wakes it and is told.
TEST_P(FolderWatchWait, WakesTheFrontEndForAChangeOnly) {
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder_, watch), S_OK);
  const bool polls = NUVFolderWatchPolls(watch);
  const Waited idle = WaitAsTheFrontEnd(watch, std::chrono::milliseconds(2000));
  EXPECT_FALSE(idle.changed);
  if (polls)
    EXPECT_LE(idle.wakes, 2 * (2000 / 500) + 2);
#ifdef _WIN32
  else  // its notifications give nothing to wait on: the watch is asked four times a second
    EXPECT_LE(idle.wakes, 2000 / 250 + 1);
#else
  else
    EXPECT_EQ(idle.wakes, 0) << "nothing changed, nothing to wake for";
#endif
  Write(folder_ + "/new.prt", "n");
  const auto start = std::chrono::steady_clock::now();
  const Waited told = WaitAsTheFrontEnd(watch, std::chrono::milliseconds(3000));
  EXPECT_TRUE(told.changed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(polls ? 1500 : 1000));
  NUVStopFolderWatch(watch);
  const NUVFolderWatchWait none = NUVFolderWatchWaitFor();
  EXPECT_TRUE(none.descriptors.empty());
  EXPECT_EQ(none.milliseconds, -1) << "no watch, nothing to wait for";
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderWatchWait, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Polled" : "Notified"); });

// A server that answers after seconds: asking the watch, waiting on it and stopping it all return at
// once, and the look under way is not waited for.
class FolderWatchSlowServer : public NUVWorkspaceTest {};

TEST_F(FolderWatchSlowServer, AHangingLookNeverHoldsTheCaller) {
  NUVSetEnv("NUV_WATCH_POLL", "0.2");
  NUVSetEnv("NUV_WATCH_FORCE_POLL", "1");
  const std::string folder = MakeFolder("slow");
  NUVFaultSetDelay(std::chrono::seconds(4));
  NUVFolderWatch* watch = nullptr;
  ASSERT_EQ(NUVStartFolderWatch(folder, watch), S_OK);
  Write(folder + "/new.prt", "n");
  std::chrono::steady_clock::duration longest{};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < end) {
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(NUVFolderWatchChanged(watch)) << "no look has ended";
    const NUVFolderWatchWait wait = NUVFolderWatchWaitFor();
    EXPECT_GE(wait.milliseconds, 0);
    longest = std::max(longest, std::chrono::steady_clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto before = std::chrono::steady_clock::now();
  NUVStopFolderWatch(watch);
  longest = std::max(longest, std::chrono::steady_clock::now() - before);
  NUVFaultReset();
  EXPECT_LT(longest, std::chrono::milliseconds(500));
}

TEST(FolderWatchStart, AFolderThatIsNotThereIsAFailureAndNoWatch) {
  NUVFolderWatch* watch = reinterpret_cast<NUVFolderWatch*>(1);
  EXPECT_TRUE(FAILED(NUVStartFolderWatch("/nonexistent-folder-of-the-watch-test", watch)));
  EXPECT_EQ(watch, nullptr);
  EXPECT_FALSE(NUVFolderWatchChanged(nullptr));
}

}  // namespace
