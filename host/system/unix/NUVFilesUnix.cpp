// NUVFilesUnix.cpp
// Files and folders of the host's system library on POSIX systems.
#include "NUVFiles.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <random>
#include <sched.h>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "NUVFaultSeam.h"
#include "NUVProgress.h"
#include "NUVProcess.h"
#include "NUVUnixCalls.h"

// An open folder, closed when the directory and every status batch reading in it are done with it.
struct NUVOpenFolder {
  DIR* dir = nullptr;
  NUVOpenFolder() = default;
  NUVOpenFolder(const NUVOpenFolder&) = delete;
  NUVOpenFolder& operator=(const NUVOpenFolder&) = delete;
  ~NUVOpenFolder() {
    if (dir) ::closedir(dir);
  }
};

struct NUVDirectory {
  std::shared_ptr<NUVOpenFolder> open;
  DIR* dir = nullptr;           // open's
  std::string folder;
  NUVUnicodeString prefix;      // the folder and "/", as entry paths begin
  std::string lastName;         // the name of the entry read last
  NUVUnicodeString lastPath;    // and its path as the entry gave it
  std::vector<std::string> names;  // the entries' names as the folder's read gave them
  int readError = 0;            // the errno that ended the listing after the last name; 0: its end
  std::size_t next = 0;         // the entry NUVReadDirectory gives next
};

namespace {

using nuvunix::Failure;
using nuvunix::ReadFailure;

bool Fail(NUVFaultOp op, const std::string& path) { return nuvunix::Faulted(op, path.c_str()); }

thread_local int lastError = 0;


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

// A file being replaced by the safe write: the temporary file beside it, open for writing.
struct Replacement {
  std::string path;
  std::string temp;
  std::string folder;
  int fd = -1;
};

constexpr int kTemporaryRandomLength = 12;

// An unpredictable suffix: a local user who can write the folder cannot plant a link at the name
// before it is made.
std::string RandomSuffix() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
  std::string suffix(kTemporaryRandomLength, 'x');
  for (char& c : suffix) c = alphabet[pick(generator)];
  return suffix;
}

// Makes the temporary file of a replacement of path: a new file, made exclusively (never through a
// link or an existing file) under "<path>.tmp.<pid>.<random>" in path's folder. It takes the mode and,
// where the process may set it, the owner of the regular file it replaces; a new file gets the mode
// the umask gives.
HRESULT BeginReplacement(const std::string& path, Replacement& r) {
  r.path = path;
  const auto slash = path.rfind('/');
  r.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat target {};
  const bool replacing = ::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  const std::string stem = path + ".tmp." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    r.temp = stem + RandomSuffix();
    r.fd = nuvunix::Open(r.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (r.fd >= 0 || errno != EEXIST) break;
  }
  if (r.fd < 0) return Failure(errno);
  if (replacing) {
    struct stat made {};
    if (::fstat(r.fd, &made) == 0 && (made.st_uid != target.st_uid || made.st_gid != target.st_gid))
      (void)::fchown(r.fd, target.st_uid, target.st_gid);  // refused unless the process may give it away
    (void)::fchmod(r.fd, target.st_mode & 07777);
  }
  NUVFaultReachStep(NUVSafeWriteStep::AfterTemp);
  return S_OK;
}

// Ends a replacement: after a good write (written succeeded) the temporary file is flushed to disk
// and renamed over the path, then the folder is flushed; otherwise it is removed and path is left as
// it was. Answers the first failure.
HRESULT FinishReplacement(Replacement& r, HRESULT written) {
  HRESULT rc = written;
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterWrite);
  if (SUCCEEDED(rc) && nuvunix::Flush(r.fd, r.temp.c_str()) != 0) rc = Failure(errno);
  if (::close(r.fd) != 0 && SUCCEEDED(rc)) rc = Failure(errno);
  r.fd = -1;
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterFlush);
  if (SUCCEEDED(rc) && nuvunix::Rename(r.temp.c_str(), r.path.c_str()) != 0) rc = Failure(errno);
  if (FAILED(rc)) {
    ::unlink(r.temp.c_str());
    return rc;
  }
  NUVFaultReachStep(NUVSafeWriteStep::AfterRename);
  const int dfd = ::open(r.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return S_OK;
}

// A file opened by NUVFOpen. One opened for writing ("w") is a replacement: written to its temporary
// file through a buffer and put in place by NUVFClose.
struct OpenFile {
  FILE* file = nullptr;          // reading and appending
  std::string path;
  bool replacing = false;
  Replacement replacement;
  std::string buffer;            // written, not yet handed to the system
  HRESULT failure = S_OK;        // the first failed write of a replacement
};

