// The DLName import and export command: its file dialog, the files it hands to the registry, the
// boxes the user sees and the one status its father receives.
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVDlgDialog.h"
#include "NUVDlgFrame.h"
#include "NUVDlgStdFile.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameImpExp.h"
#include "NUVRelease.h"
#include "NUVDlgNotify.h"
#include "NUVToolkitTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Plays the frame that starts an import or export and the user who answers it. Start builds the
// command under frame_ and subscribes to both statuses, Choose drives the file box, and the run
// leaves its traces in two places: statuses_ holds what the father was told and modal_ holds the
// boxes the user saw. The tests compare those two with the files and the registry.
class ImpExpTest : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    window_ = new NUVDlgDialog(nullptr, "Administration", 0);
    window_->SetVisibility(NUVDialog::Shown);
    // The frame lies under window_, so searches that start at window_ also reach the file boxes
    // the command opens in the frame.
    frame_ = new NUVDlgFrame(window_, "AdmDLName", 0xC0000);
  }
  void TearDown() override {
    // A command still waiting for another choice is released, as its frame would on closing.
    if (commandRef_.IsAlive()) command_->RequestDelayedDestruction();
    nuvtest::DestroyAllWindows();
    // Carries out the requested releases before the workspace beneath them is taken down.
    nuvtest::ProcessDelayedDestructions();
    NUVWorkspaceTest::TearDown();
  }

  // The frame starts a run as its Import or Export button does, and on the status releases the
  // command, recording what the status said.
  NUVFmuDLNameImpExp* Start(int style) {
    const bool import = style == NUVFmuDLNameImpExp::ImportStyle;
    // The name is picked by comparison with ImportStyle alone; the direction itself is the
    // command's own decision from the style, so style 0 runs an import even though it is named
    // Export_DLName here.
    command_ = new NUVFmuDLNameImpExp(frame_, import ? "Import_DLName" : "Export_DLName", style);
    // Taken at once, since the command can be destroyed during the test while command_ keeps its
    // old address.
    commandRef_ = NUVCommandRef(command_);
    frame_->AddAnalyseNotificationCB(command_, command_->GetImportStatusNotification(),
                                     [this](NUVCommand* sender, NUVNotification* n, NUVCommandClientData) {
                                       // The cast checks that the notification sent is of the
                                       // import status class, which carries the two name lists.
                                       auto* status = dynamic_cast<NUVFmuDLNameImpExp_ImportStatus*>(n);
                                       ASSERT_NE(status, nullptr);
                                       // Gives one line for a run, such as "import 1 imported:N
                                       // existed:A"; empty lists leave nothing after their colon.
                                       std::string text = "import " + std::to_string(status->GetStatus());
                                       text += " imported:" + Join(status->GetImportedList());
                                       text += " existed:" + Join(status->GetExistedList());
                                       statuses_.push_back(text);
                                       // The command is still sending this notification, so its
                                       // destruction is requested for later and not done inside
                                       // the call.
                                       if (release_) sender->RequestDelayedDestruction();
                                     });
    frame_->AddAnalyseNotificationCB(command_, command_->GetExportStatusNotification(),
                                     [this](NUVCommand* sender, NUVNotification* n, NUVCommandClientData) {
                                       auto* status = dynamic_cast<NUVFmuDLNameImpExp_ExportStatus*>(n);
                                       ASSERT_NE(status, nullptr);
                                       // An export status has a number and no name lists.
                                       statuses_.push_back("export " + std::to_string(status->GetStatus()));
                                       if (release_) sender->RequestDelayedDestruction();
                                     });
    return command_;
  }
  static std::string Join(const NUVListValNUVUnicodeString& names) {
    std::string text;
    // The list counts from 1, and the comma goes before the second and later names: A and B give
    // "A,B".
    for (int i = 1; i <= names.Size(); ++i) text += (i > 1 ? "," : "") + names[i].ConvertToChar();
    return text;
  }
  NUVDlgStdFile* FileBox(const char* key) const {
    auto* box = window_->FindAs<NUVDlgStdFile>(key);
    EXPECT_NE(box, nullptr) << key;
    return box;
  }
  // The user chooses path in the run's file box (and says Yes when an export asks to replace the
  // file); the run's command is released as the frame asks.
  void Choose(const char* key, const std::string& path) {
    // The replace question comes up inside UserChooseFile, so the Yes must be queued before it. It
    // is queued only when the file exists, since an unasked question would leave the answer
    // waiting for a later box.
    if (std::string(key) == "FSB_export" && nuvtest::Exists(path)) modal_.AddAnswers({NUVDlgNotify::YesButton});
    ASSERT_EQ(FileBox(key)->UserChooseFile(path.c_str()), 1) << path;
    // By now the status handler may have asked for the command's release; running it here lets the
    // tests see at once whether the box went with it.
    nuvtest::ProcessDelayedDestructions();
  }
  void Define(const std::string& name, const std::string& parent = "") {
    // The folder for this platform is created on disk as folders/<name>; the other platform gets
    // W:\<name>, which need not exist.
    ASSERT_EQ(nuvtest::DefineDLName(name, MakeFolder("folders/" + name), "W:\\" + name, parent), S_OK);
  }
  // The folder fields of an import line: folder for this platform, other (escaped) for the other one.
  static std::string Fields(const std::string& folder, const std::string& other) {
    return nuvtest::DLNameFoldersText(folder, other, "\t");
  }
  static Strings Names() { return nuvtest::DLNameNames(); }
  // The boxes shown, but the replace questions Choose answered.
  Strings Boxes() const {
    // A box becomes "key: title: text", so one comparison covers which box it was, its heading and
    // its message.
    Strings boxes;
    for (const nuvtest::ModalRecord& box : modal_.Boxes())
      if (box.key != "replace_export") boxes.push_back(box.key + ": " + box.title + ": " + box.text);
    return boxes;
  }

  NUVDlgDialog* window_ = nullptr;
  NUVDlgFrame* frame_ = nullptr;
  NUVFmuDLNameImpExp* command_ = nullptr;
  // Tells whether command_ may still be used.
  NUVCommandRef commandRef_;
  Strings statuses_;
  bool release_ = true;   // the frame releases the command on its status
  // Answers the modal boxes from a script and records them, including the replace questions that
  // Boxes leaves out.
  nuvtest::ScriptedModalHandler modal_;
};

