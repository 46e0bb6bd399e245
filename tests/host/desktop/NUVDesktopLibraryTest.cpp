// NUVDesktopLibraryTest.cpp
// nuvhost and its desktop library, run as a user runs them: a command that shows no window on the
// desktop does not load the library nor Qt (nor the console's line editor, which reads from a
// person at a terminal only), --gui loads it from beside nuvhost, and a nuvhost whose
// desktop library is missing or broken says so in one line and exits 2, as without a display; at a
// terminal without --gui it says so once and shows the window in the console.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

namespace {

using nuvtest::ProcessResult;
using nuvtest::RunNuvhost;

// The sanitizer build's nuvhost links the desktop library (host/app/CMakeLists.txt says why): there
// it is loaded at the start, and nuvhost does not start without it.
constexpr bool kLinked = NUV_DESKTOP_LINKED;
#define SKIP_WHERE_LINKED() \
  if (kLinked) GTEST_SKIP() << "the sanitizer build's nuvhost links the desktop library"

// A display for Qt that needs no server.
const std::vector<std::string> kOffscreen = {"QT_QPA_PLATFORM=offscreen"};

// The shared objects the loader opened for a run of nuvhost (LD_DEBUG=files names each "file=...").
std::vector<std::string> Loaded(const std::vector<std::string>& args, const std::string& home) {
  std::vector<std::string> env = kOffscreen;
  env.push_back("LD_DEBUG=files");
  env.push_back("NUV_HOME=" + home);
  ProcessResult r = RunNuvhost(args, "", env);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> files;
  for (std::size_t at = r.err.find("file="); at != std::string::npos; at = r.err.find("file=", at + 1)) {
    const std::size_t end = r.err.find_first_of(" \t\n", at);
    files.push_back(r.err.substr(at + 5, end - at - 5));
  }
  return files;
}

bool AnyNamed(const std::vector<std::string>& files, const std::string& part) {
  for (const std::string& f : files)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

struct StartCase {
  std::vector<std::string> args;
  bool desktop;  // the desktop library and Qt are loaded
};
void PrintTo(const StartCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << " ";
}

class DesktopLibraryStart : public NUVWorkspaceTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DesktopLibraryStart, IsLoadedOnlyWhenTheDesktopIsAskedFor) {
  const StartCase& c = GetParam();
  if (!c.desktop) SKIP_WHERE_LINKED();
  ASSERT_EQ(RunNuvhost({"dlnames", "list"}, "", {"NUV_HOME=" + Home()}).status, 0);  // the demo workspace
  const std::vector<std::string> files = Loaded(c.args, Home());
  ASSERT_TRUE(AnyNamed(files, "libNUVSystem")) << "the loader names what it opens";
  EXPECT_EQ(AnyNamed(files, "libNUVDesktop"), c.desktop);
  EXPECT_EQ(AnyNamed(files, "libQt6"), c.desktop);
  EXPECT_FALSE(AnyNamed(files, "libedit")) << "the line editor is for a person at a terminal only";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopLibraryStart,
    ::testing::Values(StartCase{{"dlnames", "list"}, false}, StartCase{{"--version"}, false},
                      StartCase{{"--help"}, false}, StartCase{{"match", "a*", "abc"}, false},
                      StartCase{{"--gui", "dlnames", "list"}, true}));

// A folder holding a copy of nuvhost and, as links, everything else of the build's bin folder but
// the desktop library: nuvhost there finds its libraries and module beside it, as when installed.
class DesktopLibraryBeside : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    bin_ = MakeFolder("bin");
    DIR* folder = opendir(NUV_BIN_DIR);
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == "nuvhost" || name.rfind("libNUVDesktop.", 0) == 0) continue;
      ASSERT_EQ(symlink((NUV_BIN_DIR "/" + name).c_str(), (bin_ + "/" + name).c_str()), 0) << name;
    }
    closedir(folder);
    nuvtest::WriteFile(bin_ + "/nuvhost", nuvtest::ReadFile(NUV_BIN_DIR "/nuvhost"));
    ASSERT_EQ(chmod((bin_ + "/nuvhost").c_str(), 0755), 0);
  }

  ProcessResult Run(const std::vector<std::string>& args) const {
    std::vector<std::string> env = kOffscreen;
    env.push_back("NUV_HOME=" + Home());
    return nuvtest::RunProgram(bin_ + "/nuvhost", args, "", env);
  }

  std::string bin_;
};

