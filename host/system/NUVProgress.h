// NUVProgress.h
// The progress of long reads: the system library counts the directory entries it reads, and tells
// an observer that the application sets (nuvhost shows the count at a terminal) as the count grows.
#pragma once

#include "NUVSystemExport.h"

// Told of the entries read so far, every NUVProgressStep entries.
using NUVProgressObserver = void (*)(unsigned long long entriesRead);
constexpr unsigned long long NUVProgressStep = 256;

// Sets the observer (null: none) and answers the one it replaces.
NUVSYSTEM_EXPORT NUVProgressObserver NUVSetProgressObserver(NUVProgressObserver observer);
// The directory entries read by this process so far.
NUVSYSTEM_EXPORT unsigned long long NUVEntriesRead();
// Counts one entry read (the directory reading of the system library calls it).
NUVSYSTEM_EXPORT void NUVNoteEntryRead();
