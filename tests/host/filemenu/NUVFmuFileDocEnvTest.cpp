// The host's "File" document environment: found by name through the manager, its document ids naming
// the real files that logical and physical paths stand for; and the Save As verifications that look
// at the folder, the session's open documents and the file to be replaced.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVDocEnvManager.h"
#include "NUVDocForUser.h"
#include "NUVDlgNotify.h"
#include "NUVDocumentSession.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVFmuDocGUI.h"
#include "NUVFmuFileDocEnv.h"
#include "NUVIDocId.h"
#include "NUVTestSupport.h"
#include "NUVToolkitTestSupport.h"

namespace {

// Prepares one registered DLName, Parts, over a real folder that holds the file bolt.prt and the
// subfolder sub, and checks path lookup and Save As against it. Lookup tests go through the
// environment manager and reduce each outcome to one string, so success and failure share a table.
// The derived fixture runs the Save As verifications on session documents and records the boxes
// shown. Documents, the environment manager and the workspace outlive a single check, so teardown
// undoes them in that order.
class FileDocEnv : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    folder_ = MakeFolder("parts");
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(folder_, "C:\\parts");
    // A fatal failure here keeps the test body from running, so no test reports misleading lookups
    // against an unregistered name.
    ASSERT_EQ(NUVSetDLNameMultiEx("Parts", folders.unix.c_str(), folders.windows.c_str(), nullptr), S_OK)
        << NUVDLNameLastFailure();
    MakeFile("parts/bolt.prt", "bolt");
    MakeFolder("parts/sub");
  }
  void TearDown() override {
    // Documents close while the environment manager and the workspace files still exist; the base
    // teardown comes last.
    NUVDocumentSession::GetSession().CloseAll();
    NUVFmuDocEnvManager::ReleaseProcessManager();
    NUVWorkspaceTest::TearDown();
  }

  // "location|type" of the id the "File" environment gives for name, or the failure code.
  std::string Lookup(const std::string& name, const std::string& type = "") {
    NUVFmuDocEnv* environment = NUVDocEnvManager::GetEnvironment("File");
    // A deliberately bogus, non-null start value: only a callee that clears its output can satisfy
    // the null check on failure. It is never dereferenced on that path.
    NUVIDocId* id = reinterpret_cast<NUVIDocId*>(1);
    HRESULT rc = NUVFmuGetDocIdFromName(environment, name.c_str(), type.c_str(), id);
    // The environment's reference goes before the id is read, so the id has to stay usable without
    // it.
    if (environment) environment->Release();
    if (FAILED(rc)) {
      EXPECT_EQ(id, nullptr) << name << ": a failed lookup gives no id";
      char text[16];
      snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(rc));
      return text;
    }
    EXPECT_NE(id, nullptr) << name;
    // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
    // string, so null is caught again here.
    if (!id) return "null";
    // The text is built before Release, since that may drop the last reference to the id.
    std::string answer = id->GetLocation().ConvertToChar() + "|" + id->GetType().ConvertToChar();
    id->Release();
    return answer;
  }

  std::string folder_;
};

TEST_F(FileDocEnv, IsMadeOnceByTheManagerAndIsNoOtherEnvironment) {
  NUVFmuDocEnv* first = NUVDocEnvManager::GetEnvironment("File");
  NUVFmuDocEnv* second = NUVDocEnvManager::GetEnvironment("File");
  ASSERT_NE(first, nullptr);
  // Both calls give the same object, yet each handed out its own reference, hence the two releases
  // below.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first->GetMetaObject()->GetName(), "NUVFmuFileDocEnv");
  EXPECT_EQ(NUVDocEnvManager::GetEnvironment("file"), nullptr) << "names are compared exactly";
  first->Release();
  second->Release();
}

