// Creating a DLName from the DLName list: the default name, the default folders by mode and level,
// the root rule and the registry's refusals.
#include <cerrno>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameListTestFixture.h"
#include "NUVFmuDLNameOtherProcess.h"

namespace {

using Strings = std::vector<std::string>;

class DLNameCreation : public DLNameListTest {
protected:
  void SetUp() override {
    DLNameListTest::SetUp();
    // One DLName first, so that no fill below is the process's first fill of an empty level.
    Define("FIRST");
    Open();
    delete list_;
    ASSERT_EQ(NUVRemoveDLName(U("FIRST")), S_OK);
  }
  // The user asks for a new DLName from the context menu of the list showing level.
  void CreateFromMenu(const std::string& level) {
    Open(Detailed, level);
    Choose("CreateCtxt");
  }
};

TEST_F(DLNameCreation, TheNewNameIsTheFirstFreeOneOverAllLevels) {
  const std::vector<std::pair<Strings, std::string>> cases = {
      {{"DLNAME1", "DLNAME2", "DLNAME3"}, "DLNAME4"},
      {{"DLNAME2"}, "DLNAME1"},
      {{"dlname1"}, "DLNAME1"},
  };
  const std::string defaults = MakeFolder("defaults");
  ::setenv("NUVDefaultDLName", defaults.c_str(), 1);
  Define("P");
  for (const auto& [existing, expected] : cases) {
    for (const std::string& name : existing) Define(name, name == "DLNAME1" ? "" : "P");
    CreateFromMenu("");
    EXPECT_NE(Describe(expected), "") << expected;
    EXPECT_EQ(Column().back(), expected);
    for (const std::string& name : existing) ASSERT_EQ(NUVRemoveDLName(U(name)), S_OK);
    ASSERT_EQ(NUVRemoveDLName(U(expected)), S_OK);
    delete list_;
  }
}

// Two users create at once: the other one's DLNAME1 is stored after this list read the free names and
// before it stores its own. It is not taken over; this list makes DLNAME2.
TEST_F(DLNameCreation, ANameAnotherProcessTookMeanwhileIsNeitherRedefinedNorShownAsNew) {
  const std::string defaults = MakeFolder("defaults");
  ::setenv("NUVDefaultDLName", defaults.c_str(), 1);
  Define("Q");
  const nuvtest::DLNameFolderPair theirs = nuvtest::DLNameFolders(MakeFolder("theirs"), "C:\\theirs");
  Open(Detailed, "");
  {
    NUVOtherProcessAtNextChange other({"dlnames", "add", "DLNAME1", theirs.unix, theirs.windows, "Q"});
    Choose("CreateCtxt");
    ASSERT_TRUE(other.Ran());
    ASSERT_EQ(other.Result().status, 0) << other.Result().err;
  }
  EXPECT_EQ(Describe("DLNAME1"), theirs.unix + "|" + theirs.windows + "|Q|V");
  EXPECT_EQ(Column(), (Strings{"Q", "DLNAME2"}));
  EXPECT_EQ(Describe("DLNAME2"), defaults + "/DLNAME2|" + defaults + "\\DLNAME2||V");
  EXPECT_EQ(BoxTexts(), Strings{});
}

struct DefaultsCase {
  const char* name;
  bool administrator;
  const char* level;            // "" root, "PROJ" (folders <pu> and <pw>), "WINONLY" (no folder of this platform)
  bool withDefault;             // NUVDefaultDLName=<ws>/defaults
  const char* unixFolder;       // expected; "<ws>" stands for the workspace, <pu> and <pw> for PROJ's
  const char* windowsFolder;    // Unix and Windows folders; "" nothing created
};

class DLNameCreationDefaults : public DLNameCreation, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(DLNameCreationDefaults, TheFoldersComeFromTheModeAndTheLevel) {
  const DefaultsCase& c = GetParam();
  // PROJ's folder of this platform is <ws>/proj; the other platform's is /proj or D:\proj. WINONLY has
  // only the other platform's folder (on Windows it is a DLName for Unix only).
  const std::string projUnix = nuvtest::onWindows ? "/proj" : InHome("proj");
  const std::string projWindows = nuvtest::onWindows ? InHome("proj") : "D:\\proj";
  DefineWith("PROJ", "", projUnix, projWindows);
  const nuvtest::DLNameFolderPair winOnly = nuvtest::DLNameFolders("", nuvtest::onWindows ? "/only" : "W:\\only");
  DefineWith("WINONLY", "", winOnly.unix, winOnly.windows);
  if (c.withDefault) ::setenv("NUVDefaultDLName", InHome("defaults").c_str(), 1);
  Administrator(c.administrator);
  const std::string before = Snapshot();
  CreateFromMenu(c.level);
  auto expand = [&](std::string s) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"<ws>", Home()}, {"<pu>", projUnix}, {"<pw>", projWindows}})
      if (const std::string::size_type at = s.find(key); at != std::string::npos) s.replace(at, key.size(), value);
    return s;
  };
  if (*c.unixFolder == 0) {
    EXPECT_EQ(Snapshot(), before) << c.name;
    EXPECT_EQ(Describe("DLNAME1"), "") << c.name;
    EXPECT_TRUE(boxes_.Boxes().empty()) << c.name << ": a refusal before the registry is silent";
    return;
  }
  EXPECT_EQ(Describe("DLNAME1"), expand(c.unixFolder) + "|" + expand(c.windowsFolder) + "|" + c.level + "|V") << c.name;
  EXPECT_TRUE(nuvtest::Exists(expand(nuvtest::onWindows ? c.windowsFolder : c.unixFolder)))
      << c.name << ": the registry made the folder";
  EXPECT_EQ(Row("DLNAME1"), std::string(c.administrator ? "CheckUnlock" : "") + "|DLNAME1|" + expand(c.windowsFolder) +
                                "|" + expand(c.unixFolder))
      << c.name;
  EXPECT_EQ(Table()->IsRowEditable(RowOf("DLNAME1")), 1);
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DLNameCreationDefaults,
    ::testing::Values(
        DefaultsCase{"administrator at the root", true, "", true, "<ws>/defaults/DLNAME1", "<ws>/defaults\\DLNAME1"},
        DefaultsCase{"administrator under a DLName", true, "PROJ", true, "<ws>/defaults/DLNAME1",
                     "<ws>/defaults\\DLNAME1"},
        DefaultsCase{"user at the root", false, "", true, "<ws>/defaults/DLNAME1", "<ws>/defaults\\DLNAME1"},
        DefaultsCase{"user under a DLName", false, "PROJ", true, "<pu>/DLNAME1", "<pw>\\DLNAME1"},
        DefaultsCase{"user under a Windows-only DLName", false, "WINONLY", true, "", ""}));

