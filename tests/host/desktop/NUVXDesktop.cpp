// NUVXDesktop.cpp
#include "NUVXDesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace nuvx {

namespace {

// Holds ":" plus the number Xvfb reports. SetUp sets it before the window manager starts, because
// XTool and the Nuvhost constructor take DISPLAY from here; empty means there is no usable server.
std::string display;
// Non-empty from the start, so an early return in SetUp still leaves a reason. SetUp clears it as
// its last step, once the window manager has answered.
std::string unavailable = "the X server was not started";
bool toolMissing = false;
// In both pids, -1 means there is no process to stop; Stop sets it again after ending one.
pid_t serverPid = -1;
pid_t managerPid = -1;

// Tries the PATH folders in order and returns the first executable match, or "" when there is
// none. An empty PATH entry means the current folder.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::map<std::string, std::string>& Programs() {
  static std::map<std::string, std::string> programs;
  return programs;
}

// A failed lookup is cached too, as "". The reference stays valid while other names are added,
// since std::map does not move its elements.
const std::string& Program(const std::string& name) {
  auto it = Programs().find(name);
  if (it == Programs().end()) it = Programs().emplace(name, FindProgram(name)).first;
  return it->second;
}

// Starts program with args, standard input from /dev/null, standard output and error to the files
// (or /dev/null), the environment changed by env ("NAME=value" sets, "NAME=" alone unsets).
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out, const std::string& err, int keepFd = -1) {
  // The parent returns at once with the child's pid, or -1 when fork failed; what follows runs in
  // the child only.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test program killed on its timeout leaves no server behind
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open(err.empty() ? "/dev/null" : err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  // Inherited descriptors are closed so that the child does not hold the test program's pipes or
  // files open. The default keepFd of -1 matches none of them.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) ::close(fd);
  for (const std::string& assignment : env) {
    // Splits at the first '=', so "A=b=c" sets A to "b=c". Assignments are applied in order, so a
    // later one for the same name wins.
    const std::size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    if (eq + 1 == assignment.size()) ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), assignment.substr(eq + 1).c_str(), 1);
  }
  nuvtest::ExecProgram(program, args);
}

// The exit status of pid once it ended within timeout.
std::optional<int> Reap(pid_t pid, Milliseconds timeout) {
  // Stays empty both when the time runs out and when waitpid fails.
  std::optional<int> result;
  WaitUntil([&] {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // A signal death becomes 128 plus the signal number: SIGKILL (9) gives 137, SIGTERM (15) gives
    // 143.
    if (r == pid) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // 0 means still running. An error (-1, such as a child already collected) ends the wait at
    // once instead of using up the timeout.
    return r != 0;
  }, timeout);
  return result;
}

void Stop(pid_t& pid) {
  // kill() with 0 or a negative pid addresses whole groups of processes, so such a value must not
  // get past here.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // SIGTERM gives the process 3 s to end in order; SIGKILL follows only when it has not been
  // collected by then.
  if (!Reap(pid, Milliseconds(3000))) {
    ::kill(pid, SIGKILL);
    Reap(pid, Milliseconds(3000));
  }
  // The caller's variable is reset through the reference, which makes a second Stop do nothing.
  pid = -1;
}

// Empty fields are kept, so "a<tab><tab>b" gives "a", "", "b" and the positions hold. An empty
// line still gives one empty field, which lets ReadMap look at f[0] unchecked.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Matches whole path parts only: "b/c" and "c" match "a/b/c", but "c" does not match "a/bc". An
// empty key matches any path, which is how an empty list name selects every list.
bool EndsWithKey(const std::string& path, const std::string& key) {
  if (key.empty() || path == key) return true;
  return path.size() > key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0 &&
         path[path.size() - key.size() - 1] == '/';
}

// Text that is not a number gives 0 rather than an exception.
int Int(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the clock, so it runs at least once even with a zero timeout;
    // WaitForWidget and WaitForRows use that for a single look. A slow condition is not
    // interrupted and can overrun the deadline.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Milliseconds(40));  // between two looks at the screen
  }
}

// Size first, then position: x 10, y 20, w 300, h 200 prints as 300x200+10+20.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

// The pointer leads into this map's vector, so it is valid only while the map lives unchanged. The
// same holds for Widget, Row and Focused.
const MapWindow* DesktopMap::WindowTitled(const std::string& title) const {
  for (const MapWindow& w : windows)
    if (w.title == title) return &w;
  return nullptr;
}

