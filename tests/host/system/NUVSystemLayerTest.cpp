// NUVSystemLayerTest.cpp
// What host/system's own file, folder and process API tells its callers: the kind and identity of a
// path, the head of a file read without waiting on a pipe, the names of a folder, whole files with the
// identity of what was read, which processes run, and whether bytes are UTF-8 text; reads fail
// through the fault seam as they would on a failing disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVProcess.h"
#include "NUVTestSupport.h"

namespace {

using SystemLayer = NUVWorkspaceTest;

// A path that names no regular file and that opening for reading could wait on: a named pipe on a
// POSIX system; on Windows, whose pipes are outside the folders, the null device.
struct OtherKind {
  std::string path;
  NUVFileKind kind;
};
// Callers must use the path in the result and not the one they passed in, because on Windows the
// argument is ignored and the null device is returned.
OtherKind MakeOtherKind(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return {"NUL", NUVFileKind::Device};
#else
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return {path, NUVFileKind::Pipe};
#endif
}

TEST_F(SystemLayer, IdentityTellsKindAndChanges) {
  const std::string file = MakeFile("a.txt", "one");
  const std::string folder = MakeFolder("sub");
  const OtherKind other = MakeOtherKind(InHome("pipe"));
  // A missing path is no error: the call gives S_OK, and exists and kind carry the answer. Callers
  // therefore have to look at both the result and the identity.
  const struct { std::string path; bool exists; NUVFileKind kind; } cases[] = {
      {file, true, NUVFileKind::Regular},
      {folder, true, NUVFileKind::Directory},
      {other.path, true, other.kind},
      {InHome("missing"), false, NUVFileKind::Missing},
  };
  for (const auto& c : cases) {
    NUVFileIdentity id;
    EXPECT_EQ(NUVGetFileIdentity(c.path, id), S_OK) << c.path;
    EXPECT_EQ(id.exists, c.exists) << c.path;
    EXPECT_EQ(id.kind, c.kind) << c.path;
  }
  NUVFileIdentity before, after;
  ASSERT_EQ(NUVGetFileIdentity(file, before), S_OK);
  EXPECT_EQ(before.size, 3u);
  // The new text has 6 bytes against 3 before, so the two identities differ in size, however
  // coarse the file system's time stamps are.
  ASSERT_EQ(NUVSafeWriteFile(file, "longer"), S_OK);
  ASSERT_EQ(NUVGetFileIdentity(file, after), S_OK);
  EXPECT_FALSE(before == after);
  // A file where a folder of the path should be is no missing file.
  NUVFileIdentity below;
  EXPECT_EQ(NUVGetFileIdentity(file + "/x", below), NUV_E_NAME_USED_BY_FILE);
}

TEST_F(SystemLayer, TheHeadOfAFileIsReadOnlyForARegularFile) {
  const std::string file = MakeFile("long.txt", std::string(100, 'x') + "end");
  const OtherKind other = MakeOtherKind(InHome("pipe"));  // opening it for reading would wait
  // The long file has 100 + 3 = 103 bytes. With limit 4 just "xxxx" comes back while the size
  // still tells 103, so a caller can see that the head is not the whole file. A limit beyond the
  // end gives all the bytes.
  const struct { std::string path; std::size_t limit; NUVFileKind kind; std::string bytes; std::uint64_t size; } cases[] = {
      {file, 4, NUVFileKind::Regular, "xxxx", 103},
      {file, 1000, NUVFileKind::Regular, std::string(100, 'x') + "end", 103},
      {other.path, 100, other.kind, "", 0},
      {Home(), 100, NUVFileKind::Directory, "", 0},
  };
  for (const auto& c : cases) {
    // The presets are wrong on purpose, so an output that the call fails to set shows up, above
    // all the bytes of a pipe or a folder, which must come back empty.
    std::string bytes = "stale";
    NUVFileKind kind = NUVFileKind::Other;
    std::uint64_t size = 1;
    EXPECT_EQ(NUVReadFileHead(c.path, c.limit, bytes, kind, size), S_OK) << c.path;
    EXPECT_EQ(kind, c.kind) << c.path;
    EXPECT_EQ(bytes, c.bytes) << c.path;
    // The size is compared for regular files alone; for the other kinds the test makes no demand
    // on it.
    if (c.kind == NUVFileKind::Regular) {
      EXPECT_EQ(size, c.size) << c.path;
    }
  }
}

TEST_F(SystemLayer, ReadsFailThroughTheFaultSeam) {
  const std::string file = MakeFile("data.txt", "content");
  const struct { const char* what; NUVFaultOp op; int err; HRESULT expected; } cases[] = {
      {"open refused", NUVFaultOp::Open, EACCES, NUV_E_ACCESS_DENIED},
      {"read fails", NUVFaultOp::Read, EIO, NUV_E_READ_FAULT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NUVFaultFailNth(c.op, 1, c.err, "/data.txt");
    std::string content = "stale";
    EXPECT_EQ(NUVReadWholeFile(file, content), c.expected);
    // A failed read empties the caller's string, so old content cannot be taken for the file's.
    EXPECT_EQ(content, "");
    EXPECT_FALSE(NUVLastErrorText().empty());
    // The fault is armed a second time, so that reading the head meets a failure of its own and
    // not one used up by the whole-file read.
    NUVFaultFailNth(c.op, 1, c.err, "/data.txt");
    std::string head;
    NUVFileKind kind;
    std::uint64_t size = 0;
    EXPECT_EQ(NUVReadFileHead(file, 10, head, kind, size), c.expected);
    EXPECT_EQ(head, "");
    // Without the reset an armed fault could reach the reads that have to succeed from here on.
    NUVFaultReset();
    NUVFileIdentity id;
    // The optional third argument describes the file that was read; its size 7 matches the length
    // of "content".
    EXPECT_EQ(NUVReadWholeFile(file, content, &id), S_OK);
    EXPECT_EQ(content, "content");
    EXPECT_EQ(id.size, 7u);
  }
  std::string content;
  EXPECT_EQ(NUVReadWholeFile(InHome("missing"), content), NUV_E_FILE_NOT_FOUND);
}

TEST_F(SystemLayer, AFolderListsItsNamesAndFailsAsAWhole) {
  const std::string folder = MakeFolder("listed");
  for (const char* name : {"b", "a", ".hidden"}) MakeFile(std::string("listed/") + name);
  MakeFolder("listed/inner");
  std::vector<std::string> names;
  ASSERT_EQ(NUVListFolder(folder, names), S_OK);
  // A folder is listed in no fixed order, so the names are sorted before the comparison; the dot
  // sorts before the letters.
  std::sort(names.begin(), names.end());
  // Hidden files and subfolders are listed too, as bare names, while "." and ".." are left out.
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a", "b", "inner"}));
  NUVFaultFailNth(NUVFaultOp::Open, 0, EACCES, "/listed");
  EXPECT_EQ(NUVListFolder(folder, names), NUV_E_ACCESS_DENIED);
  // names still held the four entries of the first listing, so this shows that a failed listing
  // clears them and gives no partial result.
  EXPECT_TRUE(names.empty());
  // A missing folder gives NUV_E_PATH_NOT_FOUND, where reading a missing file gives
  // NUV_E_FILE_NOT_FOUND.
  EXPECT_EQ(NUVListFolder(InHome("none"), names), NUV_E_PATH_NOT_FOUND);
}

TEST_F(SystemLayer, MakingFoldersMakesTheMissingOnesAndNamesTheFirstMade) {
  MakeFolder("have/deep");
  MakeFile("have/file", "x");
  // For "have/a/b/c" three folders are made and "have/a", the topmost, is reported. A slash at the
  // end makes no difference, and a file anywhere on the way fails with the same code as a file at
  // the end.
  const struct {
    std::string folder;
    HRESULT result;
    std::string firstMade;   // relative to the workspace; empty when none was made
    std::string exists;      // a folder there afterwards
  } cases[] = {
      {"have/deep", S_OK, "", "have/deep"},
      {"have/new", S_OK, "have/new", "have/new"},
      {"have/a/b/c", S_OK, "have/a", "have/a/b/c"},
      {"fresh/x/", S_OK, "fresh", "fresh/x"},
      {"have/file", NUV_E_NAME_USED_BY_FILE, "", ""},
      {"have/file/under", NUV_E_NAME_USED_BY_FILE, "", ""},
      {"have/file/under/more", NUV_E_NAME_USED_BY_FILE, "", ""},
  };
  for (const auto& c : cases) {
    // The preset shows that the output is cleared both when every folder already existed and when
    // the call fails.
    std::string made = "not set";
    EXPECT_EQ(NUVMakeDirectories(InHome(c.folder), &made), c.result) << c.folder;
    EXPECT_EQ(made, c.firstMade.empty() ? std::string() : InHome(c.firstMade)) << c.folder;
    if (!c.exists.empty()) {
      NUVFileIdentity id;
      EXPECT_EQ(NUVGetFileIdentity(InHome(c.exists), id), S_OK) << c.folder;
      EXPECT_EQ(id.kind, NUVFileKind::Directory) << c.folder;
    }
  }
  // The second argument may be left out, and an empty path is an error, not the current folder.
  EXPECT_EQ(NUVMakeDirectories(""), NUV_E_PATH_NOT_FOUND);
}

TEST_F(SystemLayer, TheDirectoryHolderClosesWhatItOpened) {
  const std::string folder = MakeFolder("held");
  MakeFile("held/only");
  std::vector<std::string> seen;
  {
    // The holder opens the folder in its constructor, so the outcome has to be asked for through
    // Result() or the conversion to bool.
    NUVDirectoryHolder directory(NUVUnicodeString::FromUtf8(folder));
    ASSERT_EQ(directory.Result(), S_OK);
    ASSERT_TRUE(directory);
    NUVDirEntry entry;
    // Next can hand out "." and ".." as well, which NUVListFolder does not, so the loop filters
    // them itself.
    while (directory.Next(entry))
      if (entry.name != NUVUnicodeString(".") && entry.name != NUVUnicodeString("..")) seen.push_back(entry.name.ConvertToChar());
    // Opening another path on a holder in use gives up the folder it had. When that fails the
    // holder is empty, and Next returns false instead of going on with the old folder.
    EXPECT_EQ(directory.Open(NUVUnicodeString::FromUtf8(InHome("missing"))), NUV_E_PATH_NOT_FOUND);
    EXPECT_FALSE(directory);
    NUVDirEntry none;
    EXPECT_FALSE(directory.Next(none));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"only"});
}

#ifdef _WIN32
// Declared by hand with the basic types behind DWORD and HANDLE, which spares the test the large
// Windows header and its macros.
extern "C" __declspec(dllimport) unsigned long __stdcall GetProcessId(void* process);
#endif

TEST(Processes, OnlyRunningProcessesExist) {
  EXPECT_EQ(NUVCurrentProcessId(), static_cast<long>(::getpid()));
  EXPECT_TRUE(NUVProcessExists(NUVCurrentProcessId()));
#ifdef _WIN32
  // A child that ended, its process still held (so that its id is not used again) and waited for.
  const intptr_t child = ::_spawnlp(_P_NOWAIT, "cmd.exe", "cmd.exe", "/c", "exit", nullptr);
  ASSERT_NE(child, -1);
  // _spawnlp returns a process handle and not an id, so the id has to be asked for separately.
  const long pid = static_cast<long>(GetProcessId(reinterpret_cast<void*>(child)));
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::_cwait(&status, child, 0), child);
  EXPECT_FALSE(NUVProcessExists(pid));
#else
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the test program.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is waited for, an ended child stays as a zombie whose id still counts as taken, so
  // the check below has to come after this call.
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // reaped: the id names no process now
  EXPECT_FALSE(NUVProcessExists(child));
#endif
  // To POSIX kill, 0 and -1 mean groups of processes and not one process, so they must not be
  // reported as running.
  EXPECT_FALSE(NUVProcessExists(0));
  EXPECT_FALSE(NUVProcessExists(-1));
}

