// NUVFilesUnix.cpp
// Files and folders of the host's system library on POSIX systems.
#include "NUVFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVFaultSeam.h"
#include "NUVFolderRead.h"
#include "NUVOpenFiles.h"
#include "NUVProcess.h"
#include "NUVUnixCalls.h"

namespace {

using nuvunix::Failure;
using nuvunix::ReadFailure;

// On true, errno holds the error the fault seam chose, so a caller goes on exactly as after a
// failed system call.
bool Fail(NUVFaultOp op, const std::string& path) { return nuvunix::Faulted(op, path.c_str()); }

// The error number that NUVLastErrorText puts into words, one per thread. Failure and ReadFailure
// set it; some functions set it directly where they return a more specific HRESULT than the errno
// would give. A successful call does not clear it, so its text has meaning just after a failure.
thread_local int lastError = 0;

NUVFileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return NUVFileKind::Regular;
  if (S_ISDIR(mode)) return NUVFileKind::Directory;
  if (S_ISLNK(mode)) return NUVFileKind::Link;
  if (S_ISFIFO(mode)) return NUVFileKind::Pipe;
  if (S_ISSOCK(mode)) return NUVFileKind::Socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NUVFileKind::Device;
  return NUVFileKind::Other;
}

void FillStatus(const struct stat& st, NUVStat64& status) {
  // The file type and permission bits of st_mode fit in the low 16 bits, so nothing of them is
  // lost by the mask.
  status.mode = static_cast<unsigned int>(st.st_mode) & 0xFFFFu;
  status.kind = KindOf(st.st_mode);
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.mtime = static_cast<std::int64_t>(st.st_mtime);
}

