// NUVFolderWatch.h
// Following what others change in one folder, the same way on every system. The watch never blocks
// the caller and runs no timer of its own: the front end waits on what NUVFolderWatchWaitFor gives
// (the system's descriptors, the time a watch must be asked anyway) and then asks
// NUVFolderWatchChanged. Where the system tells of changes to a folder (inotify on Linux,
// ReadDirectoryChangesW on Windows) the watch answers from those notifications and costs nothing in
// between; on file systems whose notifications miss other machines' changes (NFS, SMB/CIFS, FUSE; on
// Windows a network drive or path), it looks at the folder every NUV_WATCH_POLL seconds (2 by default) on a short-lived thread of its own, so that a
// slow or lost server never holds the caller: the folder's modification time, its number of entries
// and, in rotation as far as a twentieth of the interval allows, the times and sizes of its entries.
// A look that hangs is abandoned: no other starts while it runs, and the watch answers from the last
// look that ended. NUV_WATCH_FORCE_POLL=1 makes every watch poll.
#pragma once
#include "NUVSystemExport.h"
#include <string>
#include <vector>

#include "NUVHResult.h"

struct NUVFolderWatch;

// Starts watching folder; a failure (the folder cannot be looked at) leaves watch null.
NUVSYSTEM_EXPORT HRESULT NUVStartFolderWatch(const std::string& folder, NUVFolderWatch*& watch);
// True once an entry of the folder was added, removed, renamed or changed, or the folder itself was
// removed or renamed, since the watch started or this last answered true. A change after a quiet
// time is told 30 ms after it is seen (with what follows it at once: a file made, then written);
// changes that come in bursts (a copy of many files) at most every 300 ms, so the caller lists the
// folder a few times a second at most, the last change within 300 ms of the question after it.
// Never blocks; false without a watch.
NUVSYSTEM_EXPORT bool NUVFolderWatchChanged(NUVFolderWatch* watch);
// True when the watch looks at the folder from time to time rather than being told of changes.
NUVSYSTEM_EXPORT bool NUVFolderWatchPolls(const NUVFolderWatch* watch);
// Ends and nulls the watch; null is fine. A look of its poll still running is left to end alone.
NUVSYSTEM_EXPORT void NUVStopFolderWatch(NUVFolderWatch*& watch);
// Begins the notifications (or the poll) of every watch not yet asked: the front end calls it before
// it waits for the person (a line of input), as NUVFolderWatchWaitFor and every question to a watch
// do, so that a command that shows a folder and closes it at once costs no notification.
NUVSYSTEM_EXPORT void NUVBeginFolderWatches();
// The watches of this process not yet stopped.
NUVSYSTEM_EXPORT int NUVFolderWatchCount();

// What the front end waits for before it asks the watches of the process again: any of descriptors
// readable (the system tells of a change), or milliseconds passed (a poll due or under way, a change
// of a burst held back, a change not taken yet); -1 when no time is due. Notifications that give no
// descriptor (Windows) are asked four times a second. Nothing to wait for without watches. Never
// blocks.
struct NUVFolderWatchWait {
  std::vector<int> descriptors;
  int milliseconds = -1;
};
NUVSYSTEM_EXPORT NUVFolderWatchWait NUVFolderWatchWaitFor();
