// NUVFolderWatch.h
// Following what others change in one folder, the same way on every system. The watch never blocks
// and runs no thread or timer of its own: the caller asks NUVFolderWatchChanged from its idle work or
// a timer of the front end. Where the system tells of changes to a folder (inotify on Linux) the
// watch answers from those notifications and costs nothing in between; on file systems whose
// notifications miss other machines' changes (NFS, SMB/CIFS, FUSE) and on Windows, it looks at the
// folder every NUV_WATCH_POLL seconds (2 by default): its modification time and its number of
// entries, and answers "changed" only when they differ. NUV_WATCH_FORCE_POLL=1 makes every watch
// poll.
#pragma once
#include "NUVSystemExport.h"
#include <string>

#include "NUVHResult.h"

struct NUVFolderWatch;

// Starts watching folder; a failure (the folder cannot be looked at) leaves watch null.
NUVSYSTEM_EXPORT HRESULT NUVStartFolderWatch(const std::string& folder, NUVFolderWatch*& watch);
// True once an entry of the folder was added, removed, renamed or changed, or the folder itself was
// removed or renamed, since the watch started or this last answered true. A change after a quiet
// time is told at once; changes that come in bursts (a copy of many files) at most every 300 ms, so
// the caller lists the folder a few times a second at most, the last change within 300 ms of the
// question after it. Never blocks; false without a watch.
NUVSYSTEM_EXPORT bool NUVFolderWatchChanged(NUVFolderWatch* watch);
// True when the watch looks at the folder from time to time rather than being told of changes.
NUVSYSTEM_EXPORT bool NUVFolderWatchPolls(const NUVFolderWatch* watch);
// Ends and nulls the watch; null is fine.
NUVSYSTEM_EXPORT void NUVStopFolderWatch(NUVFolderWatch*& watch);
// The watches of this process not yet stopped.
NUVSYSTEM_EXPORT int NUVFolderWatchCount();
