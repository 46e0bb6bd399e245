// nuvhost open, save-as and selectors as a user runs them: the File requests through the DLName
// environment, what the host receives on OK, Cancel, the file a Save As writes, and the selector.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVPrintable.h"
#include "NUVTestSupport.h"

namespace {

class HostFileRequests : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    parts_ = MakeFolder("parts");
    Define("Parts", parts_, "C:\\parts");
    MakeFile("parts/axle.prt", "axle");
    MakeFile("parts/body.prt", "body");
  }
  // A DLName whose folder is the test's folder, other its folder for the other platform.
  static void Define(const char* name, const std::string& folder, const std::string& other,
                     const NUVUnicodeString* parent = nullptr) {
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(folder, other);
    ASSERT_EQ(NUVSetDLNameMultiEx(name, folders.unix.c_str(), folders.windows.c_str(), parent), S_OK)
        << NUVDLNameLastFailure();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::string parts_;
};

// The physical paths are written in the system's separators ("\\" on Windows, escaped as every
// printed field is), whichever a DLName's folder was defined with.
TEST_F(HostFileRequests, OpenPrintsWhatTheHostReceives) {
  Define("NativeParts", nuvtest::NativePath(parts_), "C:\\parts");
  for (const std::string dlname : {"Parts", "NativeParts"}) {
    SCOPED_TRACE(dlname);
    nuvtest::ProcessResult r =
        nuvtest::RunNuvhost({"open", "--from", "dlname://" + dlname, "--select", "axle.prt", "body.prt"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const std::string name : {"axle.prt", "body.prt"}) {
      const std::string physical = NUVEscapedText(nuvtest::NativePath(parts_ + "/" + name));
      EXPECT_TRUE(Has(r.out, "logical path:   dlname://" + dlname + "/" + name)) << r.out;
      EXPECT_TRUE(Has(r.out, "printable path: " + dlname + "/" + name)) << r.out;
      EXPECT_TRUE(Has(r.out, "physical path:  " + physical + "\n")) << r.out;
      EXPECT_TRUE(Has(r.out, "document id:    " + physical + " (type prt)")) << r.out;
    }
    EXPECT_TRUE(Has(r.out, "OK: 2 document(s) chosen")) << r.out;
  }
}

// Names typed with a folder that is no folder of this system, or that climbs out of the DLName, are
// refused at OK: the host receives no path, least of all one relative to its current folder.
TEST_F(HostFileRequests, ATypedNameOutsideEveryDLNameIsRefusedAtOK) {
#ifdef _WIN32
  // Drive and share paths are folders of this system; a climb may be written with backslashes.
  const char* names[] = {"..\\\\x.prt", "sub\\\\..\\\\..\\\\x.prt", "../x.prt", "sub/../../x.prt"};
#else
  const char* names[] = {"C:\\\\dir\\\\x.prt", "\\\\\\\\srv\\\\sh\\\\x.prt", "../x.prt", "sub/../../x.prt"};
#endif
  for (const char* typed : names) {
    SCOPED_TRACE(typed);
    const nuvtest::ProcessResult r = nuvtest::RunNuvhost(
        {"open", "--from", "dlname://Parts"}, std::string("type FileNameEditor \"") + typed + "\"\nok\ncancel\n");
    EXPECT_TRUE(Has(r.out, "[message box error] DLName\n")) << r.out;  // the user is told why
    EXPECT_FALSE(Has(r.out, "logical path:")) << r.out;
    EXPECT_TRUE(Has(r.out, "Cancel: nothing chosen")) << r.out;
  }
}

TEST_F(HostFileRequests, OpenEndsAsTheUserChooses) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string expected;
  } cases[] = {
      {"cancel", {"open", "--cancel"}, "", 0, "Cancel: nothing chosen"},
      {"a typed name of no file", {"open", "--from", "dlname://Parts", "--name", "nut.prt"}, "", 0,
       "document id:    (none: no such file)"},
      {"the console", {"open", "--from", "dlname://Parts"}, "type FileNameEditor axle.prt\nok\n", 0,
       "document id:    " + NUVEscapedText(nuvtest::NativePath(parts_ + "/axle.prt")) + " (type prt)"},
      {"a name not listed", {"open", "--select", "nut.prt"}, "", 1, "nut.prt is not listed"},
      {"an unknown option", {"open", "--bogus"}, "", 2, "nuvhost: open: unknown option --bogus"},
      {"an unknown DLName", {"open", "--from", "NOPE", "--cancel"}, "", 1, "nuvhost: open: no DLName is called NOPE"},
      {"a file type beyond the list", {"open", "--type-row", "99", "--cancel"}, "", 2,
       "nuvhost: open: --type-row 99: the file types are rows 0 to "},
  };
  for (const Case& c : cases) {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
    EXPECT_TRUE(Has(r.out + r.err, c.expected)) << c.what << "\n" << r.out << r.err;
  }
}

