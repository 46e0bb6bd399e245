// NUVFileLockUnix.cpp
#include "NUVFileLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVEnv.h"
#include "NUVUnixCalls.h"

namespace {

constexpr double kDefaultWaitSeconds = 10.0;

double WaitLimitSeconds() {
  if (const char* text = NUVGetEnv("NUV_LOCK_WAIT"); text && *text) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end && *end == '\0' && seconds >= 0) return seconds;
  }
  return kDefaultWaitSeconds;
}

double Now() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Pause() {
  const struct timespec step {0, 20'000'000};  // 20 ms between tries
  ::nanosleep(&step, nullptr);
}

// The process the lock file names as its holder; empty when it names none.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string holder(text, static_cast<std::size_t>(n));
  const std::size_t end = holder.find_first_not_of("0123456789");
  holder.resize(end == std::string::npos ? holder.size() : end);
  return holder;
}

std::string WaitText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return std::string(text) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

NUVFileLock::NUVFileLock(const std::string& path) : lockPath_(path + ".lock") {
  // Never through a link planted at the lock's name; read-only when another user made the file.
  // Opened without waiting (a named pipe would wait for a writer), and used only when it is a
  // regular file.
  bool writable = true;
  fd_ = nuvunix::Open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0 && errno == EACCES) {
    writable = false;
    fd_ = nuvunix::Open(lockPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  }
  if (fd_ < 0) {
    const int err = errno;
    rc_ = nuvunix::Failure(err);
    why_ = "cannot open the lock file " + lockPath_ + ": " +
           (err == ELOOP ? std::string("it is a link") : std::string(std::strerror(err)));
    return;
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    rc_ = NUV_E_ACCESS_DENIED;
    why_ = "cannot lock " + lockPath_ + ": it is " +
           (S_ISFIFO(status.st_mode) ? std::string("a named pipe") : S_ISDIR(status.st_mode) ? std::string("a folder")
            : S_ISSOCK(status.st_mode) ? std::string("a socket") : std::string("not a regular file")) +
           ", not a lock file; remove it";
    ::close(fd_);
    fd_ = -1;
    return;
  }
  const double limit = WaitLimitSeconds();
  const double start = Now();
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) {
      rc_ = nuvunix::Failure(err);
      why_ = "cannot lock " + lockPath_ + ": " + std::strerror(err);
      return;
    }
    if (Now() - start >= limit) {
      const std::string holder = HolderOf(fd_);
      rc_ = NUV_E_LOCK_VIOLATION;
      why_ = "cannot lock " + lockPath_ + ": " +
             (holder.empty() ? std::string("another process") : "process " + holder) + " has held it for more than " +
             WaitText(limit);
      ::close(fd_);
      fd_ = -1;
      return;
    }
    Pause();
  }
  // The holder is written only when the file names another: a process that takes the lock again and
  // again changes nothing on disk, and the flush of what it writes under the lock carries no change of
  // the lock file.
  if (writable) {
    const std::string holder = std::to_string(::getpid());
    if (HolderOf(fd_) != holder) {
      // Written over the old holder and then cut to its length, never cut to nothing first: a file
      // cut to nothing is written out when it is closed (ext4's replace-by-truncate rule), a wait
      // for the disk in every command. A longer old holder's rest past the new line reads as no
      // holder's digits.
      const std::string line = holder + "\n";
      if (::pwrite(fd_, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size()))
        (void)!::ftruncate(fd_, static_cast<off_t>(line.size()));
    }
  }
}

NUVFileLock::~NUVFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
