// NUVHostConsoleWindows.h
// The windows the console acts on: the active window (the one chosen with "use", else the last
// shown), and widgets found by resource-key path from it.
#pragma once
#include <string>
#include <vector>

class NUVDialog;
class NUVDlgDialog;
class NUVHostConsole;

// The active window; null when no window is shown.
NUVDlgDialog* NUVHostActiveWindow();
// The window numbered n (1-based, in creation order); null when there is none.
NUVDlgDialog* NUVHostWindowNumber(int n);
// The widget at path ("." the window itself, "N:path" in window N, else in the active window); on
// failure the console is told why and null is answered.
NUVDialog* NUVHostFindWidget(NUVHostConsole& console, const std::string& path);
// The resource keys of the active window's widgets, as paths to them may be typed; none without a window.
std::vector<std::string> NUVHostActiveWindowKeys();
// At the end of a session: every top-level window still alive is destroyed (with its children), as an
// application closing down does.
void NUVHostCloseAllWindows();
// A whole decimal number; false when text is not one.
bool NUVHostParseInt(const std::string& text, int& value);
