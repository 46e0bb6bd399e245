// NUVSafeWriteTest.cpp
// Every file the host writes in a folder others can write (the DLName store, settings, file-menu
// state, exports) is written as the safe write does: no link planted beside it is written through,
// the file keeps its mode and owner, a new file gets the mode the umask gives, and a failed write
// leaves the old file whole and no temporary file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVEnv.h"
#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVFmuStateFile.h"
#include "NUVProcess.h"
#include "NUVSettingRepository.h"
#include "NUVTestSupport.h"

namespace {

struct Writer {
  const char* what;
  std::function<std::string(const std::string& home)> target;  // the file written, in the workspace
  std::function<HRESULT(const std::string& target)> write;     // writes it once, with new content
};

int generation = 0;

HRESULT ChangeStore(const std::string&) {
  const std::string name = "D" + std::to_string(++generation);
  const std::string folder = std::string(NUVGetEnv("NUV_HOME")) + "/f/" + name;
  return NUVSetDLNameMultiEx(NUVUnicodeString(name.c_str()), NUVUnicodeString(folder.c_str()),
                             NUVUnicodeString(("C:\\f\\" + name).c_str()), nullptr);
}

HRESULT CommitSetting(const std::string&) {
  NUVSettingRepository* repository = NUVSettingRepository::GetRepository("Hostile");
  if (!repository) return E_POINTER;
  repository->WriteSetting("count", ++generation);
  return repository->Commit();
}

HRESULT UpdateState(const std::string&) {
  NUVFmuStateFile state("hostile-state");
  return state.Update({{"count", NUVUnicodeString(std::to_string(++generation).c_str())}});
}

HRESULT Export(const std::string& target) {
  if (HRESULT h = ChangeStore(target); FAILED(h)) return h;
  unsigned int fd = 0;
  if (HRESULT h = NUVFOpen(NUVUnicodeString(target.c_str()), "w", fd); FAILED(h)) return h;
  unsigned int count = 0;
  HRESULT h = NUVSysExportDLNames(fd, count);
  HRESULT closed = NUVFClose(fd);
  return FAILED(h) ? h : closed;
}

HRESULT SafeWrite(const std::string& target) { return NUVSafeWriteFile(target, "content " + std::to_string(++generation)); }

const Writer kWriters[] = {
    {"store", [](const std::string& home) { return home + "/dlnames"; }, ChangeStore},
    {"settings", [](const std::string& home) { return home + "/settings/Hostile.txt"; }, CommitSetting},
    {"state_file", [](const std::string& home) { return home + "/hostile-state"; }, UpdateState},
    {"export", [](const std::string& home) { return home + "/exported.txt"; }, Export},
    {"safe_write", [](const std::string& home) { return home + "/plain.txt"; }, SafeWrite},
};

class HostileFolder : public NUVWorkspaceTest, public ::testing::WithParamInterface<Writer> {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    target_ = GetParam().target(Home());
    std::filesystem::create_directories(std::filesystem::path(target_).parent_path());
  }
  void TearDown() override {
    ::umask(savedUmask_);
    NUVWorkspaceTest::TearDown();
  }
  HRESULT Write() { return GetParam().write(target_); }
#ifndef _WIN32
  unsigned int ModeOf(const std::string& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned int>(st.st_mode & 07777) : 0u;
  }
#endif
  // The files beside the target whose names begin with its own, the target left out, and temporary files.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    const std::string name = std::filesystem::path(target_).filename().string();
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(target_).parent_path())) {
      const std::string other = e.path().filename().string();
      if (other != name && other != name + ".lock" && (other.compare(0, name.size(), name) == 0 || other.find(".tmp.") != std::string::npos))
        found.push_back(other);
    }
    return found;
  }

  std::string target_;
  mode_t savedUmask_ = ::umask(022);
};

// The names an attacker can foresee: the old fixed temporary names.
std::vector<std::string> ForeseeableNames(const std::string& target) {
  return {target + ".tmp." + std::to_string(NUVCurrentProcessId()), target + ".tmp", target + ".new", target + "~"};
}