NUVFileIdentity IdentityOf(const struct stat& st) {
  NUVFileIdentity id;
  id.exists = true;
  id.kind = KindOf(st.st_mode);
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds become one number, so 2 s and 5 ns give 2000000005. Two changes within
  // one second can then still be told apart, which st_mtime alone could not do.
  id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  id.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

// Closes a descriptor on every path.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
  // A copy would close the same number twice, and by the second time that number could belong to
  // another open file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

namespace nuvunix {

// The leading :: picks the function of the unnamed namespace above; without it the call would find
// this function again and recurse without end.
NUVFileIdentity IdentityOf(const struct stat& st) { return ::IdentityOf(st); }

// Sets errno before it returns true, so that the wrappers below can return -1 and look to their
// callers like the system call itself. The real call is then not made.
bool Faulted(NUVFaultOp op, const char* path) {
  int err = 0;
  if (NUVFaultShouldFail(op, err, path)) { errno = err; return true; }
  return false;
}

int Open(const char* path, int flags, int mode) {
  if (Faulted(NUVFaultOp::Open, path)) return -1;
  return ::open(path, flags, mode);
}

int Stat(const char* path, struct stat* status) {
  if (Faulted(NUVFaultOp::Stat, path)) return -1;
  return ::stat(path, status);
}

int Mkdir(const char* path, int mode) {
  if (Faulted(NUVFaultOp::Mkdir, path)) return -1;
  return ::mkdir(path, static_cast<mode_t>(mode));
}

ssize_t Read(int fd, void* buffer, std::size_t length, const char* path) {
  if (Faulted(NUVFaultOp::Read, path)) return -1;
  return ::read(fd, buffer, length);
}

ssize_t Write(int fd, const void* data, std::size_t length, const char* path) {
  if (Faulted(NUVFaultOp::Write, path)) return -1;
  return ::write(fd, data, length);
}

int Flush(int fd, const char* path) {
  if (Faulted(NUVFaultOp::Flush, path)) return -1;
  return ::fsync(fd);
}

// Uses the same fault as Flush. fdatasync writes the data and what is needed to read it back, such
// as a new size, but may leave out the times.
int FlushData(int fd, const char* path) {
  if (Faulted(NUVFaultOp::Flush, path)) return -1;
  return ::fdatasync(fd);
}

int Rename(const char* from, const char* to) {
  if (Faulted(NUVFaultOp::Rename, from)) return -1;
  return ::rename(from, to);
}

// Takes the number as an argument, because errno can be changed by a close or unlink in between:
// callers that clean up first save errno and pass the saved value.
HRESULT Failure(int err) {
  lastError = err;
  return NUVHResultFromErrno(err);
}

// Differs from Failure just for EIO, which becomes a read fault here because the caller knows that
// it was reading.
HRESULT ReadFailure(int err) {
  lastError = err;
  return err == EIO ? NUV_E_READ_FAULT : NUVHResultFromErrno(err);
}

}  // namespace nuvunix

bool NUVIsAbsolutePath(const NUVUnicodeString& path) { return !path.IsEmpty() && path[0] == u'/'; }

// Removes folder and then its parents up to and including top, stopping at the first that rmdir
// refuses. With folder "/a/b/c" and top "/a" it tries "/a/b/c", "/a/b" and "/a". An empty top, or
// a folder that does not begin with top, changes nothing.
void NUVRemoveEmptyFolders(const std::string& folder, const std::string& top) {
  if (top.empty() || folder.compare(0, top.size(), top) != 0) return;
  std::string current = folder;
  while (current.size() > 1 && current.back() == '/') current.pop_back();
  for (;;) {
    if (::rmdir(current.c_str()) != 0) return;  // not empty, or gone: what is left stays
    if (current.size() <= top.size()) return;
    const std::size_t slash = current.rfind('/');
    // A slash before the end of top means that the parent would lie above top, which must stay.
    if (slash == std::string::npos || slash < top.size()) return;
    current.resize(slash);
  }
}


// ---- The folder calls that folder reading (NUVFolderRead.cpp) builds on ----

namespace {

constexpr int kCancelled = -1;  // lastError of a read the person cancelled

}  // namespace

namespace nuvsys {

struct SystemFolder {
  DIR* dir = nullptr;
};

// On success the caller owns the result and must hand it to CloseSystemFolder; on failure the
// result is null and error holds the errno.
SystemFolder* OpenSystemFolder(const std::string& folder, SystemError& error) {
  error = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = static_cast<SystemError>(errno);
    return nullptr;
  }
  return new SystemFolder{dir};
}

bool ReadSystemFolderName(SystemFolder* folder, std::string& name, SystemError& error, NUVEntryType* type) {
  // readdir returns null both at the end and on an error, and leaves errno alone at the end.
  // Cleared here, errno tells them apart: false with error 0 is the end of the folder.
  errno = 0;
  const struct dirent* e = ::readdir(folder->dir);
  if (!e) {
    error = static_cast<SystemError>(errno);
    return false;
  }
  name.assign(e->d_name);
  if (type) {
    // A link (a status follows it) and an entry whose type the file system does not give stay unknown.
    *type = NUVEntryType::Unknown;
#if defined(DT_DIR) && defined(DT_LNK) && defined(DT_UNKNOWN)
    if (e->d_type == DT_DIR) *type = NUVEntryType::Folder;
    else if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) *type = NUVEntryType::NotFolder;
#endif
  }
  return true;
}

// The name is looked up from the open folder rather than by path, so a rename of the folder in the
// meantime does not matter. The flags of 0 make it follow links, so a link gets the status of its
// target and a broken link gives an error.
SystemError ReadEntryStatus(SystemFolder* folder, const char* name, NUVStat64& status) {
  struct stat st {};
  if (::fstatat(::dirfd(folder->dir), name, &st, 0) != 0) return static_cast<SystemError>(errno);
  FillStatus(st, status);
  return 0;
}

void CloseSystemFolder(SystemFolder* folder) {
  if (!folder) return;
  ::closedir(folder->dir);
  delete folder;
}

// With remember false the code is translated but this thread's lastError keeps its earlier value.
HRESULT SystemFailure(SystemError error, bool remember) {
  const int err = static_cast<int>(error);
  return remember ? Failure(err) : NUVHResultFromErrno(err);
}

HRESULT OpenFolderFailure(const std::string&, SystemError error) { return Failure(static_cast<int>(error)); }