const MapWidget* DesktopMap::Widget(const std::string& windowKey, const std::string& key) const {
  for (const MapWidget& w : widgets)
    if (w.window == windowKey && EndsWithKey(w.key, key)) return &w;
  return nullptr;
}

// Returns copies in the order of the map's lines. With an empty list name, rows of several lists
// in the window come mixed.
std::vector<MapRow> DesktopMap::Rows(const std::string& windowKey, const std::string& list) const {
  std::vector<MapRow> found;
  for (const MapRow& r : rows)
    if (r.window == windowKey && EndsWithKey(r.list, list)) found.push_back(r);
  return found;
}

// Compares the row number written in the map, not the position among the visible rows.
const MapRow* DesktopMap::Row(const std::string& windowKey, int row, const std::string& list) const {
  for (const MapRow& r : rows)
    if (r.window == windowKey && r.row == row && EndsWithKey(r.list, list)) return &r;
  return nullptr;
}

const MapWidget* DesktopMap::Focused(const std::string& windowKey) const {
  for (const MapWidget& w : widgets)
    if (w.window == windowKey && w.focused) return &w;
  return nullptr;
}

DesktopMap ReadMap(const std::string& path) {
  DesktopMap map;
  map.text = nuvtest::ReadFile(path);
  std::stringstream lines(map.text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> f = Fields(line);
    // The first field tells the kind of line. A line with too few fields or another kind is
    // skipped, and extra fields are ignored. The window's X id is read as a decimal number.
    if (f[0] == "window" && f.size() >= 8)
      map.windows.push_back({f[1], f[2], {Int(f[3]), Int(f[4]), Int(f[5]), Int(f[6])}, std::stoul(f[7])});
    else if (f[0] == "widget" && f.size() >= 8)
      map.widgets.push_back({f[1], f[2], {Int(f[3]), Int(f[4]), Int(f[5]), Int(f[6])}, f[7] == "1"});
    else if (f[0] == "row" && f.size() >= 9)
      map.rows.push_back({f[1], f[2], Int(f[3]), {Int(f[4]), Int(f[5]), Int(f[6]), Int(f[7])}, f[8] == "1"});
  }
  return map;
}

