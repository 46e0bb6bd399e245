// NUVFiles.cpp
#include "NUVFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <sched.h>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVFaultSeam.h"

struct NUVDirectory {
  DIR* dir = nullptr;
  std::string folder;
  NUVUnicodeString prefix;      // the folder and "/", as entry paths begin
  std::string lastName;         // the name of the entry read last
  NUVUnicodeString lastPath;    // and its path as the entry gave it
};

namespace {

bool Fail(NUVFaultOp op) {
  int err = 0;
  if (NUVFaultShouldFail(op, err)) { errno = err; return true; }
  return false;
}

struct OpenFile {
  FILE* file = nullptr;
};

std::map<unsigned int, OpenFile>& Files() {
  static std::map<unsigned int, OpenFile> files;
  return files;
}
unsigned int nextDescriptor = 1;

// The directory that read the last entry. A status asked for that entry's path is read relative
// to the open directory (fstatat) instead of walking the whole path again. Only for a folder given
// as an absolute path, so that a change of the working folder cannot make the two differ; while
// the folder is being read the status is that of the entry in the folder opened.
NUVDirectory* gLastReader = nullptr;

void FillStatus(const struct stat& st, NUVStat64& status) {
  status.mode = static_cast<unsigned int>(st.st_mode) & 0xFFFFu;
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.mtime = static_cast<std::int64_t>(st.st_mtime);
}

}  // namespace

int NUVSysOpen(const char* path, int flags, int mode) {
  if (Fail(NUVFaultOp::Open)) return -1;
  return ::open(path, flags, mode);
}

int NUVSysStat(const char* path, void* statBuffer) {
  if (Fail(NUVFaultOp::Stat)) return -1;
  return ::stat(path, static_cast<struct stat*>(statBuffer));
}

int NUVSysMkdir(const char* path, int mode) {
  if (Fail(NUVFaultOp::Mkdir)) return -1;
  return ::mkdir(path, static_cast<mode_t>(mode));
}

long NUVSysWrite(int fd, const void* data, std::size_t length) {
  if (Fail(NUVFaultOp::Write)) return -1;
  return static_cast<long>(::write(fd, data, length));
}

int NUVSysFlush(int fd) {
  if (Fail(NUVFaultOp::Flush)) return -1;
  return ::fsync(fd);
}

int NUVSysRename(const char* from, const char* to) {
  if (Fail(NUVFaultOp::Rename)) return -1;
  return ::rename(from, to);
}

HRESULT NUVOpenDirectory(const NUVUnicodeString& folder, NUVDirectory*& directory) {
  directory = nullptr;
  if (folder.IsEmpty()) return NUV_E_PATH_NOT_FOUND;
  if (Fail(NUVFaultOp::Open)) return NUVHResultFromErrno(errno);
  std::string path = folder.ConvertToChar();
  DIR* d = ::opendir(path.c_str());
  if (!d) return NUVHResultFromErrno(errno);
  directory = new NUVDirectory{d, path, {}, {}, {}};
  std::string prefix = path;
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  directory->prefix = NUVUnicodeString::FromUtf8(prefix);
  return S_OK;
}

HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int) {
  end = 0;
  if (!directory || !directory->dir) return E_POINTER;
  for (;;) {
    errno = 0;
    struct dirent* e = ::readdir(directory->dir);
    if (!e) {
      if (errno != 0) return NUVHResultFromErrno(errno);
      end = 1;
      return S_OK;
    }
    if (Fail(NUVFaultOp::ReadDir)) continue;  // an entry that cannot be read is left out
    // The path is the folder's prefix and the name (a "/" ends any partial UTF-8 sequence, so this
    // is the text of the whole path's bytes); both reuse the entry's storage.
    entry.name.AssignUtf8(e->d_name);
    entry.path = directory->prefix;
    entry.path += entry.name;
    if (directory->folder.front() == '/') {
      directory->lastName = e->d_name;
      directory->lastPath = entry.path;
      gLastReader = directory;
    } else if (gLastReader == directory) {
      gLastReader = nullptr;
    }
    return S_OK;
  }
}

HRESULT NUVCloseDirectory(NUVDirectory*& directory) {
  if (directory) {
    if (gLastReader == directory) gLastReader = nullptr;
    if (directory->dir) ::closedir(directory->dir);
    delete directory;
  }
  directory = nullptr;
  return S_OK;
}

