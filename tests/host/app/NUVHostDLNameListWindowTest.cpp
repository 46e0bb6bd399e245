// The DLName list on its own in nuvhost's console: a person creates, renames, deletes, locks and
// chooses folders, and the store shows the result.
#include <string>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// A workspace with the demo DLNames (LIBRARY, PROJECTS with BODY and ENGINE, SCRATCH, ...).
class DLNameListWindow : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    ASSERT_EQ(RunNuvhost({"dlnames", "list"}).status, 0);
  }
  std::string Tree() { return RunNuvhost({"dlnames", "tree"}).out; }
  // The folders the demo gives the DLName over demo/<path>, as the tree shows them (Unix, then Windows):
  // the running platform's below the workspace, the other platform's a folder of its kind.
  std::string DemoFolders(const std::string& path) const {
    auto backslashed = [](std::string s) {
      for (char& c : s)
        if (c == '/') c = '\\';
      return s;
    };
    const std::string here = nuvtest::NativePath(InHome("demo/" + path));
    const std::string other = nuvtest::onWindows ? "/nuvdemo/" + path : backslashed("C:\\nuvdemo\\" + path);
    return nuvtest::DLNameFoldersText(here, other, "  ");
  }
};

TEST_F(DLNameListWindow, AUserCreatesRenamesAndDeletesBelowADLName) {
  ProcessResult r = RunNuvhost({"console"},
                               "window dlname-list\n"
                               "activate DLNameList 1 2\n"      // PROJECTS: BODY, ENGINE
                               "menu DLNameList\n"
                               "item CtxMenu CreateCtxt\n"      // DLNAME1, row 2
                               "edit DLNameList 2 2 WHEELS\n"
                               "click DLNameList 0 2\n"         // BODY
                               "menu DLNameList\n"
                               "item CtxMenu DeleteCtxt\n"
                               "show\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\"ENGINE\" icon=I_Folder"), std::string::npos) << r.out;
  const std::string tree = Tree();
  EXPECT_NE(tree.find("\n     WHEELS  [V]  " + DemoFolders("projects/WHEELS") + "\n"), std::string::npos)
      << tree;
  EXPECT_EQ(tree.find("BODY"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("DLNAME1"), std::string::npos) << tree;
}

TEST_F(DLNameListWindow, AnAdministratorLocksADLNameAndChoosesItsWindowsFolder) {
  const std::string chosen = MakeFolder("chosen");
  ProcessResult r = RunNuvhost({"--admin", "console"},
                               "window dlname-list\n"
                               "click DLNameList 2 1\n"         // SCRATCH's lock cell
                               "click DLNameList 0 3\n"         // LIBRARY's Windows folder
                               "menu DLNameList\n"
                               "item CtxMenu PathCtxt\n"
                               "folder " + chosen + "\n"
                               "windows\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string tree = Tree();
  EXPECT_NE(tree.find("SCRATCH  [O]"), std::string::npos) << tree;
  const std::string unixFolder = nuvtest::DLNameFolders(InHome("demo/library"), "/nuvdemo/library").unix;
  EXPECT_NE(tree.find("LIBRARY  [V]  " + unixFolder + "  " + chosen + "\n"), std::string::npos) << tree;
}

TEST_F(DLNameListWindow, ARefusedRenameShowsTheErrorAndKeepsTheName) {
  ProcessResult r = RunNuvhost({"console"},
                               "window dlname-list\n"
                               "edit DLNameList 0 2 SCRATCH\n"
                               "show\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("The DLName already exists."), std::string::npos) << r.out;
  EXPECT_NE(Tree().find("LIBRARY  [V]"), std::string::npos);
}

}  // namespace