std::map<unsigned int, OpenFile>& Files() {
  static std::map<unsigned int, OpenFile> files;
  return files;
}
unsigned int nextDescriptor = 1;
constexpr std::size_t kWriteBuffer = 1 << 16;

// Hands the buffered bytes of a replacement to the system; remembers the first failure.
void FlushBuffer(OpenFile& f) {
  std::size_t done = 0;
  while (SUCCEEDED(f.failure) && done < f.buffer.size()) {
    const ssize_t n = nuvunix::Write(f.replacement.fd, f.buffer.data() + done, f.buffer.size() - done,
                                     f.replacement.temp.c_str());
    if (n < 0) {
      if (errno == EINTR) continue;
      f.failure = nuvunix::Failure(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  f.buffer.clear();
}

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

bool NUVIsAbsolutePath(const NUVUnicodeString& path) { return !path.IsEmpty() && path[0] == u'/'; }

void NUVRemoveEmptyFolders(const std::string& folder, const std::string& top) {
  if (top.empty() || folder.compare(0, top.size(), top) != 0) return;
  std::string current = folder;
  while (current.size() > 1 && current.back() == '/') current.pop_back();
  for (;;) {
    if (::rmdir(current.c_str()) != 0) return;  // not empty, or gone: what is left stays
    if (current.size() <= top.size()) return;
    const std::size_t slash = current.rfind('/');
    if (slash == std::string::npos || slash < top.size()) return;
    current.resize(slash);
  }
}

namespace {

constexpr int kCancelled = -1;  // lastError of a read the person cancelled

// Worker threads for a batch of statuses: one per processor this process may run on, at most 8, and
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

// Waits delay (the fault seam's slow file server), a few milliseconds at a time; false once stop is
// set.
bool Pause(std::chrono::microseconds delay, const std::atomic<bool>* stop) {
  constexpr std::chrono::microseconds kSlice(5000);
  while (delay.count() > 0 && !(stop && stop->load())) {
    const std::chrono::microseconds step = std::min(delay, kSlice);
    std::this_thread::sleep_for(step);
    delay -= step;
  }
  return !(stop && stop->load());
}

using Clock = std::chrono::steady_clock;

// How long a worker looks for its next task, and a caller for its answer, before it sleeps; while it
// looks it lets any other thread that waits for the processor run.
constexpr std::chrono::microseconds kLook(300);
void Relax() { std::this_thread::yield(); }

// The threads that read folders and statuses, kept between reads: starting a thread for each of a
// search's thousand folders would cost more than reading them. A task goes to a thread waiting for
// one, else to a new one, so that a read that never answers holds only its own thread. A thread that
// ends a task looks for the next one a moment before it sleeps (a search opens its folders one after
// the other, and waking a sleeping thread costs more than reading a small folder); one idle for a
// while ends. Never destroyed: a thread may still wait on it as the process ends.
class WorkerThreads {
public:
  static WorkerThreads& Shared() {
    static WorkerThreads* threads = new WorkerThreads();
    return *threads;
  }
  void Post(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    queued_.store(tasks_.size(), std::memory_order_release);
    if (tasks_.size() <= spinning_) return;  // a looking thread takes it
    if (tasks_.size() <= spinning_ + idle_) {
      lock.unlock();
      posted_.notify_one();
      return;
    }
    lock.unlock();
    std::thread([this] { Serve(); }).detach();
  }

private:
  void Serve() {
    constexpr std::chrono::seconds kIdleEnd(10);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (tasks_.empty()) {
        ++spinning_;
        lock.unlock();
        const Clock::time_point until = Clock::now() + kLook;
        while (queued_.load(std::memory_order_acquire) == 0 && Clock::now() < until)
          Relax();
        lock.lock();
        --spinning_;
      }
      if (tasks_.empty()) {
        ++idle_;
        const bool posted = posted_.wait_for(lock, kIdleEnd, [this] { return !tasks_.empty(); });
        --idle_;
        if (!posted) return;
      }
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      queued_.store(tasks_.size(), std::memory_order_release);
      lock.unlock();
      task();
      task = nullptr;  // what the task holds goes before the thread waits again
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  std::atomic<std::size_t> queued_{0};  // tasks_.size(), for the threads looking without the lock
  std::size_t spinning_ = 0;            // threads looking for a task before they sleep
  std::size_t idle_ = 0;                // threads sleeping until a task comes
};

// Work done by workers while the caller keeps the front end alive, shared by both so that work the
// caller gave up on (Cancel) ends by itself whenever the folder answers.
struct WorkerJob {
  std::atomic<unsigned long long> counted{0};  // the entries (or statuses) read so far
  std::atomic<bool> abandoned{false};          // set: the caller gave up, what is left is not read
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::atomic<bool> over{false};  // done, for a caller that looks without the lock

  void Finish() {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    over.store(true, std::memory_order_release);
    changed.notify_all();
  }
  void WaitDone() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return done; });
  }
};

// Waits for job, which start() hands to its workers, while this thread keeps the front end alive:
// the keep-alive is told the folder folderNow() names and the count every 20 ms. False when the
// person cancelled: the job is abandoned and left to its workers.
template <class Start, class FolderNow>
bool WaitKeepingAlive(WorkerJob& job, Start start, FolderNow folderNow) {
  if (NUVFolderReadsCancelled()) return false;
  start();
  const Clock::time_point started = Clock::now();
  // Most folders answer within a fraction of a millisecond: looked for a moment before sleeping,
  // the answer costs no wake-up of this thread.
  while (!job.over.load(std::memory_order_acquire) && Clock::now() - started < kLook)
    Relax();
  NUVFolderReadProgress progress;
  NUVFolderReadKeepAlive told = nullptr;  // the keep-alive called, told again at the end
  auto tell = [&](NUVFolderReadKeepAlive keepAlive) {
    progress.folder = folderNow();
    progress.entriesRead = job.counted.load(std::memory_order_relaxed);
    progress.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    keepAlive(progress);
  };
  bool cancelled = false;
  std::unique_lock<std::mutex> lock(job.mutex);
  for (;;) {
    if (job.changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return job.done; })) break;
    lock.unlock();
    if (NUVFolderReadKeepAlive keepAlive = NUVFolderReadKeepAliveNow()) {
      told = keepAlive;
      tell(keepAlive);
    }
    lock.lock();
    if (job.done) break;
    if (NUVFolderReadsCancelled()) {
      cancelled = true;
      job.abandoned = true;
      break;
    }
  }
  lock.unlock();
  if (told) {
    progress.finished = true;
    tell(told);
  }
  return !cancelled;
}