// Each step needs the one before: the tools, the server, its display number, then the window
// manager. A failed step returns with the reason in unavailable, and TearDown still stops what was
// started.
void XServer::SetUp() {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
    if (Program(tool).empty()) {
      unavailable = std::string(tool) + " is not installed (scripts/setup installs it): the tests on X skip";
      toolMissing = true;
      return;
    }
  const std::string root = nuvtest::MakeTempFolder("xserver");
  int fds[2];
  if (::pipe(fds)) return;
  const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
  // With -displayfd the server picks a free display number itself and writes it to the pipe when
  // it is ready. Spawn must keep the write end open for it. The parent closes its own copy, so
  // that a server that dies shows up as end of file.
  serverPid = Spawn(Program("Xvfb"), {"-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                    {}, "", root + "/xvfb.log", fds[1]);
  ::close(fds[1]);
  std::string number;
  WaitUntil([&] {
    pollfd p{fds[0], POLLIN, 0};
    // Polling without waiting keeps the read below from blocking, so the 30 s limit holds.
    if (::poll(&p, 1, 0) <= 0) return false;
    char buf[32];
    const ssize_t r = ::read(fds[0], buf, sizeof buf);
    // End of file or an error ends the wait; if nothing was read, the empty number is reported as
    // a failed start.
    if (r <= 0) return true;
    number.append(buf, static_cast<std::size_t>(r));
    // The number may arrive in pieces, so it is complete only with its newline.
    return number.find('\n') != std::string::npos;
  }, Milliseconds(30000));
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    unavailable = "Xvfb did not start: " + nuvtest::ReadFile(root + "/xvfb.log");
    return;
  }
  display = ":" + number;
  // The window manager answers once it names its check window on the root window. A manager that
  // ends or does not answer in time is started again, twice at most.
  std::string why;
  bool managed = false;
  for (int attempt = 1; attempt <= 3 && !managed; ++attempt) {
    const std::string log = root + "/openbox" + std::to_string(attempt) + ".log";
    managerPid = Spawn(Program("openbox"), {"--sm-disable"}, {"DISPLAY=" + display}, "", log);
    std::optional<int> ended;
    managed = WaitUntil([&] {
      int status = 0;
      // Collecting the exit here tells a manager that ended from one that is slow. The wait then
      // stops early, and ended turns the result into a failure.
      if (::waitpid(managerPid, &status, WNOHANG) == managerPid) {
        ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      }
      return XTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") != std::string::npos;
    }, Milliseconds(10000)) && !ended;
    if (managed) break;
    why += "; try " + std::to_string(attempt) + ": " +
           (ended ? "ended with status " + std::to_string(*ended) : std::string("no answer in 10 s")) + " " +
           nuvtest::ReadFile(log);
    // An ended manager is already collected, so its pid may belong to another process and must not
    // be signalled. One that still runs is stopped before the next try, so that two do not compete
    // for the display.
    if (ended) managerPid = -1;
    else Stop(managerPid);
  }
  if (!managed) {
    unavailable = "openbox did not start on " + display + why + "; the X server's log: " + nuvtest::ReadFile(root + "/xvfb.log");
    // Display() must read empty on failure, although the server itself runs on until TearDown.
    display.clear();
    return;
  }
  unavailable.clear();
}

void XServer::TearDown() {
  // The manager is a client of the server, so it goes first.
  Stop(managerPid);
  Stop(serverPid);
  display.clear();
}

const std::string& XServer::Display() { return display; }
const std::string& XServer::Unavailable() { return unavailable; }
bool XServer::ToolMissing() { return toolMissing; }

nuvtest::ProcessResult XTool(const std::string& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  nuvtest::ProcessResult result = nuvtest::RunProgram(Program(program), args, "", {"DISPLAY=" + display});
  // Any value of NUVX_TRACE, even an empty one, prints each call with its duration to standard
  // error.
  if (std::getenv("NUVX_TRACE")) {
    std::string line = program;
    for (const auto& a : args) line += " " + a;
    std::fprintf(stderr, "[x %lld ms] %s\n", static_cast<long long>(std::chrono::duration_cast<Milliseconds>(
                                                  std::chrono::steady_clock::now() - start).count()), line.c_str());
  }
  return result;
}

namespace {
// Reads decimal ids up to the first text that is not a number; empty output gives an empty list.
std::vector<unsigned long> Ids(const std::string& text) {
  std::vector<unsigned long> ids;
  std::stringstream s(text);
  unsigned long id = 0;
  while (s >> id) ids.push_back(id);
  return ids;
}
}  // namespace

std::string XTitle(unsigned long xid) {
  const std::string id = std::to_string(xid);
  // _NET_WM_NAME is the UTF-8 title; WM_NAME is the older property, used when the first is missing
  // or empty.
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    const std::string out = XTool("xprop", {"-id", id, "-notype", property}).out;
    const std::size_t open = out.find(" = \"");
    if (open == std::string::npos) continue;
    const std::size_t close = out.rfind('"');
    // For WM_NAME = "abc", open is 7 and close is 14, so 3 characters are taken from position 11.
    // Searching for the last quote keeps quotes inside the title.
    if (close > open + 4) return out.substr(open + 4, close - open - 4);  // else empty: try the other
  }
  return "";
}

// A window that no longer exists gives no such line and so counts as not viewable, which
// WaitUntilGone relies on.
bool XViewable(unsigned long xid) {
  return XTool("xwininfo", {"-id", std::to_string(xid)}).out.find("Map State: IsViewable") != std::string::npos;
}

std::vector<XWindow> VisibleWindows(pid_t pid) {
  std::vector<XWindow> windows;
  for (unsigned long id : Ids(XTool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)}).out))
    if (XViewable(id)) windows.push_back({id, XTitle(id)});
  return windows;
}

Rect XClientGeometry(unsigned long xid) {
  const std::string info = XTool("xwininfo", {"-id", std::to_string(xid)}).out;
  // Reads the number after the label, or 0 when the label is absent, so a vanished window gives an
  // all-zero rectangle.
  auto value = [&](const std::string& label) {
    const std::size_t at = info.find(label);
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + label.size());
  };
  return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
}

Rect XFrameGeometry(unsigned long xid) {
  Rect r = XClientGeometry(xid);
  // _NET_FRAME_EXTENTS = left, right, top, bottom
  const std::string extents = XTool("xprop", {"-id", std::to_string(xid), "-notype", "_NET_FRAME_EXTENTS"}).out;
  const std::size_t eq = extents.find('=');
  if (eq != std::string::npos) {
    int left = 0, right = 0, top = 0, bottom = 0;
    // Without all four numbers the client rectangle is returned as it is. Example: a client at
    // 100,80 of 400x300 with extents 1, 1, 20, 5 gives a frame at 99,60 of 402x325.
    if (std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom) == 4)
      r = {r.x - left, r.y - top, r.w + left + right, r.h + top + bottom};
  }
  return r;
}

