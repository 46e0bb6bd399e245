// NUVFilesUnix.cpp
// Files and folders of the host's system library on POSIX systems.
#include "NUVFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVFaultSeam.h"
#include "NUVProgress.h"
#include "NUVProcess.h"
#include "NUVUnixCalls.h"

struct NUVDirectory {
  DIR* dir = nullptr;
  std::string folder;
  NUVUnicodeString prefix;      // the folder and "/", as entry paths begin
  std::string lastName;         // the name of the entry read last
  NUVUnicodeString lastPath;    // and its path as the entry gave it
  // The entries as the folder's read gave them, with their statuses (0 or the errno of the status).
  std::vector<std::string> names;
  std::vector<struct stat> statuses;
  std::vector<int> statusErrors;
  int readError = 0;            // the errno that ended the listing after the last name; 0: its end
  std::size_t next = 0;         // the entry NUVReadDirectory gives next
  std::size_t statusCursor = 0; // where the statuses asked for are looked up next
};

namespace {

using nuvunix::Failure;
using nuvunix::ReadFailure;

bool Fail(NUVFaultOp op, const std::string& path) { return nuvunix::Faulted(op, path.c_str()); }

thread_local int lastError = 0;

struct OpenFile {
  FILE* file = nullptr;
  std::string path;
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
  id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  id.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

// Closes a descriptor on every path.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

namespace nuvunix {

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

int Rename(const char* from, const char* to) {
  if (Faulted(NUVFaultOp::Rename, from)) return -1;
  return ::rename(from, to);
}

HRESULT Failure(int err) {
  lastError = err;
  return NUVHResultFromErrno(err);
}

HRESULT ReadFailure(int err) {
  lastError = err;
  return err == EIO ? NUV_E_READ_FAULT : NUVHResultFromErrno(err);
}

}  // namespace nuvunix

namespace {

constexpr int kCancelled = -1;  // lastError of a read the person cancelled

}  // namespace

std::string NUVLastErrorText() {
  if (lastError == kCancelled) return "cancelled";
  return lastError ? std::strerror(lastError) : std::string();
}

namespace {

// Worker threads for a folder's statuses: one per processor this process may run on, at most 8, and
// none below 256 entries a thread: starting one costs more than a few hundred statuses, most of
// all on a busy machine.
unsigned int StatusWorkers(std::size_t count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const unsigned int cpus =
      ::sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned int>(CPU_COUNT(&set)) : 1u;
  const std::size_t byWork = count / 256;
  return static_cast<unsigned int>(std::max<std::size_t>(1, std::min<std::size_t>({cpus, 8, byWork})));
}

// Runs one(i) for every i below count, in chunks shared by the status workers and this thread.
template <typename One>
void ForEachOnWorkers(std::size_t count, const One& one) {
  constexpr std::size_t kChunk = 64;
  std::atomic<std::size_t> next{0};
  auto work = [&]() {
    for (std::size_t begin = next.fetch_add(kChunk); begin < count; begin = next.fetch_add(kChunk)) {
      const std::size_t end = std::min(count, begin + kChunk);
      for (std::size_t i = begin; i < end; ++i) one(i);
    }
  };
  const unsigned int workers = StatusWorkers(count);
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned int t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

// One folder's read: opening it, its entries and their statuses. Shared by the caller and the worker
// that reads, so that a read the caller gave up on ends by itself whenever the folder answers.
struct FolderRead {
  std::string folder;
  std::chrono::microseconds delay{0};  // the fault seam's slow file server
  DIR* dir = nullptr;
  int openError = 0;
  std::vector<std::string> names;
  std::vector<struct stat> statuses;
  std::vector<int> statusErrors;
  int readError = 0;
  std::atomic<unsigned long long> read{0};
  std::atomic<bool> abandoned{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;

  ~FolderRead() {
    if (dir) ::closedir(dir);
  }
  // Waits the fault seam's delay; false once the caller gave up.
  bool Pause() {
    if (delay.count() > 0) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, delay, [this] { return abandoned.load(); });
    }
    return !abandoned.load();
  }
  void Run() {
    if (Pause()) {
      dir = ::opendir(folder.c_str());
      if (!dir) openError = errno;
    }
    if (dir) {
      for (;;) {
        errno = 0;
        const struct dirent* e = ::readdir(dir);
        if (!e) {
          readError = errno;
          break;
        }
        names.emplace_back(e->d_name);
      }
      statuses.resize(names.size());
      statusErrors.assign(names.size(), 0);
      const int fd = ::dirfd(dir);
      ForEachOnWorkers(names.size(), [&](std::size_t i) {
        const std::string& name = names[i];
        if (!Pause()) {
          statusErrors[i] = ECANCELED;
          return;
        }
        if (::fstatat(fd, name.c_str(), &statuses[i], 0) != 0) statusErrors[i] = errno;
        read.fetch_add(1, std::memory_order_relaxed);
      });
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    changed.notify_all();
  }
};

using Clock = std::chrono::steady_clock;

// Reads the folder in a worker while this thread keeps the front end alive; false when the person
// cancelled (the worker is left to end by itself).
bool ReadFolder(const std::shared_ptr<FolderRead>& read) {
  if (!NUVFolderReadWorker()) {
    read->Run();
    return true;
  }
  if (NUVFolderReadsCancelled()) return false;
  std::thread worker([read] { read->Run(); });
  const Clock::time_point started = Clock::now();
  NUVFolderReadProgress progress;
  progress.folder = read->folder.c_str();
  NUVFolderReadKeepAlive told = nullptr;  // the keep-alive called, told again at the end
  auto tell = [&](NUVFolderReadKeepAlive keepAlive) {
    progress.entriesRead = read->read.load(std::memory_order_relaxed);
    progress.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    keepAlive(progress);
  };
  bool cancelled = false;
  std::unique_lock<std::mutex> lock(read->mutex);
  for (;;) {
    if (read->changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return read->done; })) break;
    lock.unlock();
    if (NUVFolderReadKeepAlive keepAlive = NUVFolderReadKeepAliveNow()) {
      told = keepAlive;
      tell(keepAlive);
    }
    lock.lock();
    if (read->done) break;
    if (NUVFolderReadsCancelled()) {
      cancelled = true;
      read->abandoned = true;
      read->changed.notify_all();
      break;
    }
  }
  lock.unlock();
  if (cancelled) worker.detach();
  else worker.join();
  if (told) {
    progress.finished = true;
    tell(told);
  }
  return !cancelled;
}

}  // namespace

HRESULT NUVOpenDirectory(const NUVUnicodeString& folder, NUVDirectory*& directory) {
  directory = nullptr;
  if (folder.IsEmpty()) return NUV_E_PATH_NOT_FOUND;
  if (Fail(NUVFaultOp::Open, folder.ConvertToChar())) return Failure(errno);
  std::string path = folder.ConvertToChar();
  auto read = std::make_shared<FolderRead>();
  read->folder = path;
  read->delay = NUVFaultDelay();
  if (!ReadFolder(read)) {
    lastError = kCancelled;
    return NUV_E_CANCELLED;
  }
  if (!read->dir) return Failure(read->openError);
  directory = new NUVDirectory();
  directory->dir = read->dir;
  directory->folder = path;
  read->dir = nullptr;
  directory->names = std::move(read->names);
  directory->statuses = std::move(read->statuses);
  directory->statusErrors = std::move(read->statusErrors);
  directory->readError = read->readError;
  std::string prefix = path;
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  directory->prefix = NUVUnicodeString::FromUtf8(prefix);
  return S_OK;
}

HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int) {
  end = 0;
  if (!directory || !directory->dir) return E_POINTER;
  for (;;) {
    if (directory->next == directory->names.size()) {
      if (directory->readError != 0) return Failure(directory->readError);
      end = 1;
      return S_OK;
    }
    const std::string& name = directory->names[directory->next++];
    if (Fail(NUVFaultOp::ReadDir, directory->folder)) continue;  // an entry that cannot be read is left out
    NUVNoteEntryRead();
    // The path is the folder's prefix and the name (a "/" ends any partial UTF-8 sequence, so this
    // is the text of the whole path's bytes); both reuse the entry's storage.
    entry.name.AssignUtf8(name.c_str());
    entry.path = directory->prefix;
    entry.path += entry.name;
    if (directory->folder.front() == '/') {
      directory->lastName = name;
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

HRESULT NUVReadDirectoryStatuses(NUVDirectory* directory, const NUVUnicodeString* names, std::size_t count,
                                 NUVStat64* statuses, HRESULT* results) {
  if (!directory || !directory->dir) return E_POINTER;
  if (count == 0) return S_OK;
  const NUVDirectoryStatuses request{directory, names, count, statuses, results};
  return NUVReadDirectoriesStatuses(&request, 1);
}

HRESULT NUVReadDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count) {
  if (count == 0) return S_OK;
  if (!requests) return E_POINTER;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    if (!q.directory || !q.directory->dir) return E_POINTER;
    if (q.count > 0 && (!q.names || !q.statuses || !q.results)) return E_POINTER;
  }
  // Every entry as one item: its directory, its name's bytes, where its answer goes. The fault seam
  // sees them first, in order, so that the n-th status fails as it would read one by one. The
  // statuses the folder's read gave are answered as they are; any other is read now.
  struct Item {
    int fd;
    std::string bytes;
    NUVStat64* status;
    HRESULT* result;
  };
  std::vector<Item> items;
  std::string path;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    NUVDirectory& d = *q.directory;
    path = d.folder;
    if (path.empty() || path.back() != '/') path += '/';
    const std::size_t folderLength = path.size();
    const int fd = ::dirfd(d.dir);
    std::string bytes;
    for (std::size_t i = 0; i < q.count; ++i) {
      bytes = q.names[i].ConvertToChar();
      path.resize(folderLength);
      path += bytes;
      if (Fail(NUVFaultOp::Stat, path)) {
        q.results[i] = Failure(errno);
        continue;
      }
      // The names asked for come in the order read, most often: look from the last one found on.
      std::size_t at = d.statusCursor;
      while (at < d.names.size() && d.names[at] != bytes) ++at;
      if (at == d.names.size()) {
        items.push_back(Item{fd, bytes, &q.statuses[i], &q.results[i]});
        continue;
      }
      d.statusCursor = at + 1;
      if (const int err = d.statusErrors[at]) q.results[i] = NUVHResultFromErrno(err);
      else {
        FillStatus(d.statuses[at], q.statuses[i]);
        q.results[i] = S_OK;
      }
    }
  }
  ForEachOnWorkers(items.size(), [&](std::size_t i) {
    Item& item = items[i];
    struct stat st {};
    if (::fstatat(item.fd, item.bytes.c_str(), &st, 0) != 0) *item.result = NUVHResultFromErrno(errno);
    else {
      FillStatus(st, *item.status);
      *item.result = S_OK;
    }
  });
  return S_OK;
}

HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int) {
  if (const std::chrono::microseconds delay = NUVFaultDelay(); delay.count() > 0) std::this_thread::sleep_for(delay);
  if (gLastReader && gLastReader->dir && path == gLastReader->lastPath) {
    if (Fail(NUVFaultOp::Stat, path.ConvertToChar())) return Failure(errno);
    struct stat st {};
    if (::fstatat(::dirfd(gLastReader->dir), gLastReader->lastName.c_str(), &st, 0) != 0)
      return Failure(errno);
    FillStatus(st, status);
    return S_OK;
  }
  return NUVGetFileInfo(path.ConvertToChar().c_str(), status);
}

HRESULT NUVGetFileInfo(const char* path, NUVStat64& status) {
  if (!path || !*path) return NUV_E_PATH_NOT_FOUND;
  if (const std::chrono::microseconds delay = NUVFaultDelay(); delay.count() > 0) std::this_thread::sleep_for(delay);
  struct stat st {};
  if (nuvunix::Stat(path, &st) != 0) return Failure(errno);
  FillStatus(st, status);
  return S_OK;
}

HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor) {
  descriptor = 0;
  if (!mode || path.IsEmpty()) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Open, path.ConvertToChar())) return Failure(errno);
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return NUV_E_ACCESS_DENIED;
  FILE* f = std::fopen(p.c_str(), mode);
  if (!f) return Failure(errno);
  descriptor = nextDescriptor++;
  Files()[descriptor] = OpenFile{f, p};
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
  if (Fail(NUVFaultOp::Write, it->second.path)) return Failure(errno);
  if (std::fwrite(data, 1, length, it->second.file) != length) return Failure(errno);
  return S_OK;
}