namespace {

// Worker threads for a folder's statuses: one per processor this process may run on, at most 8, and
// none below 128 entries a thread, where starting one costs more than it saves.
unsigned int StatusWorkers(std::size_t count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const unsigned int cpus =
      ::sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned int>(CPU_COUNT(&set)) : 1u;
  const std::size_t byWork = count / 128;
  return static_cast<unsigned int>(std::max<std::size_t>(1, std::min<std::size_t>({cpus, 8, byWork})));
}

}  // namespace

HRESULT NUVReadDirectoryStatuses(NUVDirectory* directory, const NUVUnicodeString* names, std::size_t count,
                                 NUVStat64* statuses, HRESULT* results) {
  if (!directory || !directory->dir) return E_POINTER;
  if (count == 0) return S_OK;
  if (!names || !statuses || !results) return E_POINTER;
  // The fault seam and the names' bytes first, in order, so that the n-th status fails as it would
  // read one by one.
  std::vector<std::string> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    results[i] = Fail(NUVFaultOp::Stat) ? NUVHResultFromErrno(errno) : S_OK;
    if (SUCCEEDED(results[i])) bytes[i] = names[i].ConvertToChar();
  }
  const int fd = ::dirfd(directory->dir);
  constexpr std::size_t kChunk = 64;
  std::atomic<std::size_t> next{0};
  auto work = [&]() {
    for (std::size_t begin = next.fetch_add(kChunk); begin < count; begin = next.fetch_add(kChunk)) {
      const std::size_t end = std::min(count, begin + kChunk);
      for (std::size_t i = begin; i < end; ++i) {
        if (FAILED(results[i])) continue;
        struct stat st {};
        if (::fstatat(fd, bytes[i].c_str(), &st, 0) != 0) results[i] = NUVHResultFromErrno(errno);
        else FillStatus(st, statuses[i]);
      }
    }
  };
  const unsigned int workers = StatusWorkers(count);
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned int t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return S_OK;
}

HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int) {
  if (gLastReader && gLastReader->dir && path == gLastReader->lastPath) {
    if (Fail(NUVFaultOp::Stat)) return NUVHResultFromErrno(errno);
    struct stat st {};
    if (::fstatat(::dirfd(gLastReader->dir), gLastReader->lastName.c_str(), &st, 0) != 0)
      return NUVHResultFromErrno(errno);
    FillStatus(st, status);
    return S_OK;
  }
  return NUVGetFileInfo(path.ConvertToChar().c_str(), status);
}

HRESULT NUVGetFileInfo(const char* path, NUVStat64& status) {
  if (!path || !*path) return NUV_E_PATH_NOT_FOUND;
  struct stat st {};
  if (NUVSysStat(path, &st) != 0) return NUVHResultFromErrno(errno);
  FillStatus(st, status);
  return S_OK;
}

HRESULT NUVMakePath(const NUVUnicodeString& folder, const NUVUnicodeString& name, NUVUnicodeString& path) {
  if (folder.IsEmpty()) { path = name; return S_OK; }
  path = folder;
  char16_t last = folder[folder.GetLengthInChar() - 1];
  if (!name.IsEmpty() && last != u'/' && last != u'\\') path += NUVUnicodeString("/");
  path += name;
  return S_OK;
}

HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor) {
  descriptor = 0;
  if (!mode || path.IsEmpty()) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Open)) return NUVHResultFromErrno(errno);
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return NUV_E_ACCESS_DENIED;
  FILE* f = std::fopen(p.c_str(), mode);
  if (!f) return NUVHResultFromErrno(errno);
  descriptor = nextDescriptor++;
  Files()[descriptor] = OpenFile{f};
  return S_OK;
}

HRESULT NUVFGets(char* buffer, int size, unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end() || !buffer || size <= 1) return E_INVALIDARG;
  if (!std::fgets(buffer, size, it->second.file)) return E_FAIL;
  return S_OK;
}

int NUVFEof(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return 0;
  int c = std::fgetc(it->second.file);
  if (c == EOF) return 0;
  std::ungetc(c, it->second.file);
  return 1;
}

