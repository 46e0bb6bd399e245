// NUVFolderRead.cpp
// Folder reading of the host's system library, the same on every system: the workers that read a
// folder's names and the statuses asked for while the caller keeps the front end alive, Cancel, and
// the directory calls built on them. The system's own calls are in unix/ and win/.
#include "NUVFolderRead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "NUVProgress.h"

namespace nuvsys {
namespace {

// An open folder, closed when the directory and every status batch reading in it are done with it.
struct OpenFolder {
  SystemFolder* handle = nullptr;
  OpenFolder() = default;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder() { CloseSystemFolder(handle); }
};

struct FolderRead;

}  // namespace
}  // namespace nuvsys

// A folder's names in one block of bytes, each ended by a NUL: a folder of many files costs a few
// allocations, not one a name, and is freed as fast.
class NUVFolderNames {
public:
  void Clear() {
    bytes_.clear();
    starts_.clear();
    types_.clear();
  }
  void Add(const std::string& name, NUVEntryType type = NUVEntryType::Unknown) {
    starts_.push_back(bytes_.size());
    types_.push_back(type);
    bytes_.append(name);
    bytes_.push_back('\0');
  }
  std::size_t size() const { return starts_.size(); }
  const char* At(std::size_t i) const { return bytes_.c_str() + starts_[i]; }
  // What the listing told of the entry's type.
  NUVEntryType TypeAt(std::size_t i) const { return types_[i]; }

private:
  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::vector<NUVEntryType> types_;
};

struct NUVDirectory {
  std::shared_ptr<nuvsys::OpenFolder> open;
  nuvsys::SystemFolder* handle = nullptr;  // open's
  std::string folder;
  NUVUnicodeString prefix;      // the folder and a separator, as entry paths begin
  bool absolute = false;        // the folder was given as an absolute path
  std::string lastName;         // the name of the entry read last
  NUVUnicodeString lastPath;    // and its path as the entry gave it
  NUVFolderNames names;            // the entries' names as the folder's read gave them
  nuvsys::SystemError readError = 0;  // what ended the listing after the last name; 0: its end
  std::size_t next = 0;         // the entry NUVReadDirectory gives next
  // A folder still being read (NUVOpenDirectoryReading): names holds the part taken last, the rest
  // comes from here; null once every part is taken (or for a folder read whole).
  std::shared_ptr<nuvsys::FolderRead> reading;
  bool cancelled = false;       // the person cancelled the read while its names came
  ~NUVDirectory();
};

