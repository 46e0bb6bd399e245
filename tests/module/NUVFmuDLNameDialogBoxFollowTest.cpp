// NUVFmuDLNameDialogBoxFollowTest.cpp
// The file dialog follows the folder it shows: what another program adds, removes or renames there
// shows after the front end's watch notifications, whether the system tells of the change or the
// folder is polled, with the sort, the selection and the typed name as the person left them; a burst
// of changes gives few listings; a folder removed shows the folder error; a closed dialog leaves no
// watch behind.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

#include "NUVEnv.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFolderWatch.h"
#include "NUVProgress.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

void Write(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

struct FollowCase {
  const char* name;
  std::function<void(const std::string& folder)> change;
  Lines shown;  // sorted by name, descending, as the person asked
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

const FollowCase kCases[] = {
    {"Created", [](const std::string& f) { Write(f + "/b.prt"); }, {"c.prt", "b.prt", "a.prt"}},
    {"Removed", [](const std::string& f) { fs::remove(f + "/a.prt"); }, {"c.prt"}},
    {"Renamed", [](const std::string& f) { fs::rename(f + "/a.prt", f + "/d.prt"); }, {"d.prt", "c.prt"}},
};

class FollowFolder : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    NUVSetEnv("NUV_WATCH_POLL", "0.2");  // where the system polls anyway (Windows) too
  }
  void Poll() { NUVSetEnv("NUV_WATCH_FORCE_POLL", "1"); }
  // Fires watch notifications, as the front end's timer does, until done holds or 3 s pass.
  bool WatchUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
      nuvtest::FireWatch();
      nuvtest::FireIdle(2);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  int ListNumber() const { return std::stoi(List()->GetKey().Str().substr(13)); }
};

class FollowChange : public FollowFolder, public ::testing::WithParamInterface<std::tuple<bool, FollowCase>> {};

TEST_P(FollowChange, ShowsTheChangeKeepingSortSelectionAndTypedName) {
  if (std::get<0>(GetParam())) Poll();
  const std::string folder = DefineDLName("P");
  FileIn("P", "a.prt");
  FileIn("P", "c.prt");
  Open();
  ASSERT_EQ(List()->GetColumnCount(), 4);
  ASSERT_EQ(List()->UserClickColumnTitle(0), 1);  // by name, descending now
  ASSERT_EQ(Column(0), (Lines{"c.prt", "a.prt"}));
  Click("c.prt");
  Type("*.prt");
  const FollowCase& c = std::get<1>(GetParam());
  c.change(folder);
  EXPECT_TRUE(WatchUntil([&] { return Column(0) == c.shown; })) << ::testing::PrintToString(Column(0));
  EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{RowOf("c.prt")});
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "*.prt");
}

INSTANTIATE_TEST_SUITE_P(Changes, FollowChange, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Polled" : "Notified") +
                                  std::get<1>(info.param).name;
                         });

// 10,000 files made one after the other (a copy into the folder) while the front end keeps notifying:
// the listings come at most every 300 ms, and the last one shows them all.
TEST_F(FollowFolder, ABurstOfCreationsGivesFewListings) {
  const std::string folder = DefineDLName("P");
  Open();
  const int before = ListNumber();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) {
    Write(folder + "/f" + std::to_string(100000 + i) + ".prt");
    nuvtest::FireWatch();
    nuvtest::FireIdle(1);
  }
  const auto burst = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_TRUE(WatchUntil([&] { return Column(0).size() == static_cast<std::size_t>(kFiles); })) << Column(0).size();
  const int listings = ListNumber() - before;
  EXPECT_GE(listings, 1);
  EXPECT_LE(listings, 2 + burst.count() / 300) << "over " << burst.count() << " ms";
}

TEST_F(FollowFolder, AFolderRemovedShowsTheFolderError) {
  const std::string folder = DefineDLName("P");
  FileIn("P", "a.prt");
  Open();
  ASSERT_EQ(boxes_.Boxes().size(), 0u) << boxes_.Transcript();
  fs::remove_all(folder);
  EXPECT_TRUE(WatchUntil([&] { return !boxes_.Boxes().empty(); }));
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "ErrorFolderNotFound");
  EXPECT_EQ(Column(0), Lines{});
}

TEST_F(FollowFolder, AClosedDialogLeavesNoWatch) {
  const int before = NUVFolderWatchCount();
  DefineDLName("P");
  Open();
  EXPECT_EQ(NUVFolderWatchCount(), before + 1);
  dialog_->DestroyDialog();
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(NUVFolderWatchCount(), before);
}

// The person presses Cancel once a read has run a tenth of a second; keptAlive counts the calls.
int keptAlive = 0;
void PressCancelAfterATenth(const NUVFolderReadProgress& progress) {
  ++keptAlive;
  if (!progress.finished && progress.seconds >= 0.1) NUVCancelFolderReads();
}

// A re-listing of a slow folder (every status read slowed) is read as any listing: the window is
// kept alive meanwhile, and the person's Cancel stops it, with nothing listed and no error shown.
TEST_F(FollowFolder, ASlowReListingKeepsTheWindowAliveAndCancelStopsIt) {
  const std::string folder = DefineDLName("P");
  for (int i = 0; i < 300; ++i) FileIn("P", "f" + std::to_string(i) + ".prt");
  Open();
  ASSERT_EQ(Column(0).size(), 300u);
  keptAlive = 0;
  const NUVFolderReadKeepAlive previous = NUVSetFolderReadKeepAlive(&PressCancelAfterATenth);
  NUVFaultSetDelay(std::chrono::milliseconds(2));
  Write(folder + "/new.prt");
  const bool stopped = WatchUntil([&] { return keptAlive > 0 && Column(0).empty(); });
  NUVFaultSetDelay(std::chrono::microseconds(0));
  NUVSetFolderReadKeepAlive(previous);
  NUVResumeFolderReads();
  EXPECT_TRUE(stopped) << keptAlive << " keep-alive calls, " << Column(0).size() << " rows";
  EXPECT_TRUE(boxes_.Boxes().empty()) << "a read the person stopped is no missing folder: " << boxes_.Transcript();
}

}  // namespace
