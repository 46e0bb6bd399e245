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

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "NUVTestSupport.h"

namespace {

// nuvhost (the console by default) on a new pseudo-terminal, of columns columns when given; the
// person's keys are sent after each prompt.
class Terminal {
public:
  explicit Terminal(const std::vector<std::string>& args = {"console"}, int columns = 0) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    if (columns > 0) Resize(columns);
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
  // The person makes the terminal columns wide.
  void Resize(int columns) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    EXPECT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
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
  EXPECT_NE(terminal.Screen().find("nuvhost: the read was cancelled: what is shown is only what was read before"),
            std::string::npos)
      << terminal.Screen();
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

// The progress line never reaches the terminal's last column, where it would wrap and leave a stale
// row at each refresh: a long folder shows its end after "...", and a terminal resized while the
// folder is read gets lines of its new width.
TEST_F(ConsoleAtATerminal, TheProgressLineFitsTheTerminalAndFollowsItsWidth) {
  const std::string slow = MakeFolder("a-folder-whose-name-is-longer-than-a-narrow-terminal-is-wide/slow");
  for (int i = 0; i < 5000; ++i) nuvtest::WriteFile(slow + "/f" + std::to_string(i) + ".txt", "");
  ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", "SLOW", slow, "C:\\slow"}).status, 0);
  ::setenv("NUV_PROGRESS_AFTER", "0", 1);
  ::setenv("NUV_FAULT_DELAY", "2", 1);
  Terminal terminal({"console"}, 80);
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitForPrompts(1)) << terminal.Screen();
  terminal.Type("search --files --from SLOW f*\r");  // every status is read, slowly
  ASSERT_TRUE(terminal.WaitFor(" (Ctrl-C cancels)")) << terminal.Screen();
  const std::size_t resized = terminal.Screen().size();
  terminal.Resize(40);
  ASSERT_TRUE(terminal.WaitForPrompts(2)) << terminal.Screen();
  terminal.Type("quit\r");
  EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();
  // The progress lines as written: from "\rnuvhost: " to the end-of-line erase.
  const std::string& screen = terminal.Screen();
  std::size_t widestBefore = 0, lastAfter = 0, after = 0;
  for (std::size_t at = screen.find("\rnuvhost: "); at != std::string::npos; at = screen.find("\rnuvhost: ", at + 1)) {
    const std::size_t end = screen.find("\x1b[K", at);
    ASSERT_NE(end, std::string::npos) << screen;
    const std::size_t length = end - at - 1;
    if (end < resized) {
      EXPECT_LE(length, 79u) << screen.substr(at + 1, length);
      widestBefore = std::max(widestBefore, length);
    } else {
      lastAfter = length;
      ++after;
    }
  }
  EXPECT_EQ(widestBefore, 79u);
  ASSERT_GT(after, 1u) << screen;
  EXPECT_EQ(lastAfter, 39u) << screen;
  const std::size_t shortened = screen.find(", reading ...");
  EXPECT_LT(shortened, resized) << screen;
  EXPECT_NE(screen.find("is-wide/slow (Ctrl-C cancels)\x1b[K", shortened), std::string::npos) << screen;
}

}  // namespace

