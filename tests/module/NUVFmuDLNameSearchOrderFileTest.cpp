// The configuration dialog's search-order file: Export writes the table to a text file, Import
// defines the DLNames of such a file, as the user and the registry see it.
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "NUVFaultSeam.h"
#include "NUVFmuDLNameConfigureTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the two file dialogs as a user would and builds the texts the tests compare with. A
// result is checked from several sides: the boxes shown, the table rows, the registry, the
// exported file and the remembered export path. Success hides the file dialog; a file that cannot
// be opened or written leaves it shown for another choice.
class SearchOrderFileTest : public ConfigureDialogTest {
protected:
  // Looked up by name at each call, not kept in a member, so the tests that rebuild the dialog get
  // the new widget. Press the button first: the file dialog is built then.
  NUVDlgFile* ExportDialog() const { return Widget<NUVDlgFile>("ExportFile"); }
  NUVDlgFile* ImportDialog() const { return Widget<NUVDlgFile>("ImportFileDlg"); }

  // The user presses Export and chooses path in the export dialog.
  void Export(const std::string& path) {
    // An ASSERT in a helper leaves the helper alone, and the test goes on after it. The checks in
    // the test itself must therefore fail too when the press or the choice did not work.
    ASSERT_EQ(Press("Export"), 1);
    ASSERT_EQ(ExportDialog()->UserChooseFile(path.c_str()), 1) << path;
  }
  // The user presses Import and chooses path in the import dialog.
  void Import(const std::string& path) {
    ASSERT_EQ(Press("Import"), 1);
    ASSERT_EQ(ImportDialog()->UserChooseFile(path.c_str()), 1) << path;
  }
  // Writes content to in/import.txt and imports that file. The path is the same at each call, so a
  // second call in one test replaces the first file.
  std::string ImportText(const std::string& content) {
    const std::string path = MakeFile("in/import.txt", content);
    Import(path);
    return path;
  }

  static NUVSettingRepository* LinkSettings() { return NUVSettingRepository::GetRepository("SymbolicLinks"); }
  // The remembered path of the last export; "(none)" when there is none.
  static std::string LastExport() {
    // The value starts as "(none)" and keeps it when the setting does not exist, which tells
    // "never remembered" from a remembered empty path.
    NUVUnicodeString value("(none)");
    LinkSettings()->ReadSetting("NUVFmuSearchOrderFile", value);
    return value.ConvertToChar();
  }
  // The fields of name over folder (this platform's) and other (the other platform's) as a search-order
  // line holds them (Windows folder, then Unix folder), and the definition as Describe gives it.
  static std::string Fields(const std::string& name, const std::string& folder, const std::string& other) {
    // No ";" follows the last field, so the caller chooses how the line ends: ";\n" for a root,
    // ";P;\n" for a DLName below P, or nothing to test a line without its closing semicolon.
    return name + ";" + nuvtest::DLNameColumnsText(folder, other, ";");
  }
  static std::string Defined(const std::string& name, const std::string& folder, const std::string& other,
                             const std::string& parent = "") {
    // With no parent the field stays empty but keeps its place, so the text ends in "||V"; with
    // parent P it ends in "|P|V".
    return name + "|" + nuvtest::DLNameFoldersText(folder, other) + "|" + parent + "|V";
  }
};