HRESULT ReadFolderFailure(SystemError error) { return ReadFailure(static_cast<int>(error)); }

bool Faulted(NUVFaultOp op, const std::string& path, HRESULT& rc) {
  if (!Fail(op, path)) return false;
  rc = Failure(errno);
  return true;
}

void NoteCancelled() { lastError = kCancelled; }

// Counts the processors this thread may run on, not those of the machine: limited to 4 of 16, the
// answer is 4. If the system call fails, the answer is 1, so the result can be used as a number of
// workers.
unsigned int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned int>(CPU_COUNT(&set)) : 1u;
}

}  // namespace nuvsys

std::string NUVLastErrorText() {
  if (lastError == kCancelled) return "cancelled";
  return lastError ? std::strerror(lastError) : std::string();
}

HRESULT NUVGetFileInfo(const char* path, NUVStat64& status) {
  if (!path || !*path) return NUV_E_PATH_NOT_FOUND;
  nuvsys::Pause(NUVFaultDelay(), nullptr);
  struct stat st {};
  if (nuvunix::Stat(path, &st) != 0) return Failure(errno);
  FillStatus(st, status);
  return S_OK;
}

// In mode, 2 asks for writing and 4 for reading, and 0 asks just whether the file exists. The
// answer is 0 for yes and -1 for no.
int NUVFileAccess(const NUVUnicodeString& path, int mode) {
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (nuvunix::Stat(p.c_str(), &st) != 0) return -1;
  if (mode & 2) {
    // access says yes to the superuser even for a file with no write bit at all, so the bits are
    // looked at first: a file that nobody may write counts as read-only for everyone.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    if (::access(p.c_str(), W_OK) != 0) return -1;
  }
  if ((mode & 4) && ::access(p.c_str(), R_OK) != 0) return -1;
  return 0;
}

// unlink removes a link itself and not its target, and it refuses a folder.
HRESULT NUVDeleteFile(const NUVUnicodeString& path) {
  std::string p = path.ConvertToChar();
  if (::unlink(p.c_str()) != 0) return Failure(errno);
  return S_OK;
}

HRESULT NUVRenameFile(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath || !*oldPath || !*newPath) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Rename, oldPath)) return Failure(errno);
  // Never onto an existing target, also one made after the caller looked: in one step where the
  // system can, else by a new link that fails on a taken name.
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0) return S_OK;
  // These three errors can mean that the kernel or the file system does not know the flag, and the
  // slower way below is tried. Another error, such as EEXIST for a taken name, is final.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Failure(errno);
#endif
  struct stat st {};
  // lstat looks at the name itself, so a link to a folder is not taken for a folder and goes the
  // way of the files.
  if (::lstat(oldPath, &st) != 0) return Failure(errno);
  if (S_ISDIR(st.st_mode)) {  // a folder has no second link: the name is checked just before
    if (::lstat(newPath, &st) == 0) return NUV_E_ALREADY_EXISTS;
    if (::rename(oldPath, newPath) != 0) return Failure(errno);
    return S_OK;
  }
  // link fails with EEXIST when newPath is taken, so the check and the making of the name are one
  // step. For a moment the file has both names.
  if (::link(oldPath, newPath) != 0) return Failure(errno);
  // If the old name cannot be removed, the new one is taken back so that the file does not keep
  // two names. errno is saved first, as that second unlink can change it.
  if (::unlink(oldPath) != 0) {
    const int err = errno;
    ::unlink(newPath);
    return Failure(err);
  }
  return S_OK;
}

// An open folder whose entries are reached through fd. Calls that use it keep acting on the same
// folder even when its path is renamed or comes to name another one.
struct NUVFolder {
  int fd = -1;
  std::string path;  // as opened, for the fault seam and the system's messages
};

namespace {

// One name of a folder: not empty, not "." or "..", no folder part.
bool IsOneName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

}  // namespace

