// NUVHostDesktop.cpp
#include "NUVHostDesktop.h"

#include "NUVHostCommands.h"
#include "NUVProcess.h"

#ifdef NUV_DESKTOP
#include <QApplication>

#include "NUVDesktopFrontEnd.h"
#endif

// Chooses between desktop windows and the console, and runs the desktop's event loop. An empty
// refusal text means the desktop can be used, and both the automatic choice and the run test it.
std::string NUVHostDesktopRefusal() {
#ifdef NUV_DESKTOP
  if (!NUVDesktopFrontEnd::HasDisplay()) return "no display to show windows on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "";
#else
  return "this nuvhost was built without the desktop front end";
#endif
}

bool NUVHostWantsDesktop(const NUVHostOptions& options) {
  // An explicit choice skips the display test; NUVHostRunDesktop then answers 1 if the desktop is
  // refused.
  if (options.frontEnd == NUVHostFrontEnd::Desktop) return true;
  if (options.frontEnd == NUVHostFrontEnd::Console) return false;
  return NUVHostDesktopRefusal().empty() && NUVStandardInputIsTerminal();
}

int NUVHostRunDesktop() {
#ifdef NUV_DESKTOP
  if (!NUVHostDesktopRefusal().empty()) return 1;
  // QApplication refers to argc and argv for as long as it lives, so they are static too.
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