TEST_F(SearchOrderFileTest, ExportWritesEveryRowInTableOrder) {
  const std::string a = Define("A");
  const std::string b = Define("b");
  Open();
  const std::string path = InHome("out/list.txt");
  MakeFolder("out");
  Export(path);
  EXPECT_EQ(nuvtest::ReadFile(path), Fields("A", a, "W:\\A") + ";\n" + Fields("b", b, "W:\\b") + ";\n");
  EXPECT_EQ(ExportDialog()->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(LastExport(), path);
  EXPECT_TRUE(Boxes().empty());
  // The dialog has its one filter.
  EXPECT_EQ(ExportDialog()->GetMode(), 2);
  EXPECT_EQ(ExportDialog()->GetFilterCount(), 1);
  EXPECT_EQ(ExportDialog()->GetFilterLabel(0).ConvertToChar(), "txt");
  EXPECT_EQ(ExportDialog()->GetFilterPatternAt(0).ConvertToChar(), "*.txt");
  EXPECT_EQ(ExportDialog()->GetFilterPattern().ConvertToChar(), "*.txt");
}

// The name as the user types it, and the name the file must have on disk and in the remembered
// setting.
struct ExportName {
  const char* chosen;
  const char* written;
};

class SearchOrderExportName : public SearchOrderFileTest, public ::testing::WithParamInterface<ExportName> {};

// The ending is compared with its case and nothing is replaced: "list.txt" stays as it is, while
// "list.TXT" becomes "list.TXT.txt" and "list.csv" becomes "list.csv.txt". The remembered path
// must be the completed one, or the next dialog would point to a file that was not written.
TEST_P(SearchOrderExportName, GetsTheTxtExtensionOnce) {
  Define("A");
  Open();
  MakeFolder("out");
  Export(InHome(std::string("out/") + GetParam().chosen));
  const std::string written = InHome(std::string("out/") + GetParam().written);
  EXPECT_TRUE(nuvtest::Exists(written)) << GetParam().chosen;
  EXPECT_EQ(LastExport(), written) << GetParam().chosen;
}

INSTANTIATE_TEST_SUITE_P(Names, SearchOrderExportName, ::testing::Values(
    ExportName{"list", "list.txt"}, ExportName{"list.txt", "list.txt"}, ExportName{"list.TXT", "list.TXT.txt"},
    ExportName{"list.csv", "list.csv.txt"}));

TEST_F(SearchOrderFileTest, ImportOfTheFileJustExportedReportsEveryNameAsExistingLineByLine) {
  Define("A");
  Define("B");
  Define("C");
  Open();
  const std::string path = InHome("out/list.txt");
  MakeFolder("out");
  Export(path);
  // Taken before the import, to show that refused names leave their definitions as they were.
  const std::vector<std::string> registry = Registry();
  Import(path);
  EXPECT_EQ(Boxes(), (Strings{"error1: DLName: A\nThe DLName already exists.\nYou must enter a different name.\nLine 1 of the file.",
                              "error2: DLName: B\nThe DLName already exists.\nYou must enter a different name.\nLine 2 of the file.",
                              "error3: DLName: C\nThe DLName already exists.\nYou must enter a different name.\nLine 3 of the file."}));
  EXPECT_EQ(Names(), (Strings{"A", "B", "C"}));
  EXPECT_EQ(Registry(), registry);
  // The import dialog stays open for another choice.
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Shown);
  // The import dialog starts in the folder of the last export.
  EXPECT_EQ(ImportDialog()->GetDirectory().ConvertToChar(), InHome("out"));
}

TEST_F(SearchOrderFileTest, ExportThenImportInAnEmptiedTableGivesTheSameRowsEmptyFoldersIncluded) {
  Administrator();
  Define("A");
  // WINONLY has only the other platform's folder (on Windows a Unix one), UNIXONLY only this platform's.
  const std::string elsewhere = nuvtest::onWindows ? "/only" : "W:\\only";
  const nuvtest::DLNameFolderPair winOnly = nuvtest::DLNameFolders("", elsewhere);
  ASSERT_EQ(NUVSetDLNameMulti("WINONLY", winOnly.unix.c_str(), winOnly.windows.c_str()), S_OK);
  const std::string unixOnly = MakeFolder("folders/UNIXONLY");
  const nuvtest::DLNameFolderPair unixOnlyFolders = nuvtest::DLNameFolders(unixOnly, "");
  ASSERT_EQ(NUVSetDLNameMulti("UNIXONLY", unixOnlyFolders.unix.c_str(), unixOnlyFolders.windows.c_str()), S_OK);
  Open();
  // Kept before the removal; the import must bring back the same rows in the same order.
  const std::vector<std::string> rows = Rows();
  MakeFolder("out");
  Export(InHome("out/list.txt"));
  // The folder that is not set must still have its field. Without it the fields after it would
  // move up and the import would take the Unix folder for the Windows one.
  EXPECT_EQ(nuvtest::ReadFile(InHome("out/list.txt")).find(Fields("UNIXONLY", unixOnly, "") + ";\n") != std::string::npos, true);
  Select(Names());
  ASSERT_EQ(Press("Remove"), 1);
  // The table must be empty here, or the import would refuse the names as existing and the
  // comparison of rows would prove nothing.
  ASSERT_TRUE(Rows().empty());
  Import(InHome("out/list.txt"));
  EXPECT_EQ(Rows(), rows);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(Describe("WINONLY"), Defined("WINONLY", "", elsewhere));
}