TEST_F(DLNameCreation, WithoutNUVDefaultDLNameAnAdministratorsNewDLNameLivesInTmp) {
  Administrator(true);
  const std::string made = nuvtest::onWindows ? "C:\\DLNAME1" : "/tmp/DLNAME1";  // the platform's folder
  const bool existed = nuvtest::Exists(made);
  CreateFromMenu("");
  EXPECT_EQ(Describe("DLNAME1"), "/tmp/DLNAME1|C:\\DLNAME1||V");
  EXPECT_TRUE(nuvtest::Exists(made));
  if (!existed) nuvtest::RemoveTree(made);
}

TEST_F(DLNameCreation, AParentFolderEndingWithASeparatorGetsNoSecondOne) {
  DefineWith("TOP", "", InHome("top/"), "C:\\");
  CreateFromMenu("TOP");
  EXPECT_EQ(Row("DLNAME1"), "|DLNAME1|C:\\DLNAME1|" + InHome("top/DLNAME1"));
}

TEST_F(DLNameCreation, AUserMakesNoRootDLNameWhenTheSiteForbidsIt) {
  InFreshProcess([this] {
    ::setenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER", "1", 1);
    ::setenv("NUVDefaultDLName", MakeFolder("defaults").c_str(), 1);
    Define("PROJ");
    Open();
    EXPECT_EQ(list_->CreateDLName(), E_FAIL);
    EXPECT_EQ(Names(), Strings{"PROJ"});
    EXPECT_EQ(Column(), Strings{"PROJ"});
    EXPECT_TRUE(boxes_.Boxes().empty());
    // The answer was read once: the variable's later removal is not seen by creation.
    ::unsetenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER");
    EXPECT_EQ(list_->CreateDLName(), E_FAIL);
    // A user creates below a DLName, an administrator at the root.
    delete list_;
    Open(Detailed, "PROJ");
    EXPECT_EQ(list_->CreateDLName(), S_OK);
    EXPECT_EQ(Describe("DLNAME1"), InHome("dl/PROJ/DLNAME1") + "|C:\\dl\\PROJ\\DLNAME1|PROJ|V");
    delete list_;
    Administrator(true);
    Open();
    EXPECT_EQ(list_->CreateDLName(), S_OK);
    EXPECT_EQ(Describe("DLNAME2"), InHome("defaults/DLNAME2") + "|" + InHome("defaults") + "\\DLNAME2||V");
    EXPECT_TRUE(boxes_.Boxes().empty());
  });
}

