// NUVFmuDLNameSlowFolderTest.cpp
// A slow folder (every status call slowed by the fault seam) read by the file dialog and the search
// while the person presses Cancel as the files' statuses are read: the file dialog shows what it
// shows for a folder that cannot be read and nothing else changes, the same folder listed again
// lists every file; the search stops and keeps the rows it found before, the files whose statuses
// were read among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuDLNameSearchTestFixture.h"
#include "NUVProgress.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The person presses Cancel once the read of a folder whose path holds cancelIn has run a tenth of
// a second; reads counts the keep-alive calls.
std::string cancelIn;
int reads = 0;

void PressCancelOnSlowFolder(const NUVFolderReadProgress& progress) {
  ++reads;
  if (!cancelIn.empty() && std::string(progress.folder).find(cancelIn) != std::string::npos && progress.seconds >= 0.1)
    NUVCancelFolderReads();
}

// The person, who pressed Cancel once, acts again: the front end lets folders be read.
void ActAgain() {
  cancelIn.clear();
  NUVResumeFolderReads();
}

class SlowListing : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    cancelIn.clear();
    reads = 0;
    NUVSetFolderReadKeepAlive(&PressCancelOnSlowFolder);
  }
};

TEST_F(SlowListing, CancelListsNothingWithoutAnErrorAndTheFolderListedAgainShowsEveryFile) {
  const std::string folder = DefineDLName("P");
  DefineDLName("Q");
  FileIn("Q", "q.txt");
  for (int i = 0; i < 2000; ++i) FileIn("P", "f" + std::to_string(i) + ".txt");
  NUVFaultSetDelay(2ms);
  cancelIn = folder;
  Open();
  EXPECT_GT(reads, 0) << "the window was kept alive while the folder was read";
  EXPECT_TRUE(boxes_.Boxes().empty()) << "a read the person stopped is no missing folder: " << boxes_.Transcript();
  EXPECT_EQ(Column(0), Lines{});
  EXPECT_EQ(ComboLines().size(), 2u) << "the DLNames are all still offered";

  ActAgain();
  boxes_.Clear();
  NUVFaultSetDelay(0us);
  dialog_->SetDirectory("P");
  nuvtest::FireIdle(1);
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
  const Lines names = Column(0);
  ASSERT_EQ(names.size(), 2000u);
  EXPECT_EQ(names.front(), "f0.txt");
  EXPECT_GE(RowOf("f1999.txt"), 0);
}

class SlowSearch : public SearchTreeTest {
protected:
  void SetUp() override {
    SearchTreeTest::SetUp();
    cancelIn.clear();
    reads = 0;
    NUVSetFolderReadKeepAlive(&PressCancelOnSlowFolder);
    for (int i = 0; i < 1500; ++i) File("A/B", "n" + std::to_string(i) + ".dat", 1, 1700000000);
  }
};

TEST_F(SlowSearch, CancelledInTheMiddleKeepsTheRowsFoundBefore) {
  Open(0x8000, "A");
  SearchFor("*");
  const Lines all = Rows();
  const std::string deep = "deep.txt|A/B/D/deep.txt|10 Kb|txt";
  ASSERT_EQ(std::count(all.begin(), all.end(), deep), 1);
  ASSERT_GT(all.size(), 1500u);

  NUVFaultSetDelay(2ms);
  cancelIn = "/A/B";
  reads = 0;
  SearchFor("*");
  EXPECT_GT(reads, 0);
  // The levels are searched deepest first and their statuses asked in that order: D's file was
  // read before Cancel, B's 1,500 files were being read, and none of A's own files was reached.
  const Lines some = Rows();
  EXPECT_EQ(std::count(some.begin(), some.end(), deep), 1);
  EXPECT_LT(some.size(), all.size() - 100);
  for (const std::string& row : some) {
    EXPECT_EQ(std::count(all.begin(), all.end(), row), 1) << row;
    EXPECT_NE(row.rfind("f.txt|A/f.txt|", 0), 0u) << "A's files come after B's";
    EXPECT_NE(row.rfind("g.doc|A/g.doc|", 0), 0u) << "A's files come after B's";
  }
  EXPECT_TRUE(reports_.empty());

  ActAgain();
  NUVFaultSetDelay(0us);
  SearchFor("*");
  EXPECT_EQ(Rows(), all);
}

}  // namespace