TEST_F(SearchOrderFileTest, AFourthFieldMakesASubDLNameOfThatParent) {
  Define("P");
  Open();
  const std::string sub = InHome("folders/SUB");
  const std::string root = InHome("folders/ROOT");
  // SUB names P as its parent, which the registry already holds, while ROOT stops after its three
  // fields and becomes a root.
  ImportText(Fields("SUB", sub, "W:\\sub") + ";P;\n" + Fields("ROOT", root, "W:\\root") + ";\n");
  EXPECT_EQ(Describe("SUB"), Defined("SUB", sub, "W:\\sub", "P"));
  EXPECT_EQ(Describe("ROOT"), Defined("ROOT", root, "W:\\root"));
  EXPECT_EQ(Names(), (Strings{"P", "SUB", "ROOT"}));
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[1], "SUB|" + nuvtest::DLNameColumnsText(sub, "W:\\sub") + "|Green");
  // The test only formed this path and made no folder, so the folder exists because the import
  // created it.
  EXPECT_TRUE(nuvtest::Exists(sub));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Hidden);
}

TEST_F(SearchOrderFileTest, EmptyLinesAndWindowsLineEndsImportWithoutAWord) {
  Open();
  const std::string a = InHome("folders/A");
  const std::string b = InHome("folders/B");
  // Covers four cases: an empty line, a line of blanks, "\r\n" ends, and a last field without its
  // closing ";". A "\r" left on the line would turn up in the folder or as a fourth field, that is
  // as a parent.
  ImportText("\n   \r\n" + Fields("A", a, "W:\\a") + ";\r\n\n" + Fields("B", b, "W:\\b") + "\r\n");
  EXPECT_EQ(Registry(), (Strings{Defined("A", a, "W:\\a"), Defined("B", b, "W:\\b")}));
  EXPECT_TRUE(Boxes().empty());
}

// A file saved by an editor that begins it with a UTF-8 byte-order mark: the first DLName is PROJ.
TEST_F(SearchOrderFileTest, AByteOrderMarkIsNoPartOfTheFirstName) {
  Open();
  const std::string proj = InHome("folders/PROJ");
  // The mark is the three bytes EF BB BF. Left in place they would become part of the name, and
  // Describe would find no DLName called PROJ.
  ImportText("\xEF\xBB\xBF" + Fields("PROJ", proj, "W:\\proj") + ";\n");
  EXPECT_EQ(Describe("PROJ"), Defined("PROJ", proj, "W:\\proj"));
  EXPECT_EQ(Names(), Strings{"PROJ"});
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SearchOrderFileTest, BadLinesAreReportedByNumberAndTheGoodOnesImported) {
  Define("OLD");
  Open();
  const std::string good1 = InHome("folders/GOOD1");
  const std::string good2 = InHome("folders/GOOD2");
  const std::string good3 = InHome("folders/GOOD3");
  // 8 + 300 + 7 = 315 bytes, well over the 259 that a line may have.
  const std::string longLine = "LONG;W:\\" + std::string(300, 'x') + ";/tmp;\n";
  const std::string content = Fields("GOOD1", good1, "W:\\g1") + ";\n" +          // 1
                              std::string("BIN\0ARY;W:\\b;/tmp/b;\n", 21) +       // 2 binary data
                              "ONLYNAME;\n" +                                    // 3 missing fields
                              ";W:\\noname;/tmp/noname;\n" +                     // 4 empty name
                              "BAD*NAME;W:\\bad;/tmp/bad;\n" +                    // 5 forbidden character
                              "OLD;W:\\old;/tmp/old;\n" +                        // 6 exists, listed
                              longLine +                                          // 7 too long
                              Fields("GOOD2", good2, "W:\\g2") + ";\n" +          // 8
                              "GOOD2;W:\\again;/tmp/again;\n" +                  // 9 twice in the file
                              "ORPHAN;W:\\o;/tmp/o;NOPARENT;\n" +                // 10 unknown parent
                              "A;B;C;D;E;\n" +                                    // 11 too many fields
                              Fields("GOOD3", good3, "W:\\g3");                   // 12, no line end
  ImportText(content);
  // Three kinds of refusal: lines that cannot be split into fields (2, 3, 4, 7, 11) are named by
  // number alone; names already defined (6, 9) carry their row; and BAD*NAME and ORPHAN split well
  // but cannot be defined, so they give the name, "Internal error." and the line.
  EXPECT_EQ(Boxes(), (Strings{
      "error: DLName: Line 2 is not text: it is not imported.",
      "error: DLName: Line 3 does not hold a DLName, its Windows folder and its Unix folder, each followed by \";\": "
      "it is not imported.",
      "error: DLName: Line 4 has no DLName: it is not imported.",
      "error: DLName: BAD*NAME\nInternal error.\nLine 5 of the file.",
      "error1: DLName: OLD\nThe DLName already exists.\nYou must enter a different name.\nLine 6 of the file.",
      "error: DLName: Line 7 is longer than 259 characters: it is not imported.",
      "error3: DLName: GOOD2\nThe DLName already exists.\nYou must enter a different name.\nLine 9 of the file.",
      "error: DLName: ORPHAN\nInternal error.\nLine 10 of the file.",
      "error: DLName: Line 11 does not hold a DLName, its Windows folder and its Unix folder, each followed by \";\": "
      "it is not imported."}));
  // Nothing half-defined: the good lines, whole, and nothing else.
  EXPECT_EQ(Names(), (Strings{"OLD", "GOOD1", "GOOD2", "GOOD3"}));
  EXPECT_EQ(Registry(), (Strings{Defined("GOOD1", good1, "W:\\g1"), Defined("GOOD2", good2, "W:\\g2"),
                                 Defined("GOOD3", good3, "W:\\g3"), Describe("OLD")}));
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Shown);  // a name existed
}

