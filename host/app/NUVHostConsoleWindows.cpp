// NUVHostConsoleWindows.cpp
// Console commands on windows: list, render, choose the active window, OK, Cancel, close, idle.
#include "NUVHostConsoleWindows.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "NUVApplication.h"
#include "NUVDlgCombo.h"
#include "NUVDlgDialog.h"
#include "NUVDlgNotify.h"
#include "NUVFolderWatch.h"
#include "NUVHostConsole.h"
#include "NUVPrintable.h"

namespace {

// Null means no choice, and then the last shown window is active. The pointer does not keep the
// window alive, so it must pass IsAlive before anything is called on it.
NUVDlgDialog* chosen = nullptr;  // set by "use"; only trusted while still listed
// The windows shown when "use" chose: a window shown after it becomes the active one.
std::vector<NUVCommandRef> shownAtUse;

// The windows the person sees, in creation order: the host's frames, which no front end draws, are
// left out.
std::vector<NUVDlgDialog*> PersonsWindows(bool shownOnly = false) {
  std::vector<NUVDlgDialog*> windows;
  for (NUVDlgDialog* w : shownOnly ? NUVDlgDialog::GetShownWindows() : NUVDlgDialog::GetWindows())
    if (!w->IsApplicationFrame()) windows.push_back(w);
  return windows;
}

// Compares identities only. With an empty snapshot each window counts as new.
bool ShownAtUse(const NUVDlgDialog* window) {
  for (const NUVCommandRef& ref : shownAtUse)
    if (ref.Get() == window) return true;
  return false;
}

bool IsAlive(NUVDlgDialog* window) {
  for (NUVDlgDialog* w : PersonsWindows())
    if (w == window) return true;
  return false;
}

int Number(NUVDlgDialog* window) {
  auto windows = PersonsWindows();
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i] == window) return static_cast<int>(i) + 1;
  return 0;
}

int Windows(NUVHostConsole&, const NUVHostArgs&) {
  auto windows = PersonsWindows();
  if (windows.empty()) std::printf("no window\n");
  NUVDlgDialog* active = NUVHostActiveWindow();
  for (std::size_t i = 0; i < windows.size(); ++i)
    std::printf("%c%zu %s %s %s\n", windows[i] == active ? '*' : ' ', i + 1, windows[i]->GetKey().c_str(),
                windows[i]->GetVisibility() == NUVDialog::Shown ? "shown" : "hidden",
                NUVQuotedText(windows[i]->GetTitle().ConvertToChar()).c_str());
  return 0;
}

// What others changed in the folders the windows show: the watch notification lets the windows
// follow, and a line names each shown window whose rendering changed by it.
void FollowFolders(NUVHostConsole& console) {
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app || app->GetSubscriberCount(NUVApplication::WatchEvent) == 0) return;
  std::vector<std::pair<NUVDlgDialog*, std::string>> before;
  for (NUVDlgDialog* w : PersonsWindows(true)) before.emplace_back(w, w->Render());
  app->FireWatchNotification();
  // What the watches hold back a moment (a change settling, a look of the poll under way) is waited
  // for, a tenth of a second at most; a poll's look that takes longer is not.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  for (;;) {
    const NUVFolderWatchWait wait = NUVFolderWatchWaitFor();
    if (wait.milliseconds < 0 || std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.milliseconds) > end)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(wait.milliseconds));
    app->FireWatchNotification();
  }
  console.Settle();
  for (NUVDlgDialog* w : PersonsWindows(true)) {
    auto was = std::find_if(before.begin(), before.end(), [w](const auto& b) { return b.first == w; });
    if (was == before.end() || w->Render() == was->second) continue;
    const NUVDlgCombo* dlnames = w->FindAs<NUVDlgCombo>("DLNameCombo");
    const std::string what = dlnames && dlnames->GetSelect() >= 0
                                 ? "DLName " + dlnames->GetLine(dlnames->GetSelect()).ConvertToChar()
                                 : NUVQuotedText(w->GetTitle().ConvertToChar());
    std::printf("the list of %s changed\n", what.c_str());
  }
}

int Show(NUVHostConsole& console, const NUVHostArgs& args) {
  FollowFolders(console);
  if (args.size() > 1) {
    int n = 0;
    NUVDlgDialog* w = NUVHostParseInt(args[1], n) ? NUVHostWindowNumber(n) : nullptr;
    if (!w) return console.Fail("no window " + args[1] + " (see windows)");
    std::fputs(w->Render().c_str(), stdout);
    return 0;
  }
  std::string text;
  for (NUVDlgDialog* w : PersonsWindows(true)) text += w->Render();
  std::fputs(text.empty() ? "no window shown\n" : text.c_str(), stdout);
  return 0;
}

