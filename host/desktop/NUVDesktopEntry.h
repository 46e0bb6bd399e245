// NUVDesktopEntry.h
// What nuvhost finds in the desktop library, which it loads at run time (dlopen, LoadLibrary) only
// when a window is to be shown on the desktop, so that a command without one never loads Qt. Plain C
// names and types: nuvhost neither links the library nor includes a header of Qt.
#pragma once

extern "C" {
// Layout of this entry: nuvhost refuses a library that answers another.
constexpr unsigned int NUVDesktopEntryLayout = 1;
using NUVDesktopEntryVersionFunction = unsigned int (*)();
// Shows the toolkit's windows on the desktop until none is shown any more (the process's one
// QApplication is made by the first call); answers 0.
using NUVDesktopRunFunction = int (*)();
}

#define NUV_DESKTOP_ENTRY_VERSION "NUVDesktopEntryVersion"
#define NUV_DESKTOP_RUN "NUVDesktopRun"