bool Activate(unsigned long xid) {
  const std::string id = std::to_string(xid);
  // Active for the window manager, and the X server's keyboard focus: keys the manager binds (its
  // close) and keys for the window both reach it.
  return WaitUntil([&] {
    const std::vector<unsigned long> active = Ids(XTool("xdotool", {"getactivewindow"}).out);
    const std::vector<unsigned long> focus = Ids(XTool("xdotool", {"getwindowfocus"}).out);
    // Both lists must hold exactly this window; empty output from a tool does not match. Otherwise
    // activation is requested again and checked at the next look.
    if (active == std::vector<unsigned long>{xid} && focus == active) return true;
    XTool("xdotool", {"windowactivate", id});
    return false;
  }, kStepTimeout);
}

// Does not wait for the new size to take effect; WaitForPlaced can be used before relying on
// positions.
void Resize(unsigned long xid, int width, int height) {
  XTool("xdotool", {"windowsize", std::to_string(xid), std::to_string(width), std::to_string(height)});
}

void KeysToFocus(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  XTool("xdotool", args);
}

void Keys(unsigned long xid, const std::vector<std::string>& keys) {
  // A failed expectation is recorded but does not stop the function: the keys are still sent, to
  // whatever has the focus.
  EXPECT_TRUE(Activate(xid)) << "window " << xid << " does not take the keyboard";
  KeysToFocus(keys);
}

void Type(unsigned long xid, const std::string& text) {
  EXPECT_TRUE(Activate(xid)) << "window " << xid << " does not take the keyboard";
  XTool("xdotool", {"type", "--delay", "60", text});
}

void Click(int x, int y, int count, int button) {
  // The click lands where the pointer is, so the move comes first. A count of 2 sends two clicks
  // 80 ms apart.
  XTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y)});
  XTool("xdotool", {"click", "--repeat", std::to_string(count), "--delay", "80", std::to_string(button)});
}

Nuvhost::Nuvhost(const std::string& folder, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // Counts across the whole test program, so several processes in one folder get separate files:
  // nuvhost1.out, nuvhost2.out.
  static int count = 0;
  const std::string base = folder + "/nuvhost" + std::to_string(++count);
  out_ = base + ".out";
  err_ = base + ".err";
  map_ = base + ".map";
  std::vector<std::string> all{"--gui"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> environment{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "NUV_DESKTOP_MAP=" + map_,
                                       "XDG_RUNTIME_DIR=" + folder};
  // The caller's entries come last, so they override the defaults above when Spawn applies them in
  // order.
  environment.insert(environment.end(), env.begin(), env.end());
  // Returns as soon as the child is forked; no window exists yet, so tests go on with
  // WaitForWindow.
  pid_ = Spawn(NUV_BIN_DIR "/nuvhost", all, environment, out_, err_);
}

Nuvhost::~Nuvhost() { Kill(); }

std::string Nuvhost::Out() const { return nuvtest::ReadFile(out_); }
std::string Nuvhost::Err() const { return nuvtest::ReadFile(err_); }

std::string Nuvhost::Report() const {
  return "\n--- nuvhost's output:\n" + Out() + "--- its errors:\n" + Err() + "--- its window map:\n" + Map().text;
}

bool Nuvhost::WaitForOutput(const std::string& text, Milliseconds timeout) const {
  // Reads the whole file at each look, so text printed before the call is found too.
  return WaitUntil([&] { return Out().find(text) != std::string::npos; }, timeout);
}

std::optional<int> Nuvhost::WaitForExit(Milliseconds timeout) {
  // A process can be collected only once, so the status is stored and later calls return it
  // without waiting.
  if (!status_ && pid_ > 0) status_ = Reap(pid_, timeout);
  return status_;
}

void Nuvhost::Kill() {
  // Once the exit status is collected the pid may be reused, so no signal is sent.
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGKILL);
  status_ = Reap(pid_, Milliseconds(5000));
}

DesktopMap Nuvhost::Map() const { return ReadMap(map_); }