TEST_F(DesktopLibraryBeside, TheGuiFindsItBesideTheProgram) {
  const std::string name = NUV_DESKTOP_FILE_NAME;  // the name nuvhost loads it by
  ASSERT_EQ(symlink((NUV_BIN_DIR "/" + name).c_str(), (bin_ + "/" + name).c_str()), 0);
  ProcessResult r = Run({"--gui", "dlnames", "list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("PROJECTS\t" + Home() + "/demo/projects\t"), std::string::npos) << r.out;
}

struct BrokenCase {
  const char* what;
  const char* planted;  // what is at the desktop library's name: nothing, a text or another library
  const char* reason;   // in the one line
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class DesktopLibraryBroken : public DesktopLibraryBeside, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(DesktopLibraryBroken, TheGuiIsRefusedInOneLineWithExitTwo) {
  SKIP_WHERE_LINKED();
  const BrokenCase& c = GetParam();
  const std::string name = NUV_DESKTOP_FILE_NAME;  // the name nuvhost loads it by
  const std::string path = bin_ + "/" + name;
  if (std::string(c.planted) == "text") nuvtest::WriteFile(path, "plain text\n");
  if (std::string(c.planted) == "library") {
    ASSERT_EQ(symlink(NUV_BIN_DIR "/libNUVSystem.so", path.c_str()), 0);
  }

  ProcessResult r = Run({"--gui", "dlnames", "list"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  const std::string head = "nuvhost: --gui: cannot load the desktop library " + path + ": ";
  EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.reason, head.size()), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;

  r = Run({"dlnames", "list"});
  EXPECT_EQ(r.status, 0) << "a command without a window needs no desktop library: " << r.err;
}

// A person at a terminal with a display, without --gui: the window cannot go to the desktop, so it
// is in the console, after one line that says why.
TEST_F(DesktopLibraryBeside, AtATerminalWithoutItTheWindowIsInTheConsole) {
  SKIP_WHERE_LINKED();
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const std::string program = bin_ + "/nuvhost";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int fd = ::open(slave.c_str(), O_RDWR);
    ::ioctl(fd, TIOCSCTTY, 0);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(master);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("NUV_HOME", Home().c_str(), 1);
    ::execl(program.c_str(), "nuvhost", "open", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string screen;
  auto waitFor = [&](const std::string& text) {
    while (screen.find(text) == std::string::npos) {
      pollfd p{master, POLLIN, 0};
      char buffer[4096];
      if (::poll(&p, 1, 20000) <= 0) return false;
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  };
  const bool prompted = waitFor("nuvhost> ");
  if (prompted) {
    EXPECT_EQ(::write(master, "cancel\r", 7), 7);
    waitFor("\nthe window");  // to the end of the session
    while (waitFor("\x01")) {
    }
  }
  int status = 0;
  if (!prompted) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  ::close(master);
  ASSERT_TRUE(prompted) << screen;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
  const std::string said = "nuvhost: cannot load the desktop library " + bin_ + "/" NUV_DESKTOP_FILE_NAME ": ";
  const std::size_t at = screen.find(said);
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_NE(screen.find("; the windows are in the console\r\n", at), std::string::npos) << screen;
  EXPECT_EQ(screen.find(said, at + 1), std::string::npos) << "said once: " << screen;
  EXPECT_NE(screen.find("act in the console"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Cancel: nothing chosen"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopLibraryBroken,
                         ::testing::Values(BrokenCase{"missing", "", "No such file"},
                                           BrokenCase{"not a library", "text", "file too short"},
                                           BrokenCase{"another library", "library",
                                                      "it does not export NUVDesktopEntryVersion"}));

}  // namespace