TEST_F(SearchOrderFileTest, ALongLineIsNotSplitAndTheLineAfterItImports) {
  Open();
  const std::string next = InHome("folders/NEXT");
  // Its second half would read as a definition of its own if the line were split at the buffer.
  const std::string longLine = "LONG;W:\\" + std::string(251, 'x') + "SPLIT;W:\\s;/tmp/split;\n";
  // "LONG;W:\" and the 251 letters fill exactly 259 bytes, so a reader that cut the line there
  // would meet "SPLIT;W:\s;/tmp/split;" as a fresh, valid line.
  ASSERT_GT(longLine.size(), 259u);
  ImportText(longLine + Fields("NEXT", next, "W:\\n") + ";\n");
  EXPECT_EQ(Boxes(), Strings{"error: DLName: Line 1 is longer than 259 characters: it is not imported."});
  // Neither LONG nor SPLIT is defined. NEXT is, so the rest of the long line was passed over up to
  // its end.
  EXPECT_EQ(Registry(), Strings{Defined("NEXT", next, "W:\\n")});
  // A line that cannot be used does not keep the dialog open by itself; compare the test above,
  // where a name that already existed does.
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Hidden);
}

TEST_F(SearchOrderFileTest, ALineOfExactly259BytesIsRead) {
  Open();
  const std::string folder = InHome("f");
  std::string line = Fields("FIT", folder, "W:\\y") + ";\n";
  // Pads the Windows folder right after "W:\" until the line has 259 bytes, its end of line
  // counted: a line of 60 bytes gets 199 more letters. The line must be shorter than 259 before
  // this, since the subtraction is unsigned.
  line.insert(line.find("W:\\") + 3, std::string(259 - line.size(), 'y'));
  ASSERT_EQ(line.size(), 259u);
  ImportText(line);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Names(), Strings{"FIT"});
}

TEST_F(SearchOrderFileTest, ANameTheRegistryHoldsButNoRowShowsIsRefused) {
  Open();
  Define("LATE");  // defined after the table was filled
  ImportText("LATE;W:\\late;/tmp/late;\n");
  // There is no row to point to, so "error" has no number. The refusal comes from the registry and
  // not from the table.
  EXPECT_EQ(Boxes(), Strings{"error: DLName: LATE\nThe DLName already exists.\nYou must enter a different name.\nLine 1 of the file."});
  // The definition that was there keeps its own folder; the one in the file does not replace it.
  EXPECT_EQ(Describe("LATE").find("/tmp/late"), std::string::npos);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(SearchOrderFileTest, AnImportFileThatCannotBeOpenedSaysSoAndTheDialogStaysOpen) {
  Open();
  const std::string path = MakeFile("in/gone.txt", "A;W:\\a;/tmp/a;\n");
  ASSERT_EQ(Press("Import"), 1);
  // Set after the file is made and the button pressed, so that the open that fails is the one of
  // the chosen file.
  NUVFaultFailNth(NUVFaultOp::Open, 1, EACCES);
  ASSERT_EQ(ImportDialog()->UserChooseFile(path.c_str()), 1);
  EXPECT_EQ(Boxes(), Strings{"notification: Import DLNames: " + path +
                             "\nCannot open this file.\nYou must enter a different file name."});
  EXPECT_EQ(modal_.Boxes()[0].style, 0x100200u);
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Shown);
  EXPECT_TRUE(Registry().empty());
}