std::optional<MapWindow> Nuvhost::WaitForWindow(const std::string& title, Milliseconds timeout) const {
  std::optional<MapWindow> found;
  WaitUntil([&] {
    const DesktopMap map = Map();
    const MapWindow* w = map.WindowTitled(title);
    // The map lookup comes first because the other two checks each start a program. The entry is
    // copied, as the map it points into ends with this look.
    if (w && XViewable(w->xid) && XTitle(w->xid) == title) found = *w;
    return found.has_value();
  }, timeout);
  return found;
}

std::optional<MapWidget> Nuvhost::WaitForWidget(const MapWindow& window, const std::string& key, Milliseconds timeout) const {
  std::optional<MapWidget> found;
  WaitUntil([&] {
    // A zero timeout makes this one look, leaving the waiting to the outer loop. Widgets of a
    // window not yet in place are not returned, since their coordinates could be stale.
    const std::optional<DesktopMap> map = WaitForPlaced(window, Milliseconds(0));
    if (!map) return false;
    if (const MapWidget* w = map->Widget(window.key, key)) found = *w;
    return found.has_value();
  }, timeout);
  return found;
}

std::vector<MapRow> Nuvhost::WaitForRows(const MapWindow& window, std::size_t count, const std::string& list,
                                         Milliseconds timeout) const {
  std::vector<MapRow> rows;
  WaitUntil([&] {
    const std::optional<DesktopMap> map = WaitForPlaced(window, Milliseconds(0));
    // Overwritten at each look: after a timeout the caller gets what the last look saw, which may
    // be fewer than count rows or none.
    rows = map ? map->Rows(window.key, list) : std::vector<MapRow>{};
    return rows.size() >= count;
  }, timeout);
  return rows;
}

// Finds the window by its key in a freshly read map and asks the server about the id given there,
// not the one in the caller's copy.
std::optional<DesktopMap> Nuvhost::WaitForPlaced(const MapWindow& window, Milliseconds timeout) const {
  std::optional<DesktopMap> placed;
  WaitUntil([&] {
    DesktopMap map = Map();
    for (const MapWindow& w : map.windows)
      if (w.key == window.key) {
        const Rect x = XClientGeometry(w.xid);
        // Within 2 pixels: at a scale factor the toolkit's rounding may differ from the server's.
        auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
        // All four values must agree: a map x of 100 matches 98 to 102 on the server, but not 103.
        if (near(x.x, w.rect.x) && near(x.y, w.rect.y) && near(x.w, w.rect.w) && near(x.h, w.rect.h))
          placed = std::move(map);
        // The loop must end here, as the map it walks may just have been moved away.
        break;
      }
    return placed.has_value();
  }, timeout);
  return placed;
}

bool Nuvhost::WaitUntilGone(const MapWindow& window, Milliseconds timeout) const {
  return WaitUntil([&] { return !XViewable(window.xid); }, timeout);
}

std::vector<std::string> ConsoleRows(const std::vector<std::string>& args, const std::string& list, int column,
                                     const std::vector<std::string>& commands) {
  std::vector<std::string> all{"--console"};
  all.insert(all.end(), args.begin(), args.end());
  std::string input;
  for (const std::string& c : commands) input += c + "\n";
  // The given commands run first, so the list is shown as they leave it; cancel then follows the
  // show.
  const nuvtest::ProcessResult shown = nuvtest::RunNuvhost(all, input + "show\ncancel\n");
  std::vector<std::string> rows;
  std::stringstream lines(shown.out);
  std::string line;
  bool inList = false;
  while (std::getline(lines, line)) {
    if (line.find("\"" + list + "\"") != std::string::npos) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    const std::size_t bar = line.find("|   row ");
    if (bar == std::string::npos) {
      // Column lines between the list's name and its rows are passed over; any other line without
      // a row marks the end of the list.
      if (line.find("| column") == std::string::npos) break;
      continue;
    }
    std::vector<std::string> cells;
    for (std::size_t open = line.find('"', bar); open != std::string::npos; open = line.find('"', open + 1)) {
      const std::size_t close = line.find('"', open + 1);
      if (close == std::string::npos) break;
      cells.push_back(line.substr(open + 1, close - open - 1));
      // Moving to the closing quote makes the next search start after it; otherwise the text
      // between two cells would be taken as a cell. An empty cell is kept, so column numbers stay
      // right.
      open = close;
    }
    // Columns count from 0. A row with too few cells gives "", so the result still has one entry
    // for each row.
    rows.push_back(column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : "");
  }
  return rows;
}

}  // namespace nuvx