namespace {

// Text that is not ASCII goes through the console unchanged, whatever the locale's environment says:
// typed at a terminal (and kept in the history), piped in, or read from a script.
struct TextCase {
  const char* what;
  const char* how;  // "terminal", "pipe" or "script"
  std::vector<std::string> locale;  // the locale's variables, set; the others are unset
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class ConsoleText : public ConsoleAtATerminal, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ConsoleText, NonASCIITextComesBackAsTyped) {
  const TextCase& c = GetParam();
  for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"}) ::unsetenv(name);
  for (const std::string& assignment : c.locale) {
    const std::size_t eq = assignment.find('=');
    ::setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 1);
  }
  const std::string text = "\xc3\x9c" "ber Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x94\xa9";  // Über Grüße € 🔩
  const std::string how = c.how;
  if (how == "terminal") {
    Terminal terminal;
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitForPrompts(1)) << terminal.Screen();
    terminal.Type("echo " + text + "\r");
    ASSERT_TRUE(terminal.WaitForPrompts(2)) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("\r\n" + text + "\r\n"), std::string::npos) << terminal.Screen();
    EXPECT_NE(nuvtest::ReadFile(InHome("console-history")).find("Gr\xc3\xbc\xc3\x9f" "e"), std::string::npos);
    return;
  }
  nuvtest::ProcessResult r;
  if (how == "pipe") {
    r = nuvtest::RunNuvhost({"console"}, "echo " + text + "\n");
  } else {
    const std::string script = MakeFile("words.nuv", "echo " + text + "\n");
    r = nuvtest::RunNuvhost({"--script=" + script});
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(text + "\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Ways, ConsoleText, ::testing::Values(
    TextCase{"terminal without locale", "terminal", {}},
    TextCase{"terminal in the C locale", "terminal", {"LC_ALL=C"}},
    TextCase{"terminal in a UTF-8 locale", "terminal", {"LANG=C.UTF-8"}},
    TextCase{"pipe without locale", "pipe", {}},
    TextCase{"script without locale", "script", {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Tab completes a command, a subcommand, an option, a widget's key in the active window and a DLName;
// where several DLNames fit it shows them and adds no half of a character they share.
TEST_F(ConsoleAtATerminal, TabCompletesCommandsOptionsWindowKeysAndDLNames) {
  const std::string folder = MakeFolder("grey");
  MakeFile("grey/plan.txt");
  for (const char* name : {"GRAU", "GR\xc3\x9cN", "GR\xc3\x96N"})  // GRAU, GRÜN, GRÖN
    ASSERT_EQ(nuvtest::RunNuvhost({"dlnames", "add", name, folder, "C:\\grey"}).status, 0);
  Terminal terminal;
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitForPrompts(1)) << terminal.Screen();
  terminal.Type("ech\tcompleted\r");  // a console command
  ASSERT_TRUE(terminal.WaitForPrompts(2)) << terminal.Screen();
  terminal.Type("dlnames remove GR\t");  // GRAU, GRÖN and GRÜN share "GR" and half of Ö and Ü
  ASSERT_TRUE(terminal.WaitFor("GRAU  GR\xc3\x96N  GR\xc3\x9cN")) << terminal.Screen();
  terminal.Type("\xc3\x9c\t\r");  // a subcommand's DLName
  ASSERT_TRUE(terminal.WaitForPrompts(4)) << terminal.Screen();
  terminal.Type("dlnames tr\t--he\t\r");  // a subcommand and its option
  ASSERT_TRUE(terminal.WaitForPrompts(5)) << terminal.Screen();
  terminal.Type("open --fr\tGRA\t\r");  // an option and a DLName
  ASSERT_TRUE(terminal.WaitForPrompts(6)) << terminal.Screen();
  terminal.Type("type FileNameEd\tplan.txt\r");  // a widget's key in the window shown
  ASSERT_TRUE(terminal.WaitForPrompts(7)) << terminal.Screen();
  terminal.Type("ok\r");
  ASSERT_TRUE(terminal.WaitFor("physical path:  " + folder + "/plan.txt")) << terminal.Screen();
  terminal.Type("quit\r");
  EXPECT_EQ(terminal.Finish(), 0) << terminal.Screen();
  const std::string& screen = terminal.Screen();
  EXPECT_NE(screen.find("\r\ncompleted\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("usage: nuvhost dlnames tree"), std::string::npos) << screen;
  const nuvtest::ProcessResult list = nuvtest::RunNuvhost({"dlnames", "list"});
  EXPECT_EQ(list.out.find("GR\xc3\x9cN\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("GR\xc3\x96N\t"), std::string::npos) << list.out;
}

}  // namespace