TEST_F(SearchOrderFileTest, WithoutTheCatalogTheOpenErrorIsThePathAlone) {
  // A catalog with nothing but a comment line holds no messages. It must be in place before
  // Open(), so that the dialog works with this one.
  const std::string resources = MakeFolder("resources");
  nuvtest::WriteFile(resources + "/NUVFmuSearchOrder.catalog", "# nothing\n");
  ::setenv("NUV_RESOURCE_PATH", resources.c_str(), 1);
  Open();
  const std::string path = MakeFile("in/x.txt");
  ASSERT_EQ(Press("Import"), 1);
  NUVFaultFailNth(NUVFaultOp::Open, 1, EACCES);
  ASSERT_EQ(ImportDialog()->UserChooseFile(path.c_str()), 1);
  // The title is empty, which leaves the two colons side by side, and the path still tells the
  // user which file is meant.
  EXPECT_EQ(Boxes(), Strings{"notification: : " + path});
}

struct ExportFault {
  const char* what;
  NUVFaultOp op;
  const char* message;
};

class SearchOrderExportFault : public SearchOrderFileTest, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(SearchOrderExportFault, SaysSoAndRemembersNoPath) {
  const ExportFault& c = GetParam();
  Define("A");
  Open();
  MakeFolder("out");
  const std::string path = InHome("out/list.txt");
  ASSERT_EQ(Press("Export"), 1);
  // The error code is ENOSPC in all three cases, so the message follows from the step that failed
  // and not from the code.
  NUVFaultFailNth(c.op, 1, ENOSPC);
  ASSERT_EQ(ExportDialog()->UserChooseFile(path.c_str()), 1);
  EXPECT_EQ(Boxes(), Strings{"error: Export DLNames: " + path + c.message}) << c.what;
  // The path is remembered after the file is complete. Remembering it earlier would offer the
  // folder of an export that failed.
  EXPECT_EQ(LastExport(), "(none)") << c.what;
  EXPECT_EQ(ExportDialog()->GetVisibility(), NUVDialog::Shown) << c.what;
}

// The flush case matters because buffered text may reach the disk as late as the close: an export
// that checked its writes alone would report success for a file that is cut short.
INSTANTIATE_TEST_SUITE_P(Faults, SearchOrderExportFault, ::testing::Values(
    ExportFault{"open", NUVFaultOp::Open, "\nCannot open this file.\nYou must enter a different file name."},
    ExportFault{"write", NUVFaultOp::Write, "\nCannot write to this file.\nYou must enter a different file name."},
    ExportFault{"flush at close", NUVFaultOp::Flush,
                "\nCannot write to this file.\nYou must enter a different file name."}));

TEST_F(SearchOrderFileTest, AFolderHoldingASemicolonIsNotWritten) {
  Administrator();
  Define("A");
  // The semicolon separates fields and has no escape. With this as the Unix folder, the line would
  // read back as four fields, the folder ending at "odd" and a parent called "folder".
  const std::string odd = MakeFolder("odd;folder");
  const nuvtest::DLNameFolderPair oddFolders = nuvtest::DLNameFolders(odd, "W:\\odd");
  ASSERT_EQ(NUVSetDLNameMulti("ODD", oddFolders.unix.c_str(), oddFolders.windows.c_str()), S_OK);
  Open();
  MakeFolder("out");
  Export(InHome("out/list.txt"));
  EXPECT_EQ(Boxes(), Strings{"error: Export DLNames: ODD\nA folder of this DLName holds a \";\": the list cannot be "
                             "written to a search-order file."});
  // The line of A could be written, yet there is no file at all: an export is the whole list or
  // nothing.
  EXPECT_FALSE(nuvtest::Exists(InHome("out/list.txt")));
  EXPECT_EQ(LastExport(), "(none)");
}