TEST_F(ImpExpTest, TheCommandOpensItsFileBoxAtOnce) {
  struct Case {
    int style;
    const char* key;
    const char* title;
    const char* ok;
    int direction;
  };
  // The last two rows fix the odd styles: 0 has neither direction and runs as an import, while
  // 0x3000 has both 0x1000 and 0x2000 and runs as an export.
  for (const Case& c : {Case{NUVFmuDLNameImpExp::ImportStyle, "FSB_import", "Import DLNames", "Import", 0x1000},
                        Case{NUVFmuDLNameImpExp::ExportStyle, "FSB_export", "Export DLNames", "Export", 0x2000},
                        Case{0, "FSB_import", "Import DLNames", "Import", 0x1000},
                        Case{0x3000, "FSB_export", "Export DLNames", "Export", 0x2000}}) {
    NUVFmuDLNameImpExp* command = Start(c.style);
    EXPECT_EQ(command->GetDirection(), c.direction) << c.style;
    EXPECT_EQ(command->GetFather(), frame_);
    NUVDlgStdFile* box = FileBox(c.key);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), frame_) << c.style;
    // The box is a child window of the frame, but its father is the command, so the two are
    // checked apart.
    EXPECT_EQ(box->GetFather(), command) << c.style;
    EXPECT_EQ(box->GetVisibility(), NUVDialog::Shown);
    EXPECT_EQ(box->GetStyle(), 512u);
    EXPECT_EQ(box->GetTitle().ConvertToChar(), c.title);
    EXPECT_EQ(box->GetOKTitle().ConvertToChar(), c.ok);
    EXPECT_EQ(box->GetFilterCount(), 1);
    EXPECT_EQ(box->GetFilterLabel(0).ConvertToChar(), "txt");
    EXPECT_EQ(box->GetFilterPatternAt(0).ConvertToChar(), "*.txt");
    EXPECT_EQ(box->GetActiveFilterIndex(), 0);
    EXPECT_EQ(box->GetFilterPattern().ConvertToChar(), "*.txt");
    // Released, the command takes its box with it.
    command->RequestDelayedDestruction();
    nuvtest::ProcessDelayedDestructions();
    // The search must find nothing before the next row, as two of the rows share each key.
    EXPECT_EQ(window_->Find(c.key), nullptr) << c.style;
  }
}

