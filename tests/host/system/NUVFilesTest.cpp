// NUVFilesTest.cpp
// What the host's file and environment calls guarantee their callers: a rename never replaces an
// existing target (the safe write still replaces its file), NUVFEof answers 1 while data remain,
// NUVFOpen refuses a folder, a file without write bits is not writable also for root, statuses
// mark folders and give 64-bit sizes, and a variable defined as empty is told from an undefined one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVRelease.h"
#include "NUVTestSupport.h"

namespace {

using Files = NUVWorkspaceTest;

NUVUnicodeString Text(const std::string& path) { return NUVUnicodeString::FromUtf8(path); }

// Each row works in a numbered folder of its own, case1 to case6, so nothing left by one row can
// become the source or target of the next.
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
    // The source folder is never empty: its one file shows by its content whether the folder moved
    // or stayed.
    if (c.source == Folder) MakeFile(from + "/inside", "inside");
    if (c.target == File) MakeFile(to, "taken");
    if (c.target == Folder) MakeFolder(to);
    EXPECT_EQ(NUVRenameFile(InHome(from).c_str(), InHome(to).c_str()), c.rc);
    // These are the paths to read back. A file is read itself, a folder through the file in it:
    // the fourth row expects the content at case4/new/inside, the fifth still at case5/old/inside.
    const std::string moved = c.source == File ? to : to + "/inside";
    const std::string kept = c.source == File ? from : from + "/inside";
    if (c.rc == S_OK) {
      EXPECT_FALSE(nuvtest::Exists(InHome(from)));
      EXPECT_EQ(nuvtest::ReadFile(InHome(moved)), c.source == File ? "old content" : "inside");
    } else {
      EXPECT_EQ(nuvtest::ReadFile(InHome(kept)), c.source == File ? "old content" : "inside");
      if (c.target == File) { EXPECT_EQ(nuvtest::ReadFile(InHome(to)), "taken"); }
      // A plain POSIX rename lets a folder take the place of an empty one, so this row would
      // succeed without a check of the target. Had that happened, the file would now be found
      // under the target.
      if (c.target == Folder) { EXPECT_FALSE(nuvtest::Exists(InHome(to + "/inside"))); }
    }
  }
  // For a missing source any failure code will do, while a null path must give exactly
  // E_INVALIDARG.
  EXPECT_TRUE(FAILED(NUVRenameFile(InHome("missing").c_str(), InHome("other").c_str())));
  EXPECT_EQ(NUVRenameFile(nullptr, InHome("other").c_str()), E_INVALIDARG);

  // The safe write keeps replacing the file it writes.
  const std::string written = MakeFile("written.txt", "first");
  ASSERT_EQ(NUVSafeWriteFile(written, "second"), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(written), "second");
}

// The answer is the reverse of C's feof: 1 means that there is more to read. An empty file must
// therefore answer 0 before the first read, so that the loop below is never entered and no line is
// collected.
TEST_F(Files, EofAnswersOneWhileDataRemain) {
  const std::vector<std::vector<std::string>> cases = {{}, {"one line\n"}, {"a\n", "b\n", "last without newline"}};
  for (const std::vector<std::string>& lines : cases) {
    std::string content;
    for (const std::string& l : lines) content += l;
    SCOPED_TRACE("content \"" + content + "\"");
    unsigned int fd = 0;
    ASSERT_EQ(NUVFOpen(Text(MakeFile("eof.txt", content)), "r", fd), S_OK);
    std::vector<std::string> read;
    // The longest line has 20 characters, so each read returns one whole line. A line that did not
    // fit the buffer could not be compared with its entry in the table.
    char buffer[64];
    while (NUVFEof(fd) == 1) {
      ASSERT_EQ(NUVFGets(buffer, sizeof buffer, fd), S_OK);
      // The newline stays in the buffer, as with fgets, which is why the expected lines carry
      // theirs and the last one has none.
      read.push_back(buffer);
    }
    EXPECT_EQ(read, lines);
    EXPECT_EQ(NUVFEof(fd), 0) << "stays 0 at the end";
    EXPECT_EQ(NUVFClose(fd), S_OK);
    // A loop that runs while the answer is 1 also ends when its descriptor has been closed.
    EXPECT_EQ(NUVFEof(fd), 0) << "a closed descriptor";
  }
}

TEST_F(Files, FOpenRefusesAFolder) {
  const std::string folder = MakeFolder("folder");
  for (const char* mode : {"r", "rb", "w", "a"}) {
    SCOPED_TRACE(mode);
    // Starts at a value other than 0, so the check below proves that a failed open resets the
    // descriptor and does not just leave it alone.
    unsigned int fd = 7;
    EXPECT_TRUE(FAILED(NUVFOpen(Text(folder), mode, fd)));
    EXPECT_EQ(fd, 0u);
  }
  // The same call opens an ordinary file beside the folder, so the refusals above come from the
  // path being a folder.
  unsigned int fd = 0;
  ASSERT_EQ(NUVFOpen(Text(MakeFile("file.txt", "x")), "r", fd), S_OK);
  EXPECT_EQ(NUVFClose(fd), S_OK);
}

