// NUVHostDesktop.h
// Whether nuvhost shows its windows on the desktop or in the console, and the desktop's event loop.
#pragma once
#include <string>

struct NUVHostOptions;

// Desktop windows were asked for (--gui), or a display is there for a person at a terminal and the
// console was not asked for (--console).
bool NUVHostWantsDesktop(const NUVHostOptions& options);
// Why --gui cannot be honoured ("no display ..."); empty when it can.
std::string NUVHostDesktopRefusal();
// Shows the toolkit's windows as desktop windows until none is shown any more; answers 0, or 1
// when the desktop cannot be used.
int NUVHostRunDesktop();