// Symbolic links: making one on Windows needs a privilege, and Wine makes none that Windows calls see;
// the planted files below are the Windows counterpart.
#ifndef _WIN32
TEST_P(HostileFolder, NoPlantedLinkIsWrittenThrough) {
  ASSERT_EQ(Write(), S_OK);
  const std::string victim = MakeFile("outside/victim", "# precious\n");
  // Links at the names an attacker can foresee: the old fixed temporary names and the target itself.
  const std::vector<std::string> planted = ForeseeableNames(target_);
  for (const auto& link : planted) ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0) << link;
  std::filesystem::remove(target_);
  ASSERT_EQ(::symlink(victim.c_str(), target_.c_str()), 0);
  EXPECT_EQ(Write(), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(victim), "# precious\n");
  struct stat st {};
  ASSERT_EQ(::lstat(target_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the planted link is replaced, not followed";
  for (const auto& link : planted) {
    ASSERT_EQ(::lstat(link.c_str(), &st), 0) << link;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
}
#endif

TEST_P(HostileFolder, NoFilePlantedAtAForeseeableNameIsWrittenOrRemoved) {
  ASSERT_EQ(Write(), S_OK);
  const std::vector<std::string> planted = ForeseeableNames(target_);
  for (const auto& name : planted) nuvtest::WriteFile(name, "# planted\n");
  EXPECT_EQ(Write(), S_OK);
  EXPECT_NE(nuvtest::ReadFile(target_), "# planted\n");
  for (const auto& name : planted) EXPECT_EQ(nuvtest::ReadFile(name), "# planted\n") << name;
}

// Mode bits, the umask and owners: Windows has none of them.
#ifndef _WIN32
TEST_P(HostileFolder, AReplacedFileKeepsItsModeAndANewFileGetsTheUmasks) {
  const struct { mode_t umask; unsigned int newMode; } fresh[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  for (const auto& c : fresh) {
    SCOPED_TRACE(c.umask);
    std::filesystem::remove(target_);
    ::umask(c.umask);
    ASSERT_EQ(Write(), S_OK);
    EXPECT_EQ(ModeOf(target_), c.newMode);
  }
  ::umask(022);
  for (unsigned int mode : {0600u, 0640u, 0664u, 0444u}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(target_.c_str(), mode), 0);
    ASSERT_EQ(Write(), S_OK);
    EXPECT_EQ(ModeOf(target_), mode);
  }
}

TEST_P(HostileFolder, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file to another user";
  ASSERT_EQ(Write(), S_OK);
  ASSERT_EQ(::chown(target_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(Write(), S_OK);
  struct stat st {};
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}
#endif

TEST_P(HostileFolder, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  ASSERT_EQ(Write(), S_OK);
  const std::string before = nuvtest::ReadFile(target_);
  const struct { const char* what; NUVFaultOp op; int err; } faults[] = {
      {"disk full", NUVFaultOp::Write, ENOSPC}, {"flush fails", NUVFaultOp::Flush, EIO},
      {"rename fails", NUVFaultOp::Rename, EACCES}};
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    NUVFaultFailNth(f.op, 0, f.err, ".tmp.");
    EXPECT_TRUE(FAILED(Write()));
    NUVFaultReset();
    EXPECT_EQ(nuvtest::ReadFile(target_), before);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, HostileFolder, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.what); });

using Exports = NUVWorkspaceTest;

TEST_F(Exports, AnExportGivenUpLeavesTheFileItWouldReplace) {
  const std::string file = MakeFile("exported.txt", "the export of yesterday\n");
  unsigned int fd = 0;
  ASSERT_EQ(NUVFOpen(NUVUnicodeString(file.c_str()), "w", fd), S_OK);
  ASSERT_EQ(NUVFWrite(fd, "half", 4), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(file), "the export of yesterday\n");  // nothing is truncated while writing
  EXPECT_EQ(NUVFDiscard(fd), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(file), "the export of yesterday\n");
  ASSERT_EQ(NUVFOpen(NUVUnicodeString(file.c_str()), "w", fd), S_OK);
  ASSERT_EQ(NUVFWrite(fd, "today\n", 6), S_OK);
  EXPECT_EQ(NUVFClose(fd), S_OK);
  EXPECT_EQ(nuvtest::ReadFile(file), "today\n");
  std::vector<std::string> names;
  ASSERT_EQ(NUVListFolder(Home(), names), S_OK);
  for (const auto& n : names) EXPECT_EQ(n.find(".tmp."), std::string::npos) << n;
}

}  // namespace
