// NUVDurableAppendUnix.cpp
#include "NUVDurableAppend.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVFaultSeam.h"
#include "NUVUnixCalls.h"

namespace {

// Writes length bytes at the descriptor's position, again after an interruption.
HRESULT WriteAll(int fd, const char* data, std::size_t length, const char* path) {
  std::size_t done = 0;
  while (done < length) {
    // A write may take fewer bytes than asked, so the next call gets the rest: of 10 bytes with 4
    // taken, it continues at data + 4 with 6 left.
    const ssize_t n = nuvunix::Write(fd, data + done, length - done, path);
    if (n < 0) {
      if (errno == EINTR) continue;
      return nuvunix::Failure(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return S_OK;
}

HRESULT Append(int fd, const std::string& path, std::uint64_t offset, const std::string& bytes, bool& fresh,
               struct stat& written) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return nuvunix::Failure(errno);
  if (!S_ISREG(st.st_mode)) return nuvunix::Failure(EINVAL);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // A file shorter than offset lacks bytes the caller counts on, and writing at offset would leave
  // a gap of zeros before the new bytes, so nothing is written.
  if (size < offset) return NUV_E_WRITE_FAULT;
  fresh = size == 0;
  // What lies past offset is dropped first: with a size of 120 and an offset of 100, the last 20
  // bytes go. Otherwise a shorter append would leave old bytes behind the new ones.
  if (size > offset && ::ftruncate(fd, static_cast<off_t>(offset)) != 0) return nuvunix::Failure(errno);
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return nuvunix::Failure(errno);
  // Two writes give the fault seam a point where part of the bytes is in the file; with one byte
  // the first half is empty.
  const std::size_t half = bytes.size() / 2;
  HRESULT rc = WriteAll(fd, bytes.data(), half, path.c_str());
  if (FAILED(rc)) return rc;
  NUVFaultReachStep(NUVSafeWriteStep::MidAppend);
  rc = WriteAll(fd, bytes.data() + half, bytes.size() - half, path.c_str());
  if (FAILED(rc)) return rc;
  if (nuvunix::FlushData(fd, path.c_str()) != 0) return nuvunix::Failure(errno);
  // Taken after the flush, so the identity the caller gets has the size and times that the append
  // left.
  if (::fstat(fd, &written) != 0) return nuvunix::Failure(errno);
  return S_OK;
}

}  // namespace

HRESULT NUVAppendDurably(const std::string& path, std::uint64_t offset, const std::string& bytes,
                         NUVFileIdentity& identity, unsigned int createMode) {
  identity = NUVFileIdentity();
  const int fd = nuvunix::Open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, static_cast<int>(createMode & 0777));
  if (fd < 0) return nuvunix::Failure(errno);
  bool fresh = false;
  struct stat written {};
  const HRESULT rc = Append(fd, path, offset, bytes, fresh, written);
  ::close(fd);
  if (FAILED(rc)) return rc;
  NUVFaultReachStep(NUVSafeWriteStep::AfterAppend);
  // An empty file may have been created just now, and its name lasts through a crash once its
  // folder is flushed too.
  if (fresh) {
    const auto slash = path.rfind('/');
    // The folder of "a" is ".", of "/a" it is "/", and of "/x/a" it is "/x".
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  // The file as written, taken from the descriptor: the same file its path names while the caller
  // holds the lock that its writers take.
  identity = nuvunix::IdentityOf(written);
  return S_OK;
}
