// NUVFolderWatchSystem.h
// What each system provides for the folder watch (unix/NUVFolderWatchUnix.cpp,
// win/NUVFolderWatchWin.cpp). Private to host/system.
#pragma once
#include <string>

namespace nuvsys {

struct SystemWatch;
// The system's notifications of changes to folder's entries and to the folder itself; null where
// the system gives none, or none that see other machines' changes (the caller then polls).
SystemWatch* StartSystemWatch(const std::string& folder);
// True when a notification came since the last true answer; never blocks.
bool SystemWatchChanged(SystemWatch* watch);
// The descriptor that becomes readable when a notification comes, for the front end to wait on; -1
// where there is none.
int SystemWatchDescriptor(const SystemWatch* watch);
// Null is fine.
void StopSystemWatch(SystemWatch* watch);

}  // namespace nuvsys