int Use(NUVHostConsole& console, const NUVHostArgs& args) {
  int n = 0;
  NUVDlgDialog* w = args.size() == 2 && NUVHostParseInt(args[1], n) ? NUVHostWindowNumber(n) : nullptr;
  if (!w) return console.Fail("usage: use N, a window of the list (see windows)");
  chosen = w;
  shownAtUse.clear();
  for (NUVDlgDialog* shown : PersonsWindows(true)) shownAtUse.emplace_back(shown);
  return 0;
}

// OK, Cancel, close, Yes, No on the active window (or window N).
int WindowAction(NUVHostConsole& console, const NUVHostArgs& args) {
  NUVDlgDialog* w = NUVHostActiveWindow();
  int n = 0;
  // A bad number gives null instead of falling back to the active window, so a mistyped "close x"
  // closes nothing.
  if (args.size() > 1) w = NUVHostParseInt(args[1], n) ? NUVHostWindowNumber(n) : nullptr;
  if (!w) return console.Fail("no window to " + args[0]);
  NUVEventScope event;
  int done = 0;
  const std::string& a = args[0];
  if (a == "ok") done = w->UserPressOK();
  if (a == "cancel") done = w->UserPressCancel();
  if (a == "close") done = w->UserCloseWindow();
  // Yes and No exist only on NUVDlgNotify, so another kind of window gets its own message, with
  // its number, instead of the general refusal.
  if (a == "yes" || a == "no") {
    auto* box = dynamic_cast<NUVDlgNotify*>(w);
    if (!box) return console.Fail("window " + std::to_string(Number(w)) + " is no message box");
    done = a == "yes" ? box->UserPressYes() : box->UserPressNo();
  }
  return done ? 0 : console.Fail(a + " refused: the window is hidden, insensitive or has no such button");
}

int Idle(NUVHostConsole& console, const NUVHostArgs& args) {
  int n = 1;
  // 0 is accepted and fires nothing; a negative count is refused.
  if (args.size() > 1 && (!NUVHostParseInt(args[1], n) || n < 0)) return console.Fail("usage: idle [N]");
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return console.Fail("no application");
  int ran = 0;
  // The answers of all rounds are added up: three rounds answering 2, 2 and 0 print 4.
  for (int i = 0; i < n; ++i) ran += app->FireIdleNotification();
  std::printf("%d idle handler(s) ran\n", ran);
  return 0;
}

int Answer(NUVHostConsole& console, const NUVHostArgs& args) {
  if (args.size() < 2) return console.Fail("usage: answer BUTTON... (1 OK, 2 Cancel, 3 Yes, 4 No)");
  for (std::size_t i = 1; i < args.size(); ++i) {
    int b = 0;
    // Buttons are queued as they are read, so "answer 1 9" fails at 9 with 1 already queued.
    if (!NUVHostParseInt(args[i], b) || b < 1 || b > 4) return console.Fail("not a button: " + args[i]);
    console.QueueAnswer(b);
  }
  return 0;
}

// WindowAction compares args[0] with these names, so renaming one of its five commands means
// changing the comparison there as well.
const NUVHostConsoleCommand kWindowCommands[] = {
    {"windows", "", "the windows, numbered (* the active one)", &Windows},
    {"show", "[N]", "render the shown windows (or window N) as text", &Show},
    {"use", "N", "make window N the active window", &Use},
    {"ok", "[N]", "press OK in the active window (or window N)", &WindowAction},
    {"cancel", "[N]", "press Cancel", &WindowAction},
    {"close", "[N]", "close the window", &WindowAction},
    {"yes", "[N]", "press Yes in a message box", &WindowAction},
    {"no", "[N]", "press No in a message box", &WindowAction},
    {"answer", "BUTTON...", "answers for the next blocking message boxes (1 OK 2 Cancel 3 Yes 4 No)", &Answer},
    {"idle", "[N]", "fire N idle notifications (default 1)", &Idle},
};
const NUVHostConsoleGroup windowGroup("Windows", kWindowCommands);

// key without the digits that end it: "FileMultiList" for "FileMultiList3".
std::string KeyBase(const std::string& key) {
  // A key with no digits at its end comes back whole, and one made only of digits gives an empty
  // base. The cast in the loop is needed because isdigit is undefined for negative char values.
  std::size_t end = key.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(key[end - 1]))) --end;
  return key.substr(0, end);
}

