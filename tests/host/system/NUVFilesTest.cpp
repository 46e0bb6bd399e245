// NUVFilesTest.cpp
// What the host's file calls guarantee their callers: a rename never replaces an existing target
// (the safe write still replaces its file).
#include <gtest/gtest.h>

#include <string>

#include "NUVFiles.h"
#include "NUVTestSupport.h"

namespace {

using Files = NUVWorkspaceTest;

TEST_F(Files, RenameNeverReplacesAnExistingTarget) {
  enum Kind { None, File, Folder };
  const struct {
    const char* what;
    Kind source;
    Kind target;
    HRESULT rc;
  } cases[] = {
      {"file to a free name", File, None, S_OK},
      {"file onto a file", File, File, NUV_E_ALREADY_EXISTS},
      {"file onto a folder", File, Folder, NUV_E_ALREADY_EXISTS},
      {"folder to a free name", Folder, None, S_OK},
      {"folder onto an empty folder", Folder, Folder, NUV_E_ALREADY_EXISTS},
      {"folder onto a file", Folder, File, NUV_E_ALREADY_EXISTS},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = "case" + std::to_string(++n);
    const std::string from = dir + "/old", to = dir + "/new";
    MakeFolder(dir);
    if (c.source == File) MakeFile(from, "old content");
    if (c.source == Folder) MakeFile(from + "/inside", "inside");
    if (c.target == File) MakeFile(to, "taken");
    if (c.target == Folder) MakeFolder(to);
    EXPECT_EQ(NUVRenameFile(InHome(from).c_str(), InHome(to).c_str()), c.rc);
    const std::string moved = c.source == File ? to : to + "/inside";
    const std::string kept = c.source == File ? from : from + "/inside";
    if (c.rc == S_OK) {
      EXPECT_FALSE(nuvtest::Exists(InHome(from)));
      EXPECT_EQ(nuvtest::ReadFile(InHome(moved)), c.source == File ? "old content" : "inside");
    } else {
      EXPECT_EQ(nuvtest::ReadFile(InHome(kept)), c.source == File ? "old content" : "inside");
      if (c.target == File) { EXPECT_EQ(nuvtest::ReadFile(InHome(to)), "taken"); }
      if (c.target == Folder) { EXPECT_FALSE(nuvtest::Exists(InHome(to + "/inside"))); }
    }
  }
  EXPECT_TRUE(FAILED(NUVRenameFile(InHome("missing").c_str(), InHome("other").c_str())));
  EXPECT_EQ(NUVRenameFile(nullptr, InHome("other").c_str()), E_INVALIDARG);

  // The safe write keeps replacing the file it writes.
  const std::string written = MakeFile("written.txt", "first");
  ASSERT_EQ(NUVSafeWriteFile(written, "second"), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(written), "second");
}

}  // namespace