// One folder's read: opening it and the names of its entries.
struct FolderRead : WorkerJob {
  std::string folder;
  std::chrono::microseconds delay{0};  // the fault seam's slow file server
  std::shared_ptr<NUVOpenFolder> open = std::make_shared<NUVOpenFolder>();
  int openError = 0;
  std::vector<std::string> names;
  int readError = 0;

  void Run() {
    if (Pause(delay, &abandoned)) {
      open->dir = ::opendir(folder.c_str());
      if (!open->dir) openError = errno;
    }
    if (open->dir) {
      for (;;) {
        if (abandoned.load(std::memory_order_relaxed)) break;
        errno = 0;
        const struct dirent* e = ::readdir(open->dir);
        if (!e) {
          readError = errno;
          break;
        }
        names.emplace_back(e->d_name);
        counted.fetch_add(1, std::memory_order_relaxed);
      }
    }
    Finish();
  }
};

// Reads the folder, in a worker while this thread keeps the front end alive where folder reads run
// in one; false when the person cancelled.
bool ReadFolder(const std::shared_ptr<FolderRead>& read) {
  if (!NUVFolderReadWorker()) {
    read->Run();
    return true;
  }
  return WaitKeepingAlive(*read, [&read] { WorkerThreads::Shared().Post([read] { read->Run(); }); },
                          [&read] { return read->folder.c_str(); });
}

// The statuses one call asks for, each an item of an open folder, read by workers into the batch's
// own answers: a caller that gave up (Cancel) takes only the answers written, and the workers that
// are still reading never touch its memory. The batch keeps the folders open until it ends.
struct StatusItem {
  int fd;
  std::size_t name;     // where the name's bytes begin in the batch's names
  std::size_t request;  // which directory of the call, and which of its names
  std::size_t index;
};
struct StatusBatch : WorkerJob {
  std::vector<StatusItem> items;
  std::string names;                                  // every item's name, each ended by a NUL
  std::vector<std::shared_ptr<NUVOpenFolder>> open;  // by request
  std::vector<std::string> folders;                   // by request, as the progress names them
  std::vector<NUVStat64> statuses;                    // by item
  std::vector<HRESULT> results;                       // by item
  std::unique_ptr<std::atomic<bool>[]> answered;      // by item: its status and result are written
  std::chrono::microseconds delay{0};                 // the fault seam's slow file server, each status
  std::atomic<std::size_t> next{0};                   // the first item no reader has taken
  std::atomic<std::size_t> finished{0};               // the items read or given up
  std::atomic<std::size_t> reading{0};                // the request of an item being read