// The last descendant (depth first, in creation order) whose key is base followed by digits only.
NUVDialog* LastNumbered(NUVDialog* widget, const std::string& base) {
  NUVDialog* found = nullptr;
  for (NUVDialog* child : widget->GetChildren()) {
    const std::string key = child->GetKey().Str();
    // The size test demands at least one digit, and KeyBase makes sure that digits are all that
    // follows: for base "Row", "Row12" matches but "Row" and "Row2b" do not. Later matches
    // overwrite found, and the search below a child comes after the child itself, so a deeper
    // match wins over its ancestor.
    if (key.size() > base.size() && key.compare(0, base.size(), base) == 0 && KeyBase(key) == base) found = child;
    if (NUVDialog* below = LastNumbered(child, base)) found = below;
  }
  return found;
}

// The widget at a resource-key path. A widget that is rebuilt under a new numbered key at each
// listing (FileMultiList1, FileMultiList2...) is also found by its key without the number, or by a
// number it had before: the newest one of that name answers.
NUVDialog* FindByStableKeys(NUVDialog* window, const std::string& path) {
  // An exact path always wins; the looser search below runs only when it finds nothing.
  if (NUVDialog* exact = window->Find(path.c_str())) return exact;
  NUVDialog* current = window;
  std::size_t start = 0;
  // The last key sets start to path.size() + 1, which ends the loop. For "a/b", size 3, start goes
  // 0, 2, 4. Empty keys from doubled or trailing slashes are skipped.
  while (current && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string key = path.substr(start, slash - start);
    start = slash + 1;
    if (key.empty()) continue;
    NUVDialog* next = current->Find(key.c_str());
    // Each key is tried as written before its number is dropped, so one renumbered widget in the
    // middle does not loosen the rest. If FileMultiList1 is gone and FileMultiList3 is the newest,
    // "FileMultiList1" finds that one. Null ends the loop.
    current = next ? next : LastNumbered(current, KeyBase(key));
  }
  // A path of slashes alone never leaves the window and counts as not found.
  return current == window ? nullptr : current;
}

}  // namespace

bool NUVHostParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // *end refuses trailing characters such as "5x". The range is symmetric, so -2147483648 is
  // refused. value is left untouched on failure.
  if (*end || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

void NUVHostCloseAllWindows() {
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return;
  chosen = nullptr;
  auto windows = NUVDlgDialog::GetWindows();
  // Goes from the newest window to the oldest and only requests destruction;
  // ProcessDelayedDestructions below carries it out. Windows with a parent are skipped because
  // they go with it.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!(*it)->GetParent()) (*it)->RequestDelayedDestruction();
  app->ProcessDelayedDestructions();
}

NUVDlgDialog* NUVHostWindowNumber(int n) {
  auto windows = PersonsWindows();
  return n >= 1 && static_cast<std::size_t>(n) <= windows.size() ? windows[static_cast<std::size_t>(n) - 1] : nullptr;
}

NUVDlgDialog* NUVHostActiveWindow() {
  auto shown = PersonsWindows(true);
  bool newerShown = false;
  for (NUVDlgDialog* w : shown) newerShown = newerShown || !ShownAtUse(w);
  if (chosen && !newerShown && IsAlive(chosen) && chosen->GetVisibility() == NUVDialog::Shown) return chosen;
  chosen = nullptr;
  shownAtUse.clear();
  return shown.empty() ? nullptr : shown.back();
}

std::vector<std::string> NUVHostActiveWindowKeys() {
  std::vector<std::string> keys;
  std::vector<const NUVDialog*> below;
  if (NUVDlgDialog* window = NUVHostActiveWindow()) below.push_back(window);
  while (!below.empty()) {  // an explicit stack: a deep widget tree does not deepen the call stack
    const NUVDialog* widget = below.back();
    below.pop_back();
    for (const NUVDialog* child : widget->GetChildren()) {
      if (!child->GetKey().IsEmpty()) keys.push_back(child->GetKey().Str());
      below.push_back(child);
    }
  }
  return keys;
}

NUVDialog* NUVHostFindWidget(NUVHostConsole& console, const std::string& path) {
  NUVDlgDialog* window = NUVHostActiveWindow();
  std::string rest = path;
  // "2:Panel/OK" looks for Panel/OK in window 2, and "2:" alone answers window 2 itself. The
  // prefix replaces the active window, so it also works when no window is shown.
  if (std::size_t colon = path.find(':'); colon != std::string::npos) {
    int n = 0;
    if (!NUVHostParseInt(path.substr(0, colon), n) || !(window = NUVHostWindowNumber(n))) {
      console.Fail("no window " + path.substr(0, colon) + " (see windows)");
      return nullptr;
    }
    rest = path.substr(colon + 1);
  }
  if (!window) {
    console.Fail("no window is shown");
    return nullptr;
  }
  if (rest == "." || rest.empty()) return window;
  NUVDialog* widget = FindByStableKeys(window, rest);
  if (!widget) console.Fail("no widget " + rest + " in window " + std::to_string(Number(window)));
  return widget;
}
