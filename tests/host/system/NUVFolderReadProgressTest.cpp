// NUVFolderReadProgressTest.cpp
// A slow folder is read by a worker while the caller keeps the front end alive: the keep-alive is
// told the folder and the entries read so far, Cancel ends the read as a folder that cannot be read
// ("cancelled") and every read after it until reads resume, a folder that never answers is left to
// its worker, and the same folder read again lists every entry.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVProgress.h"
#include "NUVTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the keep-alive saw, and when it cancels.
struct Seen {
  std::vector<unsigned long long> counts;
  std::set<std::string> folders;
  double cancelAfterSeconds = -1;  // < 0: never
  Clock::time_point cancelledAt;
};
Seen seen;

void Record(const NUVFolderReadProgress& progress) {
  seen.counts.push_back(progress.entriesRead);
  seen.folders.insert(progress.folder);
  if (seen.cancelAfterSeconds >= 0 && progress.seconds >= seen.cancelAfterSeconds && !NUVFolderReadsCancelled()) {
    seen.cancelledAt = Clock::now();
    NUVCancelFolderReads();
  }
}

class SlowFolder : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    seen = Seen();
    NUVSetFolderReadKeepAlive(&Record);
  }
  std::string MakeFiles(const std::string& relative, int count) {
    const std::string folder = MakeFolder(relative);
    for (int i = 0; i < count; ++i) MakeFile(relative + "/f" + std::to_string(i) + ".txt", "x");
    return folder;
  }
  // The names the folder lists ("." and ".." left out) and the open's result.
  static HRESULT List(const std::string& folder, std::set<std::string>& names) {
    names.clear();
    NUVDirectoryHolder directory{NUVUnicodeString(folder.c_str())};
    NUVDirEntry entry;
    while (directory.Next(entry))
      if (entry.name != "." && entry.name != "..") names.insert(entry.name.ConvertToChar());
    return directory.Result();
  }
};

TEST_F(SlowFolder, TheKeepAliveIsToldTheFolderAndTheGrowingCount) {
  const std::string folder = MakeFiles("slow", 600);
  NUVFaultSetDelay(1ms);
  std::set<std::string> names;
  ASSERT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 600u);
  ASSERT_GE(seen.counts.size(), 3u) << "600 statuses of 1 ms take longer than a few keep-alive periods";
  EXPECT_EQ(seen.folders, std::set<std::string>{folder});
  EXPECT_LT(seen.counts.front(), seen.counts.back());
  for (std::size_t i = 1; i < seen.counts.size(); ++i) EXPECT_LE(seen.counts[i - 1], seen.counts[i]);
  EXPECT_LE(seen.counts.back(), 602u);  // the files, "." and ".."
}

TEST_F(SlowFolder, AFastFolderIsReadWithoutTheKeepAlive) {
  const std::string folder = MakeFiles("fast", 50);
  std::set<std::string> names;
  ASSERT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 50u);
  EXPECT_TRUE(seen.counts.empty());
}

// Cancelled after a while (a slow server) or at the first keep-alive (one that never answers).
struct CancelCase {
  const char* name;
  std::chrono::microseconds delay;
  double cancelAfterSeconds;
};

class CancelledRead : public SlowFolder, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledRead, FailsAsAnUnreadableFolderUntilReadsResume) {
  const std::string folder = MakeFiles("slow", 2000);
  const std::string other = MakeFiles("other", 3);
  NUVFaultSetDelay(GetParam().delay);
  seen.cancelAfterSeconds = GetParam().cancelAfterSeconds;
  std::set<std::string> names;
  EXPECT_EQ(List(folder, names), NUV_E_CANCELLED);
  const auto took = Clock::now() - seen.cancelledAt;
  EXPECT_EQ(NUVLastErrorText(), "cancelled");
  EXPECT_TRUE(names.empty());
  EXPECT_LT(took, 200ms) << "Cancel ends the read at once";

  NUVFaultSetDelay(0us);
  EXPECT_EQ(List(other, names), NUV_E_CANCELLED) << "reads after Cancel fail until they resume";
  NUVResumeFolderReads();
  seen.cancelAfterSeconds = -1;  // the person pressed Cancel once
  EXPECT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 2000u);
  EXPECT_EQ(names.count("f1999.txt"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Reads, CancelledRead,
                         ::testing::Values(CancelCase{"SlowServer", 2ms, 0.1},
                                           CancelCase{"ServerThatNeverAnswers", 3600s, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlowFolder, WithoutTheWorkerTheReadListsTheSameAndNeverWaitsOnTheFrontEnd) {
  const std::string folder = MakeFiles("slow", 300);
  NUVFaultSetDelay(200us);
  NUVSetFolderReadWorker(false);
  std::set<std::string> names;
  ASSERT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 300u);
  EXPECT_TRUE(seen.counts.empty());
}

}  // namespace