namespace nuvsys {

namespace {

// Worker threads for a batch of statuses: one per processor this process may run on, at most 8, and
// none below 256 entries a thread: starting one costs more than a few hundred statuses, most of
// all on a busy machine.
unsigned int StatusWorkers(std::size_t count) {
  const unsigned int cpus = std::max(1u, ProcessorsAvailable());
  const std::size_t byWork = count / 256;
  return static_cast<unsigned int>(std::max<std::size_t>(1, std::min<std::size_t>({cpus, 8, byWork})));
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
// ready(), looked at under the job's lock and without it, says what is waited for has come (by
// default: the job is done).
template <class Start, class FolderNow, class Ready>
bool WaitKeepingAlive(WorkerJob& job, Start start, FolderNow folderNow, Ready ready) {
  if (NUVFolderReadsCancelled()) return false;
  start();
  const Clock::time_point started = Clock::now();
  // Most folders answer within a fraction of a millisecond: looked for a moment before sleeping,
  // the answer costs no wake-up of this thread.
  while (!ready() && Clock::now() - started < kLook)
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
    if (job.changed.wait_for(lock, std::chrono::milliseconds(20), ready)) break;
    lock.unlock();
    if (NUVFolderReadKeepAlive keepAlive = NUVFolderReadKeepAliveNow()) {
      told = keepAlive;
      tell(keepAlive);
    }
    lock.lock();
    if (ready()) break;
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
template <class Start, class FolderNow>
bool WaitKeepingAlive(WorkerJob& job, Start start, FolderNow folderNow) {
  return WaitKeepingAlive(job, start, folderNow, [&job] { return job.over.load(std::memory_order_acquire); });
}

// One folder's read: opening it and the names of its entries.
struct FolderRead : WorkerJob {
  std::string folder;
  std::chrono::microseconds delay{0};  // the fault seam's slow file server
  std::shared_ptr<OpenFolder> open = std::make_shared<OpenFolder>();
  SystemError openError = 0;
  NUVFolderNames names;
  SystemError readError = 0;
  // Handed over in parts while the folder is read (NUVOpenDirectoryReading): the names are given a
  // part at a time, under the job's lock, to the caller reading them.
  bool inParts = false;
  std::atomic<bool> opened{false};  // the folder's open was tried (open->handle or openError set)
  std::deque<NUVFolderNames> parts;  // under the lock: parts read and not yet taken
  std::atomic<std::size_t> partsWaiting{0};  // parts.size(), for a caller that looks without the lock

  void Run() {
    if (Pause(delay, &abandoned)) open->handle = OpenSystemFolder(folder, openError);
    if (inParts) {
      std::lock_guard<std::mutex> lock(mutex);
      opened.store(true, std::memory_order_release);
      changed.notify_all();
    }
    if (open->handle) {
      constexpr std::size_t kPart = 4096;
      std::string name;
      NUVEntryType type = NUVEntryType::Unknown;
      while (!abandoned.load(std::memory_order_relaxed) && ReadSystemFolderName(open->handle, name, readError, &type)) {
        names.Add(name, type);
        counted.fetch_add(1, std::memory_order_relaxed);
        if (inParts && names.size() == kPart) HandOver();
      }
      if (inParts && names.size() > 0) HandOver();
    }
    Finish();
  }
  void HandOver() {
    std::lock_guard<std::mutex> lock(mutex);
    parts.push_back(std::move(names));
    partsWaiting.store(parts.size(), std::memory_order_release);
    changed.notify_all();
    names.Clear();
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

// Several folders' reads at once, each as ReadFolder reads one, the workers taking the next folder
// left until none is.
struct FolderBatch : WorkerJob {
  std::vector<std::shared_ptr<FolderRead>> reads;
  std::atomic<std::size_t> next{0};      // the first read no worker has taken
  std::atomic<std::size_t> finished{0};  // the reads ended
  std::atomic<std::size_t> reading{0};   // the read a worker took last, as the progress names it
};

void ReadFolders(FolderBatch& batch) {
  for (;;) {
    const std::size_t i = batch.next.fetch_add(1);
    if (i >= batch.reads.size()) return;
    FolderRead& read = *batch.reads[i];
    batch.reading.store(i, std::memory_order_relaxed);
    if (batch.abandoned.load(std::memory_order_relaxed)) read.abandoned = true;
    read.Run();
    batch.counted.fetch_add(read.names.size(), std::memory_order_relaxed);
    if (batch.finished.fetch_add(1) + 1 == batch.reads.size()) batch.Finish();
  }
}

// Starts a batch's work (read, the part one worker takes until none is left) on workers; false
// (nothing started) when the person cancelled the reads. Where folder reads run in a worker,
// FinishJobs waits for them while this thread keeps the front end alive; else this thread reads
// with them in FinishJobs.
template <class Batch, class Read>
bool StartJobs(const std::shared_ptr<Batch>& batch, unsigned int workers, Read read) {
  if (NUVFolderReadsCancelled()) {
    batch->abandoned = true;
    return false;
  }
  const unsigned int posted = NUVFolderReadWorker() ? workers : workers - 1;
  for (unsigned int t = 0; t < posted; ++t) WorkerThreads::Shared().Post([batch, read] { read(*batch); });
  return true;
}

// Waits for a batch StartJobs started; false when the person cancelled (what is left is
// abandoned). folderNow names the folder being read, for the progress.
template <class Batch, class Read, class FolderNow>
bool FinishJobs(const std::shared_ptr<Batch>& batch, Read read, FolderNow folderNow) {
  if (!NUVFolderReadWorker()) {
    read(*batch);
    batch->WaitDone();
    return true;
  }
  if (NUVFolderReadsCancelled()) {  // since the start: what is left is not read
    batch->abandoned = true;
    return false;
  }
  return WaitKeepingAlive(*batch, [] {}, folderNow);
}

// Starts the reading of the batch's folders by workers, as StartBatch starts statuses.
bool StartFolderBatch(const std::shared_ptr<FolderBatch>& batch) {
  const unsigned int cpus = std::max(1u, ProcessorsAvailable());
  const auto workers = static_cast<unsigned int>(std::min<std::size_t>({cpus, 8, batch->reads.size()}));
  return StartJobs(batch, workers, ReadFolders);
}

// Waits for a started batch of folders, as FinishBatch waits for statuses.
bool FinishFolderBatch(const std::shared_ptr<FolderBatch>& batch) {
  return FinishJobs(batch, ReadFolders,
                    [&batch] { return batch->reads[batch->reading.load(std::memory_order_relaxed)]->folder.c_str(); });
}

// The prefix of the directory's entry paths: the folder and a separator.
void SetPrefix(NUVDirectory& directory, const std::string& folder) {
  std::string prefix = folder;
  if (prefix.empty() || !IsSeparator(prefix.back())) prefix += '/';
  directory.prefix = NUVUnicodeString::FromUtf8(prefix);
  directory.absolute = NUVIsAbsolutePath(directory.prefix);
}

// The directory of a folder read whole (its handle open).
NUVDirectory* MakeDirectory(FolderRead& read) {
  auto* directory = new NUVDirectory();
  directory->open = std::move(read.open);
  directory->handle = directory->open->handle;
  directory->folder = read.folder;
  directory->names = std::move(read.names);
  directory->readError = read.readError;
  SetPrefix(*directory, read.folder);
  return directory;
}

// The directory of a folder open and still being read by a worker: its names come in parts.
[[maybe_unused]] NUVDirectory* MakeReadingDirectory(const std::shared_ptr<FolderRead>& read) {
  auto* directory = new NUVDirectory();
  directory->open = read->open;
  directory->handle = directory->open->handle;
  directory->folder = read->folder;
  directory->reading = read;
  SetPrefix(*directory, read->folder);
  return directory;
}

// Takes the next part of the names of a directory still being read, waiting for it while this
// thread keeps the front end alive: true with the part in the directory's names; false when none
// is left (rc S_OK, the read's end taken) or the person cancelled (rc NUV_E_CANCELLED, the read
// stops).
bool TakeNextPart(NUVDirectory& directory, HRESULT& rc) {
  rc = S_OK;
  FolderRead& read = *directory.reading;
  auto ready = [&read] {
    return read.partsWaiting.load(std::memory_order_acquire) > 0 || read.over.load(std::memory_order_acquire);
  };
  // A Cancel since the open ends the read even where its next part is already there.
  if (NUVFolderReadsCancelled() ||
      (!ready() && !WaitKeepingAlive(read, [] {}, [&read] { return read.folder.c_str(); }, ready))) {
    read.abandoned = true;
    directory.cancelled = true;
    directory.reading.reset();
    NoteCancelled();
    rc = NUV_E_CANCELLED;
    return false;
  }
  std::lock_guard<std::mutex> lock(read.mutex);
  if (!read.parts.empty()) {
    directory.names = std::move(read.parts.front());
    read.parts.pop_front();
    read.partsWaiting.store(read.parts.size(), std::memory_order_release);
    directory.next = 0;
    return true;
  }
  directory.names.Clear();
  directory.next = 0;
  directory.readError = read.readError;
  directory.reading.reset();  // done: the worker holds it no more
  return false;
}

// The statuses one call asks for, each an item of an open folder, read by workers into the batch's
// own answers: a caller that gave up (Cancel) takes only the answers written, and the workers that
// are still reading never touch its memory. The batch keeps the folders open until it ends.
struct StatusItem {
  SystemFolder* folder;
  std::size_t name;     // where the name's bytes begin in the batch's names
  std::size_t request;  // which directory of the call, and which of its names
  std::size_t index;
};
struct StatusBatch : WorkerJob {
  std::vector<StatusItem> items;
  std::string names;                                  // every item's name, each ended by a NUL
  std::vector<std::shared_ptr<OpenFolder>> open;      // by request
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
    // The batch's shared counts are written once an item's request changes and once a chunk, not
    // once an item: the workers would otherwise pass their cache line to each other at every status.
    std::size_t request = static_cast<std::size_t>(-1);
    const bool slow = batch.delay.count() > 0;
    for (std::size_t i = begin; i < end; ++i) {
      const StatusItem& item = batch.items[i];
      if (item.request != request) {
        request = item.request;
        batch.reading.store(request, std::memory_order_relaxed);
      }
      if (!Pause(batch.delay, &batch.abandoned)) continue;
      if (const SystemError e = ReadEntryStatus(item.folder, batch.names.c_str() + item.name, batch.statuses[i]))
        batch.results[i] = SystemFailure(e, false);
      batch.answered[i].store(true, std::memory_order_release);
      if (slow) batch.counted.fetch_add(1, std::memory_order_relaxed);  // the progress of a slow server, status by status
    }
    if (!slow) batch.counted.fetch_add(end - begin, std::memory_order_relaxed);
    if (batch.finished.fetch_add(end - begin) + (end - begin) == batch.items.size()) batch.Finish();
  }
}

// Starts the reading of the batch's statuses by workers; false (nothing started) when the person
// cancelled the reads.
bool StartBatch(const std::shared_ptr<StatusBatch>& batch) {
  batch->Prepare();
  return StartJobs(batch, StatusWorkers(batch->items.size()), ReadStatuses);
}

// Waits for a started batch; false when the person cancelled (what is left is abandoned).
bool FinishBatch(const std::shared_ptr<StatusBatch>& batch) {
  return FinishJobs(batch, ReadStatuses,
                    [&batch] { return batch->folders[batch->reading.load(std::memory_order_relaxed)].c_str(); });
}

// The directory that read the last entry. A status asked for that entry's path is read relative
// to the open directory instead of walking the whole path again. Only for a folder given as an
// absolute path, so that a change of the working folder cannot make the two differ; while the
// folder is being read the status is that of the entry in the folder opened.
NUVDirectory* gLastReader = nullptr;

}  // namespace

bool Pause(std::chrono::microseconds delay, const std::atomic<bool>* stop) {
  constexpr std::chrono::microseconds kSlice(5000);
  while (delay.count() > 0 && !(stop && stop->load())) {
    const std::chrono::microseconds step = std::min(delay, kSlice);
    std::this_thread::sleep_for(step);
    delay -= step;
  }
  return !(stop && stop->load());
}

}  // namespace nuvsys

using nuvsys::Faulted;
using nuvsys::SystemError;

HRESULT NUVOpenDirectory(const NUVUnicodeString& folder, NUVDirectory*& directory) {
  directory = nullptr;
  if (folder.IsEmpty()) return NUV_E_PATH_NOT_FOUND;
  std::string path = folder.ConvertToChar();
  HRESULT rc = S_OK;
  if (Faulted(NUVFaultOp::Open, path, rc)) return rc;
  auto read = std::make_shared<nuvsys::FolderRead>();
  read->folder = path;
  read->delay = NUVFaultDelay();
  if (!nuvsys::ReadFolder(read)) {
    nuvsys::NoteCancelled();
    return NUV_E_CANCELLED;
  }
  if (!read->open->handle) return nuvsys::OpenFolderFailure(path, read->openError);
  directory = nuvsys::MakeDirectory(*read);
  return S_OK;
}

NUVDirectory::~NUVDirectory() {
  if (reading) reading->abandoned = true;  // what is left of the folder is not read
}

HRESULT NUVOpenDirectoryReading(const NUVUnicodeString& folder, NUVDirectory*& directory) {
#ifdef _WIN32
  // A status is taken from what the folder's read told of the name: the read ends first.
  return NUVOpenDirectory(folder, directory);
#else
  directory = nullptr;
  if (folder.IsEmpty()) return NUV_E_PATH_NOT_FOUND;
  std::string path = folder.ConvertToChar();
  HRESULT rc = S_OK;
  if (Faulted(NUVFaultOp::Open, path, rc)) return rc;
  auto read = std::make_shared<nuvsys::FolderRead>();
  read->folder = path;
  read->delay = NUVFaultDelay();
  if (!NUVFolderReadWorker()) {
    read->Run();
    if (!read->open->handle) return nuvsys::OpenFolderFailure(path, read->openError);
    directory = nuvsys::MakeDirectory(*read);
    return S_OK;
  }
  read->inParts = true;
  nuvsys::FolderRead& r = *read;
  const bool opened = nuvsys::WaitKeepingAlive(
      r, [&read] { nuvsys::WorkerThreads::Shared().Post([read] { read->Run(); }); },
      [&r] { return r.folder.c_str(); }, [&r] { return r.opened.load(std::memory_order_acquire); });
  if (!opened) {
    r.abandoned = true;
    nuvsys::NoteCancelled();
    return NUV_E_CANCELLED;
  }
  if (!r.open->handle) return nuvsys::OpenFolderFailure(path, r.openError);
  directory = nuvsys::MakeReadingDirectory(read);
  return S_OK;
#endif
}

// Folders being opened (NUVStartOpenDirectories) and not yet waited for: their reads, and where
// their answers go.
struct NUVDirectoriesOpening {
  std::shared_ptr<nuvsys::FolderBatch> batch;
  std::vector<std::size_t> asked;  // by read: which folder of the call
  NUVDirectory** directories = nullptr;
  HRESULT* results = nullptr;
  bool started = false;  // false: Cancel came first, nothing is read
};

HRESULT NUVStartOpenDirectories(const NUVUnicodeString* folders, std::size_t count, NUVDirectory** directories,
                                HRESULT* results, NUVDirectoriesOpening*& opening) {
  opening = nullptr;
  if (count == 0) return S_OK;
  if (!folders || !directories || !results) return E_POINTER;
  // The fault seam sees the folders first, in order, so that the n-th open fails as it would one
  // folder after the other.
  auto held = std::make_unique<NUVDirectoriesOpening>();
  held->batch = std::make_shared<nuvsys::FolderBatch>();
  held->directories = directories;
  held->results = results;
  const std::chrono::microseconds delay = NUVFaultDelay();
  for (std::size_t i = 0; i < count; ++i) {
    directories[i] = nullptr;
    results[i] = S_OK;
    if (folders[i].IsEmpty()) {
      results[i] = NUV_E_PATH_NOT_FOUND;
      continue;
    }
    std::string path = folders[i].ConvertToChar();
    if (Faulted(NUVFaultOp::Open, path, results[i])) continue;
    auto read = std::make_shared<nuvsys::FolderRead>();
    read->folder = std::move(path);
    read->delay = delay;
    held->batch->reads.push_back(std::move(read));
    held->asked.push_back(i);
  }
  if (held->batch->reads.empty()) return S_OK;
  held->started = nuvsys::StartFolderBatch(held->batch);
  opening = held.release();
  return S_OK;
}

HRESULT NUVFinishOpenDirectories(NUVDirectoriesOpening*& opening) {
  if (!opening) return S_OK;
  const std::unique_ptr<NUVDirectoriesOpening> held(opening);
  opening = nullptr;
  const std::shared_ptr<nuvsys::FolderBatch>& batch = held->batch;
  if (!held->started || !nuvsys::FinishFolderBatch(batch)) {
    // What the workers still read is theirs; nothing of it is answered.
    for (std::size_t r = 0; r < batch->reads.size(); ++r) held->results[held->asked[r]] = NUV_E_CANCELLED;
    nuvsys::NoteCancelled();
    return NUV_E_CANCELLED;
  }
  for (std::size_t r = 0; r < batch->reads.size(); ++r) {
    nuvsys::FolderRead& read = *batch->reads[r];
    if (!read.open->handle) held->results[held->asked[r]] = nuvsys::OpenFolderFailure(read.folder, read.openError);
    else held->directories[held->asked[r]] = nuvsys::MakeDirectory(read);
  }
  return S_OK;
}

HRESULT NUVOpenDirectories(const NUVUnicodeString* folders, std::size_t count, NUVDirectory** directories,
                           HRESULT* results) {
  NUVDirectoriesOpening* opening = nullptr;
  if (const HRESULT rc = NUVStartOpenDirectories(folders, count, directories, results, opening); FAILED(rc)) return rc;
  return NUVFinishOpenDirectories(opening);
}

namespace nuvsys {
namespace {

// Moves to the directory's next entry (waiting for the names still read, leaving out an entry the
// fault seam fails): its position in the names, or end = 1 past the last.
HRESULT NextEntry(NUVDirectory& directory, std::size_t& at, int& end) {
  end = 0;
  for (;;) {
    if (directory.next == directory.names.size()) {
      if (directory.cancelled) return NUV_E_CANCELLED;
      if (directory.reading) {
        HRESULT rc = S_OK;
        if (TakeNextPart(directory, rc)) continue;
        if (FAILED(rc)) return rc;
      }
      if (directory.readError != 0) return SystemFailure(directory.readError, true);
      end = 1;
      return S_OK;
    }
    at = directory.next++;
    HRESULT ignored = S_OK;
    if (Faulted(NUVFaultOp::ReadDir, directory.folder, ignored)) continue;  // an entry that cannot be read is left out
    NUVNoteEntryRead();
    return S_OK;
  }
}

}  // namespace
}  // namespace nuvsys

HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int) {
  using nuvsys::gLastReader;
  end = 0;
  if (!directory || !directory->handle) return E_POINTER;
  std::size_t at = 0;
  if (const HRESULT rc = nuvsys::NextEntry(*directory, at, end); FAILED(rc) || end) return rc;
  const char* name = directory->names.At(at);
  // The path is the folder's prefix and the name (a separator ends any partial UTF-8 sequence, so
  // this is the text of the whole path's bytes); both reuse the entry's storage.
  entry.name.AssignUtf8(name);
  entry.path = directory->prefix;
  entry.path += entry.name;
  if (directory->absolute) {
    directory->lastName = name;
    directory->lastPath = entry.path;
    gLastReader = directory;
  } else if (gLastReader == directory) {
    gLastReader = nullptr;
  }
  return S_OK;
}

HRESULT NUVReadDirectoryName(NUVDirectory* directory, NUVUnicodeString& name, int& end) {
  NUVEntryType type = NUVEntryType::Unknown;
  return NUVReadDirectoryName(directory, name, type, end);
}

HRESULT NUVReadDirectoryName(NUVDirectory* directory, NUVUnicodeString& name, NUVEntryType& type, int& end) {
  end = 0;
  type = NUVEntryType::Unknown;
  if (!directory || !directory->handle) return E_POINTER;
  std::size_t at = 0;
  if (const HRESULT rc = nuvsys::NextEntry(*directory, at, end); FAILED(rc) || end) return rc;
  name.AssignUtf8(directory->names.At(at));
  type = directory->names.TypeAt(at);
  // The entry read last is no longer the one whose path NUVFileStat64 may take from here.
  if (nuvsys::gLastReader == directory) nuvsys::gLastReader = nullptr;
  return S_OK;
}

HRESULT NUVCloseDirectory(NUVDirectory*& directory) {
  if (directory) {
    if (nuvsys::gLastReader == directory) nuvsys::gLastReader = nullptr;
    delete directory;  // the folder closes with the last status batch that reads in it
  }
  directory = nullptr;
  return S_OK;
}

HRESULT NUVReadDirectoryStatuses(NUVDirectory* directory, const NUVUnicodeString* names, std::size_t count,
                                 NUVStat64* statuses, HRESULT* results) {
  if (!directory || !directory->handle) return E_POINTER;
  if (count == 0) return S_OK;
  const NUVDirectoryStatuses request{directory, names, count, statuses, results};
  return NUVReadDirectoriesStatuses(&request, 1);
}

// A statuses read started (NUVStartDirectoriesStatuses) and not yet waited for: its batch, read by
// the workers, and the requests its answers go to.
struct NUVDirectoriesStatusesRead {
  std::shared_ptr<nuvsys::StatusBatch> batch;
  std::vector<NUVDirectoryStatuses> requests;
  bool started = false;  // false: Cancel came first, nothing is read
};

HRESULT NUVStartDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count,
                                    NUVDirectoriesStatusesRead*& read) {
  read = nullptr;
  if (count == 0) return S_OK;
  if (!requests) return E_POINTER;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    if (!q.directory || !q.directory->handle) return E_POINTER;
    if (q.count > 0 && (!q.names || !q.statuses || !q.results)) return E_POINTER;
  }
  // Every entry as one item: its directory, its name's bytes, where its answer goes. The fault seam
  // sees them first, in order, so that the n-th status fails as it would read one by one.
  auto batch = std::make_shared<nuvsys::StatusBatch>();
  batch->delay = NUVFaultDelay();
  batch->open.reserve(count);
  batch->folders.reserve(count);
  std::size_t total = 0;
  for (std::size_t r = 0; r < count; ++r) total += requests[r].count;
  batch->items.reserve(total);
  std::string path, bytes;
  // The path is made for the fault seam only when a status fault is armed.
  const bool seamArmed = NUVFaultArmed(NUVFaultOp::Stat);
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    NUVDirectory& d = *q.directory;
    batch->open.push_back(d.open);
    batch->folders.push_back(d.folder);
    path = d.folder;
    if (path.empty() || !nuvsys::IsSeparator(path.back())) path += '/';
    const std::size_t folderLength = path.size();
    for (std::size_t i = 0; i < q.count; ++i) {
      bytes = q.names[i].ConvertToChar();
      if (seamArmed) {
        path.resize(folderLength);
        path += bytes;
        if (Faulted(NUVFaultOp::Stat, path, q.results[i])) continue;
      }
      batch->items.push_back({d.handle, batch->names.size(), r, i});
      batch->names += bytes;
      batch->names += '\0';
    }
  }
  if (batch->items.empty()) return S_OK;
  read = new NUVDirectoriesStatusesRead();
  read->batch = std::move(batch);
  read->requests.assign(requests, requests + count);
  read->started = nuvsys::StartBatch(read->batch);
  return S_OK;
}

