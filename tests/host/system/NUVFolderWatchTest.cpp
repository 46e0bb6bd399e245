// NUVFolderWatchTest.cpp
// The folder watch tells of each kind of change to the folder's entries and of the folder's own
// removal, whether the system notifies it or the watch polls (forced by NUV_WATCH_FORCE_POLL), says
// nothing while nothing changes, and leaves no watch behind once stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "NUVEnv.h"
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
    {"FolderRemoved", [](const std::string& f) { fs::remove_all(f); }},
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
#ifdef __linux__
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

TEST(FolderWatchStart, AFolderThatIsNotThereIsAFailureAndNoWatch) {
  NUVFolderWatch* watch = reinterpret_cast<NUVFolderWatch*>(1);
  EXPECT_TRUE(FAILED(NUVStartFolderWatch("/nonexistent-folder-of-the-watch-test", watch)));
  EXPECT_EQ(watch, nullptr);
  EXPECT_FALSE(NUVFolderWatchChanged(nullptr));
}

}  // namespace
