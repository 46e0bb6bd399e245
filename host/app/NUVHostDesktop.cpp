// NUVHostDesktop.cpp
#include "NUVHostDesktop.h"

#include <cstdio>

#include "NUVEnv.h"
#include "NUVHostCommands.h"
#include "NUVProcess.h"

#ifdef NUV_DESKTOP
#include "NUVDesktopEntry.h"
#endif

namespace {

#ifdef NUV_DESKTOP
// Whether a display is there to show windows on (DISPLAY or WAYLAND_DISPLAY, or a Qt platform
// chosen with QT_QPA_PLATFORM), as the desktop front end sees it.
bool HasDisplay() {
  // A variable that is set but empty counts as absent.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = NUVGetEnv(name); value && *value) return true;
  return false;
}

// The desktop library, loaded on the first call (never unloaded): its entry, or why it cannot be used.
struct DesktopLibrary {
  // Stays null whenever refusal holds a text, so callers test refusal before calling it.
  NUVDesktopRunFunction run = nullptr;
  std::string refusal;
};

// Line breaks in the loader's message become blanks, which keeps the refusal on one line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

const DesktopLibrary& Library() {
  // The static is initialised once, so a failure is remembered too: later calls answer the same
  // refusal without another attempt to load.
  static const DesktopLibrary library = [] {
    DesktopLibrary l;
    const std::string path = NUVHostDesktopLibraryPath();
    const std::string head = "cannot load the desktop library " + path + ": ";
    std::string why;
    void* handle = NUVLoadLibrary(path, why);
    if (!handle) {
      if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);  // the path is said once
      l.refusal = head + (why.empty() ? "it is not a loadable library" : OneLine(why));
      return l;
    }
    auto version = reinterpret_cast<NUVDesktopEntryVersionFunction>(NUVLibrarySymbol(handle, NUV_DESKTOP_ENTRY_VERSION));
    auto run = reinterpret_cast<NUVDesktopRunFunction>(NUVLibrarySymbol(handle, NUV_DESKTOP_RUN));
    // The version function is called only when both symbols were found, and run is kept only when
    // the layout matches, so an entry of another layout is never run.
    if (!version || !run) {
      l.refusal = head + "it does not export " + (version ? NUV_DESKTOP_RUN : NUV_DESKTOP_ENTRY_VERSION);
    } else if (unsigned int v = version(); v != NUVDesktopEntryLayout) {
      l.refusal = head + "its entry has layout " + std::to_string(v) + ", this nuvhost calls layout " +
                  std::to_string(NUVDesktopEntryLayout);
    } else {
      l.run = run;
    }
    return l;
  }();
  return library;
}
#endif

}  // namespace

std::string NUVHostDesktopLibraryPath() {
#ifdef NUV_DESKTOP
  const std::string folder = NUVProgramFolder();
  if (folder.empty()) return NUV_DESKTOP_FILE_NAME;
  return folder + "/" NUV_DESKTOP_FILE_NAME;
#else
  return "";
#endif
}

std::string NUVHostDesktopRefusal() {
#ifdef NUV_DESKTOP
  // Tested before Library(), so that without a display nothing is loaded.
  if (!HasDisplay()) return "no display to show windows on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return Library().refusal;
#else
  return "this nuvhost was built without the desktop front end";
#endif
}

bool NUVHostWantsDesktop(const NUVHostOptions& options) {
  // An explicit choice is answered without testing anything; a desktop that cannot be used then
  // shows up as status 1 from NUVHostRunDesktop.
  if (options.frontEnd == NUVHostFrontEnd::Desktop) return true;
  if (options.frontEnd == NUVHostFrontEnd::Console) return false;
#ifdef NUV_DESKTOP
  // The inexpensive tests come first: with piped input or no display the library is not loaded and
  // nothing is printed.
  if (!HasDisplay() || !NUVStandardInputIsTerminal()) return false;
  const std::string refusal = Library().refusal;
  if (refusal.empty()) return true;
  static bool said = false;
  if (!said) std::fprintf(stderr, "nuvhost: %s; the windows are in the console\n", refusal.c_str());
  said = true;
  return false;
#else
  return false;
#endif
}

int NUVHostRunDesktop() {
#ifdef NUV_DESKTOP
  // This check must precede the call below, because run is null after a refused load.
  if (!NUVHostDesktopRefusal().empty()) return 1;
  return Library().run();
#else
  return 1;
#endif
}
