// NUVHostDesktop.cpp
#include "NUVHostDesktop.h"

#include <cstdlib>

#include "NUVHostCommands.h"
#include "NUVProcess.h"

#ifdef NUV_DESKTOP
#include <QApplication>

#include "NUVDesktopFrontEnd.h"
#endif

namespace {
bool DisplayPresent() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  // A Qt platform chosen by name (offscreen) needs no display.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && *platform;
}
}  // namespace

std::string NUVHostDesktopRefusal() {
#ifdef NUV_DESKTOP
  if (!DisplayPresent()) return "no display to show windows on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "";
#else
  return "this nuvhost was built without the desktop front end";
#endif
}

bool NUVHostWantsDesktop(const NUVHostOptions& options) {
  if (options.frontEnd == NUVHostFrontEnd::Desktop) return true;
  if (options.frontEnd == NUVHostFrontEnd::Console) return false;
  return NUVHostDesktopRefusal().empty() && NUVStandardInputIsTerminal();
}

int NUVHostRunDesktop() {
#ifdef NUV_DESKTOP
  if (!NUVHostDesktopRefusal().empty()) return 1;
  static int argc = 1;
  static char name[] = "nuvhost";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);  // one for the process
  (void)application;
  NUVDesktopFrontEnd desktop;
  return desktop.Run();
#else
  return 1;
#endif
}
