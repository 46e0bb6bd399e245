// The file menu's services to the file dialog: file types and their rows, Save As formats, and the
// current directory each environment remembers.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDocumentSession.h"
#include "NUVFaultSeam.h"
#include "NUVFmuChildProcess.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuServices.h"
#include "NUVTestSupport.h"

namespace {

// Turns a list into plain strings, so that one comparison covers length, order and content, and
// gtest can print both sides when they differ.
std::vector<std::string> Texts(const NUVListValNUVUnicodeString& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.ConvertToChar());
  return out;
}

NUVListValNUVUnicodeString List(std::initializer_list<const char*> items) {
  NUVListValNUVUnicodeString list;
  for (const char* s : items) list.Append(s);
  return list;
}

// What the file dialog's type test keeps of a pattern: "*" removed, cut at ";", lower case.
std::vector<std::string> TypeTokens(const NUVUnicodeString& pattern) {
  // Each UTF-16 unit is cut down to one char, which is right for the ASCII patterns used in these
  // tests.
  std::vector<std::string> tokens;
  std::string text;
  for (char16_t c : pattern.Units())
    if (c != u'*') text += static_cast<char>(c);
  // "*.stp;*.step" has become ".stp;.step", ten characters. The first piece ends at 4, the next
  // starts at 5 and ends at 10, and pos = 11 ends the loop.
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    // Empty pieces, as from a ';' at the end, give no token.
    if (end > pos) tokens.push_back(NUVUnicodeString(text.substr(pos, end - pos).c_str()).Lowered().ConvertToChar());
    pos = end + 1;
  }
  return tokens;
}

}  // namespace

TEST(FmuServicesFilters, FileSelectionRowsStartWithAllFilesAndNameEachType) {
  NUVListValNUVUnicodeString extensions, labels, patterns;
  ASSERT_EQ(NUVFmuServices::ListAvailableExtensions(extensions, 1), S_OK);
  EXPECT_EQ(Texts(extensions), (std::vector<std::string>{"prt", "asm", "drw", "stp", "step", "stl", "pdf", "txt"}));

  // The last argument asks for the "All Files" row. Eight extensions give seven type rows, because
  // stp and step share one, and the first row makes eight again.
  int rows = NUVFmuServices::ComputeDefaultFilters(extensions, labels, patterns, 1);
  EXPECT_EQ(rows, 8);
  // After "All Files" the rows are sorted by label and no longer follow the order of the
  // extensions.
  EXPECT_EQ(Texts(labels), (std::vector<std::string>{"All Files (*.*)", "Document (*.pdf)", "Drawing (*.drw)",
                                                     "Exchange (*.stp;*.step)", "Mesh (*.stl)", "Part (*.prt)",
                                                     "Product (*.asm)", "Text (*.txt)"}));
  // Patterns run in step with labels: the same position in both lists is one row of the dialog.
  EXPECT_EQ(Texts(patterns), (std::vector<std::string>{"*.*", "*.pdf", "*.drw", "*.stp;*.step", "*.stl", "*.prt",
                                                       "*.asm", "*.txt"}));
  // Each pattern gives the file dialog's type test the tokens it needs: "." accepts every file,
  // ".stp" and ".step" the exchange files.
  EXPECT_EQ(TypeTokens(patterns[1]), (std::vector<std::string>{"."}));
  // Lists count from 1, so this is the Exchange row.
  EXPECT_EQ(TypeTokens(patterns[4]), (std::vector<std::string>{".stp", ".step"}));
  // The first row stands for no particular extension.
  EXPECT_TRUE(NUVFmuServices::GetExtensionFromFilter(patterns[1]).IsEmpty());
}

TEST(FmuServicesFilters, RowsFollowTheGivenExtensions) {
  NUVListValNUVUnicodeString labels, patterns;
  // "TXT" and "txt" fall together into one row in lower case, Exchange names just the extension it
  // was given, and the unknown "xyz" gets a label made from itself. The 0 leaves "All Files" out.
  EXPECT_EQ(NUVFmuServices::ComputeDefaultFilters(List({"TXT", "step", "xyz", "txt"}), labels, patterns, 0), 3);
  EXPECT_EQ(Texts(labels), (std::vector<std::string>{"Exchange (*.step)", "Text (*.txt)", "xyz file (*.xyz)"}));
  EXPECT_EQ(Texts(patterns), (std::vector<std::string>{"*.step", "*.txt", "*.xyz"}));

  // Both lists still hold three rows; a single one afterwards shows that the call replaces them
  // and does not append.
  EXPECT_EQ(NUVFmuServices::ComputeDefaultFilters(NUVListValNUVUnicodeString(), labels, patterns, 1), 1);
  EXPECT_EQ(Texts(labels), (std::vector<std::string>{"All Files (*.*)"}));
}

