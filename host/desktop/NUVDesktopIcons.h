// NUVDesktopIcons.h
// The picture of a toolkit icon name, from Qt's standard icons: folders, the folder up, the search,
// the DLName root line, padlocks for the lock column, and a file for every other name, so no icon is
// ever missing.
#pragma once
#include "NUVDesktopExport.h"

#include <QIcon>

#include "NUVUnicodeString.h"

// The icon for name; a null icon only for an empty name.
NUVDESKTOP_EXPORT QIcon NUVDesktopIcon(const NUVString& name);

// A padlock: open, closed (locked at the user's level) or red (locked above it).
enum class NUVDesktopLock { Unlocked, Locked, LockedAbove };
NUVDESKTOP_EXPORT QIcon NUVDesktopLockIcon(NUVDesktopLock lock);