TEST_F(HostFileRequests, TheConsoleEndsWithTheRequest) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"open"}, "cancel\necho after\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "Cancel: nothing chosen\n")) << r.out;
  EXPECT_FALSE(Has(r.out, "after")) << r.out;
}

TEST_F(HostFileRequests, SaveAsWritesTheChosenFileAndAsksBeforeReplacingIt) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", "gear"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "OK: save as Parts/gear.prt")) << r.out;
  EXPECT_TRUE(Has(r.out, "document id:    " + NUVEscapedText(nuvtest::NativePath(parts_ + "/gear.prt")) + " (type prt)")) << r.out;
  EXPECT_EQ(nuvtest::ReadFile(parts_ + "/gear.prt"), "nuvhost Part document\n");

  nuvtest::WriteFile(parts_ + "/gear.prt", "kept");
  r = nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", "gear"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "Parts/gear.prt already exists.")) << r.out;
  EXPECT_EQ(nuvtest::ReadFile(parts_ + "/gear.prt"), "kept") << "answered No: the file stays";
  r = nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", "gear", "--yes"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(nuvtest::ReadFile(parts_ + "/gear.prt"), "nuvhost Part document\n");
}

#ifndef _WIN32
// A pipe someone put at the document's name is neither replaced nor written to: Save As says so and
// fails, and the pipe stays.
TEST_F(HostFileRequests, SaveAsOverAPipeFailsAndLeavesIt) {
  const std::string pipe = parts_ + "/gear.prt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", "gear", "--yes"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, "could not be saved as Parts/gear.prt: it names no regular file")) << r.err;
  struct stat status {};
  ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
#endif

// Every name the system allows is saved, new or replacing a file: the temporary file beside it is
// not longer than the name.
TEST_F(HostFileRequests, SaveAsWritesNamesUpToTheLongestTheSystemAllows) {
  for (const std::size_t length : {233u, 234u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".prt";
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (existing ? " bytes, replacing a file" : " bytes, new"));
      if (existing) nuvtest::WriteFile(parts_ + "/" + name, "older");
      const nuvtest::ProcessResult r =
          nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", name, "--yes"});
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_TRUE(Has(r.out, "OK: save as Parts/" + name)) << r.out;
      EXPECT_EQ(nuvtest::ReadFile(parts_ + "/" + name), "nuvhost Part document\n");
    }
  }
}

// The name proposed for a new document is its type's first: nothing before the dialog takes a number.
TEST_F(HostFileRequests, SaveAsProposesTheFirstNameOfTheType) {
  const struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"save-as", "--from", "dlname://Parts"}, "show\ncancel\n"},
      {{"save-as", "--from", "dlname://Parts", "--type-row", "0"}, "show\ncancel\n"},
      {{"console"}, "file-dialog --save-as --from Parts\nshow\nquit\n"},
  };
  for (const auto& c : cases) {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost(c.args, c.input);
    EXPECT_TRUE(Has(r.out, "FileNameEditor\" text=\"Part1.prt\"")) << c.input << "\n" << r.out << r.err;
  }
}

