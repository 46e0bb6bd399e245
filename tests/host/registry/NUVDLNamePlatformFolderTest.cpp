// The folder of the running platform: on Windows the registry hands out, resolves, creates and checks a
// DLName's Windows folder, elsewhere its Unix folder; the other folder is kept as it is given.
#include "NUVDLNameStore.h"
#include "NUVRegistryTestHelpers.h"

namespace {

using nuvtest::Exists;

constexpr bool onWindows = NUVDLNamePlatformSlot == NUVDLNameFolderSlot::Windows;

struct PlatformFolderCase {
  const char* what;
  bool unixGiven;      // the Unix folder is <ws>/unix/D ("" otherwise)
  bool windowsGiven;   // the Windows folder is <ws>/windows/D ("" otherwise)
};

class PlatformFolder : public NUVRegistryTest, public ::testing::WithParamInterface<PlatformFolderCase> {};

TEST_P(PlatformFolder, IsTheOneHandedOutResolvedAndCreated) {
  const PlatformFolderCase& c = GetParam();
  const std::string unixFolder = c.unixGiven ? InHome("unix/D") : "";
  const std::string windowsFolder = c.windowsGiven ? InHome("windows/D") : "";
  ASSERT_EQ(NUVSetDLNameMulti(U("D"), U(unixFolder), U(windowsFolder)), S_OK) << c.what << ": " << NUVDLNameLastFailure();
  const std::string mine = onWindows ? windowsFolder : unixFolder;
  const std::string other = onWindows ? unixFolder : windowsFolder;

  EXPECT_EQ(Describe("D"), unixFolder + "|" + windowsFolder + "||V") << c.what << ": both folders are kept";
  NUVOwnedString folder;
  ASSERT_EQ(NUVGetDLName(U("D"), folder.Out()), S_OK) << c.what;
  EXPECT_EQ(folder.Value().ConvertToChar(), mine) << c.what;
  EXPECT_EQ(Exists(mine), !mine.empty()) << c.what << ": the registry made the platform's folder";
  if (!other.empty()) {
    EXPECT_FALSE(Exists(other)) << c.what << ": the other platform's folder is not made";
  }

  NUVOwnedString path, name;
  if (mine.empty()) {
    EXPECT_EQ(NUVGetDLNameExp(U("dlname://D/a.txt"), path.Out(), name.Out(), 0), E_FAIL) << c.what;
  } else {
    ASSERT_EQ(NUVGetDLNameExp(U("dlname://D/a.txt"), path.Out(), name.Out(), 0), S_OK) << c.what;
    EXPECT_EQ(path.Value().ConvertToChar(), mine + "/a.txt") << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformFolder, ::testing::Values(
    PlatformFolderCase{"defined with both", true, true},
    PlatformFolderCase{"Unix only", true, false},
    PlatformFolderCase{"Windows only", false, true}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

// Only the platform's folder must be absolute: a relative one is refused, the other is kept as given.
TEST_F(NUVRegistryTest, ARelativeFolderIsRefusedOnlyForThePlatformThatUsesIt) {
  const nuvtest::DLNameFolderPair relativeHere = nuvtest::DLNameFolders("relative", "relative");
  EXPECT_EQ(NUVSetDLNameMulti(U("A"), U(relativeHere.unix), U(InHome("w"))), onWindows ? S_OK : NUV_E_INVALID_NAME);
  EXPECT_EQ(NUVSetDLNameMulti(U("B"), U(InHome("u")), U(relativeHere.windows)), onWindows ? NUV_E_INVALID_NAME : S_OK);
  const nuvtest::DLNameFolderPair relativeOnly = nuvtest::DLNameFolders("relative", "");
  EXPECT_EQ(NUVSetDLNameMulti(U("C"), U(relativeOnly.unix), U(relativeOnly.windows)), NUV_E_INVALID_NAME);
  EXPECT_NE(NUVDLNameLastFailure().find("\"relative\" is not an absolute path"), std::string::npos)
      << NUVDLNameLastFailure();
  EXPECT_FALSE(Exists("relative"));
  EXPECT_EQ(Names(), std::vector<std::string>{onWindows ? "A" : "B"});
}

// What counts as absolute, for each platform's folder, whatever system runs the test.
struct AbsoluteCase {
  const char* folder;
  bool unixAbsolute;
  bool windowsAbsolute;
};

class AbsoluteFolder : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsoluteFolder, IsJudgedByThePlatformOfTheFolder) {
  const AbsoluteCase& c = GetParam();
  const NUVUnicodeString folder = NUVUnicodeString::FromUtf8(c.folder);
  EXPECT_EQ(NUVDLNameIsAbsoluteFolder(folder, NUVDLNameFolderSlot::Unix), c.unixAbsolute) << c.folder;
  EXPECT_EQ(NUVDLNameIsAbsoluteFolder(folder, NUVDLNameFolderSlot::Windows), c.windowsAbsolute) << c.folder;
}

INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteFolder, ::testing::Values(
    AbsoluteCase{"/work/d", true, false},         // rooted on the current drive only
    AbsoluteCase{"\\work\\d", false, false},
    AbsoluteCase{"C:\\work\\d", false, true},
    AbsoluteCase{"c:/work/d", false, true},
    AbsoluteCase{"C:", false, true},             // the drive's root
    AbsoluteCase{"C:work", false, false},        // relative to the drive's current folder
    AbsoluteCase{"\\\\server\\share\\d", false, true},
    AbsoluteCase{"//server/share", true, true},
    AbsoluteCase{"\\\\server", false, false},
    AbsoluteCase{"\\\\server\\", false, false},
    AbsoluteCase{"1:\\d", false, false},
    AbsoluteCase{"relative", false, false},
    AbsoluteCase{"", false, false}));

// A hand-edited store whose platform folder is relative is refused whole; the other folder is free.
TEST_F(NUVRegistryTest, AStoreWithARelativePlatformFolderIsRefused) {
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders("relative", "relative");
  nuvtest::WriteFile(StorePath(), std::string(NUVDLNameStoreHeader) + "\nA\t" + folders.unix + "\t" + folders.windows +
                                      "\t\tV\n");
  HRESULT h = S_OK;
  Names(&h);
  EXPECT_EQ(h, NUV_E_BAD_FORMAT);
  EXPECT_NE(NUVDLNameStoreProblem().find(StorePath() + ":2:"), std::string::npos) << NUVDLNameStoreProblem();

  const nuvtest::DLNameFolderPair good = nuvtest::DLNameFolders(InHome("a"), "relative");
  nuvtest::WriteFile(StorePath(), std::string(NUVDLNameStoreHeader) + "\nA\t" + good.unix + "\t" + good.windows + "\t\tV\n");
  EXPECT_EQ(Names(&h), std::vector<std::string>{"A"});
  EXPECT_EQ(h, S_OK);
}

}  // namespace
