// NUVFolderReadProgressTest.cpp
// A slow folder is read by workers while the caller keeps the front end alive, its names at the open
// and then the statuses asked for: the keep-alive is told the folder and the entries read so far,
// Cancel ends the open or the statuses as a folder that cannot be read ("cancelled") and every read
// after it until reads resume, a folder that never answers is left to its worker, and the same folder
// read again lists every entry. A cancelled statuses call answers those read before Cancel, and the
// workers left reading never write into the caller's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <thread>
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
  // The names the folder lists ("." and ".." left out) whose statuses were read, as the file dialog
  // reads them, and the result of the open or else of the statuses call.
  static HRESULT List(const std::string& folder, std::set<std::string>& names) {
    names.clear();
    NUVDirectoryHolder directory{NUVUnicodeString(folder.c_str())};
    std::vector<NUVUnicodeString> listed;
    NUVDirEntry entry;
    while (directory.Next(entry))
      if (entry.name != "." && entry.name != "..") listed.push_back(entry.name);
    if (FAILED(directory.Result()) || listed.empty()) return directory.Result();
    std::vector<NUVStat64> statuses(listed.size());
    std::vector<HRESULT> results(listed.size(), E_FAIL);
    const HRESULT rc =
        NUVReadDirectoryStatuses(directory.Get(), listed.data(), listed.size(), statuses.data(), results.data());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (SUCCEEDED(results[i])) names.insert(listed[i].ConvertToChar());
      else EXPECT_TRUE(results[i] == NUV_E_CANCELLED && rc == NUV_E_CANCELLED) << listed[i].ConvertToChar();
    }
    return rc;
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
  EXPECT_LT(names.size(), 2000u);
  EXPECT_LT(took, 200ms) << "Cancel ends the read at once";

  NUVFaultSetDelay(0us);
  EXPECT_EQ(List(other, names), NUV_E_CANCELLED) << "reads after Cancel fail until they resume";
  NUVResumeFolderReads();
  seen.cancelAfterSeconds = -1;  // the person pressed Cancel once
  EXPECT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 2000u);
  EXPECT_EQ(names.count("f1999.txt"), 1u);
}