// Opens a folder for NUVDeleteFileIn and NUVRenameFileIn. With listed given, the folder must still
// be the one whose identity was taken earlier, else the result is NUV_E_FOLDER_CHANGED. On success
// the caller owns opened and ends it with NUVCloseFolder; on failure it is null.
HRESULT NUVOpenFolder(const NUVUnicodeString& folder, const NUVFileIdentity* listed, NUVFolder*& opened) {
  opened = nullptr;
  const std::string path = folder.ConvertToChar();
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  const int fd = nuvunix::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    const int err = errno;
    // The path named a folder when it was listed and now names something else, so this too counts
    // as a changed folder rather than a plain error.
    if (err == ENOTDIR && listed) { lastError = err; return NUV_E_FOLDER_CHANGED; }
    return Failure(err);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Failure(err);
  }
  // The check is made on the open descriptor, so the folder that was compared is the one used
  // later. Device and inode alone decide: the times change whenever an entry is added or removed,
  // and that does not make it another folder.
  if (listed && (!listed->exists || static_cast<std::uint64_t>(st.st_dev) != listed->device ||
                 static_cast<std::uint64_t>(st.st_ino) != listed->inode)) {
    ::close(fd);
    lastError = ESTALE;
    return NUV_E_FOLDER_CHANGED;
  }
  opened = new NUVFolder{fd, path};
  return S_OK;
}

// Sets the caller's pointer to null, so a second call with it does nothing.
void NUVCloseFolder(NUVFolder*& folder) {
  if (!folder) return;
  ::close(folder->fd);
  delete folder;
  folder = nullptr;
}

HRESULT NUVDeleteFileIn(NUVFolder* folder, const NUVUnicodeString& name) {
  if (!folder) return E_POINTER;
  const std::string n = name.ConvertToChar();
  // A name such as "../x" or "a/b" would make unlinkat leave the opened folder, so a single entry
  // name is required.
  if (!IsOneName(n)) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Remove, folder->path + "/" + n)) return Failure(errno);
  if (::unlinkat(folder->fd, n.c_str(), 0) != 0) return Failure(errno);
  return S_OK;
}

HRESULT NUVRenameFileIn(NUVFolder* folder, const NUVUnicodeString& oldName, const NUVUnicodeString& newName) {
  if (!folder) return E_POINTER;
  const std::string from = oldName.ConvertToChar(), to = newName.ConvertToChar();
  if (!IsOneName(from) || !IsOneName(to)) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Rename, folder->path + "/" + from)) return Failure(errno);
  const int fd = folder->fd;
  // Never onto an existing name, also one made after the caller looked: in one step where the
  // system can, else by a new link that fails on a taken name.
#ifdef RENAME_NOREPLACE
  if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return S_OK;
  // As in NUVRenameFile: these errors lead to the way without the flag, the others end the call.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Failure(errno);
