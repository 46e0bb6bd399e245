// The standard file box: it starts in an absolute folder, takes relative texts in the folder shown,
// chooses a folder in every style, takes a new name in an existing folder, and gives an empty
// selection for OK without a choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "NUVDlgDialog.h"
#include "NUVDlgStdFile.h"
#include "NUVFiles.h"
#include "NUVToolkitTestSupport.h"

namespace {

// Plays a user working in a standard file box over real folders in the test workspace. Setup shows
// a parent window; OpenBox then adds a shown box whose OK notifications raise a shared counter,
// and the tests compare return values, that counter, the folder shown and the selection. Folders
// and files are made before the box is asked to choose them, because acceptance depends on what
// exists on disk.
class StdFile : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    window = new NUVDlgDialog(nullptr, "Win");
    window->SetVisibility(NUVDialog::Shown);
  }
  NUVDlgStdFile* OpenBox(NUVStyle style) {
    auto* box = new NUVDlgStdFile(window, "Box", style);
    box->SetVisibility(NUVDialog::Shown);
    window->AddAnalyseNotificationCB(box, box->GetDiaOKNotification(), [this](NUVCommand*, NUVNotification*, void*) { ++oks; });
    return box;
  }
  static NUVUnicodeString U(const std::string& s) { return NUVUnicodeString::FromUtf8(s); }
  NUVDlgDialog* window = nullptr;
  // Counts the OKs of all boxes a test opens, and starts at 0 because gtest builds a fresh fixture
  // for each test.
  int oks = 0;
};

TEST_F(StdFile, StartsInTheHomeFolderOrInTheRootFolder) {
  const std::string home = MakeFolder("user");
  ::setenv("HOME", home.c_str(), 1);
  // HOME is changed before each new box, as the start folder is settled when a box is opened. A
  // relative or unset HOME gives the root.
  EXPECT_EQ(OpenBox(512)->GetDirectory().ConvertToChar(), home);
  ::setenv("HOME", "relative/home", 1);
  EXPECT_EQ(OpenBox(512)->GetDirectory().ConvertToChar(), "/");
  ::unsetenv("HOME");
  EXPECT_EQ(OpenBox(512)->GetDirectory().ConvertToChar(), "/");
}

TEST_F(StdFile, RelativeTextsAreTakenInTheFolderShown) {
  const std::string docs = MakeFolder("docs/sub");
  MakeFile("docs/a.txt", "x");
  NUVDlgStdFile* box = OpenBox(512);
  box->SetDirectory(U(Home()));
  box->SetDirectory(U("docs"));
  EXPECT_EQ(box->GetDirectory().ConvertToChar(), InHome("docs"));
  // The dots are resolved away: docs/./sub/.. is docs again.
  ASSERT_EQ(box->UserSetDirectory(U("./sub/..")), 1);
  EXPECT_EQ(box->GetDirectory().ConvertToChar(), InHome("docs"));
  ASSERT_EQ(box->UserChooseFile(U("a.txt")), 1);
  EXPECT_EQ(box->GetSelection().ConvertToChar(), InHome("docs/a.txt"));
  box->SetDirectory(U(""));
  EXPECT_TRUE(NUVIsAbsolutePath(box->GetDirectory())) << box->GetDirectory().ConvertToChar();
}

struct ChooseFolderCase {
  NUVStyle style;
  bool selectionIsTheFolder;
};

class StdFileChoosesAFolder : public StdFile, public ::testing::WithParamInterface<ChooseFolderCase> {};

TEST_P(StdFileChoosesAFolder, ChoosingAFolderMovesThereAndPressesOK) {
  const ChooseFolderCase& c = GetParam();
  const std::string chosen = MakeFolder("chosen");
  NUVDlgStdFile* box = OpenBox(c.style);
  box->SetDirectory(U(Home()));
  // A missing folder is refused with 0 and sends no OK, so the count of 1 below comes from the
  // good choice alone.
  EXPECT_EQ(box->UserChooseFolder(U("missing")), 0);
  EXPECT_EQ(oks, 0);
  ASSERT_EQ(box->UserChooseFolder(U("chosen")), 1);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(box->GetDirectory().ConvertToChar(), chosen);
  // With the first two styles OK still arrives but the selection stays empty, so the folder has to
  // be read from GetDirectory().
  EXPECT_EQ(box->GetSelection().ConvertToChar(), c.selectionIsTheFolder ? chosen : "");
}

INSTANTIATE_TEST_SUITE_P(Styles, StdFileChoosesAFolder,
                         ::testing::Values(ChooseFolderCase{512, false}, ChooseFolderCase{0x800200, false},
                                           ChooseFolderCase{0x10000200, true}));

struct ChooseFileCase {
  const char* what;
  const char* typed;   // relative to the workspace folder
  bool taken;
};

class StdFileChoosesAFile : public StdFile, public ::testing::WithParamInterface<ChooseFileCase> {};

TEST_P(StdFileChoosesAFile, TakesAFileOrANewNameInAnExistingFolder) {
  const ChooseFileCase& c = GetParam();
  // Also creates docs, which serves as the existing folder for docs/new.txt and as the folder that
  // is refused as a file.
  MakeFile("docs/old.txt", "x");
  NUVDlgStdFile* box = OpenBox(512);
  box->SetDirectory(U(Home()));
  EXPECT_EQ(box->UserChooseFile(U(c.typed)), c.taken ? 1 : 0) << c.what;
  EXPECT_EQ(oks, c.taken ? 1 : 0) << c.what;
  EXPECT_EQ(box->GetSelection().ConvertToChar(), c.taken ? InHome(c.typed) : "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Names, StdFileChoosesAFile, ::testing::Values(
    ChooseFileCase{"an existing file", "docs/old.txt", true},
    ChooseFileCase{"a new name in an existing folder", "docs/new.txt", true},
    ChooseFileCase{"a new name in a missing folder", "missing/new.txt", false},
    ChooseFileCase{"a folder", "docs", false}));

TEST_F(StdFile, OKWithoutAChoiceGivesAnEmptySelection) {
  MakeFile("a.txt", "x");
  NUVDlgStdFile* box = OpenBox(512);
  ASSERT_EQ(box->UserChooseFile(U(InHome("a.txt"))), 1);
  // The first choice already sent one OK, so this makes two, and it drops the earlier selection of
  // a.txt.
  ASSERT_EQ(box->UserPressOK(), 1);
  EXPECT_EQ(oks, 2);
  EXPECT_EQ(box->GetSelection().ConvertToChar(), "");
}

}  // namespace