// Folders opened in one call, on a server that never answers: Cancel ends them all at once, none
// opened, and once reads resume the same call opens every one.
TEST_F(SlowFolder, FoldersOpenedInOneCallAreCancelledTogether) {
  std::vector<NUVUnicodeString> folders;
  for (int i = 0; i < 20; ++i) folders.emplace_back(MakeFiles("many/f" + std::to_string(i), 2).c_str());
  std::vector<NUVDirectory*> directories(folders.size(), nullptr);
  std::vector<HRESULT> results(folders.size(), S_OK);
  NUVFaultSetDelay(3600s);
  seen.cancelAfterSeconds = 0;
  EXPECT_EQ(NUVOpenDirectories(folders.data(), folders.size(), directories.data(), results.data()), NUV_E_CANCELLED);
  EXPECT_LT(Clock::now() - seen.cancelledAt, 200ms) << "Cancel ends the reads at once";
  EXPECT_EQ(NUVLastErrorText(), "cancelled");
  ASSERT_FALSE(seen.folders.empty());
  EXPECT_EQ(seen.folders.begin()->rfind(InHome("many/f"), 0), 0u) << *seen.folders.begin();
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_EQ(directories[i], nullptr) << i;
    EXPECT_EQ(results[i], NUV_E_CANCELLED) << i;
  }

  NUVFaultSetDelay(0us);
  NUVResumeFolderReads();
  seen.cancelAfterSeconds = -1;
  ASSERT_EQ(NUVOpenDirectories(folders.data(), folders.size(), directories.data(), results.data()), S_OK);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_EQ(results[i], S_OK) << i;
    EXPECT_NE(directories[i], nullptr) << i;
    NUVCloseDirectory(directories[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Reads, CancelledRead,
                         ::testing::Values(CancelCase{"SlowServerWhileStatusesAreRead", 2ms, 0.1},
                                           CancelCase{"ServerThatNeverAnswersTheOpen", 3600s, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two folders' statuses in one call, cancelled while the second one's are read: the first folder's,
// asked first, are read with their sizes; no answer is left unset; after the call the workers that
// are still reading write nothing into the caller's answers, and the folders close safely.
TEST_F(SlowFolder, CancelledStatusesAnswerWhatWasReadAndLeaveTheCallersAnswersAlone) {
  const std::string first = MakeFolder("first");
  MakeFile("first/a.txt", "12345");
  const std::string second = MakeFiles("second", 2000);
  NUVFaultSetDelay(2ms);
  seen.cancelAfterSeconds = 0.1;
  NUVDirectory* one = nullptr;
  NUVDirectory* two = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(first.c_str()), one), S_OK);
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(second.c_str()), two), S_OK);
  const NUVUnicodeString oneNames[] = {NUVUnicodeString("a.txt")};
  std::vector<NUVUnicodeString> twoNames;
  for (int i = 0; i < 2000; ++i) twoNames.emplace_back(("f" + std::to_string(i) + ".txt").c_str());
  NUVStat64 oneStatuses[1];
  HRESULT oneResults[1] = {E_FAIL};
  std::vector<NUVStat64> twoStatuses(twoNames.size());
  const HRESULT unset = static_cast<HRESULT>(0x80001234u);
  std::vector<HRESULT> twoResults(twoNames.size(), unset);
  const NUVDirectoryStatuses requests[] = {{one, oneNames, 1, oneStatuses, oneResults},
                                           {two, twoNames.data(), twoNames.size(), twoStatuses.data(), twoResults.data()}};
  EXPECT_EQ(NUVReadDirectoriesStatuses(requests, 2), NUV_E_CANCELLED);
  EXPECT_EQ(NUVLastErrorText(), "cancelled");
  EXPECT_EQ(oneResults[0], S_OK);
  EXPECT_EQ(oneStatuses[0].size, 5u);
  std::size_t read = 0, cancelled = 0;
  for (std::size_t i = 0; i < twoNames.size(); ++i) {
    if (twoResults[i] == S_OK) {
      ++read;
      EXPECT_EQ(twoStatuses[i].size, 1u);
    } else if (twoResults[i] == NUV_E_CANCELLED) {
      ++cancelled;
    }
  }
  EXPECT_EQ(read + cancelled, twoNames.size()) << "every answer is set";
  EXPECT_GT(cancelled, 0u);
  EXPECT_EQ(seen.folders.count(second), 1u) << "the keep-alive names the folder being read";

  NUVCloseDirectory(one);
  NUVCloseDirectory(two);
  std::fill(twoResults.begin(), twoResults.end(), unset);
  std::this_thread::sleep_for(50ms);  // several of the workers' delays
  EXPECT_EQ(std::count(twoResults.begin(), twoResults.end(), unset), static_cast<long>(twoResults.size()));
}

TEST_F(SlowFolder, WithoutTheWorkerTheReadListsTheSameAndNeverWaitsOnTheFrontEnd) {
  const std::string folder = MakeFiles("slow", 300);
  NUVFaultSetDelay(200us);
  NUVSetFolderReadWorker(false);
  std::set<std::string> names;
  ASSERT_EQ(List(folder, names), S_OK);
  EXPECT_EQ(names.size(), 300u);
  EXPECT_TRUE(seen.counts.empty());
}

// A folder opened while its names are still read (NUVOpenDirectoryReading) lists what the folder
// read whole lists, in the same order, the fault seam leaving out the same entry, with the
// statuses of the names taken so far read while the rest come; with or without the worker.
class ReadWhileListed : public SlowFolder, public ::testing::WithParamInterface<bool> {
protected:
  // Every name of the directory, the statuses of the first count read once they are taken.
  static std::vector<std::string> Names(NUVDirectory* directory, std::size_t count) {
    std::vector<std::string> names;
    std::vector<NUVUnicodeString> first;
    NUVDirEntry entry;
    int end = 0;
    while (NUVReadDirectory(directory, entry, end, 0) == S_OK && !end) {
      names.push_back(entry.name.ConvertToChar());
      if (first.size() < count && entry.name != "." && entry.name != "..") first.push_back(entry.name);
      if (first.size() == count && count > 0) {
        std::vector<NUVStat64> statuses(count);
        std::vector<HRESULT> results(count, E_FAIL);
        EXPECT_EQ(NUVReadDirectoryStatuses(directory, first.data(), count, statuses.data(), results.data()), S_OK);
        for (std::size_t i = 0; i < count; ++i) {
          EXPECT_EQ(results[i], S_OK) << first[i].ConvertToChar();
          EXPECT_EQ(statuses[i].size, 1u) << first[i].ConvertToChar();
        }
        count = 0;
      }
    }
    EXPECT_EQ(end, 1);
    return names;
  }
};

