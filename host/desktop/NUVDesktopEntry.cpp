// NUVDesktopEntry.cpp
#include "NUVDesktopEntry.h"

#include <QApplication>

#include "NUVDesktopExport.h"
#include "NUVDesktopFrontEnd.h"

// Answers the layout number for the host to check, and runs a new front end per call on one
// lasting QApplication.
extern "C" NUVDESKTOP_EXPORT unsigned int NUVDesktopEntryVersion() { return NUVDesktopEntryLayout; }

extern "C" NUVDESKTOP_EXPORT int NUVDesktopRun() {
  // Static because QApplication keeps references to argc and argv, which must outlive this call.
  static int argc = 1;
  static char name[] = "nuvhost";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);  // one for the process
  (void)application;
  NUVDesktopFrontEnd desktop;
  return desktop.Run();
}
