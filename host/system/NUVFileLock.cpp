// NUVFileLock.cpp
#include "NUVFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "NUVFiles.h"

NUVFileLock::NUVFileLock(const std::string& path) {
  // Without O_CLOEXEC a program started by exec would inherit the descriptor and could keep the
  // lock held after the destructor closes fd_.
  fd_ = NUVSysOpen((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    rc_ = NUVHResultFromErrno(errno);
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    // A signal that interrupts the wait gives EINTR, so flock is called again; any other error
    // ends the wait without the lock.
    if (errno != EINTR) {
      rc_ = NUVHResultFromErrno(errno);
      return;
    }
  }
}

NUVFileLock::~NUVFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
