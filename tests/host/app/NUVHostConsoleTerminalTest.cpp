// The console at a terminal, as a person types: lines are edited and kept in a history in the
// workspace (the up arrow recalls them, in the next session too), Ctrl-C drops the line being
// typed without ending the session, and cancels the read of a slow folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "NUVTestSupport.h"

namespace {

// nuvhost (the console by default) on a new pseudo-terminal; the person's keys are sent after
// each prompt.
class Terminal {
public:
  explicit Terminal(const std::vector<std::string>& args = {"console"}) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave = ::ptsname(master_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      int fd = ::open(slave.c_str(), O_RDWR);
      ::ioctl(fd, TIOCSCTTY, 0);
      ::dup2(fd, 0);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(master_);
      std::vector<char*> argv = {const_cast<char*>("nuvhost")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(NUV_BIN_DIR "/nuvhost", argv.data());
      std::_Exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool Started() const { return pid_ > 0; }

  // Reads until the screen shows n prompts in all and the line editor reads the keys one by one
  // (the terminal has left line mode); false when that does not come.
  bool WaitForPrompts(int n) {
    if (!WaitFor("nuvhost> ", n)) return false;
    for (int i = 0; i < 20000; ++i) {
      termios modes{};
      if (::tcgetattr(master_, &modes) == 0 && !(modes.c_lflag & ICANON)) return true;
      ::usleep(1000);
    }
    return false;
  }
  // Reads until the screen shows text n times in all.
  bool WaitFor(const std::string& text, int n = 1) {
    while (Count(text) < n)
      if (!ReadSome()) return false;
    return true;
  }
  void Type(const std::string& keys) { EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  // Reads to the end of the session; its exit status.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  const std::string& Screen() const { return screen_; }

private:
  int Count(const std::string& text) const {
    int n = 0;
    for (std::size_t at = screen_.find(text); at != std::string::npos; at = screen_.find(text, at + 1)) ++n;
    return n;
  }
  // More of the screen; false at its end or when nothing comes for a long while.
  bool ReadSome() {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string screen_;
};

class ConsoleAtATerminal : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    nuvtest::WriteFile(StorePath(), "");
  }
};

TEST_F(ConsoleAtATerminal, EditsLinesKeepsTheirHistoryAndCtrlCDropsOnlyTheLine) {
  const std::string upArrow = "\x1b[A";
  {
    Terminal terminal;
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitForPrompts(1)) << terminal.Screen();
    terminal.Type("echo onx\x7f" "e\r");  // a typo mended with backspace
    ASSERT_TRUE(terminal.WaitForPrompts(2)) << terminal.Screen();
    terminal.Type("echo never-run");
    ASSERT_TRUE(terminal.WaitFor("never-run")) << terminal.Screen();  // on the screen as typed
    terminal.Type("\x03");  // Ctrl-C
    ASSERT_TRUE(terminal.WaitForPrompts(3)) << terminal.Screen();
    terminal.Type(upArrow + "\r");  // the last line again
    ASSERT_TRUE(terminal.WaitForPrompts(4)) << terminal.Screen();
    terminal.Type("\x04");  // the end of input
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();
    const std::string& screen = terminal.Screen();
    std::size_t first = screen.find("\none\r\n");
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_NE(screen.find("\none\r\n", first + 1), std::string::npos) << "recalled: " << screen;
    EXPECT_EQ(screen.find("\nnever-run"), std::string::npos) << screen;
  }
  EXPECT_NE(nuvtest::ReadFile(InHome("console-history")).find("one"), std::string::npos);

  // The next session recalls the history of the last.
  Terminal next;
  ASSERT_TRUE(next.Started());
  ASSERT_TRUE(next.WaitForPrompts(1)) << next.Screen();
  next.Type(upArrow + "\r");
  ASSERT_TRUE(next.WaitForPrompts(2)) << next.Screen();
  next.Type("quit\r");
  EXPECT_EQ(next.Finish(), 0) << next.Screen();
  EXPECT_NE(next.Screen().find("\none\r\n"), std::string::npos) << next.Screen();
}

// A search over a large folder shows the count of entries read on stderr at a terminal once it
// has run for NUV_PROGRESS_AFTER seconds (0 here), and clears it before its results; in a pipe it
// shows none.
TEST_F(ConsoleAtATerminal, ALongSearchShowsTheEntriesReadOnlyAtATerminal) {
  const std::string big = MakeFolder("big");
  for (int i = 0; i < 600; ++i) nuvtest::WriteFile(big + "/f" + std::to_string(i) + ".txt", "");
  ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", "BIG", big, "C:\\big"}).status, 0);
  ::setenv("NUV_PROGRESS_AFTER", "0", 1);
  const std::vector<std::string> search = {"search", "--files", "--from", "BIG", "f599.*"};
  Terminal terminal(search);
  ASSERT_TRUE(terminal.Started());
  EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();
  const std::string& screen = terminal.Screen();
  const std::size_t progress = screen.find("\rnuvhost: 512 entries read");
  EXPECT_NE(progress, std::string::npos) << screen;
  EXPECT_NE(screen.find("\r\x1b[Kfile\tf599.txt\t", progress), std::string::npos) << screen;

  nuvtest::ProcessResult piped = nuvtest::RunNuvhost(search);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out.rfind("file\tf599.txt\t", 0), 0u) << piped.out;
}

}  // namespace

namespace {

// A slow folder (every status 2 ms late) searched in the console at a terminal: the count and the
// folder show while its files' statuses are read, Ctrl-C cancels the read and the console goes on
// with the files read before; a search again finds the file.
TEST_F(ConsoleAtATerminal, CtrlCCancelsTheReadOfASlowFolderAndTheConsoleGoesOn) {
  const std::string slow = MakeFolder("slow");
  for (int i = 0; i < 5000; ++i) nuvtest::WriteFile(slow + "/f" + std::to_string(i) + ".txt", "");
  ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", "SLOW", slow, "C:\\slow"}).status, 0);
  ::setenv("NUV_PROGRESS_AFTER", "0", 1);
  ::setenv("NUV_FAULT_DELAY", "2", 1);
  Terminal terminal;
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitForPrompts(1)) << terminal.Screen();
  terminal.Type("search --files --from SLOW f*\r");
  ASSERT_TRUE(terminal.WaitFor(", reading " + slow + " (Ctrl-C cancels)")) << terminal.Screen();
  terminal.Type("\x03");  // Ctrl-C
  ASSERT_TRUE(terminal.WaitForPrompts(2)) << terminal.Screen();
  std::size_t listed = 0;
  for (std::size_t at = terminal.Screen().find("file\tf"); at != std::string::npos;
       at = terminal.Screen().find("file\tf", at + 1))
    ++listed;
  EXPECT_LT(listed, 5000u) << "cancelled: " << terminal.Screen();
  terminal.Type("search --files --from SLOW f4999.*\r");
  ASSERT_TRUE(terminal.WaitForPrompts(3)) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("file\tf4999.txt\t"), std::string::npos) << terminal.Screen();
  terminal.Type("quit\r");
  EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();

  // In a pipe the same slow search shows no progress.
  const nuvtest::ProcessResult piped = nuvtest::RunNuvhost({"search", "--files", "--from", "SLOW", "f4999.*"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out.rfind("file\tf4999.txt\t", 0), 0u) << piped.out;
}

}  // namespace