TEST(FmuServicesFilters, ExtensionFromFilter) {
  struct Case { const char* pattern; const char* extension; };
  // The first extension of a pattern counts, without blanks, '*' and '.' in front. If a wildcard
  // is left in it, as in "*.p*", there is no single extension and the answer is empty. Upper and
  // lower case stay as given.
  const Case cases[] = {
      {"*.prt", "prt"}, {"*.stp;*.step", "stp"}, {"part", "part"}, {".drw", "drw"}, {" *.txt ", "txt"},
      {"*.*", ""},      {"*", ""},               {"", ""},         {"*.p*", ""},     {"*.?rt", ""},
      {"*.PrT", "PrT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NUVFmuServices::GetExtensionFromFilter(c.pattern).ConvertToChar(), c.extension) << c.pattern;
}

TEST(FmuServicesSaveAs, FormatsOfEachDocumentType) {
  struct Case { const char* type; std::vector<std::string> labels; std::vector<std::string> patterns; };
  // The document's own format comes first in each row set, ahead of the formats it can be exported
  // to; the check on patterns[1] below relies on this.
  const Case cases[] = {
      {"Part", {"Part (*.prt)", "Exchange (*.stp)", "Mesh (*.stl)"}, {"*.prt", "*.stp", "*.stl"}},
      {"Product", {"Product (*.asm)", "Exchange (*.stp)"}, {"*.asm", "*.stp"}},
      {"Drawing", {"Drawing (*.drw)", "Document (*.pdf)"}, {"*.drw", "*.pdf"}},
      {"Text", {"Text (*.txt)"}, {"*.txt"}},
  };
  NUVDocumentSession& session = NUVDocumentSession::GetSession();
  for (const Case& c : cases) {
    NUVDocument* document = nullptr;
    ASSERT_EQ(session.NewDocument(c.type, document), S_OK) << c.type;
    NUVListValNUVUnicodeString labels, formats, patterns;
    // The formats filled here are the input of GetSaveAsFormats, so the two calls have to run in
    // this order.
    EXPECT_EQ(NUVFmuServices::GetExpTypMngrFormats(document, labels, formats), S_OK) << c.type;
    EXPECT_EQ(NUVFmuServices::GetSaveAsFormats(document, formats, patterns), S_OK) << c.type;
    EXPECT_EQ(Texts(labels), c.labels) << c.type;
    EXPECT_EQ(Texts(patterns), c.patterns) << c.type;
    // The first row's extension is the document's own.
    EXPECT_EQ(NUVFmuServices::GetExtensionFromFilter(patterns[1]), document->GetExtension()) << c.type;
  }
  // The session is shared by the whole process; documents left open would still be there for the
  // next test.
  session.CloseAll();
}

TEST(FmuServicesSaveAs, OffersOnlyFormatsTheDocumentCanBeSavedAs) {
  NUVDocument* text = nullptr;
  ASSERT_EQ(NUVDocumentSession::GetSession().NewDocument("Text", text), S_OK);
  NUVListValNUVUnicodeString patterns = List({"stale"}), labels, formats;
  // A Text document cannot be saved as "prt", so that one drops out. "txt" repeats "TXT" but for
  // case, and the first spelling is kept: "*.TXT". The old entry "stale" is gone too.
  EXPECT_EQ(NUVFmuServices::GetSaveAsFormats(text, List({"prt", "TXT", "txt"}), patterns), S_OK);
  EXPECT_EQ(Texts(patterns), (std::vector<std::string>{"*.TXT"}));
  // Without a document the call fails and also empties the patterns left from the call above.
  EXPECT_EQ(NUVFmuServices::GetSaveAsFormats(nullptr, List({"txt"}), patterns), E_INVALIDARG);
  EXPECT_TRUE(patterns.IsEmpty());
  EXPECT_EQ(NUVFmuServices::GetExpTypMngrFormats(nullptr, labels, formats), E_INVALIDARG);
  NUVDocumentSession::GetSession().CloseAll();
}

class FmuServicesCurrentDirectory : public NUVWorkspaceTest {};

// Another session sets the current directory of an environment: VALUE ENVIRONMENT; 0 when it went well.
NUV_CHILD_STEP(SetCurrentDirectory) {
  // The value comes first and the environment second, the order of SetFmuCurrentDirectory itself.
  return NUVFmuServices::SetFmuCurrentDirectory(args[0].c_str(), args[1].c_str()) == S_OK ? 0 : 1;
}

// Another session reads the current directory of environment ENVIRONMENT; 0 when it is VALUE.
NUV_CHILD_STEP(HasCurrentDirectory) {
  // Takes its arguments the other way round from SetCurrentDirectory: environment first, then the
  // value.
  return NUVFmuServices::GetFmuCurrentDLName(args[0].c_str()) == NUVUnicodeString(args[1].c_str()) ? 0 : 1;
}

// Session SESSION records a current directory for each of COUNT environments of its own; the number
// of failed writes.
NUV_CHILD_STEP(RecordCurrentDirectories) {
  int failures = 0;
  for (int e = 0; e < std::stoi(args[1]); ++e) {
    // The session number is part of the name, so no two sessions write the same environment.
    // Session 0 stores "DIREnv0_3" for "Env0_3"; if that is missing later, another session's write
    // has displaced it.
    std::string env = "Env" + args[0] + "_" + std::to_string(e);
    failures += NUVFmuServices::SetFmuCurrentDirectory(("DIR" + env).c_str(), env.c_str()) != S_OK;
  }
  return failures;
}

TEST_F(FmuServicesCurrentDirectory, AnswersExactlyWhatWasStoredInALaterProcess) {
  using NUVFmu::NUVFmuDLNameDocEnv;
  EXPECT_TRUE(NUVFmuServices::GetFmuCurrentDLName(NUVFmuDLNameDocEnv).IsEmpty());

  // Blanks at the ends, '=', backslash, newline, UTF-8 and a byte that is not valid UTF-8 must all
  // come back as stored. The last literal is split because the 'b' of "bytes" would otherwise be
  // read as part of the hex escape.
  const char* stored[] = {"PROJ", " lead and trail ", "a=b\\c\nd", "caf\xC3\xA9", "bad\xFF" "bytes"};
  for (const char* value : stored) {
    // A new process writes each value over the one before, and this process must then see the new
    // one although it has just read the old.
    ASSERT_EQ(RunInChildProcess(SetCurrentDirectory, {value, NUVFmuDLNameDocEnv}), 0) << value;
    EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName(NUVFmuDLNameDocEnv).ConvertToChar(), value);
  }
  // Each environment keeps its own.
  EXPECT_EQ(NUVFmuServices::SetFmuCurrentDirectory("/home/user/models", NUVFmu::NUVFmuFileDocEnv), S_OK);
  EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName(NUVFmu::NUVFmuFileDocEnv).ConvertToChar(), "/home/user/models");
  // Storing a directory for the file environment has left the DLName environment's last value
  // alone.
  EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName(NUVFmuDLNameDocEnv).ConvertToChar(), "bad\xFF" "bytes");

  // An empty text forgets it.
  EXPECT_EQ(NUVFmuServices::SetFmuCurrentDirectory("", NUVFmuDLNameDocEnv), S_OK);
  EXPECT_EQ(RunInChildProcess(HasCurrentDirectory, {NUVFmuDLNameDocEnv, ""}), 0);
  // Without an environment name there is nothing to store the value under, so the call is refused.
  EXPECT_EQ(NUVFmuServices::SetFmuCurrentDirectory("PROJ", ""), E_INVALIDARG);
}