TEST_P(ReadWhileListed, ListsWhatTheFolderReadWholeLists) {
  const std::string folder = MakeFiles("many", 10000);
  NUVSetFolderReadWorker(GetParam());
  NUVDirectory* whole = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), whole), S_OK);
  NUVFaultFailNth(NUVFaultOp::ReadDir, 7000, EIO);
  const std::vector<std::string> want = Names(whole, 0);
  NUVFaultReset();
  NUVCloseDirectory(whole);

  NUVDirectory* reading = nullptr;
  ASSERT_EQ(NUVOpenDirectoryReading(NUVUnicodeString(folder.c_str()), reading), S_OK);
  NUVFaultFailNth(NUVFaultOp::ReadDir, 7000, EIO);
  const std::vector<std::string> got = Names(reading, 3000);
  NUVFaultReset();
  NUVCloseDirectory(reading);
  EXPECT_EQ(got.size(), 10000u + 2 - 1);  // "." and "..", less the entry the seam failed
  EXPECT_TRUE(got == want);
  EXPECT_TRUE(seen.counts.empty() || GetParam()) << "without the worker nothing waits on the front end";
  NUVDirectory* missing = nullptr;
  EXPECT_TRUE(FAILED(NUVOpenDirectoryReading(NUVUnicodeString((folder + "/none").c_str()), missing)));
  EXPECT_EQ(missing, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadWhileListed, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("InAWorker") : std::string("InTheCaller"); });

// A server that never answers the open: Cancel ends the open at once, no directory made.
TEST_F(SlowFolder, AFolderReadWhileListedThatNeverOpensIsCancelled) {
  const std::string folder = MakeFiles("slow", 3);
  NUVFaultSetDelay(3600s);
  seen.cancelAfterSeconds = 0.0;
  NUVDirectory* directory = nullptr;
  EXPECT_EQ(NUVOpenDirectoryReading(NUVUnicodeString(folder.c_str()), directory), NUV_E_CANCELLED);
  EXPECT_LT(Clock::now() - seen.cancelledAt, 200ms) << "Cancel ends the open at once";
  EXPECT_EQ(directory, nullptr);
  EXPECT_EQ(NUVLastErrorText(), "cancelled");
}

#ifndef _WIN32  // there the folder is read whole at the open
// Cancel while the names still come: the listing ends as cancelled, and stays so once reads resume
// (the folder's read stopped); the folder opened again lists every entry.
TEST_F(SlowFolder, ACancelWhileTheNamesComeEndsTheListing) {
  const std::string folder = MakeFiles("many", 10000);
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectoryReading(NUVUnicodeString(folder.c_str()), directory), S_OK);
  NUVDirEntry entry;
  int end = 0;
  ASSERT_EQ(NUVReadDirectory(directory, entry, end, 0), S_OK);
  NUVCancelFolderReads();
  std::size_t read = 1;
  HRESULT rc = S_OK;
  while (SUCCEEDED(rc = NUVReadDirectory(directory, entry, end, 0)) && !end) ++read;
  EXPECT_EQ(rc, NUV_E_CANCELLED);
  EXPECT_EQ(NUVLastErrorText(), "cancelled");
  EXPECT_LT(read, 10000u);
  NUVResumeFolderReads();
  EXPECT_EQ(NUVReadDirectory(directory, entry, end, 0), NUV_E_CANCELLED) << "the read stopped";
  NUVCloseDirectory(directory);

  ASSERT_EQ(NUVOpenDirectoryReading(NUVUnicodeString(folder.c_str()), directory), S_OK);
  read = 0;
  while (SUCCEEDED(rc = NUVReadDirectory(directory, entry, end, 0)) && !end) ++read;
  EXPECT_EQ(rc, S_OK);
  EXPECT_EQ(read, 10000u + 2);
  NUVCloseDirectory(directory);
}
#endif

}  // namespace
