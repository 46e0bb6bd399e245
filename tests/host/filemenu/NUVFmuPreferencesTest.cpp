// Per-dialog preferences: the key of a dialog, its anchor, and the last DLName kept for it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVFmuChildProcess.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuPreferences.h"
#include "NUVTestSupport.h"

namespace {

// The tests write a preference in one process and read it in another, so a value that matches has
// gone through storage and not just through the memory of this session.
class FmuPreferences : public NUVWorkspaceTest {};

// Goes the same two steps as the program: dialog name to key, key to anchor. EXPECT is used
// because gtest's ASSERT macros cannot stand in a function that returns a value; a failed step is
// recorded and the function still returns.
NUVFmuPreferences* AnchorOf(const char* dialogName) {
  NUVString key;
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, dialogName, key), S_OK);
  NUVFmuPreferences* anchor = nullptr;
  EXPECT_EQ(NUVFmuPreferences::GetAnchor(key, anchor), S_OK);
  return anchor;
}

// Another session keeps the last DLName of dialogs of an environment: ENVIRONMENT, then DIALOG VALUE
// pairs; 0 when every write went well.
NUV_CHILD_STEP(WriteLastDLNames) {
  // Starts at 1 because args[0] is the environment, and needs i + 1 to exist, so a last dialog
  // without its value is passed over.
  int failures = 0;
  for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
    NUVString key;
    NUVFmuPreferences* anchor = nullptr;
    // The || chain stops at the first step that fails, so a dialog counts once at most and anchor
    // is not used unless GetAnchor answered S_OK.
    failures += NUVFmuPreferences::ComputeKey(nullptr, args[0].c_str(), args[i].c_str(), key) != S_OK ||
                NUVFmuPreferences::GetAnchor(key, anchor) != S_OK ||
                anchor->WritePreference(1, args[i + 1].c_str()) != S_OK;
  }
  return failures;
}

// Another session reads the last DLName of dialog DIALOG; 0 when it is VALUE.
NUV_CHILD_STEP(ReadsLastDLName) {
  NUVUnicodeString value;
  // The conditional takes the whole && as its test: 0 needs both a successful read and the
  // expected value.
  return AnchorOf(args[0].c_str())->ReadPreference(1, value) == S_OK && value == NUVUnicodeString(args[1].c_str()) ? 0 : 1;
}

}  // namespace

TEST_F(FmuPreferences, ADialogKeyNamesItsEnvironmentAndDialog) {
  NUVString key("stale");
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, "FileOpen", key), S_OK);
  EXPECT_EQ(key.Str(), "NUVFmuDLNameDocEnv/FileOpen");
  // The key still holds the text of the call before, so finding it empty shows that a refused
  // dialog name clears the output.
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, "", key), E_INVALIDARG);
  EXPECT_TRUE(key.IsEmpty());
  NUVFmuPreferences* anchor = AnchorOf("FileOpen");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(AnchorOf("FileOpen"), anchor);   // one anchor per key
  EXPECT_NE(AnchorOf("SaveAs"), anchor);
  // The variable holds a good anchor up to here; null afterwards shows that the failing call
  // overwrites it.
  EXPECT_EQ(NUVFmuPreferences::GetAnchor("", anchor), E_INVALIDARG);
  EXPECT_EQ(anchor, nullptr);
}

TEST_F(FmuPreferences, TheLastDLNameOfADialogReachesLaterSessions) {
  NUVUnicodeString value("stale");
  // Nothing has been written yet: the read fails and also clears the old text of value.
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(1, value), E_FAIL);
  EXPECT_TRUE(value.IsEmpty());

  ASSERT_EQ(RunInChildProcess(WriteLastDLNames, {NUVFmu::NUVFmuDLNameDocEnv, "FileOpen", "PROJ", "SaveAs", "ARCHIVE"}), 0);
  // This session has already asked for this preference and failed; the answer must now be the
  // other session's value and not the remembered failure.
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(1, value), S_OK);
  EXPECT_EQ(value.ConvertToChar(), "PROJ");
  EXPECT_EQ(AnchorOf("SaveAs")->ReadPreference(1, value), S_OK);
  EXPECT_EQ(value.ConvertToChar(), "ARCHIVE");
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(2, value), E_FAIL);   // each type on its own

  // The other direction: this session writes and a later one reads, over the value "PROJ" stored
  // before.
  ASSERT_EQ(AnchorOf("FileOpen")->WritePreference(1, "SUB"), S_OK);
  EXPECT_EQ(RunInChildProcess(ReadsLastDLName, {"FileOpen", "SUB"}), 0);
}

TEST_F(FmuPreferences, AnyEnvironmentAndDialogNameKeepsItsOwnPreference) {
  // Characters that a store of text lines could trim or take for syntax: a leading '#', blanks at
  // either end, '=', backslash, tab, newline and bytes beyond ASCII.
  const char* dialogs[] = {"#comment-like", " leading blank", "trailing blank ", "a=b", "back\\slash", "tab\there",
                           "new\nline", "caf\xC3\xA9"};
  std::vector<std::string> written = {"# site env"};
  // The value repeats the dialog's name, so the odd characters are tried in keys and values alike.
  // With eight dialogs the child gets 1 + 2 * 8 = 17 arguments.
  for (const char* dialog : dialogs) written.insert(written.end(), {dialog, std::string("DLName of ") + dialog});
  ASSERT_EQ(RunInChildProcess(WriteLastDLNames, written), 0);
  for (const char* dialog : dialogs) {
    NUVString key;
    NUVFmuPreferences* anchor = nullptr;
    ASSERT_EQ(NUVFmuPreferences::ComputeKey(nullptr, "# site env", dialog, key), S_OK);
    ASSERT_EQ(NUVFmuPreferences::GetAnchor(key, anchor), S_OK);
    // Declared inside the loop so that a value read for the previous dialog cannot be taken for
    // this one's.
    NUVUnicodeString value;
    EXPECT_EQ(anchor->ReadPreference(1, value), S_OK) << dialog;
    EXPECT_EQ(value.ConvertToChar(), std::string("DLName of ") + dialog);
  }
}