TEST_F(FmuServicesCurrentDirectory, AFailedWriteIsReportedAndTheStoredValueStays) {
  using NUVFmu::NUVFmuDLNameDocEnv;
  ASSERT_EQ(NUVFmuServices::SetFmuCurrentDirectory("KEPT", NUVFmuDLNameDocEnv), S_OK);
  // Armed after "KEPT" is stored, so it is the write of "LOST" that fails. ENOSPC from the rename
  // comes out as the code for a full disk.
  NUVFaultFailNth(NUVFaultOp::Rename, 1, ENOSPC);
  EXPECT_EQ(NUVFmuServices::SetFmuCurrentDirectory("LOST", NUVFmuDLNameDocEnv), NUV_E_DISK_FULL);
  NUVFaultReset();
  // The old value holds in this session as well, unlike the list of last selected paths, which
  // keeps an unsaved entry in memory.
  EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName(NUVFmuDLNameDocEnv).ConvertToChar(), "KEPT");
  EXPECT_EQ(RunInChildProcess(HasCurrentDirectory, {NUVFmuDLNameDocEnv, "KEPT"}), 0);
}

TEST_F(FmuServicesCurrentDirectory, SessionsRecordingAtTheSameTimeLoseNoRecord) {
  // 4 sessions with 12 environments each make 48 records in one store.
  constexpr int kSessions = 4, kEnvironments = 12;
  std::vector<std::vector<std::string>> sessions;
  for (int s = 0; s < kSessions; ++s) sessions.push_back({std::to_string(s), std::to_string(kEnvironments)});
  // Status 0 says that no write reported a failure. It does not show that the records survived the
  // other sessions' writes, so the loops below read back all 48.
  for (int status : RunInChildProcesses(RecordCurrentDirectories, sessions)) EXPECT_EQ(status, 0);
  for (int s = 0; s < kSessions; ++s) {
    for (int e = 0; e < kEnvironments; ++e) {
      std::string env = "Env" + std::to_string(s) + "_" + std::to_string(e);
      EXPECT_EQ(NUVFmuServices::GetFmuCurrentDLName(env.c_str()).ConvertToChar(), "DIR" + env);
    }
  }
}
