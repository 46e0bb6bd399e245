// nuvhost file-dialog: the DLName file dialog opened on its own from a script, driven with the
// console's widget commands, printing what a host receives.
#include "NUVFmuDLNameDialogBoxTestFixture.h"

namespace {

// Runs the file dialog in a nuvhost process and compares its exit status and printed text with
// what a host should receive. The inherited fixture serves only to put DLNames and files on disk
// before that process starts: no test calls Open, so dialog_ stays null and the fixture's dialog
// helpers can't be used. Dialogs that get driven go through RunScript, while refused ones are
// started with file-dialog and its options as plain arguments.
class FileDialogTool : public FileDialogTest {
protected:
  nuvtest::ProcessResult RunScript(const std::string& lines) {
    std::string script = MakeFile("script.txt", lines);
    return nuvtest::RunNuvhost({"--script", script});
  }
};

TEST_F(FileDialogTool, FileSelectionPrintsThePathsTheHostReceives) {
  std::string folder = DefineDLName("P");
  FileIn("P", "a.txt");
  FileIn("P", "b.txt");
  // The listing fills at idle time, so both idle commands must come before the clicks, as
  // FireIdle(2) does in Open. The ctrl on the second click keeps a.txt selected.
  nuvtest::ProcessResult r = RunScript(
      "file-dialog --multiple --from P\n"
      "idle\nidle\n"
      "click FileMultiList2 0 0\n"
      "click FileMultiList2 1 0 ctrl\n"
      "ok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("file dialog opened: File Selection, DLName P\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file dialog: OK, 2 name(s) in DLName P\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("path: dlname://P/a.txt\tprintable: P/a.txt\tphysical: " + folder + "/a.txt\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("path: dlname://P/b.txt\t"), std::string::npos) << r.out;
}

TEST_F(FileDialogTool, SaveAsAddsTheTypeAndCancelIsReported) {
  DefineDLName("P");
  nuvtest::ProcessResult r = RunScript(
      "file-dialog --save-as\n"
      "idle\nidle\n"
      "type FileNameEditor bracket\n"
      "ok\n"
      "file-dialog\n"
      "cancel\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("file dialog opened: Save As, DLName P\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selected path: dlname://P/bracket.prt\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file type: prt\textension: prt\tread-only: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file dialog: cancelled\n"), std::string::npos) << r.out;
}

TEST_F(FileDialogTool, SaveAsWithAFolderPartPrintsOnePath) {
  std::string folder = DefineDLName("P");
  DefineDLName("Other");
  // SUB is both a folder inside P and a DLName under Other. The typed SUB/x must stay in the
  // folder, giving P/SUB/x.prt.
  DefineDLName("SUB", "Other");
  MakeFolder("dl/P/SUB");
  nuvtest::ProcessResult r = RunScript(
      "file-dialog --save-as --from P\n"
      "idle\nidle\n"
      "type FileNameEditor SUB/x\n"
      "ok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string line = "dlname://P/SUB/x.prt\tprintable: P/SUB/x.prt\tphysical: " + folder + "/SUB/x.prt\n";
  // The leading line break matters: without it the search would also match inside "selected path:
  // ".
  EXPECT_NE(r.out.find("\npath: " + line), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selected path: " + line), std::string::npos) << r.out;
}

TEST_F(FileDialogTool, AnUnknownDLNameToStartFromIsRefused) {
  DefineDLName("P");
  // The name p differs from the defined P only in case, so the lookup has to be case-sensitive.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"file-dialog", "--from", "NOPE"}, {"file-dialog", "--save-as", "--from", "p"}}) {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost(args);
    const std::string& name = args.back();
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_EQ(r.err, "nuvhost: file-dialog: no DLName is called " + name + "\n") << name;
  }
}

TEST_F(FileDialogTool, UnknownArgumentsAreRefused) {
  DefineDLName("P");
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"file-dialog", "--bogus"});
  // Wrong usage ends with status 2, whereas a well-formed call naming an unknown DLName ends with
  // 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "nuvhost: file-dialog: unknown option --bogus (see nuvhost file-dialog --help)\n");
  r = nuvtest::RunNuvhost({"file-dialog", "--save-as", "--type", "Nothing"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("nuvhost: file-dialog: no document type Nothing"), std::string::npos) << r.err;
}

}  // namespace