TEST_F(FileDocEnv, DocumentIdsNameTheRealFile) {
  const std::string bolt = folder_ + "/bolt.prt";
  const std::string boltId = nuvtest::NativePath(bolt);  // in the system's separators
  struct Case {
    const char* what;
    std::string name, type, expected;
  } cases[] = {
      {"logical path", "dlname://Parts/bolt.prt", "", boltId + "|prt"},
      {"logical path with the caller's type", "dlname://Parts/bolt.prt", "asm", boltId + "|asm"},
      {"physical path", bolt, "", boltId + "|prt"},
      {"no such file", "dlname://Parts/nut.prt", "", "0x80070002"},
      {"unknown DLName", "dlname://Nowhere/bolt.prt", "", "0x80004005"},
      {"a folder is no document", "dlname://Parts/sub", "", "0x80070057"},
      {"empty name", "", "", "0x80070057"},
      {"a relative path names no file", "bolt.prt", "", "0x8007007B"},
#ifdef _WIN32
      // Drive and share paths are absolute here; a drive's path without a separator is taken from that
      // drive's current folder.
      {"a drive path to no file", "C:\\data\\bolt.prt", "", "0x80070002"},
      {"a share path to no file", "\\\\srv\\share\\bolt.prt", "", "0x80070002"},
      {"a path relative to a drive's current folder names no file", "C:bolt.prt", "", "0x8007007B"},
#else
      {"a Windows drive path names no file here", "C:\\data\\bolt.prt", "", "0x8007007B"},
      {"a Windows share path names no file here", "\\\\srv\\share\\bolt.prt", "", "0x8007007B"},
#endif
      {"a path climbing out of its DLName", "dlname://Parts/../Parts/bolt.prt", "", "0x8007007B"},
      {"a path through the DLName's own folder", "dlname://Parts/./bolt.prt", "", "0x8007007B"},
      {"a climb written with backslashes", "dlname://Parts/sub\\..\\bolt.prt", "", "0x8007007B"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(c.name, c.type), c.expected) << c.what;
}

TEST_F(FileDocEnv, LookupOnAnotherEnvironmentOrNoneGivesNoId) {
  // Starts stale, so the null check below proves the output is cleared even when there is no
  // environment to ask.
  NUVIDocId* id = reinterpret_cast<NUVIDocId*>(1);
  EXPECT_EQ(NUVFmuGetDocIdFromName(nullptr, "dlname://Parts/bolt.prt", "", id), E_NOINTERFACE);
  EXPECT_EQ(id, nullptr);
}

class SaveAsVerify : public FileDocEnv {
protected:
  // Runs the verifications 0, 1, 2 as Save As does, each only while the previous one passed; answers
  // the last out value and fills boxes with the keys and texts the user saw.
  int VerifyAll(NUVDocument* document, const std::string& target, std::vector<int> answers = {}) {
    // Lives for one run only, so the recorded boxes and scripted answers never mix with those of
    // an earlier call.
    nuvtest::ScriptedModalHandler handler(answers);
    NUVDocForUser forUser(document);
    forUser.SetFinalStg(target.c_str(), 1);
    NUVFmuDocGUI gui(&forUser);
    int out = 0;
    // A refusal is reported through out while Verify itself still returns S_OK. If kind 0 sets out
    // to 1, the loop ends and kinds 1 and 2 never run.
    for (int kind = 0; kind <= 2 && out == 0; ++kind) EXPECT_EQ(gui.Verify(kind, out), S_OK) << kind;
    boxes_.clear();
    for (const nuvtest::ModalRecord& r : handler.Boxes()) boxes_.push_back(r.key + ": " + r.text);
    return out;
  }
  // The caller does not release the document; it stays in the session until TearDown closes them
  // all.
  NUVDocument* NewPart() {
    NUVDocument* d = nullptr;
    EXPECT_EQ(NUVDocumentSession::GetSession().NewDocument("Part", d), S_OK);
    return d;
  }
  std::vector<std::string> boxes_;
};

TEST_F(SaveAsVerify, NewFileInAnExistingFolderPassesSilently) {
  EXPECT_EQ(VerifyAll(NewPart(), "dlname://Parts/nut.prt"), 0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SaveAsVerify, RefusalsTellTheUserWhy) {
  MakeFile("parts/locked.prt", "x");
  // Removes every write permission, leaving a file that exists but may not be replaced.
  ASSERT_EQ(chmod(InHome("parts/locked.prt").c_str(), 0444), 0);
  struct Case {
    const char* what;
    std::string target;
    std::string box;
  } cases[] = {
      {"missing folder", "dlname://Parts/none/nut.prt", "error: The folder of Parts/none/nut.prt does not exist."},
      {"unknown DLName", "dlname://Nowhere/nut.prt", "error: The folder of Nowhere/nut.prt does not exist."},
      {"a folder", "dlname://Parts/sub", "error: Parts/sub is a folder, not a document."},
      {"read-only file", "dlname://Parts/locked.prt", "error: Parts/locked.prt is read-only and cannot be replaced."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerifyAll(NewPart(), c.target), 1) << c.what;
    // Comparing the whole list also proves that exactly one box appeared, with no replace question
    // after the refusal.
    EXPECT_EQ(boxes_, std::vector<std::string>{c.box}) << c.what;
  }
}

TEST_F(SaveAsVerify, ReplacingAnExistingFileAsksTheUser) {
  const std::string question = "question: Parts/bolt.prt already exists.\nDo you want to replace it?";
  EXPECT_EQ(VerifyAll(NewPart(), "dlname://Parts/bolt.prt", {NUVDlgNotify::YesButton}), 0);
  EXPECT_EQ(boxes_, std::vector<std::string>{question});
  // Verification writes nothing, so bolt.prt is still there and the same question returns; only
  // the answer turns the result from 0 to 1.
  EXPECT_EQ(VerifyAll(NewPart(), "dlname://Parts/bolt.prt", {NUVDlgNotify::NoButton}), 1);
  EXPECT_EQ(boxes_, std::vector<std::string>{question});
}

TEST_F(SaveAsVerify, TheSameFileOpenUnderItsPhysicalPathIsRefused) {
  NUVDocument* open = nullptr;
  // Opened by physical path but verified below by logical path, so the match has to be made on the
  // file and not on the spelling.
  ASSERT_EQ(NUVDocumentSession::GetSession().OpenDocument((folder_ + "/bolt.prt").c_str(), open), S_OK);
  EXPECT_EQ(VerifyAll(NewPart(), "dlname://Parts/bolt.prt"), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("another document open in this session"), std::string::npos) << boxes_[0];
  // The document saved again in its own file replaces it without a question.
  EXPECT_EQ(VerifyAll(open, "dlname://Parts/bolt.prt"), 0);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
