// NUVXDesktop.h
// Driving the real nuvhost process on a real X server as a person does: one Xvfb with a window
// manager (openbox) for the test program, nuvhost started with --gui on it, keys and clicks sent
// through the X server (xdotool), and what the person sees read back: the process's output, its
// windows on the X server and their geometry, and the map of its widgets the desktop writes when
// NUV_DESKTOP_MAP names a file.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

namespace nuvx {

using Milliseconds = std::chrono::milliseconds;

// How long a window takes to show, a step of the person to take effect, and a window's end to end
// the process: generous, as the machine is shared; a test waits this long only when it fails.
inline constexpr Milliseconds kShowTimeout{20000};
inline constexpr Milliseconds kStepTimeout{5000};
inline constexpr Milliseconds kExitTimeout{8000};

// Calls condition until it holds or timeout passes; whether it held.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int CenterX() const { return x + w / 2; }
  int CenterY() const { return y + h / 2; }
  bool Inside(const Rect& outer) const {
    return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h;
  }
};
std::ostream& operator<<(std::ostream& out, const Rect& r);

// The map the desktop writes (NUV_DESKTOP_MAP): its shown windows, their widgets with a picture and
// the visible rows of its lists, in screen pixels.
struct MapWindow {
  std::string key, title;
  Rect rect;
  unsigned long xid = 0;
};
struct MapWidget {
  std::string window, key;  // the window's key; the widget's key path in it, or @OK, @Cancel, @Close
  Rect rect;
  bool focused = false;
};
struct MapRow {
  std::string window, list;
  int row = 0;
  Rect rect;
  bool selected = false;
};
struct DesktopMap {
  std::vector<MapWindow> windows;
  std::vector<MapWidget> widgets;
  std::vector<MapRow> rows;
  std::string text;  // as read, for failure messages

  const MapWindow* WindowTitled(const std::string& title) const;
  // The widget of the window whose key path is key or ends with "/" + key.
  const MapWidget* Widget(const std::string& windowKey, const std::string& key) const;
  // The visible rows of the window's list whose key path ends with list (any list when empty).
  std::vector<MapRow> Rows(const std::string& windowKey, const std::string& list = "") const;
  const MapRow* Row(const std::string& windowKey, int row, const std::string& list = "") const;
  // The widget that has the keyboard focus in the window, or null.
  const MapWidget* Focused(const std::string& windowKey) const;
};
DesktopMap ReadMap(const std::string& path);

// The X server and window manager of the test program (a test environment): started before the
// first test, stopped after the last.
class XServer : public ::testing::Environment {
public:
  void SetUp() override;
  void TearDown() override;
  // ":N" once the server and its window manager answer; empty otherwise, with Unavailable() saying why.
  static const std::string& Display();
  static const std::string& Unavailable();
  // Whether a program the tests need is not installed (they skip then; a server that does not start
  // fails them).
  static bool ToolMissing();
  static constexpr int kScreenWidth = 1600;
  static constexpr int kScreenHeight = 1000;
};

// Runs an X client program of the system (xdotool, xprop, xwininfo) on the test's X server.
nuvtest::ProcessResult XTool(const std::string& program, const std::vector<std::string>& args);

// A window as the X server has it.
struct XWindow {
  unsigned long xid = 0;
  std::string title;
};
// The windows of process pid that the X server shows (mapped and viewable).
std::vector<XWindow> VisibleWindows(pid_t pid);
std::string XTitle(unsigned long xid);
// The window's rectangle on the screen: its own (the client's), and with the window manager's frame.
Rect XClientGeometry(unsigned long xid);
Rect XFrameGeometry(unsigned long xid);
bool XViewable(unsigned long xid);

// The person's hands: keys go to the window given (activated through the window manager first).
bool Activate(unsigned long xid);
void Keys(unsigned long xid, const std::vector<std::string>& keys);
void Type(unsigned long xid, const std::string& text);
// Asks the window manager to give the window this size (as a drag of its frame's corner does).
void Resize(unsigned long xid, int width, int height);
// Keys to whatever has the keyboard now (a menu that popped up grabs it).
void KeysToFocus(const std::vector<std::string>& keys);
// Clicks with the mouse button given (1 left, 3 right) count times at x, y.
void Click(int x, int y, int count = 1, int button = 1);
inline void Click(const Rect& r, int count = 1) { Click(r.CenterX(), r.CenterY(), count); }

// nuvhost --gui ARGS... as a child process on the test's X server, in the test's workspace (the
// environment's NUV_HOME), its output in files of folder; killed when the object goes.
class Nuvhost {
public:
  Nuvhost(const std::string& folder, const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~Nuvhost();
  Nuvhost(const Nuvhost&) = delete;
  Nuvhost& operator=(const Nuvhost&) = delete;

  pid_t Pid() const { return pid_; }
  std::string Out() const;
  std::string Err() const;
  // What the process printed, for failure messages.
  std::string Report() const;
  bool WaitForOutput(const std::string& text, Milliseconds timeout = kStepTimeout) const;
  // The exit status (128 + signal when killed), or nothing when it still runs after timeout.
  std::optional<int> WaitForExit(Milliseconds timeout = kExitTimeout);
  void Kill();

  DesktopMap Map() const;
  // Waits until the map and the X server show a window titled title; the map's entry.
  std::optional<MapWindow> WaitForWindow(const std::string& title, Milliseconds timeout = kShowTimeout) const;
  // Waits until the window's widget is in the map.
  std::optional<MapWidget> WaitForWidget(const MapWindow& window, const std::string& key,
                                         Milliseconds timeout = kStepTimeout) const;
  // Waits until the window's list shows at least count rows; its rows.
  std::vector<MapRow> WaitForRows(const MapWindow& window, std::size_t count, const std::string& list = "",
                                  Milliseconds timeout = kShowTimeout) const;
  bool WaitUntilGone(const MapWindow& window, Milliseconds timeout = kExitTimeout) const;
  // Waits until the map has the window where the X server has it (laid out and placed, so the map's
  // widgets are where a click finds them); the map then.
  std::optional<DesktopMap> WaitForPlaced(const MapWindow& window, Milliseconds timeout = kStepTimeout) const;

private:
  std::string out_, err_, map_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The rows of a list as the console renders the window of `args` (nuvhost --console ARGS..., the
// console commands given, and show): the quoted text of column `column` of each row, in the list's order.
std::vector<std::string> ConsoleRows(const std::vector<std::string>& args, const std::string& list, int column,
                                     const std::vector<std::string>& commands = {});

}  // namespace nuvx