// Root may write any file, but a file that has no write bit at all is answered not writable. On
// Windows chmod sets the read-only attribute when the owner's write bit is off: the same table holds.
TEST_F(Files, FileWithoutWriteBitsIsNotWritable) {
  // The answers are 0 for writable and -1 for not, as access gives them. Mode 0200 shows that the
  // read bits play no part.
  const struct {
    int mode;
    int writable;
  } cases[] = {{0644, 0}, {0200, 0}, {0444, -1}, {0400, -1}, {0000, -1}};
#ifdef _WIN32
  const char* const asRoot = "";
#else
  const char* const asRoot = ::geteuid() == 0 ? " as root" : "";
#endif
  for (const auto& c : cases) {
    // Spells the mode in octal, three bits to a digit: 0200 gives 2, 0 and 0, so the trace reads
    // "mode 0200".
    SCOPED_TRACE("mode 0" + std::to_string(c.mode >> 6) + std::to_string((c.mode >> 3) & 7) + std::to_string(c.mode & 7) +
                 asRoot);
    const std::string file = MakeFile("access.txt", "x");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(NUVFileAccess(Text(file), 2), c.writable);
    // The next row writes access.txt again, which an ordinary user could not do while the file has
    // no write bit.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  }
  EXPECT_EQ(NUVFileAccess(Text(InHome("missing.txt")), 2), -1);
}

#ifdef _WIN32
extern "C" __declspec(dllimport) int __stdcall SetFilePointerEx(void* file, long long to, long long* at, unsigned long how);
extern "C" __declspec(dllimport) int __stdcall SetEndOfFile(void* file);
#endif

// Makes the file size bytes long without writing them (the C runtime's _chsize_s would write zeros).
bool MakeSparse(const std::string& path, std::uint64_t size) {
#ifdef _WIN32
  const int fd = ::_open(path.c_str(), _O_WRONLY | _O_BINARY);
  if (fd < 0) return false;
  void* file = reinterpret_cast<void*>(::_get_osfhandle(fd));
  // Moving the position, counted from the start because the last argument is 0, does not change
  // the size; SetEndOfFile then sets the end there. It is skipped when the move fails, since it
  // would act on the old position.
  const bool made = SetFilePointerEx(file, static_cast<long long>(size), nullptr, 0) && SetEndOfFile(file);
  ::_close(fd);
  return made;
#else
  // Opened without O_CREAT, so the file must exist already. The result of ftruncate is kept in a
  // variable so that the descriptor is closed on failure too.
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return made;
#endif
}

TEST_F(Files, StatusMarksFoldersAndGivesSizesPastFourGiB) {
  // This is 5368709127 bytes. A size cut to 32 bits would come back as 1073741831, which is 1 GiB
  // and 7 bytes, and fail the comparison.
  const std::uint64_t big = (std::uint64_t{5} << 30) + 7;  // sparse: no blocks are written
  const std::string sparse = MakeFile("sparse.bin");
  ASSERT_TRUE(MakeSparse(sparse, big));
  const struct {
    std::string path;
    bool folder;
    std::uint64_t size;
  } cases[] = {{MakeFolder("folder"), true, 0}, {MakeFile("small.txt", "12345"), false, 5}, {sparse, false, big}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    NUVStat64 viaText, viaChars;
    ASSERT_EQ(NUVFileStat64(Text(c.path), viaText, 0), S_OK);
    ASSERT_EQ(NUVGetFileInfo(c.path.c_str(), viaChars), S_OK);
    for (const NUVStat64& status : {viaText, viaChars}) {
      EXPECT_EQ((status.mode & NUVStatDirectoryBit) != 0, c.folder);
      // 0x8000 is the regular-file bit of a POSIX mode. Exactly one of the two bits is expected: a
      // folder must not look like a file, nor a file like a folder.
      EXPECT_EQ((status.mode & 0x8000u) != 0, !c.folder);
      // A folder's size depends on the file system, so the 0 in its row is never compared.
      if (!c.folder) { EXPECT_EQ(status.size, c.size); }
    }
  }
}

TEST(Environment, AVariableDefinedAsEmptyIsToldFromAnUndefinedOne) {
  const struct {
    const char* name;
    const char* value;  // null: undefined
  } cases[] = {{"NUVTEST_EMPTY", ""}, {"NUVTEST_SET", "v a l"}, {"NUVTEST_UNDEFINED", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument makes setenv replace a value the process may have inherited.
    if (c.value) ASSERT_EQ(::setenv(c.name, c.value, 1), 0);
    else ASSERT_EQ(::unsetenv(c.name), 0);
    const char* got = NUVGetEnv(c.name);
    // For the empty variable the pointer must be non-null and point to an empty string; null is
    // kept for the undefined one.
    ASSERT_EQ(got != nullptr, c.value != nullptr);
    if (c.value) { EXPECT_STREQ(got, c.value); }
    NUVOwnedString text;
    // The second call tells the two apart twice: by its result, and by whether the text is present
    // at all. An empty value gives S_OK and a present, empty text.
    EXPECT_EQ(NUVGetEnvValue(c.name, text.Out()), c.value ? S_OK : E_FAIL);
    ASSERT_EQ(text.IsPresent(), c.value != nullptr);
    if (c.value) { EXPECT_EQ(text.Value().ConvertToChar(), c.value); }
  }
}

}  // namespace
