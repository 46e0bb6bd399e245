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

// A folder read under way, as the front end shows it while it waits.
struct NUVFolderReadProgress {
  const char* folder = "";            // the folder's path
  unsigned long long entriesRead = 0; // its entries' names (or the statuses asked for) read so far
  double seconds = 0;                 // since the read began
  bool finished = false;              // the read is over (read or cancelled): the last call of it
};
// Called on the thread of the host call, about every 20 ms, while a folder's entries or the
// statuses of entries are read by workers, so that the front end keeps its window alive: repaints, shows the
// progress, lets the person cancel (NUVCancelFolderReads). Other input of the person should wait.
// A read that called it calls it once more, finished, when it is over.
using NUVFolderReadKeepAlive = void (*)(const NUVFolderReadProgress& progress);
// Sets the keep-alive (null: none) and answers the one it replaces.
NUVSYSTEM_EXPORT NUVFolderReadKeepAlive NUVSetFolderReadKeepAlive(NUVFolderReadKeepAlive keepAlive);
// The keep-alive set now.
NUVSYSTEM_EXPORT NUVFolderReadKeepAlive NUVFolderReadKeepAliveNow();

// Cancels the folder read under way and every one after it until NUVResumeFolderReads: each fails as
// a folder that cannot be read, with NUV_E_CANCELLED, and NUVLastErrorText says "cancelled". A read
// that does not answer is left to its worker; the call returns at once. Safe from any thread and in
// a signal handler.
NUVSYSTEM_EXPORT void NUVCancelFolderReads();
// Folder reads are read again (the front end calls it when the person acts next).
NUVSYSTEM_EXPORT void NUVResumeFolderReads();
NUVSYSTEM_EXPORT bool NUVFolderReadsCancelled();

// Whether folder reads run in a worker while the caller keeps the front end alive (the default);
// without it they run on the caller's thread and cannot be cancelled. Answers the previous choice.
NUVSYSTEM_EXPORT bool NUVSetFolderReadWorker(bool inWorker);
NUVSYSTEM_EXPORT bool NUVFolderReadWorker();
