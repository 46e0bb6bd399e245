// NUVHostDesktop.h
// Whether nuvhost shows its windows on the desktop or in the console, and the desktop's event loop.
// The desktop front end is a library of its own beside nuvhost (the only one that links Qt), loaded
// on the first need of it: a command that shows no window on the desktop never loads Qt.
#pragma once
#include <string>

struct NUVHostOptions;

// Desktop windows were asked for (--gui), or a display is there for a person at a terminal, the
// desktop library can be loaded and the console was not asked for (--console). In the last case a
// library that cannot be loaded is said on stderr (once) and the windows are in the console.
bool NUVHostWantsDesktop(const NUVHostOptions& options);
// Why --gui cannot be honoured ("no display ...", "cannot load the desktop library ..."), in one
// line; empty when it can. Loads the desktop library when a display is there.
std::string NUVHostDesktopRefusal();
// The desktop library beside the running nuvhost (libNUVDesktop.so.N); empty when this nuvhost
// was built without the desktop front end.
std::string NUVHostDesktopLibraryPath();
// Shows the toolkit's windows as desktop windows until none is shown any more; answers 0, or 1
// when the desktop cannot be used.
int NUVHostRunDesktop();