// whole is the answer when the bytes must be complete; mayBeCut is the answer when the last
// character may have been cut off, as at the end of a file's head.
struct Utf8Case { const char* what; std::string bytes; bool whole; bool mayBeCut; };

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, IsToldFromOtherBytes) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(NUVIsUtf8(c.bytes), c.whole) << c.what;
  // "caf\xC3" ends in a lead byte that waits for one more, so it passes here and fails above. In
  // "caf\xE9 noir" a blank follows the lead byte, which no cut can explain, so both calls refuse
  // it.
  EXPECT_EQ(NUVIsUtf8(c.bytes, NUVUtf8End::MayBeCut), c.mayBeCut) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Text, ::testing::Values(
    Utf8Case{"ascii", "plain text", true, true},
    Utf8Case{"two-byte", "caf\xC3\xA9", true, true},
    Utf8Case{"four-byte", "\xF0\x9F\x98\x80", true, true},
    Utf8Case{"cut sequence at the end", "caf\xC3", false, true},
    Utf8Case{"cut four-byte at the end", "x\xF0\x9F\x98", false, true},
    Utf8Case{"lone continuation", "a\x80z", false, false},
    Utf8Case{"overlong slash", "\xC0\xAF", false, false},
    Utf8Case{"surrogate", "\xED\xA0\x80", false, false},
    Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", false, false},
    Utf8Case{"Latin-1 byte inside", "caf\xE9 noir", false, false}));

}  // namespace