// A name with a folder part is saved where it was checked: in that folder of the DLName, never in a
// DLName of the same name, and the host is told that one path.
TEST_F(HostFileRequests, SaveAsWithAFolderPartWritesWhereItChecked) {
  std::string elsewhere = MakeFolder("elsewhere");
  Define("Other", elsewhere, "C:\\elsewhere");
  NUVUnicodeString other("Other");
  Define("SUB", elsewhere + "/sub", "C:\\elsewhere\\sub", &other);
  MakeFolder("parts/SUB");
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"save-as", "--from", "dlname://Parts", "--name", "SUB/x"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "OK: save as Parts/SUB/x.prt")) << r.out;
  EXPECT_FALSE(Has(r.out, "dlname://SUB/")) << r.out;
  EXPECT_EQ(nuvtest::ReadFile(parts_ + "/SUB/x.prt"), "nuvhost Part document\n");
  EXPECT_FALSE(nuvtest::Exists(elsewhere + "/sub/x.prt"));
  EXPECT_FALSE(nuvtest::Exists(elsewhere + "/sub/x"));
}

#ifndef _WIN32  // named pipes: a Windows folder cannot hold one (its pipes live apart, in \\.\pipe\)
// Clicking a named pipe in the file list previews its kind without reading it (reading a pipe waits
// for a writer forever); a regular file is still read.
TEST_F(HostFileRequests, ThePreviewReadsOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo((parts_ + "/pipe.prt").c_str(), 0644), 0);
  const struct {
    int row;  // rows in name order: axle, body, pipe
    const char* name;
    const char* preview;
  } cases[] = {{0, "axle.prt", "axle"}, {2, "pipe.prt", "Named pipe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A hang shows as the exit status of timeout (124).
    const nuvtest::ProcessResult r = nuvtest::RunProgram(
        "/usr/bin/timeout", {"60", NUV_BIN_DIR "/nuvhost", "open", "--from", "dlname://Parts"},
        "click FileMultiList2 " + std::to_string(c.row) + " 0\nshow\ncancel\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, std::string("preview=\"dlname://Parts/") + c.name + "\"\n        | \"" + c.preview + "\"\n"))
        << r.out;
  }
}
#endif

#ifndef _WIN32  // control characters: a Windows file name cannot hold them
// The console's rendering of the file dialog shows a name with a terminal's controls or a newline
// escaped, inside its quotes: nothing reaches the terminal that it would act on, no line is forged.
TEST_F(HostFileRequests, TheRenderedListEscapesControlsInNames) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {{"esc\x1b]0;title\x07.prt", "\"esc\\x1B]0;title\\x07.prt\""},
               {"two\nlines.prt", "\"two\\nlines.prt\""},
               {"c1\xc2\x9b" "2J.prt", "\"c1\\u009B2J.prt\""},
               {"raw\x9b" "2J.prt", "\"raw\\x9B2J.prt\""}};
  for (const auto& c : cases) MakeFile("parts/" + c.name, "x");
  const nuvtest::ProcessResult r = nuvtest::RunNuvhost({"open", "--from", "dlname://Parts"}, "show\ncancel\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const auto& c : cases) EXPECT_TRUE(Has(r.out, c.shown)) << c.shown << "\n" << r.out;
  for (const char ch : r.out)
    EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)) << int(ch);
  EXPECT_FALSE(Has(r.out, "\nlines.prt")) << r.out;
}
#endif

// A file whose content cannot be read previews as unreadable, without a partial text.
TEST_F(HostFileRequests, ThePreviewOfAFileThatCannotBeReadSaysSo) {
  const nuvtest::ProcessResult r = nuvtest::RunNuvhost(
      {"open", "--from", "dlname://Parts"}, "click FileMultiList2 0 0\nshow\ncancel\n", {"NUV_FAULT=read:0:5:/axle.prt"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "preview=\"dlname://Parts/axle.prt\"\n        | \"No preview: the file cannot be read.\"\n")) << r.out;
}

TEST_F(HostFileRequests, SelectorsListTheDLNameSelector) {
  nuvtest::ProcessResult r = nuvtest::RunNuvhost({"selectors"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "Logical File System\n  environment:  NUVFmuDLNameDocEnv\n  short help:   Choose a file\n"
            "  long help:    Choose a file using logical file system\n  icon:         I_File_32\n"
            "  code:         2\n  file environment: NUVFmuFileDocEnv\n");
}

}  // namespace
