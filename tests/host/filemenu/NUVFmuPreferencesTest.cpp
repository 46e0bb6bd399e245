// Per-dialog preferences: the key of a dialog, its anchor, and the last DLName kept for it.
#include <gtest/gtest.h>

#include "NUVFmuChildProcess.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuPreferences.h"
#include "NUVTestSupport.h"

namespace {

class FmuPreferences : public NUVWorkspaceTest {};

NUVFmuPreferences* AnchorOf(const char* dialogName) {
  NUVString key;
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, dialogName, key), S_OK);
  NUVFmuPreferences* anchor = nullptr;
  EXPECT_EQ(NUVFmuPreferences::GetAnchor(key, anchor), S_OK);
  return anchor;
}

}  // namespace

TEST_F(FmuPreferences, ADialogKeyNamesItsEnvironmentAndDialog) {
  NUVString key("stale");
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, "FileOpen", key), S_OK);
  EXPECT_EQ(key.Str(), "NUVFmuDLNameDocEnv/FileOpen");
  EXPECT_EQ(NUVFmuPreferences::ComputeKey(nullptr, NUVFmu::NUVFmuDLNameDocEnv, "", key), E_INVALIDARG);
  EXPECT_TRUE(key.IsEmpty());
  NUVFmuPreferences* anchor = AnchorOf("FileOpen");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(AnchorOf("FileOpen"), anchor);   // one anchor per key
  EXPECT_NE(AnchorOf("SaveAs"), anchor);
  EXPECT_EQ(NUVFmuPreferences::GetAnchor("", anchor), E_INVALIDARG);
  EXPECT_EQ(anchor, nullptr);
}

TEST_F(FmuPreferences, TheLastDLNameOfADialogReachesLaterSessions) {
  NUVUnicodeString value("stale");
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(1, value), E_FAIL);
  EXPECT_TRUE(value.IsEmpty());

  ASSERT_EQ(RunInChildProcess([] {
              return AnchorOf("FileOpen")->WritePreference(1, "PROJ") == S_OK &&
                             AnchorOf("SaveAs")->WritePreference(1, "ARCHIVE") == S_OK
                         ? 0
                         : 1;
            }),
            0);
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(1, value), S_OK);
  EXPECT_EQ(value.ConvertToChar(), "PROJ");
  EXPECT_EQ(AnchorOf("SaveAs")->ReadPreference(1, value), S_OK);
  EXPECT_EQ(value.ConvertToChar(), "ARCHIVE");
  EXPECT_EQ(AnchorOf("FileOpen")->ReadPreference(2, value), E_FAIL);   // each type on its own

  ASSERT_EQ(AnchorOf("FileOpen")->WritePreference(1, "SUB"), S_OK);
  EXPECT_EQ(RunInChildProcess([] {
              NUVUnicodeString v;
              return AnchorOf("FileOpen")->ReadPreference(1, v) == S_OK && v == NUVUnicodeString("SUB") ? 0 : 1;
            }),
            0);
}

TEST_F(FmuPreferences, AnyEnvironmentAndDialogNameKeepsItsOwnPreference) {
  const char* dialogs[] = {"#comment-like", " leading blank", "trailing blank ", "a=b", "back\\slash", "tab\there",
                           "new\nline", "caf\xC3\xA9"};
  ASSERT_EQ(RunInChildProcess([&] {
              int failures = 0;
              for (const char* dialog : dialogs) {
                NUVString key;
                NUVFmuPreferences* anchor = nullptr;
                failures += NUVFmuPreferences::ComputeKey(nullptr, "# site env", dialog, key) != S_OK ||
                            NUVFmuPreferences::GetAnchor(key, anchor) != S_OK ||
                            anchor->WritePreference(1, NUVUnicodeString("DLName of ") + dialog) != S_OK;
              }
              return failures;
            }),
            0);
  for (const char* dialog : dialogs) {
    NUVString key;
    NUVFmuPreferences* anchor = nullptr;
    ASSERT_EQ(NUVFmuPreferences::ComputeKey(nullptr, "# site env", dialog, key), S_OK);
    ASSERT_EQ(NUVFmuPreferences::GetAnchor(key, anchor), S_OK);
    NUVUnicodeString value;
    EXPECT_EQ(anchor->ReadPreference(1, value), S_OK) << dialog;
    EXPECT_EQ(value.ConvertToChar(), std::string("DLName of ") + dialog);
  }
}
