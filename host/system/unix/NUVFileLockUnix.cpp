// NUVFileLockUnix.cpp
#include "NUVFileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "NUVUnixCalls.h"

NUVFileLock::NUVFileLock(const std::string& path) : lockPath_(path + ".lock") {
  fd_ = nuvunix::Open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    rc_ = nuvunix::Failure(err);
    why_ = "cannot open the lock file " + lockPath_ + ": " + std::strerror(err);
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int err = errno;
      rc_ = nuvunix::Failure(err);
      why_ = "cannot lock " + lockPath_ + ": " + std::strerror(err);
      return;
    }
  }
}

NUVFileLock::~NUVFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