// An exported line as long as an import reads (259 bytes with its end of line) is written; one byte
// more would not read back, so nothing is written.
class SearchOrderExportLineLength : public SearchOrderFileTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SearchOrderExportLineLength, IsWrittenOnlyWhenAnImportReadsItBack) {
  // The Windows folder takes up what the rest of the line leaves. For 259 and a Unix folder of 40
  // bytes that is 259 - 8 - 40 - 3 = 208 letters, where 8 counts "LONG;", the middle ";" and
  // ";\n", and 3 counts "W:\".
  const std::size_t length = GetParam();
  Administrator();
  const std::string unixFolder = MakeFolder("long");
  // "LONG;" + Windows folder + ";" + Unix folder + ";\n"
  const std::string windowsFolder = "W:\\" + std::string(length - 8 - unixFolder.size() - 3, 'w');
  // On Windows the folders change places: the real one is the Windows folder.
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(unixFolder, windowsFolder);
  ASSERT_EQ(NUVSetDLNameMulti("LONG", folders.unix.c_str(), folders.windows.c_str()), S_OK);
  const std::string line = Fields("LONG", unixFolder, windowsFolder) + ";\n";
  ASSERT_EQ(line.size(), length);
  Open();
  MakeFolder("out");
  Export(InHome("out/list.txt"));
  if (length > 259) {
    EXPECT_EQ(Boxes(), Strings{"error: Export DLNames: LONG\nThe line of this DLName is longer than 259 characters: "
                               "the list cannot be written to a search-order file."});
    EXPECT_FALSE(nuvtest::Exists(InHome("out/list.txt")));
    EXPECT_EQ(LastExport(), "(none)");
  } else {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(nuvtest::ReadFile(InHome("out/list.txt")), line);
    EXPECT_EQ(LastExport(), InHome("out/list.txt"));
  }
}

// The two sides of the limit. If the longest line an import reads changes, these values and the
// 259 in the test change with it.
INSTANTIATE_TEST_SUITE_P(Lengths, SearchOrderExportLineLength, ::testing::Values(259u, 260u));

