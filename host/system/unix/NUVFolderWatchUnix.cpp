// NUVFolderWatchUnix.cpp
// The folder watch's notifications on Linux: inotify, read without blocking. A folder on a file
// system whose notifications only see this machine's changes gets none (the watch then polls).
#include <cerrno>
#include <cstdint>
#include <string>

#include "NUVFolderWatchSystem.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace nuvsys {

struct SystemWatch {
  int fd = -1;
};

#ifdef __linux__
namespace {

// File systems whose notifications miss what other machines change: NFS, SMB, CIFS and SMB2, FUSE,
// 9P, AFS, Ceph.
bool SeesOnlyThisMachine(const std::string& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return true;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x65735546u:  // FUSE
    case 0x01021997u:  // 9P
    case 0x5346414Fu:  // AFS
    case 0x00C36400u:  // Ceph
      return true;
    default:
      return false;
  }
}

}  // namespace

SystemWatch* StartSystemWatch(const std::string& folder) {
  if (SeesOnlyThisMachine(folder)) return nullptr;
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  const std::uint32_t events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                               IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF;
  if (::inotify_add_watch(fd, folder.c_str(), events) < 0) {
    ::close(fd);
    return nullptr;
  }
  return new SystemWatch{fd};
}

bool SystemWatchChanged(SystemWatch* watch) {
  if (!watch || watch->fd < 0) return false;
  alignas(struct inotify_event) char buffer[8192];
  bool changed = false;
  for (;;) {
    const ssize_t got = ::read(watch->fd, buffer, sizeof buffer);
    if (got > 0) {
      changed = true;  // every event the watch asked for is a change of what the folder shows
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;  // EAGAIN: nothing more now
  }
  return changed;
}

int SystemWatchDescriptor(const SystemWatch* watch) { return watch ? watch->fd : -1; }

void StopSystemWatch(SystemWatch* watch) {
  if (!watch) return;
  if (watch->fd >= 0) ::close(watch->fd);
  delete watch;
}
#else
SystemWatch* StartSystemWatch(const std::string&) { return nullptr; }
bool SystemWatchChanged(SystemWatch*) { return false; }
int SystemWatchDescriptor(const SystemWatch*) { return -1; }
void StopSystemWatch(SystemWatch* watch) { delete watch; }
#endif

}  // namespace nuvsys
