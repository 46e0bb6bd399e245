// NUVFolderWatchWin.cpp
// The folder watch on Windows: no notifications yet, so every watch polls the folder (its
// modification time and number of entries, NUVFolderWatch.cpp).
#include "NUVFolderWatchSystem.h"

namespace nuvsys {

struct SystemWatch {};

SystemWatch* StartSystemWatch(const std::string&) { return nullptr; }
bool SystemWatchChanged(SystemWatch*) { return false; }
int SystemWatchDescriptor(const SystemWatch*) { return -1; }
void StopSystemWatch(SystemWatch* watch) { delete watch; }

}  // namespace nuvsys