HRESULT NUVFinishDirectoriesStatuses(NUVDirectoriesStatusesRead*& read) {
  if (!read) return S_OK;
  const std::unique_ptr<NUVDirectoriesStatusesRead> held(read);
  read = nullptr;
  const std::shared_ptr<nuvsys::StatusBatch>& batch = held->batch;
  const bool finished = held->started && nuvsys::FinishBatch(batch);
  // A cancelled batch answers the statuses written before Cancel; the others are cancelled.
  for (std::size_t i = 0; i < batch->items.size(); ++i) {
    const nuvsys::StatusItem& item = batch->items[i];
    const NUVDirectoryStatuses& q = held->requests[item.request];
    if (!batch->answered[i].load(std::memory_order_acquire)) {
      q.results[item.index] = NUV_E_CANCELLED;
      continue;
    }
    q.results[item.index] = batch->results[i];
    q.statuses[item.index] = batch->statuses[i];
  }
  if (!finished) {
    nuvsys::NoteCancelled();
    return NUV_E_CANCELLED;
  }
  return S_OK;
}

HRESULT NUVReadDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count) {
  NUVDirectoriesStatusesRead* read = nullptr;
  if (const HRESULT rc = NUVStartDirectoriesStatuses(requests, count, read); FAILED(rc)) return rc;
  return NUVFinishDirectoriesStatuses(read);
}

HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int) {
  using nuvsys::gLastReader;
  nuvsys::Pause(NUVFaultDelay(), nullptr);
  if (gLastReader && gLastReader->handle && path == gLastReader->lastPath) {
    HRESULT rc = S_OK;
    if (Faulted(NUVFaultOp::Stat, path.ConvertToChar(), rc)) return rc;
    if (const SystemError e = nuvsys::ReadEntryStatus(gLastReader->handle, gLastReader->lastName.c_str(), status))
      return nuvsys::SystemFailure(e, true);
    return S_OK;
  }
  return NUVGetFileInfo(path.ConvertToChar().c_str(), status);
}

HRESULT NUVListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (folder.empty()) return NUV_E_PATH_NOT_FOUND;
  HRESULT rc = S_OK;
  if (Faulted(NUVFaultOp::Open, folder, rc)) return rc;
  SystemError error = 0;
  nuvsys::SystemFolder* handle = nuvsys::OpenSystemFolder(folder, error);
  if (!handle) return nuvsys::OpenFolderFailure(folder, error);
  std::string name;
  while (nuvsys::ReadSystemFolderName(handle, name, error)) {
    HRESULT ignored = S_OK;
    if (Faulted(NUVFaultOp::ReadDir, folder, ignored)) continue;  // an entry that cannot be read is left out
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  nuvsys::CloseSystemFolder(handle);
  return error ? nuvsys::ReadFolderFailure(error) : S_OK;
}