HRESULT NUVFClose(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  int rc = 0;
  if (Fail(NUVFaultOp::Flush, it->second.path)) { rc = -1; }
  if (std::fclose(it->second.file) != 0) rc = -1;
  int err = errno;
  Files().erase(it);
  return rc == 0 ? S_OK : Failure(err);
}

int NUVFileAccess(const NUVUnicodeString& path, int mode) {
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (nuvunix::Stat(p.c_str(), &st) != 0) return -1;
  if (mode & 2) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    if (::access(p.c_str(), W_OK) != 0) return -1;
  }
  if ((mode & 4) && ::access(p.c_str(), R_OK) != 0) return -1;
  return 0;
}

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
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Failure(errno);
#endif
  struct stat st {};
  if (::lstat(oldPath, &st) != 0) return Failure(errno);
  if (S_ISDIR(st.st_mode)) {  // a folder has no second link: the name is checked just before
    if (::lstat(newPath, &st) == 0) return NUV_E_ALREADY_EXISTS;
    if (::rename(oldPath, newPath) != 0) return Failure(errno);
    return S_OK;
  }
  if (::link(oldPath, newPath) != 0) return Failure(errno);
  if (::unlink(oldPath) != 0) {
    const int err = errno;
    ::unlink(newPath);
    return Failure(err);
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
      if (nuvunix::Stat(piece.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return NUV_E_NAME_USED_BY_FILE;
      } else if (errno == ENOENT) {
        if (nuvunix::Mkdir(piece.c_str(), 0777) != 0 && errno != EEXIST) return Failure(errno);
      } else {
        return Failure(errno);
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
  int fd = nuvunix::Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failure(errno);
  NUVFaultReachStep(NUVSafeWriteStep::AfterTemp);
  HRESULT rc = S_OK;
  std::size_t done = 0;
  while (done < content.size()) {
    long n = nuvunix::Write(fd, content.data() + done, content.size() - done, temp.c_str());
    if (n < 0) {
      if (errno == EINTR) continue;
      rc = Failure(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterWrite);
  if (SUCCEEDED(rc) && nuvunix::Flush(fd, temp.c_str()) != 0) rc = Failure(errno);
  ::close(fd);
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterFlush);
  if (SUCCEEDED(rc) && nuvunix::Rename(temp.c_str(), path.c_str()) != 0) rc = Failure(errno);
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

HRESULT NUVReadWholeFile(const std::string& path, std::string& content, NUVFileIdentity* identity) {
  content.clear();
  if (identity) *identity = NUVFileIdentity();
  Descriptor fd(nuvunix::Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
  if (fd.Get() < 0) {
    const int err = errno;
    if (err == ENOENT) { lastError = err; return NUV_E_FILE_NOT_FOUND; }
    return Failure(err);
  }
  struct stat opened {};
  if (identity && ::fstat(fd.Get(), &opened) == 0) *identity = IdentityOf(opened);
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
  }
  return S_OK;
}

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
  if (kind != NUVFileKind::Regular) return S_OK;
  Descriptor fd(nuvunix::Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  if (fd.Get() < 0) return Failure(errno);
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) return Failure(errno);
  kind = KindOf(opened.st_mode);
  size = static_cast<std::uint64_t>(opened.st_size);
  if (kind != NUVFileKind::Regular) return S_OK;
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
    if (errno == ENOENT) return S_OK;
    return Failure(errno);
  }
  identity = IdentityOf(st);
  return S_OK;
}

HRESULT NUVListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (folder.empty()) return NUV_E_PATH_NOT_FOUND;
  if (Fail(NUVFaultOp::Open, folder)) return Failure(errno);
  DIR* directory = ::opendir(folder.c_str());
  if (!directory) return Failure(errno);
  HRESULT rc = S_OK;
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(directory);
    if (!entry) {
      if (errno != 0) rc = ReadFailure(errno);
      break;
    }
    if (Fail(NUVFaultOp::ReadDir, folder)) continue;  // an entry that cannot be read is left out
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(directory);
  return rc;
}

void NUVRemoveStaleTemporaries(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);  // with its '/'
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp.";
  std::vector<std::string> names;
  if (FAILED(NUVListFolder(folder, names))) return;
  for (const std::string& name : names) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    if (digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const long pid = std::stol(std::string(digits));
    if (pid == NUVCurrentProcessId() || NUVProcessExists(pid)) continue;
    const std::string file = (slash == std::string::npos ? std::string() : folder) + name;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
  }
}