HRESULT NUVFWrite(unsigned int descriptor, const void* data, std::size_t length) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  if (length == 0) return S_OK;
  if (Fail(NUVFaultOp::Write)) return NUVHResultFromErrno(errno);
  if (std::fwrite(data, 1, length, it->second.file) != length) return NUVHResultFromErrno(errno);
  return S_OK;
}

HRESULT NUVFClose(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  int rc = 0;
  if (Fail(NUVFaultOp::Flush)) { rc = -1; }
  if (std::fclose(it->second.file) != 0) rc = -1;
  int err = errno;
  Files().erase(it);
  return rc == 0 ? S_OK : NUVHResultFromErrno(err);
}

int NUVFileAccess(const NUVUnicodeString& path, int mode) {
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (NUVSysStat(p.c_str(), &st) != 0) return -1;
  if (mode & 2) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    if (::access(p.c_str(), W_OK) != 0) return -1;
  }
  if ((mode & 4) && ::access(p.c_str(), R_OK) != 0) return -1;
  return 0;
}

HRESULT NUVDeleteFile(const NUVUnicodeString& path) {
  std::string p = path.ConvertToChar();
  if (::unlink(p.c_str()) != 0) return NUVHResultFromErrno(errno);
  return S_OK;
}

HRESULT NUVRenameFile(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath || !*oldPath || !*newPath) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Rename)) return NUVHResultFromErrno(errno);
  // Never onto an existing target, also one made after the caller looked: in one step where the
  // system can, else by a new link that fails on a taken name.
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0) return S_OK;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return NUVHResultFromErrno(errno);
#endif
  struct stat st {};
  if (::lstat(oldPath, &st) != 0) return NUVHResultFromErrno(errno);
  if (S_ISDIR(st.st_mode)) {  // a folder has no second link: the name is checked just before
    if (::lstat(newPath, &st) == 0) return NUV_E_ALREADY_EXISTS;
    if (::rename(oldPath, newPath) != 0) return NUVHResultFromErrno(errno);
    return S_OK;
  }
  if (::link(oldPath, newPath) != 0) return NUVHResultFromErrno(errno);
  if (::unlink(oldPath) != 0) {
    const int err = errno;
    ::unlink(newPath);
    return NUVHResultFromErrno(err);
  }
  return S_OK;
}

HRESULT NUVMakeDirectories(const std::string& folder) {
  if (folder.empty()) return NUV_E_PATH_NOT_FOUND;
  std::string partial;
  std::size_t pos = 0;
  while (pos <= folder.size()) {
    std::size_t next = folder.find('/', pos);
    std::string piece = folder.substr(0, next == std::string::npos ? folder.size() : next);
    if (!piece.empty()) {
      struct stat st {};
      if (NUVSysStat(piece.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return NUV_E_NAME_USED_BY_FILE;
      } else if (errno == ENOENT) {
        if (NUVSysMkdir(piece.c_str(), 0777) != 0 && errno != EEXIST) return NUVHResultFromErrno(errno);
      } else {
        return NUVHResultFromErrno(errno);
      }
    }
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return S_OK;
}

HRESULT NUVSafeWriteFile(const std::string& path, const std::string& content) {
  std::string folder = ".";
  auto slash = path.rfind('/');
  if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
  std::string temp = path + ".tmp." + std::to_string(::getpid());
  int fd = NUVSysOpen(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return NUVHResultFromErrno(errno);
  NUVFaultReachStep(NUVSafeWriteStep::AfterTemp);
  HRESULT rc = S_OK;
  std::size_t done = 0;
  while (done < content.size()) {
    long n = NUVSysWrite(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      rc = NUVHResultFromErrno(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterWrite);
  if (SUCCEEDED(rc) && NUVSysFlush(fd) != 0) rc = NUVHResultFromErrno(errno);
  ::close(fd);
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterFlush);
  if (SUCCEEDED(rc) && NUVSysRename(temp.c_str(), path.c_str()) != 0) rc = NUVHResultFromErrno(errno);
  if (FAILED(rc)) {
    ::unlink(temp.c_str());
    return rc;
  }
  NUVFaultReachStep(NUVSafeWriteStep::AfterRename);
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return S_OK;
}

HRESULT NUVReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  int fd = NUVSysOpen(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno == ENOENT ? NUV_E_FILE_NOT_FOUND : NUVHResultFromErrno(errno);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return NUVHResultFromErrno(err);
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return S_OK;
}