TEST_F(ImpExpTest, CancelSendsStatusZeroAndLeavesTheBoxToTheFather) {
  // The command has to survive its status here, or the box could not be looked at after the
  // cancel.
  release_ = false;
  for (int style : {NUVFmuDLNameImpExp::ImportStyle, NUVFmuDLNameImpExp::ExportStyle}) {
    const char* key = style == NUVFmuDLNameImpExp::ImportStyle ? "FSB_import" : "FSB_export";
    Start(style);
    NUVDlgStdFile* box = FileBox(key);
    ASSERT_EQ(box->UserPressCancel(), 1);
    EXPECT_EQ(box->GetVisibility(), NUVDialog::Hidden);
    // The cancel hands the hidden box from the command to the frame as its father; the command's
    // release still takes it away, as the check below shows.
    EXPECT_EQ(box->GetFather(), frame_);
    // Released, the command takes its box with it.
    command_->RequestDelayedDestruction();
    nuvtest::ProcessDelayedDestructions();
    EXPECT_FALSE(commandRef_.IsAlive());
    EXPECT_EQ(window_->Find(key), nullptr);
  }
  // Both runs add to the same list, the import first. A cancelled import sends empty name lists.
  EXPECT_EQ(statuses_, (Strings{"import 0 imported: existed:", "export 0"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImpExpTest, ClosingTheBoxCancels) {
  Start(NUVFmuDLNameImpExp::ExportStyle);
  // Closing the window must give the same status 0 as the Cancel button.
  ASSERT_EQ(FileBox("FSB_export")->UserCloseWindow(), 1);
  EXPECT_EQ(statuses_, Strings{"export 0"});
}

struct ExportNameCase {
  const char* chosen;
  const char* written;
};

class ImpExpExportName : public ImpExpTest, public ::testing::WithParamInterface<ExportNameCase> {};

TEST_P(ImpExpExportName, WritesToTheNameWithTxtAppendedUnlessItEndsInTxt) {
  Define("A");
  Define("B", "A");
  MakeFolder("out");
  // Only the folder is made, so no replace question comes up and Choose queues no answer.
  const std::string chosen = InHome(std::string("out/") + GetParam().chosen);  // a new file
  Start(NUVFmuDLNameImpExp::ExportStyle);
  Choose("FSB_export", chosen);
  const std::string written = InHome(std::string("out/") + GetParam().written);
  ASSERT_TRUE(nuvtest::Exists(written)) << GetParam().chosen;
  const std::string content = nuvtest::ReadFile(written);
  EXPECT_NE(content.find("A\t"), std::string::npos) << content;
  // The newline in front ties the match to the start of a line, and the header line above the
  // definitions makes it work for the first one too. B has A as its parent, so A must come first
  // for an import to find it.
  EXPECT_LT(content.find("\nA\t"), content.find("\nB\t")) << "parents first";
  // Status 2 says that the export ran to its end, not that it succeeded: the failing exports below
  // send it as well. Success shows in the written file and in the absence of boxes.
  EXPECT_EQ(statuses_, Strings{"export 2"});
  EXPECT_TRUE(Boxes().empty());
}

// The ending is compared with its case: "list.TXT" does not count as ending in .txt and becomes
// "list.TXT.txt".
INSTANTIATE_TEST_SUITE_P(Names, ImpExpExportName, ::testing::Values(
    ExportNameCase{"list", "list.txt"}, ExportNameCase{"list.TXT", "list.TXT.txt"},
    ExportNameCase{"list.txt", "list.txt"}));

TEST_F(ImpExpTest, OKWithoutAChoiceOpensNothingAndSaysSo) {
  Define("A");
  Start(NUVFmuDLNameImpExp::ExportStyle);
  // No path was chosen, so the name handed on is empty.
  ASSERT_EQ(FileBox("FSB_export")->UserPressOK(), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(Boxes(), Strings{"error_export: Error Export DLNames: Cannot open this file.\nYou must enter a different "
                             "file name."});
  // Appending the ending to an empty name would give a file called ".txt" in the current folder;
  // none may appear.
  EXPECT_FALSE(nuvtest::Exists(".txt"));
  // The failed export ends its run and sends its status, while the failed import below sends none
  // and waits.
  EXPECT_EQ(statuses_, Strings{"export 2"});
  // An import the same way: the box stays for another choice.
  Start(NUVFmuDLNameImpExp::ImportStyle);
  ASSERT_EQ(FileBox("FSB_import")->UserPressOK(), 1);
  // The export's box is still recorded, so the import's is the last one.
  EXPECT_EQ(Boxes().back(), "error_import: Error Import DLNames: Cannot open this file.\nYou must enter a different "
                            "file name.");
  // Still the export's status alone. The waiting import command is released by TearDown.
  EXPECT_EQ(statuses_.size(), 1u);
}

TEST_F(ImpExpTest, ExportWithNoDLNameSaysNothingToExport) {
  // The file exists beforehand, so the replace question is asked and answered before the export
  // finds nothing to write.
  const std::string chosen = MakeFile("out/list.txt");
  Start(NUVFmuDLNameImpExp::ExportStyle);
  Choose("FSB_export", chosen);
  EXPECT_EQ(Boxes(), Strings{"error_export: Error Export DLNames: Nothing To Export."});
  // The same style as the import errors carry; the warnings about existing names use 0x08000200.
  EXPECT_EQ(modal_.Boxes().back().style, 0x10000200u);  // after the replace question
  EXPECT_EQ(statuses_, Strings{"export 2"});
}

// An export over a file that exists asks first, naming it, with No the default: No leaves the file
// and the box as they were, Yes writes the export.
TEST_F(ImpExpTest, AnExportReplacesAFileThatExistsOnlyAfterYes) {
  Define("PROJ");
  const std::string chosen = MakeFile("out/list.txt", "kept\n");
  Start(NUVFmuDLNameImpExp::ExportStyle);
  // Called directly and not through Choose, which would queue a Yes; with no answer in the script
  // the question gets its default.
  ASSERT_EQ(FileBox("FSB_export")->UserChooseFile(chosen.c_str()), 1);
  ASSERT_EQ(modal_.Boxes().size(), 1u);
  EXPECT_EQ(modal_.Boxes()[0].key, "replace_export");
  EXPECT_EQ(modal_.Boxes()[0].text, "list.txt already exists.\nDo you want to replace it?");
  // Checked while the run is still open: asking must not have touched the file.
  EXPECT_EQ(nuvtest::ReadFile(chosen), "kept\n");
  EXPECT_EQ(statuses_, Strings{}) << "the export goes on: the box stays open";
  EXPECT_EQ(FileBox("FSB_export")->GetVisibility(), NUVDialog::Shown);
  // The second choice of the same file goes through Choose, which queues the Yes.
  Choose("FSB_export", chosen);
  EXPECT_NE(nuvtest::ReadFile(chosen).find("PROJ"), std::string::npos);
  EXPECT_EQ(statuses_, Strings{"export 2"});
}

TEST_F(ImpExpTest, NothingToExportWinsOverAWriteError) {
  const std::string chosen = MakeFile("out/list.txt");
  Start(NUVFmuDLNameImpExp::ExportStyle);
  NUVFaultFailNth(NUVFaultOp::Write, 0, ENOSPC);
  Choose("FSB_export", chosen);
  NUVFaultReset();
  EXPECT_EQ(Boxes(), Strings{"error_export: Error Export DLNames: Nothing To Export."});
}

// The state of the registry before the export. DamagedStore starts with two DLNames and then has
// its store file overwritten with a line that is no definition.
enum class Workspace { TwoDLNames, NoDLName, DamagedStore };

struct ExportFailure {
  const char* what;
  Workspace workspace;
  NUVFaultOp op;
  // The fault hits the nth call of op, counted from the moment it is set.
  int nth;  // 0: no fault
  int err;
  const char* text;
};

class ImpExpExportFailure : public ImpExpTest, public ::testing::WithParamInterface<ExportFailure> {};

// Every error shown leaves the file chosen as it was: an export that fails never replaces it.
TEST_P(ImpExpExportFailure, IsShownTheRunEndsAndTheChosenFileKeepsWhatItHeld) {
  const ExportFailure& c = GetParam();
  if (c.workspace != Workspace::NoDLName) {
    Define("A");
    Define("B");
  }
  // Written after the definitions, which would otherwise have changed the store again.
  if (c.workspace == Workspace::DamagedStore) nuvtest::WriteFile(StorePath(), "A\tnot a definition\n");
  const std::string previous = "an earlier export\n";
  const std::string chosen = MakeFile("out/list.txt", previous);
  Start(NUVFmuDLNameImpExp::ExportStyle);
  // Set after the workspace, the old file and the box are ready, so their own opens and writes do
  // not use up the count: the third write is the export's third.
  if (c.nth) NUVFaultFailNth(c.op, c.nth, c.err);
  Choose("FSB_export", chosen);
  // Cleared before the checks, which read files themselves.
  NUVFaultReset();
  EXPECT_EQ(Boxes(), Strings{std::string("error_export: Error Export DLNames: ") + c.text}) << c.what;
  EXPECT_EQ(statuses_, Strings{"export 2"}) << c.what;
  // Unlike a failed import, a failed export closes its box.
  EXPECT_EQ(window_->Find("FSB_export"), nullptr) << c.what;
  // The old text must survive even a failure at the close. The rename case shows how: the chosen
  // name is replaced by a last step, after the new text has been written out.
  EXPECT_EQ(nuvtest::ReadFile(chosen), previous) << c.what;
}

// Shared by the failed write, flush and rename. A full disk is told apart by its error code:
// ENOSPC gives "Disk Full." for the same write or flush that gives this text with EIO.
const char* const kCannotWrite = "Cannot write to this file.\nYou must enter a different file name.";

INSTANTIATE_TEST_SUITE_P(Failures, ImpExpExportFailure, ::testing::Values(
    ExportFailure{"no write access to the folder", Workspace::TwoDLNames, NUVFaultOp::Open, 1, EACCES,
                  "Cannot open this file.\nYou must enter a different file name."},
    // The header and the first definition are written, the second is not.
    ExportFailure{"disk full", Workspace::TwoDLNames, NUVFaultOp::Write, 3, ENOSPC, "Disk Full."},
    ExportFailure{"write error", Workspace::TwoDLNames, NUVFaultOp::Write, 3, EIO, kCannotWrite},
    // The host writes the file out when it is closed.
    ExportFailure{"disk full at the close", Workspace::TwoDLNames, NUVFaultOp::Flush, 1, ENOSPC, "Disk Full."},
    ExportFailure{"the close's flush fails", Workspace::TwoDLNames, NUVFaultOp::Flush, 1, EIO, kCannotWrite},
    ExportFailure{"the close's rename fails", Workspace::TwoDLNames, NUVFaultOp::Rename, 1, EACCES, kCannotWrite},
    ExportFailure{"no DLName", Workspace::NoDLName, NUVFaultOp::Open, 0, 0, "Nothing To Export."},
    ExportFailure{"a damaged store", Workspace::DamagedStore, NUVFaultOp::Open, 0, 0, "Nothing To Export."}),
    [](const ::testing::TestParamInfo<ExportFailure>& info) {
      std::string name;
      // Test names may hold letters, digits and underscores, so the rest is replaced: "the close's
      // flush fails" becomes the_close_s_flush_fails. Two descriptions that differ in punctuation
      // alone would clash. The cast keeps isalnum within the range it is defined for.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(ImpExpTest, ImportDefinesTheFilesDLNames) {
  const std::string a = InHome("folders/A");
  const std::string b = InHome("folders/B");
  // The backslash is escaped twice, for C++ and for the file: the file holds W:\\a, which stands
  // for W:\a. The last field of B's line names its parent A.
  const std::string file = MakeFile("in/list.txt", "A\t" + Fields(a, "W:\\\\a") + "\nB\t" + Fields(b, "W:\\\\b") + "\tA\n");
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", file);
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
  // Status 2 with both names as imported; an import that meets existing names sends 1 instead, and
  // a cancel sends 0.
  EXPECT_EQ(statuses_, Strings{"import 2 imported:A,B existed:"});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(window_->Find("FSB_import"), nullptr);
}

// A file saved by an editor that begins it with a UTF-8 byte-order mark: the first DLName is PROJ.
TEST_F(ImpExpTest, AByteOrderMarkIsNoPartOfTheFirstName) {
  const std::string proj = InHome("folders/PROJ");
  // The first three bytes are the mark in UTF-8. The P that follows is no hexadecimal digit, so it
  // ends the escape and starts the name.
  const std::string file = MakeFile("in/list.txt", "\xEF\xBB\xBFPROJ\t" + Fields(proj, "W:\\\\proj") + "\n");
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", file);
  EXPECT_EQ(Names(), Strings{"PROJ"});
  // A name with the mark left in could look right when printed, but it would not be found under
  // PROJ.
  EXPECT_TRUE(NUVDLNameIsKnown(NUVUnicodeString("PROJ")));
  EXPECT_EQ(statuses_, Strings{"import 2 imported:PROJ existed:"});
  EXPECT_TRUE(Boxes().empty());
}

struct ExistingCase {
  const char* mode;
  const char* warning;
};

class ImpExpExisting : public ImpExpTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ImpExpExisting, NamesTheDLNamesThatExisted) {
  ::setenv("NUV_SETTINGS_MODE", GetParam().mode, 1);
  // Makes A a known name, so the file's first line meets it with another folder, while N is new.
  Define("A");
  const std::string file = MakeFile(
      "in/list.txt", "A\t" + Fields(InHome("elsewhere"), "W:\\\\x") + "\nN\t" + Fields(InHome("n"), "W:\\\\n") + "\n");
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", file);
  EXPECT_EQ(Boxes(), Strings{std::string("error_import: Warning Import DLNames: ") + GetParam().warning + "\nA"})
      << GetParam().mode;
  EXPECT_EQ(modal_.Boxes()[0].style, 0x08000200u);
  // The status is the same in every mode: A counts as existing even where the warning says that it
  // was overwritten, and the imported list holds N alone.
  EXPECT_EQ(statuses_, Strings{"import 1 imported:N existed:A"}) << GetParam().mode;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImpExpExisting, ::testing::Values(
    ExistingCase{"u", "One or several dlname(s) allready exist.\nThese items are not imported."},
    ExistingCase{"U", "One or several dlname(s) allready exist.\nThese items are overwritten (Administrator mode)."},
    ExistingCase{"a", "One or several dlname(s) allready exist.\nThese items are overwritten (Administrator mode)."}));

TEST_F(ImpExpTest, TwelveRefusalsListTheFirstNine) {
  std::string content;
  std::string expected = "error_import: Warning Import DLNames: One or several dlname(s) cannot be imported.\nThese "
                         "items are ignored.";
  for (int i = 1; i <= 12; ++i) {
    // The star is what makes the name unfit for a DLName; the folders on the line are well formed.
    const std::string name = "BAD*" + std::to_string(i);
    content += name + "\t/tmp/bad\tW:\\\\bad\n";
    // The message must stop after BAD*9, with no word of the three names left out.
    if (i <= 9) expected += "\n" + name;
  }
  // A good line after the refused ones shows that the import carries on past them.
  content += "GOOD\t" + Fields(InHome("good"), "W:\\\\good") + "\n";
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", MakeFile("in/list.txt", content));
  EXPECT_EQ(Boxes(), Strings{expected});
  EXPECT_EQ(Names(), Strings{"GOOD"});
  // Refusals alone do not lower the status: it stays 2, and the refused names are told to the user
  // but not to the father.
  EXPECT_EQ(statuses_, Strings{"import 2 imported:GOOD existed:"});
}

TEST_F(ImpExpTest, ExistingAndRefusedNamesAreBothTold) {
  Define("A");
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", MakeFile("in/list.txt", "A\t/tmp/a\tW:\\\\a\nBAD*\t/tmp/b\tW:\\\\b\n"));
  // Two separate boxes, the existing names before the refused ones, and not one merged list.
  EXPECT_EQ(Boxes(), (Strings{"error_import: Warning Import DLNames: One or several dlname(s) allready exist.\nThese "
                              "items are not imported.\nA",
                              "error_import: Warning Import DLNames: One or several dlname(s) cannot be imported.\n"
                              "These items are ignored.\nBAD*"}));
  // The existing A brings the status to 1; BAD* appears in neither list.
  EXPECT_EQ(statuses_, Strings{"import 1 imported: existed:A"});
}

struct ImportErrorCase {
  const char* what;
  const char* content;   // null: the file cannot be opened
  const char* text;
};

class ImpExpImportError : public ImpExpTest, public ::testing::WithParamInterface<ImportErrorCase> {};

TEST_P(ImpExpImportError, IsShownAndTheBoxStaysOpenForAnotherChoice) {
  const ImportErrorCase& c = GetParam();
  // The file is made even in the case that cannot be opened; there the failure comes from the
  // fault set below.
  const std::string file = MakeFile("in/list.txt", c.content ? c.content : "");
  Start(NUVFmuDLNameImpExp::ImportStyle);
  // Set after the file and the box are made, so the first open counted is the one of the import.
  // The second choice below opens normally without a reset.
  if (!c.content) NUVFaultFailNth(NUVFaultOp::Open, 1, EACCES);
  Choose("FSB_import", file);
  EXPECT_EQ(Boxes(), Strings{std::string("error_import: Error Import DLNames: ") + c.text}) << c.what;
  EXPECT_EQ(modal_.Boxes()[0].style, 0x10000200u);
  // The father hears nothing of a failed attempt; its single status comes when the run ends.
  EXPECT_TRUE(statuses_.empty()) << c.what;
  NUVDlgStdFile* box = FileBox("FSB_import");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetVisibility(), NUVDialog::Shown);
  // The command keeps the box for the next choice, whereas a cancel would have passed it to the
  // frame.
  EXPECT_EQ(box->GetFather(), command_);
  // The next choice is a good file: the run ends.
  Choose("FSB_import", MakeFile("in/good.txt", "G\t" + Fields(InHome("g"), "W:\\\\g") + "\n"));
  EXPECT_EQ(statuses_, Strings{"import 2 imported:G existed:"}) << c.what;
}

// Blank lines and lines starting with # hold no definition, so a file made of them counts as
// empty.
INSTANTIATE_TEST_SUITE_P(Errors, ImpExpImportError, ::testing::Values(
    ImportErrorCase{"cannot be opened", nullptr, "Cannot open this file.\nYou must enter a different file name."},
    ImportErrorCase{"empty", "", "The file is empty.\nYou must enter a different name."},
    ImportErrorCase{"comments only", "# nothing here\n\n", "The file is empty.\nYou must enter a different name."}));

#ifndef _WIN32
// A named pipe chosen for import: refused at once as a file that cannot be opened (reading it would
// wait for a writer for ever), and the box stays open for another choice.
TEST_F(ImpExpTest, ANamedPipeIsRefusedAtOnce) {
  const std::string pipe = InHome("in/pipe.txt");
  // mkfifo does not create missing folders, so the folder comes first.
  std::filesystem::create_directories(InHome("in"));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", pipe);
  EXPECT_EQ(Boxes(), Strings{"error_import: Error Import DLNames: Cannot open this file.\nYou must enter a different file name."});
  // No status yet: the command goes on waiting, and TearDown releases it.
  EXPECT_TRUE(statuses_.empty());
  NUVDlgStdFile* box = FileBox("FSB_import");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetVisibility(), NUVDialog::Shown);
}
#endif

TEST_F(ImpExpTest, BinaryOrMalformedLinesAreRefusedAndNamed) {
  // The length of 5 is given because the text holds a zero byte, at which a plain literal would
  // end. The second line has no tab and so lacks the folder fields.
  const std::string content = std::string("\x01\x02\x00\xff\n", 5) + "only one field\n" + "OK\t" + Fields(InHome("ok"), "W:\\\\ok") + "\n";
  Start(NUVFmuDLNameImpExp::ImportStyle);
  Choose("FSB_import", MakeFile("in/list.txt", content));
  ASSERT_EQ(Boxes().size(), 1u);
  // Finding the text at position 0 tests the beginning alone; how unprintable bytes are shown is
  // left to the refused-line cases.
  EXPECT_EQ(Boxes()[0].rfind("error_import: Warning Import DLNames: One or several dlname(s) cannot be imported.", 0), 0u);
  EXPECT_NE(Boxes()[0].find("\nonly one field"), std::string::npos);
  EXPECT_EQ(Names(), Strings{"OK"});
}

// A refused line is named by its text, with what would act on a terminal written out.
struct RefusedLine {
  const char* what;
  // A std::string and not a char pointer, as one case holds a zero byte inside the line.
  std::string line;
  const char* shown;
};

class ImpExpRefusedLine : public ImpExpTest, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(ImpExpRefusedLine, IsNamedWithItsControlCharactersEscaped) {
  const RefusedLine& c = GetParam();
  Start(NUVFmuDLNameImpExp::ImportStyle);
  // The refused line comes first and a good one follows, so the registry shows that the import
  // went on.
  Choose("FSB_import", MakeFile("in/list.txt", c.line + "\nOK\t" + Fields(InHome("ok"), "W:\\\\ok") + "\n"));
  EXPECT_EQ(Boxes(), Strings{std::string("error_import: Warning Import DLNames: One or several dlname(s) cannot be "
                                         "imported.\nThese items are ignored.\n") + c.shown})
      << c.what;
  EXPECT_EQ(Names(), Strings{"OK"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ImpExpRefusedLine,
    ::testing::Values(RefusedLine{"a terminal title", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
                      RefusedLine{"a carriage return inside", "one\rtwo", "one\\x0Dtwo"},
                      RefusedLine{"a C1 control", "csi \xC2\x9B" "2J", "csi \\u009B2J"},
                      RefusedLine{"a NUL and a byte that is not UTF-8", std::string("a\x00\xFF", 3), "a\\x00\\xFF"},
                      RefusedLine{"a tab and text", "one\tfield", "one\tfield"}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) {
      std::string name;
      // Replaces what a test name may not hold: "a C1 control" becomes a_C1_control.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