struct RefusalCase {
  const char* name;
  NUVFaultOp op;   // the failing operation (Count_: none)
  int err;
  const char* defaultFolder;  // NUVDefaultDLName; "<file>" a file stands in the way, "<missing>" a new folder
  const char* text;
};

class DLNameCreationRefused : public DLNameCreation, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DLNameCreationRefused, ARegistryRefusalIsShownAndLeavesListAndRegistryAsTheyWere) {
  const RefusalCase& c = GetParam();
  Administrator(true);
  Define("PROJ");
  std::string folder = c.defaultFolder;
  if (folder == "<file>") {
    folder = MakeFolder("defaults");
    MakeFile("defaults/DLNAME1", "in the way");
  } else if (folder == "<missing>") {
    folder = InHome("missing");
  }
  ::setenv("NUVDefaultDLName", folder.c_str(), 1);
  Open();
  const std::string before = Snapshot();
  if (c.op != NUVFaultOp::Count_) NUVFaultFailNth(c.op, 1, c.err);
  EXPECT_EQ(list_->CreateDLName(), S_OK) << "a refusal shown is no failure of the call";
  NUVFaultReset();
  EXPECT_EQ(Snapshot(), before) << c.name;
  EXPECT_EQ(Column(), Strings{"PROJ"}) << c.name;
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.name;
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Create DLName Error");
  EXPECT_EQ(boxes_.Boxes()[0].text, c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DLNameCreationRefused,
    ::testing::Values(
        RefusalCase{"a file in the way", NUVFaultOp::Count_, 0, "<file>",
                    "The physical path name linked with the DLName allready in use for a file"},
        // "C:\x" makes a relative Unix folder; on Windows "x" makes a relative Windows folder.
        RefusalCase{"a relative folder of this platform", NUVFaultOp::Count_, 0, nuvtest::onWindows ? "x" : "C:\\x",
                    "Invalid name for the physical path linked with the DLName\nMeta characters are not allowed"},
        RefusalCase{"access denied", NUVFaultOp::Mkdir, EACCES, "<missing>",
                    "Cannot Create the physical path linked with the DLName\nAccess Denied"},
        RefusalCase{"a missing part", NUVFaultOp::Mkdir, ENOENT, "<missing>",
                    "The physical path name linked with the DLName cannot be created\n(does the father's path exists?)"},
        RefusalCase{"another failure", NUVFaultOp::Mkdir, EIO, "<missing>",
                    "Cannot create the DLName"}));

}  // namespace
