// The store file under hostile conditions: a store path that is no regular file, a store too large to
// read, a store that cannot be created, and a change that fails after making its DLName's folder. Each
// is refused with a message naming the store before anything is read or written, and leaves nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "NUVFaultSeam.h"
#include "NUVFileLock.h"
#include "NUVRegistryTestHelpers.h"

namespace {

// Runs the registry's Add and Names calls against a store or lock that is unusable in some way: a
// store path set through NUV_DLNAME_STORE, a file grown past the limit, an injected rename
// failure, a lock held by a child process, a link at the lock's path. The tests look at the
// returned code, at the text of NUVDLNameLastFailure and at what is left on disk or in the list.
// That text belongs to the latest failure, so it is read before the next call that may fail.
struct OddStore {
  const char* what;
  const char* kind;                                   // as the message names it
  // A function rather than a finished path, because the parameter values are built when the tests
  // are registered, before a test has its home folder.
  std::function<std::string(const std::string& home)> make;   // makes the store path, answers it
};

class StoreNoFile : public NUVRegistryTest, public ::testing::WithParamInterface<OddStore> {};

TEST_P(StoreNoFile, IsRefusedNamingItAndNothingIsMade) {
  const OddStore& c = GetParam();
  const std::string store = c.make(Home());
  ASSERT_EQ(::setenv("NUV_DLNAME_STORE", store.c_str(), 1), 0);
  HRESULT listed = S_OK;
  EXPECT_TRUE(Names(&listed).empty());
  EXPECT_EQ(listed, NUV_E_ACCESS_DENIED);
  const std::string why = NUVDLNameLastFailure();
  EXPECT_NE(why.find(store), std::string::npos) << why;
  EXPECT_NE(why.find(c.kind), std::string::npos) << why;
  // The folder is passed explicitly, so that its absence afterwards shows the store was checked
  // before the DLName's folder was made.
  EXPECT_EQ(Add("NEW", "", InHome("new")), NUV_E_ACCESS_DENIED);
  EXPECT_NE(NUVDLNameLastFailure().find(store), std::string::npos) << NUVDLNameLastFailure();
  EXPECT_FALSE(nuvtest::Exists(InHome("new")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreNoFile, ::testing::Values(
    OddStore{"named pipe", "a named pipe", [](const std::string& home) {
      const std::string path = home + "/fifo";
      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);  // reading it would wait for a writer for ever
      return path;
    }},
    OddStore{"folder", "a folder", [](const std::string& home) {
      const std::string path = home + "/folder";
      std::filesystem::create_directory(path);
      return path;
    }},
    OddStore{"device", "a device", [](const std::string&) { return std::string("/dev/null"); }}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

using StoreFile = NUVRegistryTest;

TEST_F(StoreFile, AStoreLargerThan256MBIsRefusedUnread) {
  // Creates the store file, which truncate needs: it grows an existing file and makes none.
  ASSERT_EQ(Add("A"), S_OK);
  // Another process leaves a huge store (sparse: it takes no space on disk).
  const off_t size = 256ll * 1024 * 1024 + 1;
  // 256 * 1024 * 1024 + 1 = 268,435,457 bytes, one byte above the limit, so the smallest refused
  // size is tested.
  ASSERT_EQ(::truncate(StorePath().c_str(), size), 0);
  HRESULT listed = S_OK;
  EXPECT_TRUE(Names(&listed).empty());
  EXPECT_EQ(listed, NUV_E_FILE_TOO_LARGE);
  EXPECT_NE(NUVDLNameLastFailure().find(StorePath() + " is larger than 256 MB"), std::string::npos)
      << NUVDLNameLastFailure();
  EXPECT_EQ(Add("B"), NUV_E_FILE_TOO_LARGE);
  // An unchanged size shows that the refused Add did not replace the store with a small new one.
  EXPECT_EQ(std::filesystem::file_size(StorePath()), static_cast<std::uintmax_t>(size));
}

TEST_F(StoreFile, AStoreThatCannotBeCreatedIsRefusedBeforeAnythingIsMade) {
  // Building this table also makes the file "plain" and the folder "locked". A path below "plain"
  // can never exist, as its parent is a file.
  const struct { const char* what; std::string store; HRESULT expected; const char* says; } cases[] = {
      {"a file where its folder should be", MakeFile("plain") + "/dlnames", NUV_E_NAME_USED_BY_FILE, "cannot"},
      {"a folder without write permission", MakeFolder("locked") + "/dlnames", NUV_E_ACCESS_DENIED,
       "cannot be created: its folder"},
  };
  // Must follow the table, which creates the folder. Mode 0555 still lets the folder be listed and
  // searched, so only creating the store in it fails.
  ASSERT_EQ(::chmod(InHome("locked").c_str(), 0555), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::setenv("NUV_DLNAME_STORE", c.store.c_str(), 1), 0);
    EXPECT_EQ(Add("NEW", "", InHome("new")), c.expected);
    const std::string why = NUVDLNameLastFailure();
    // Looks for the store's folder, the part before the last '/', since that is the cause here:
    // for ".../plain/dlnames" the message has to contain ".../plain".
    EXPECT_NE(why.find(c.store.substr(0, c.store.rfind('/'))), std::string::npos) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_FALSE(nuvtest::Exists(InHome("new")));
    EXPECT_FALSE(nuvtest::Exists(c.store));
  }
}

TEST_F(StoreFile, AChangeThatCannotBeWrittenRemovesTheFoldersItMade) {
  MakeFolder("existing");
  ASSERT_EQ(Add("KEPT", "", InHome("kept")), S_OK);
  // With 0 the fault stays on for every matching rename, so all three refused changes below meet
  // it, until NUVFaultReset.
  NUVFaultFailNth(NUVFaultOp::Rename, 0, EACCES, ".tmp.");  // the store cannot be replaced
  // Needs three new folders, so the undo has to remove the whole chain; "made" is checked below.
  // The next call needs one new folder inside an existing one, which has to stay.
  EXPECT_EQ(Add("NEW", "", InHome("made/deep/new")), NUV_E_ACCESS_DENIED);
  EXPECT_EQ(Add("INSIDE", "", InHome("existing/inside")), NUV_E_ACCESS_DENIED);
  // Succeeds although renames still fail, which shows that an identical definition does not
  // rewrite the store.
  EXPECT_EQ(Add("KEPT", "", InHome("kept")), S_OK) << "unchanged: nothing to write";
  // A failed redefinition must remove the new folder but leave the old one and its definition.
  EXPECT_EQ(Add("KEPT", "", InHome("elsewhere")), NUV_E_ACCESS_DENIED);
  NUVFaultReset();
  EXPECT_FALSE(nuvtest::Exists(InHome("made")));
  EXPECT_FALSE(nuvtest::Exists(InHome("existing/inside")));
  EXPECT_FALSE(nuvtest::Exists(InHome("elsewhere")));
  EXPECT_TRUE(nuvtest::Exists(InHome("existing")));
  EXPECT_TRUE(nuvtest::Exists(InHome("kept")));
  EXPECT_EQ(Names(), std::vector<std::string>{"KEPT"});
}

TEST_F(StoreFile, AWriterThatCannotTakeTheLockSaysWhoHoldsIt) {
  ASSERT_EQ(Add("A"), S_OK);
  // taken carries the child's report to the parent, release the parent's word to let go.
  int taken[2], release[2];
  ASSERT_EQ(::pipe(taken), 0);
  ASSERT_EQ(::pipe(release), 0);
  // The holder has to be another process, as the message is expected to give its process id.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    NUVFileLock lock(StorePath());
    char c = FAILED(lock.Result()) ? 'n' : 'y';
    (void)!::write(taken[1], &c, 1);
    (void)!::read(release[0], &c, 1);  // holds the lock until told
    // Skips destructors and exit handlers, so the child runs none of the test program's cleanup;
    // the lock goes with the process.
    _exit(0);
  }
  char answer = 0;
  // Blocks until the child has reported, so Add("B") cannot run before the lock is held.
  ASSERT_EQ(::read(taken[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  // Add has to give up by itself: the child lets go only after the write to release further down,
  // so an endless wait would hang here.
  ASSERT_EQ(::setenv("NUV_LOCK_WAIT", "0.2", 1), 0);
  EXPECT_EQ(Add("B"), NUV_E_LOCK_VIOLATION);
  const std::string why = NUVDLNameLastFailure();
  EXPECT_NE(why.find(StorePath() + ".lock"), std::string::npos) << why;
  EXPECT_NE(why.find("process " + std::to_string(holder) + " has held it"), std::string::npos) << why;
  // The child still holds the lock here, so listing the names works without it.
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
  (void)!::write(release[1], "x", 1);
  int status = 0;
  // The child must have ended before the next Add, or that could still find the lock held.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_EQ(Add("B"), S_OK);
  for (int fd : {taken[0], taken[1], release[0], release[1]}) ::close(fd);
}

TEST_F(StoreFile, ALinkPlantedAtTheLockIsNotFollowed) {
  ASSERT_EQ(Add("A"), S_OK);
  const std::string victim = MakeFile("victim", "precious");
  // symlink fails when its path exists, so a lock file left by the first Add has to go first.
  std::filesystem::remove(StorePath() + ".lock");
  ASSERT_EQ(::symlink(victim.c_str(), (StorePath() + ".lock").c_str()), 0);
  EXPECT_TRUE(FAILED(Add("B")));
  EXPECT_NE(NUVDLNameLastFailure().find(StorePath() + ".lock"), std::string::npos) << NUVDLNameLastFailure();
  // The same content shows that the link's target was neither truncated nor written through the
  // lock.
  EXPECT_EQ(nuvtest::ReadFile(victim), "precious");
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

}  // namespace