#endif
  struct stat st {};
  // The entry itself is looked at, without following a link, because it is the link that gets the
  // new name and not its target.
  if (::fstatat(fd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Failure(errno);
  if (S_ISDIR(st.st_mode)) {  // a folder has no second link: the name is checked just before
    if (::fstatat(fd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return NUV_E_ALREADY_EXISTS;
    if (::renameat(fd, from.c_str(), fd, to.c_str()) != 0) return Failure(errno);
    return S_OK;
  }
  if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) != 0) return Failure(errno);
  // Takes the new name back when the old one stays, as NUVRenameFile does, with the first error
  // kept for the caller.
  if (::unlinkat(fd, from.c_str(), 0) != 0) {
    const int err = errno;
    ::unlinkat(fd, to.c_str(), 0);
    return Failure(err);
  }
  return S_OK;
}

// Makes folder and its missing parents. With just "/a" there, "/a/b/c" puts "/a/b/c" and "/a/b" in
// missing; going backwards makes "/a/b" first and sets firstMade to it. firstMade stays empty when
// this call made nothing, and it is also filled when a later folder fails.
HRESULT NUVMakeDirectories(const std::string& folder, std::string* firstMade) {
  if (firstMade) firstMade->clear();
  if (folder.empty()) return NUV_E_PATH_NOT_FOUND;
  // From the folder up to the first ancestor that exists (most often the folder itself or its
  // parent), then down again, making each missing folder.
  std::vector<std::string> missing;
  std::string piece = folder;
  while (!piece.empty()) {
    struct stat st {};
    if (nuvunix::Stat(piece.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return NUV_E_NAME_USED_BY_FILE;
      break;
    }
    // ENOTDIR means that a file stands where a parent folder should be. The walk goes on upwards
    // until Stat meets that file, and then returns NUV_E_NAME_USED_BY_FILE: for "/a/f/x" with a
    // file "/a/f", that is at the second step.
    if (errno != ENOENT && errno != ENOTDIR) return Failure(errno);
    missing.push_back(piece);
    // A run of slashes counts as one: "a//b" has its last slash at 2, the loop moves to 1, and the
    // piece becomes "a".
    std::size_t slash = piece.find_last_of('/');
    while (slash != std::string::npos && slash > 0 && piece[slash - 1] == '/') --slash;
    if (slash == std::string::npos || slash == 0) break;  // a relative first name, or the root
    piece.resize(slash);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (nuvunix::Mkdir(it->c_str(), 0777) == 0) {
      if (firstMade && firstMade->empty()) *firstMade = *it;
      continue;
    }
    const int err = errno;
    struct stat st {};
    // Another process may have made the folder since the walk up, which is as good as making it
    // here. A path with a slash at its end also comes here, since "/a/b/" and "/a/b" are both in
    // the list. In neither case is firstMade set.
    if (err == EEXIST && nuvunix::Stat(it->c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return NUV_E_NAME_USED_BY_FILE;
      continue;
    }
    if (err == ENOTDIR) return NUV_E_NAME_USED_BY_FILE;
    return Failure(err);
  }
  return S_OK;
}

// Reads a regular file of at most limit bytes. On failure content is empty, but identity may
// already be filled: it is set as soon as the file is open, so a caller can see what was refused
// as a folder or as too large.
HRESULT NUVReadWholeFile(const std::string& path, std::string& content, NUVFileIdentity* identity, std::uint64_t limit) {
  content.clear();
  if (identity) *identity = NUVFileIdentity();
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the type
  // check below then refuses it.
  Descriptor fd(nuvunix::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  if (fd.Get() < 0) {
    const int err = errno;
    if (err == ENOENT) { lastError = err; return NUV_E_FILE_NOT_FOUND; }
    return Failure(err);
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) return Failure(errno);
  if (identity) *identity = IdentityOf(opened);
  if (!S_ISREG(opened.st_mode)) {
    lastError = S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
    return NUV_E_ACCESS_DENIED;
  }
  if (static_cast<std::uint64_t>(opened.st_size) > limit) {
    lastError = EFBIG;
    return NUV_E_FILE_TOO_LARGE;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = nuvunix::Read(fd.Get(), buf, sizeof buf, path.c_str());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      content.clear();
      return ReadFailure(err);
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
    // The size checked above is that of the moment of opening. A file that grows while it is read,
    // or that reports a size of 0 as many in /proc do, is caught here by counting what came in.
    if (content.size() > limit) {
      content.clear();
      lastError = EFBIG;
      return NUV_E_FILE_TOO_LARGE;
    }
  }
  return S_OK;
}

// Reads up to limit bytes from the start of a file. Something that is not a regular file is no
// error: the result is S_OK with its kind and size and no bytes.
HRESULT NUVReadFileHead(const std::string& path, std::size_t limit, std::string& bytes, NUVFileKind& kind,
                        std::uint64_t& size) {
  bytes.clear();
  kind = NUVFileKind::Missing;
  size = 0;
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  struct stat st {};
  if (nuvunix::Stat(path.c_str(), &st) != 0) return Failure(errno);
  kind = KindOf(st.st_mode);
  size = static_cast<std::uint64_t>(st.st_size);
  // Decided before the open, since opening a device can already have an effect on it.
  if (kind != NUVFileKind::Regular) return S_OK;
  Descriptor fd(nuvunix::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  if (fd.Get() < 0) return Failure(errno);
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) return Failure(errno);
  // The path may name another file since the first look, so kind and size are taken again from the
  // one that is open.
  kind = KindOf(opened.st_mode);
  size = static_cast<std::uint64_t>(opened.st_size);
  if (kind != NUVFileKind::Regular) return S_OK;
  // The string is made as long as limit so that Read can fill it directly, and is cut to what came
  // at the end: with a limit of 100 and a file of 30 bytes it ends with 30.
  bytes.resize(limit);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = nuvunix::Read(fd.Get(), bytes.data() + got, limit - got, path.c_str());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      bytes.clear();
      return ReadFailure(err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return S_OK;
}

HRESULT NUVGetFileIdentity(const std::string& path, NUVFileIdentity& identity) {
  identity = NUVFileIdentity();
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  struct stat st {};
  if (nuvunix::Stat(path.c_str(), &st) != 0) {
    // A missing file is an answer and not a failure: S_OK with the identity left at its default
    // value. A link whose target is gone gives the same, as Stat follows it.
    if (errno == ENOENT) return S_OK;
    return Failure(errno);
  }
  identity = IdentityOf(st);
  return S_OK;
}

// ---- The calls that open files and the safe write (NUVOpenFiles.cpp) build on ----

namespace nuvsys {

// A file being written under the name temp that is to take the place of path. It is made by
// CreateTemporary and ended by either FinishReplacement or AbandonReplacement, both of which
// delete it. temp must be on the same file system as path, since rename does not work across two.
struct Replacement {
  std::string path;
  std::string temp;
  std::string folder;
  int fd = -1;
};

HRESULT CreateTemporary(const std::string& path, const std::string& temp, Replacement*& replacement, bool& taken) {
  replacement = nullptr;
  taken = false;
  struct stat target {};
  // Owner and mode are carried over from a regular file alone. Where path is a link, lstat sees
  // the link, and the later rename replaces the link and not its target.
  const bool replacing = ::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  const int fd = nuvunix::Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Tells the caller that the name temp was in use, so that it can try another. O_EXCL makes the
    // open fail then instead of writing into a file that is already there.
    taken = errno == EEXIST;
    return Failure(errno);
  }
  if (replacing) {
    struct stat made {};
    // The owner is changed before the mode, because a change of owner can clear the set-user and
    // set-group bits that fchmod then restores.
    if (::fstat(fd, &made) == 0 && (made.st_uid != target.st_uid || made.st_gid != target.st_gid))
      (void)::fchown(fd, target.st_uid, target.st_gid);  // refused unless the process may give it away
    (void)::fchmod(fd, target.st_mode & 07777);
  }
  const auto slash = path.rfind('/');
  replacement = new Replacement{path, temp, slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash), fd};
  return S_OK;
}

// May be called several times for one Replacement; the data follows what was written before. A
// failure leaves the temporary in place, and the caller still has to finish or abandon it.
HRESULT WriteTemporary(Replacement* r, const void* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = nuvunix::Write(r->fd, static_cast<const char*>(data) + done, length - done, r->temp.c_str());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return S_OK;
}

// Takes the result of the writing and puts the temporary in place of path if that was a success. r
// is deleted whatever the result, so the caller must not use it afterwards.
HRESULT FinishReplacement(Replacement* r, HRESULT written) {
  const std::unique_ptr<Replacement> owned(r);
  HRESULT rc = written;
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterWrite);
  // The data must be on the disk before the rename: otherwise a crash could leave path naming a
  // file whose content was not written.
  if (SUCCEEDED(rc) && nuvunix::Flush(r->fd, r->temp.c_str()) != 0) rc = Failure(errno);
  // The descriptor is closed also after a failure, but an error of close counts just when nothing
  // failed earlier, so the first cause is the one reported.
  if (::close(r->fd) != 0 && SUCCEEDED(rc)) rc = Failure(errno);
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterFlush);
  if (SUCCEEDED(rc) && nuvunix::Rename(r->temp.c_str(), r->path.c_str()) != 0) rc = Failure(errno);
  // Up to here path still names the old file, so removing the temporary is all there is to undo.
  if (FAILED(rc)) {
    ::unlink(r->temp.c_str());
    return rc;
  }
  NUVFaultReachStep(NUVSafeWriteStep::AfterRename);
  // Flushing the folder makes the rename itself last through a crash. The new file is already in
  // place by now, so the result is S_OK whether or not the folder can be opened.
  const int dfd = ::open(r->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return S_OK;
}

void AbandonReplacement(Replacement* r) {
  const std::unique_ptr<Replacement> owned(r);
  ::close(r->fd);
  ::unlink(r->temp.c_str());
}

std::FILE* OpenStream(const std::string& path, const char* mode, HRESULT& rc) {
  if (mode[0] != 'r') {
    std::FILE* f = std::fopen(path.c_str(), mode);
    rc = f ? S_OK : Failure(errno);
    return f;
  }
  // A file to read is opened without waiting (a named pipe would wait for a writer) and read only
  // when it is a regular file (a device such as /dev/zero never ends).
  const int flags = std::strchr(mode, '+') ? O_RDWR : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    rc = Failure(errno);
    return nullptr;
  }
  struct stat st {};
  // O_NONBLOCK was needed for the open alone; setting the flags again without it gives the stream
  // ordinary blocking reads.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags) != 0) {
    lastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    rc = NUV_E_ACCESS_DENIED;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    rc = Failure(errno);
    ::close(fd);
  }
  return f;
}

namespace {

// Two files are the same when device and inode agree, whatever names they were reached by; an fd
// that is closed matches nothing.
bool SameFile(const struct stat& a, int fd) {
  struct stat b {};
  return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A stream of its own on a copy of descriptor fd, so that closing it leaves fd open.
std::FILE* StreamOn(int fd, const char* mode, HRESULT& rc) {
  // The copy shares its file position with fd, so what the stream writes goes on where fd stood.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) { rc = Failure(errno); return nullptr; }
  std::FILE* f = ::fdopen(copy, mode);
  if (!f) {
    rc = Failure(errno);
    ::close(copy);
    return nullptr;
  }
  rc = S_OK;
  return f;
}

}  // namespace

// Opens targets that must be written in place. A null result has two meanings: with rc S_OK the
// path is missing, a folder or an ordinary file and is left to the caller; with a failed rc the
// open itself went wrong.
std::FILE* OpenOutputStream(const std::string& path, HRESULT& rc) {
  rc = S_OK;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;  // nothing, or a folder
  if (S_ISREG(st.st_mode)) {
    // The standard output or error under another name (/dev/stdout, /proc/self/fd/1): written where
    // the caller's shell opened it, never replaced.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
      if (!SameFile(st, fd)) continue;
      // Text still waiting in the buffer of stdout or stderr goes out first, or it would land
      // after what the new stream writes.
      std::fflush(fd == STDOUT_FILENO ? stdout : stderr);
      return StreamOn(fd, "w", rc);
    }
    return nullptr;
  }
  // A named pipe, a terminal, a device: opened as it is, never made, never cut.
  if (Fail(NUVFaultOp::Open, path)) { rc = Failure(errno); return nullptr; }
  // Without O_CREAT a name that has vanished gives an error and no new file, and O_NOCTTY keeps a
  // terminal from becoming the process's controlling terminal.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) { rc = Failure(errno); return nullptr; }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
    ::close(fd);  // a file took the name in between: the caller replaces it safely
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    rc = Failure(errno);
    ::close(fd);
  }
  return f;
}

std::FILE* OpenStandardStream(bool input, HRESULT& rc) {
  // The new stream has a buffer of its own, so earlier output held by stdout must be written first
  // to keep the order.
  if (!input) std::fflush(stdout);
  return StreamOn(input ? STDIN_FILENO : STDOUT_FILENO, input ? "r" : "w", rc);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

HRESULT StreamFailure(int err) { return Failure(err); }

void RemoveRegularFile(const std::string& path) {
  struct stat st {};
  // lstat sees the name itself, so a link, a pipe or a device at path stays, and a missing path is
  // passed over.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

}  // namespace nuvsys