TEST_F(SearchOrderFileTest, CancellingAFileDialogAfterAnExportForgetsThePath) {
  Define("A");
  Open();
  // Both file dialogs are built before the export (building one commits the link settings).
  ASSERT_EQ(Press("Import"), 1);
  ASSERT_EQ(ImportDialog()->UserPressCancel(), 1);
  MakeFolder("out");
  Export(InHome("out/list.txt"));
  // Needed so that the "(none)" at the end shows a path that was dropped and not one that was
  // never stored.
  ASSERT_EQ(LastExport(), InHome("out/list.txt"));
  ASSERT_EQ(Press("Import"), 1);
  ASSERT_EQ(ImportDialog()->UserPressCancel(), 1);
  EXPECT_EQ(ImportDialog()->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(LastExport(), "(none)");
}

TEST_F(SearchOrderFileTest, ACommittedExportPathIsOfferedByTheNextDialog) {
  Define("A");
  Open();
  MakeFolder("out");
  Export(InHome("out/list.txt"));
  // With the commit the path outlasts the dialog; without it, cancelling a file dialog would drop
  // it, as in the test before.
  ASSERT_EQ(LinkSettings()->Commit(0), S_OK);
  // A new dialog (the host built another environment) offers the folder of that export.
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  environment_->Release();
  environment_ = nullptr;
  NUVFmuDocEnvManager::ReleaseProcessManager();
  host_ = new NUVDlgDialog(nullptr, "Host2", 0);
  host_->SetVisibility(NUVDialog::Shown);
  Open();
  ASSERT_EQ(Press("Export"), 1);
  EXPECT_EQ(ExportDialog()->GetDirectory().ConvertToChar(), InHome("out"));
}

#ifndef _WIN32  // a crash is a child process that ends at a step of the write: fork
// The store before an import: small, so that every change writes it whole, or large enough that a
// change goes to its journal.
struct ImportCrash {
  const char* what;
  int before;             // DLNames defined before the import
  NUVSafeWriteStep step;  // where the import's write ends the process
  bool imported;          // after the crash the store holds every DLName of the file
};

class SearchOrderImportCrash : public SearchOrderFileTest, public ::testing::WithParamInterface<ImportCrash> {
protected:
  // The file's ten DLNames, each below the one before it.
  std::string TenLines() {
    // IMP0 is a root and IMP1 names IMP0 as its parent, up to IMP9 below IMP8. A parent must be
    // known when its child is defined, so the order of the lines matters.
    std::string text;
    for (int i = 0; i < 10; ++i)
      text += Fields("IMP" + std::to_string(i), InHome("folders/IMP" + std::to_string(i)), "W:\\imp") + ";" +
              (i ? "IMP" + std::to_string(i - 1) + ";" : "") + "\n";
    return text;
  }
  static std::vector<std::string> Imported() {
    std::vector<std::string> found;
    // rfind with position 0 looks at the start of the name alone, so this picks the names
    // beginning with "IMP" and leaves out the OLD ones.
    for (const std::string& name : nuvtest::DLNameNames())
      if (name.rfind("IMP", 0) == 0) found.push_back(name);
    return found;
  }
};

TEST_P(SearchOrderImportCrash, LeavesEveryDLNameOfTheFileOrNone) {
  const ImportCrash& c = GetParam();
  for (int i = 0; i < c.before; ++i) Define("OLD" + std::to_string(i));
  Open();
  const std::string text = TenLines();
  // The import runs in the child, which ends in the middle of the write. The parent then reads the
  // store from disk, as the next process to start would.
  const pid_t pid = ::fork();
  if (pid == 0) {
    NUVFaultCrashAt(c.step);
    ImportText(text);
    // Reached when the crash step never came. Status 0 is not the crash status, so the parent
    // fails the test instead of passing it for nothing. _exit also keeps the child from running
    // the fixture's cleanup on files the parent still needs.
    _exit(0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << c.what;
  ASSERT_EQ(WEXITSTATUS(status), NUVFaultCrashExitStatus) << c.what;
  EXPECT_EQ(NUVDLNameStoreProblem(), "") << c.what;
  std::vector<std::string> all;
  // When nothing may be imported the condition is false at once and the list stays empty.
  for (int i = 0; c.imported && i < 10; ++i) all.push_back("IMP" + std::to_string(i));
  EXPECT_EQ(Imported(), all) << c.what;
  // Counts the old DLNames too: 2 or 12 for the small store, 60 or 70 for the one with a journal.
  // A crash must not lose what was there before.
  EXPECT_EQ(nuvtest::DLNameNames().size(), static_cast<std::size_t>(c.before) + all.size()) << c.what;
}

// For the whole store the rename decides: before it the old file is still in place, after it the
// new one is. For the journal it is the end of the change: half a change is ignored when the store
// is read.
INSTANTIATE_TEST_SUITE_P(Steps, SearchOrderImportCrash, ::testing::Values(
    ImportCrash{"whole store, after the temporary file", 2, NUVSafeWriteStep::AfterTemp, false},
    ImportCrash{"whole store, after the write", 2, NUVSafeWriteStep::AfterWrite, false},
    ImportCrash{"whole store, after the flush", 2, NUVSafeWriteStep::AfterFlush, false},
    ImportCrash{"whole store, after the rename", 2, NUVSafeWriteStep::AfterRename, true},
    ImportCrash{"journal, half of the change", 60, NUVSafeWriteStep::MidAppend, false},
    ImportCrash{"journal, all of the change", 60, NUVSafeWriteStep::AfterAppend, true}),
    [](const auto& info) {
      // Test names may hold letters, digits and underscores, so other characters become "_":
      // "journal, half of the change" gives "journal__half_of_the_change".
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });
#endif

TEST_F(SearchOrderFileTest, AnImportIsOneChangeOfTheStore) {
  for (int i = 0; i < 60; ++i) Define("OLD" + std::to_string(i));  // large enough for the journal
  Open();
  const std::string journal = StorePath() + ".journal";
  // Counts the finished changes in the journal, each closed by a line holding just "=". The search
  // moves on by one character, so the line end that closes one mark can also begin the next. No
  // journal counts as 0.
  auto changes = [&] {
    const std::string text = nuvtest::Exists(journal) ? nuvtest::ReadFile(journal) : std::string();
    int ends = 0;
    for (std::size_t at = text.find("\n=\n"); at != std::string::npos; at = text.find("\n=\n", at + 1)) ++ends;
    return ends;
  };
  const int before = changes();
  std::string text;
  for (int i = 0; i < 10; ++i) text += Fields("NEW" + std::to_string(i), InHome("folders/NEW" + std::to_string(i)), "W:\\n") + ";\n";
  ImportText(text);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Names().size(), 70u);
  // One more mark for ten names. Defining them one at a time would add ten, and a crash in between
  // could leave part of the file imported.
  EXPECT_EQ(changes(), before + 1);
}

}  // namespace
