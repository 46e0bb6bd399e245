// Durable appends: the bytes land at the offset, whatever followed it is cut off, and a file shorter
// than the offset or a link in the file's place is refused without a change.
#include <cctype>
#include <unistd.h>

#include "NUVDurableAppend.h"
#include "NUVTestSupport.h"

namespace {

struct AppendCase {
  const char* what;
  const char* before;   // null: no file
  std::uint64_t offset;
  HRESULT expected;
  const char* after;    // the file afterwards
};

class DurableAppend : public NUVWorkspaceTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(DurableAppend, WritesAtTheOffsetAndCutsOffWhatFollowed) {
  const AppendCase& c = GetParam();
  const std::string path = InHome("journal");
  if (c.before) nuvtest::WriteFile(path, c.before);
  NUVFileIdentity identity;
  EXPECT_EQ(NUVAppendDurably(path, c.offset, "new\n", identity), c.expected) << c.what;
  EXPECT_EQ(nuvtest::ReadFile(path), c.after) << c.what;
  if (SUCCEEDED(c.expected)) {
    EXPECT_TRUE(identity.exists) << c.what;
    EXPECT_EQ(identity.size, std::string(c.after).size()) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DurableAppend, ::testing::Values(
    AppendCase{"a new file", nullptr, 0, S_OK, "new\n"},
    AppendCase{"at the end", "old\n", 4, S_OK, "old\nnew\n"},
    AppendCase{"over a torn record", "old\nto", 4, S_OK, "old\nnew\n"},
    AppendCase{"the whole file replaced", "stale\n", 0, S_OK, "new\n"},
    AppendCase{"a file shorter than the offset", "old\n", 9, NUV_E_WRITE_FAULT, "old\n"}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

using DurableAppendFile = NUVWorkspaceTest;

// Symbolic links: making one on Windows needs a privilege, and Wine makes none that Windows calls see.
#ifndef _WIN32
TEST_F(DurableAppendFile, DoesNotWriteThroughALink) {
  const std::string target = MakeFile("target", "kept\n");
  ASSERT_EQ(::symlink(target.c_str(), InHome("journal").c_str()), 0);
  NUVFileIdentity identity;
  EXPECT_TRUE(FAILED(NUVAppendDurably(InHome("journal"), 5, "new\n", identity)));
  EXPECT_EQ(nuvtest::ReadFile(target), "kept\n");
}
#endif

}  // namespace