  void Prepare() {
    statuses.assign(items.size(), NUVStat64());
    results.assign(items.size(), S_OK);
    answered = std::make_unique<std::atomic<bool>[]>(items.size());
  }
};

// Takes items a chunk at a time and reads their statuses until none is left; the reader that ends
// the last chunk finishes the batch.
void ReadStatuses(StatusBatch& batch) {
  constexpr std::size_t kChunk = 64;
  for (;;) {
    const std::size_t begin = batch.next.fetch_add(kChunk);
    if (begin >= batch.items.size()) return;
    const std::size_t end = std::min(batch.items.size(), begin + kChunk);
    for (std::size_t i = begin; i < end; ++i) {
      const StatusItem& item = batch.items[i];
      batch.reading.store(item.request, std::memory_order_relaxed);
      if (!Pause(batch.delay, &batch.abandoned)) continue;
      struct stat st {};
      if (::fstatat(item.fd, batch.names.c_str() + item.name, &st, 0) != 0) batch.results[i] = NUVHResultFromErrno(errno);
      else FillStatus(st, batch.statuses[i]);
      batch.answered[i].store(true, std::memory_order_release);
      batch.counted.fetch_add(1, std::memory_order_relaxed);
    }
    if (batch.finished.fetch_add(end - begin) + (end - begin) == batch.items.size()) batch.Finish();
  }
}

// Reads the batch's statuses: by workers while this thread keeps the front end alive where folder
// reads run in one, else by workers and this thread together. False when the person cancelled.
bool ReadBatch(const std::shared_ptr<StatusBatch>& batch) {
  batch->Prepare();
  const unsigned int workers = StatusWorkers(batch->items.size());
  auto startWorkers = [&batch](unsigned int count) {
    for (unsigned int t = 0; t < count; ++t) WorkerThreads::Shared().Post([batch] { ReadStatuses(*batch); });
  };
  if (!NUVFolderReadWorker()) {
    startWorkers(workers - 1);
    ReadStatuses(*batch);
    batch->WaitDone();
    return true;
  }
  return WaitKeepingAlive(*batch, [&] { startWorkers(workers); },
                          [&batch] { return batch->folders[batch->reading.load(std::memory_order_relaxed)].c_str(); });
}

}  // namespace

std::string NUVLastErrorText() {
  if (lastError == kCancelled) return "cancelled";
  return lastError ? std::strerror(lastError) : std::string();
}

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
  if (!read->open->dir) return Failure(read->openError);
  directory = new NUVDirectory();
  directory->open = std::move(read->open);
  directory->dir = directory->open->dir;
  directory->folder = path;
  directory->names = std::move(read->names);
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
    delete directory;  // the folder closes with the last status batch that reads in it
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
  // sees them first, in order, so that the n-th status fails as it would read one by one.
  auto batch = std::make_shared<StatusBatch>();
  batch->delay = NUVFaultDelay();
  batch->open.reserve(count);
  batch->folders.reserve(count);
  std::size_t total = 0;
  for (std::size_t r = 0; r < count; ++r) total += requests[r].count;
  batch->items.reserve(total);
  std::string path, bytes;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    NUVDirectory& d = *q.directory;
    batch->open.push_back(d.open);
    batch->folders.push_back(d.folder);
    path = d.folder;
    if (path.empty() || path.back() != '/') path += '/';
    const std::size_t folderLength = path.size();
    const int fd = ::dirfd(d.dir);
    for (std::size_t i = 0; i < q.count; ++i) {
      bytes = q.names[i].ConvertToChar();
      path.resize(folderLength);
      path += bytes;
      if (Fail(NUVFaultOp::Stat, path)) {
        q.results[i] = Failure(errno);
        continue;
      }
      batch->items.push_back({fd, batch->names.size(), r, i});
      batch->names += bytes;
      batch->names += '\0';
    }
  }
  if (batch->items.empty()) return S_OK;
  const bool read = ReadBatch(batch);
  // A cancelled batch answers the statuses written before Cancel; the others are cancelled.
  for (std::size_t i = 0; i < batch->items.size(); ++i) {
    const StatusItem& item = batch->items[i];
    const NUVDirectoryStatuses& q = requests[item.request];
    if (!batch->answered[i].load(std::memory_order_acquire)) {
      q.results[item.index] = NUV_E_CANCELLED;
      continue;
    }
    q.results[item.index] = batch->results[i];
    q.statuses[item.index] = batch->statuses[i];
  }
  if (!read) {
    lastError = kCancelled;
    return NUV_E_CANCELLED;
  }
  return S_OK;
}

HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int) {
  Pause(NUVFaultDelay(), nullptr);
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
  Pause(NUVFaultDelay(), nullptr);
  struct stat st {};
  if (nuvunix::Stat(path, &st) != 0) return Failure(errno);
  FillStatus(st, status);
  return S_OK;
}

HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor) {
  descriptor = 0;
  if (!mode || path.IsEmpty()) return E_INVALIDARG;
  std::string p = path.ConvertToChar();
  struct stat st {};
  if (mode[0] != 'w' && Fail(NUVFaultOp::Open, p)) return Failure(errno);
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return NUV_E_ACCESS_DENIED;
  if (mode[0] == 'w') {
    OpenFile f;
    f.path = p;
    f.replacing = true;
    if (HRESULT rc = BeginReplacement(p, f.replacement); FAILED(rc)) return rc;
    descriptor = nextDescriptor++;
    Files()[descriptor] = std::move(f);
    return S_OK;
  }
  FILE* f = std::fopen(p.c_str(), mode);
  if (!f) return Failure(errno);
  descriptor = nextDescriptor++;
  OpenFile& opened = Files()[descriptor];
  opened.file = f;
  opened.path = p;
  return S_OK;
}

HRESULT NUVFGets(char* buffer, int size, unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end() || !it->second.file || !buffer || size <= 1) return E_INVALIDARG;
  if (!std::fgets(buffer, size, it->second.file)) return E_FAIL;
  return S_OK;
}

int NUVFEof(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end() || !it->second.file) return 0;
  int c = std::fgetc(it->second.file);
  if (c == EOF) return 0;
  std::ungetc(c, it->second.file);
  return 1;
}

HRESULT NUVFWrite(unsigned int descriptor, const void* data, std::size_t length) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  if (length == 0) return S_OK;
  OpenFile& f = it->second;
  if (f.replacing) {
    if (FAILED(f.failure)) return f.failure;
    if (Fail(NUVFaultOp::Write, f.replacement.temp)) return f.failure = Failure(errno);
    f.buffer.append(static_cast<const char*>(data), length);
    if (f.buffer.size() >= kWriteBuffer) FlushBuffer(f);
    return f.failure;
  }
  if (!f.file) return E_INVALIDARG;
  if (Fail(NUVFaultOp::Write, f.path)) return Failure(errno);
  if (std::fwrite(data, 1, length, f.file) != length) return Failure(errno);
  return S_OK;
}

HRESULT NUVFDiscard(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  OpenFile& f = it->second;
  if (f.replacing) {
    ::close(f.replacement.fd);
    ::unlink(f.replacement.temp.c_str());
  } else if (f.file) {
    std::fclose(f.file);
  }
  Files().erase(it);
  return S_OK;
}

HRESULT NUVFClose(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  if (it->second.replacing) {
    OpenFile& f = it->second;
    FlushBuffer(f);
    HRESULT written = FinishReplacement(f.replacement, f.failure);
    Files().erase(it);
    return written;
  }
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

HRESULT NUVMakeDirectories(const std::string& folder, std::string* firstMade) {
  if (firstMade) firstMade->clear();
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
        if (nuvunix::Mkdir(piece.c_str(), 0777) == 0) {
          if (firstMade && firstMade->empty()) *firstMade = piece;
        } else if (errno != EEXIST) {
          return Failure(errno);
        }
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
  Replacement replacement;
  HRESULT rc = BeginReplacement(path, replacement);
  if (FAILED(rc)) return rc;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = nuvunix::Write(replacement.fd, content.data() + done, content.size() - done, replacement.temp.c_str());
    if (n < 0) {
      if (errno == EINTR) continue;
      rc = Failure(errno);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return FinishReplacement(replacement, rc);
}

HRESULT NUVReadWholeFile(const std::string& path, std::string& content, NUVFileIdentity* identity, std::uint64_t limit) {
  content.clear();
  if (identity) *identity = NUVFileIdentity();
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
    if (content.size() > limit) {
      content.clear();
      lastError = EFBIG;
      return NUV_E_FILE_TOO_LARGE;
    }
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
    // "<pid>.<random>" as the safe write names them (or "<pid>" alone, as earlier versions did).
    std::string_view digits = std::string_view(name).substr(prefix.size());
    if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
      const std::string_view random = digits.substr(dot + 1);
      if (random.size() != kTemporaryRandomLength ||
          random.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") != std::string_view::npos)
        continue;
      digits = digits.substr(0, dot);
    }
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const long pid = std::stol(std::string(digits));
    if (pid == NUVCurrentProcessId() || NUVProcessExists(pid)) continue;
    const std::string file = (slash == std::string::npos ? std::string() : folder) + name;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
  }
}
