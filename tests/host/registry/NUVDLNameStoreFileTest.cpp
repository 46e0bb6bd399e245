// The store file under hostile conditions: a store path that is no regular file, a store too large to
// read, a store that cannot be created, and a change that fails after making its DLName's folder. Each
// is refused with a message naming the store before anything is read or written, and leaves nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  EXPECT_EQ(Add("NEW", "", InHome("new")), NUV_E_ACCESS_DENIED);
  EXPECT_NE(NUVDLNameLastFailure().find(store), std::string::npos) << NUVDLNameLastFailure();
  EXPECT_FALSE(nuvtest::Exists(InHome("new")));
  // nuvhost says so with the code the operations give.
  for (const char* command : {"list", "tree"}) {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", command});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find(store + " is " + c.kind), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(0x80070005)"), std::string::npos) << r.err;
  }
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

// The lock file names the process that takes it, and that one alone, whatever longer holder it
// named before; a process that takes it again leaves it as it is.
TEST_F(StoreFile, TheLockFileNamesItsHolderAlone) {
  ASSERT_EQ(Add("A"), S_OK);
  const std::string lockPath = StorePath() + ".lock";
  std::ofstream(lockPath, std::ios::binary) << "123456789012345\n";
  const std::string line = std::to_string(::getpid()) + "\n";
  {
    NUVFileLock lock(StorePath());
    ASSERT_EQ(lock.Result(), S_OK);
    EXPECT_EQ(nuvtest::ReadFile(lockPath), line);
  }
  {
    NUVFileLock again(StorePath());
    ASSERT_EQ(again.Result(), S_OK);
  }
  EXPECT_EQ(nuvtest::ReadFile(lockPath), line);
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

struct LockPipe {
  const char* what;
  bool otherUser;  // this process may not write it: the lock file is opened read-only
};

class StoreLockPipe : public NUVRegistryTest, public ::testing::WithParamInterface<LockPipe> {};

TEST_P(StoreLockPipe, IsRefusedAtOnceNamingIt) {
  ASSERT_EQ(Add("A"), S_OK);
  const std::string lock = StorePath() + ".lock";
  std::filesystem::remove(lock);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
  // The change runs in a child process, so that one waiting for ever ends the test as a failure.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    if (GetParam().otherUser) NUVFaultFailNth(NUVFaultOp::Open, 1, EACCES, ".lock");
    const HRESULT h = Add("B");
    const std::string why = NUVDLNameLastFailure();
    (void)!::write(out[1], why.data(), why.size());
    _exit(h == NUV_E_ACCESS_DENIED ? 0 : 1);
  }
  ::close(out[1]);
  std::string why;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << why;
  EXPECT_NE(why.find(lock), std::string::npos) << why;
  EXPECT_NE(why.find("a named pipe"), std::string::npos) << why;
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

INSTANTIATE_TEST_SUITE_P(Makers, StoreLockPipe, ::testing::Values(
    LockPipe{"made by this user", false},
    LockPipe{"made by another user", true}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

// Files the registry reads beside the store or is given to import, that are no regular file or are
// too large to read whole: refused, named, and nothing is changed.
struct OddInput {
  const char* what;
  bool journal;                                                   // else a file to import
  std::function<std::string(const std::string& home)> make;       // makes the file, answers its path
  const char* said;                                               // what the message says of it
};

class StoreOddInput : public NUVRegistryTest, public ::testing::WithParamInterface<OddInput> {
protected:
  // A large store, kept with a journal.
  void SetUp() override {
    NUVRegistryTest::SetUp();
    std::string store;
    for (int i = 0; i < 80; ++i)
      store += "BASE" + std::to_string(i) + "\t" + InHome("base/" + std::to_string(i)) + "\tC:\\\\b\t\tV\n";
    nuvtest::WriteFile(StorePath(), store);
    ASSERT_EQ(Add("A"), S_OK);
    ASSERT_EQ(Add("B"), S_OK);
    ASSERT_TRUE(nuvtest::Exists(StorePath() + ".journal"));
  }
};

TEST_P(StoreOddInput, IsRefusedAtOnceNamingIt) {
  const OddInput& c = GetParam();
  const std::string before = Snapshot();
  const std::string path = c.make(c.journal ? StorePath() + ".journal" : InHome("import"));
  const nuvtest::ProcessResult r =
      c.journal ? nuvtest::RunNuvhost({"dlnames", "list"}) : nuvtest::RunNuvhost({"dlnames", "import", path});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  if (c.journal) EXPECT_TRUE(FAILED(Add("C"))) << "a change over a journal that cannot be read";
  else EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Inputs, StoreOddInput, ::testing::Values(
    OddInput{"journal larger than 256 MB", true, [](const std::string& path) {
      std::filesystem::resize_file(path, 300ull * 1024 * 1024);  // sparse: no space taken
      return path;
    }, "larger than 256 MB"},
    OddInput{"journal a named pipe", true, [](const std::string& path) {
      std::filesystem::remove(path);
      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return path;
    }, "a named pipe"},
    OddInput{"import of a named pipe", false, [](const std::string& path) {
      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return path;
    }, "not a regular file"},
    OddInput{"import of a device", false, [](const std::string&) { return std::string("/dev/zero"); },
             "not a regular file"},
    OddInput{"import through a link to a device", false, [](const std::string& path) {
      EXPECT_EQ(::symlink("/dev/zero", path.c_str()), 0);
      return path;
    }, "not a regular file"},
    OddInput{"import larger than 256 MB", false, [](const std::string& path) {
      nuvtest::WriteFile(path, "");
      std::filesystem::resize_file(path, 300ull * 1024 * 1024);
      return path;
    }, "larger than 256 MB"}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

}  // namespace

// A file system that keeps whole seconds and gives a freed inode to the next file: a store that other
// processes changed can show the very identity (inode, size, time) that a long-lived process read.
class StoreOnCoarseTimes : public NUVRegistryTest {
protected:
  // Sets the file's modification time back to its whole second, as such a file system keeps it.
  static struct stat ToWholeSecond(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st;
  }

  // Gives the file at path the identity was: its new content written into the inode that held (a
  // link to the file as it was read) keeps, that inode renamed back to path, its time set back.
  static void ForgeIdentity(const std::string& path, const std::string& held, const struct stat& was) {
    const std::string content = nuvtest::ReadFile(path);
    nuvtest::WriteFile(held, content);
    ASSERT_EQ(::rename(held.c_str(), path.c_str()), 0);
    const struct timespec times[2] = {{0, UTIME_OMIT}, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    ASSERT_EQ(now.st_ino, was.st_ino);
    ASSERT_EQ(now.st_size, was.st_size);
    ASSERT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
    ASSERT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  }

  static std::string ListedByNuvhost() {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "list"});
    EXPECT_EQ(r.status, 0) << r.err;
    return "\n" + r.out;
  }
};

TEST_F(StoreOnCoarseTimes, ChangesOfOtherProcessesThatLeaveTheSameIdentityAreNotLost) {
  // A comment whose length makes up for what the other processes add, so the size stays the same.
  const std::string padding(200, 'x');
  nuvtest::WriteFile(StorePath(), "# " + padding + "\n");
  ASSERT_EQ(Add("MINE"), S_OK);
  const struct stat was = ToWholeSecond(StorePath());
  ::usleep(100'000);
  ASSERT_EQ(Names(), std::vector<std::string>({"MINE"}));  // this process keeps what it read
  const std::string held = InHome("held");
  ASSERT_EQ(::link(StorePath().c_str(), held.c_str()), 0);

  for (const char* name : {"OTHER1", "OTHER2"}) {
    nuvtest::ProcessResult r = nuvtest::RunNuvhost({"dlnames", "add", name, InHome(std::string("f/") + name), "C:\\f"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string changed = nuvtest::ReadFile(StorePath());
  const std::size_t grown = changed.size() - static_cast<std::size_t>(was.st_size);
  ASSERT_LT(grown, padding.size());
  changed.replace(changed.find(padding), padding.size(), padding.substr(grown));
  nuvtest::WriteFile(StorePath(), changed);
  ASSERT_NO_FATAL_FAILURE(ForgeIdentity(StorePath(), held, was));

  ASSERT_EQ(Add("MINE2"), S_OK);
  const std::string listed = ListedByNuvhost();
  for (const char* name : {"MINE", "OTHER1", "OTHER2", "MINE2"})
    EXPECT_NE(listed.find(std::string("\n") + name + "\t"), std::string::npos) << name << " is lost:" << listed;
}
