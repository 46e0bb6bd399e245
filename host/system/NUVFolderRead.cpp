// NUVFolderRead.cpp
// Folder reading of the host's system library, the same on every system: the worker that reads a
// folder while the caller keeps the front end alive, Cancel, the workers that read a large folder's
// statuses, and the directory calls built on them. The system's own calls are in unix/ and win/.
#include "NUVFolderRead.h"

#include <algorithm>
#include <thread>

#include "NUVProgress.h"

struct NUVDirectory {
  nuvsys::SystemFolder* handle = nullptr;
  std::string folder;
  NUVUnicodeString prefix;      // the folder and a separator, as entry paths begin
  bool absolute = false;        // the folder was given as an absolute path
  std::string lastName;         // the name of the entry read last
  NUVUnicodeString lastPath;    // and its path as the entry gave it
  // The entries as the folder's read gave them, with their statuses and their results.
  std::vector<std::string> names;
  std::vector<NUVStat64> statuses;
  std::vector<HRESULT> results;
  nuvsys::SystemError readError = 0;  // what ended the listing after the last name; 0: its end
  std::size_t next = 0;         // the entry NUVReadDirectory gives next
  std::size_t statusCursor = 0; // where the statuses asked for are looked up next
};

namespace nuvsys {

namespace {

// Worker threads for a folder's statuses: one per processor this process may run on, at most 8, and
// none below 256 entries a thread: starting one costs more than a few hundred statuses, most of
// all on a busy machine.
unsigned int StatusWorkers(std::size_t count) {
  const unsigned int cpus = std::max(1u, ProcessorsAvailable());
  const std::size_t byWork = count / 256;
  return static_cast<unsigned int>(std::max<std::size_t>(1, std::min<std::size_t>({cpus, 8, byWork})));
}

// Takes items a chunk at a time and reads their statuses until none is left. An item's answer is
// written before its reader leaves, so that the caller, waiting for no reader to be active once
// every item is taken, reads complete answers.
void ReadStatuses(StatusBatch& batch) {
  constexpr std::size_t kChunk = 64;
  auto leave = [&batch] {
    if (batch.active.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lock(batch.mutex);
      batch.idle.notify_all();
    }
  };
  for (;;) {
    batch.active.fetch_add(1);
    const std::size_t begin = batch.next.fetch_add(kChunk);
    if (begin >= batch.items.size()) {
      leave();
      return;
    }
    const std::size_t end = std::min(batch.items.size(), begin + kChunk);
    for (std::size_t i = begin; i < end; ++i) {
      StatusItem& item = batch.items[i];
      if (FAILED(*item.result)) continue;
      if (!Pause(batch.delay, batch.stop)) {
        *item.result = NUV_E_CANCELLED;
        continue;
      }
      if (const SystemError e = ReadEntryStatus(item.folder, item.name, *item.status)) *item.result = SystemFailure(e, false);
      if (batch.counted) batch.counted->fetch_add(1, std::memory_order_relaxed);
    }
    leave();
  }
}

// One folder's read: opening it, its entries and their statuses. Shared by the caller and the worker
// that reads, so that a read the caller gave up on ends by itself whenever the folder answers.
struct FolderRead : KeptAliveWork {
  std::chrono::microseconds delay{0};  // the fault seam's slow file server
  SystemFolder* handle = nullptr;
  SystemError openError = 0;
  std::vector<std::string> names;
  std::vector<NUVStat64> statuses;
  std::vector<HRESULT> results;
  SystemError readError = 0;

  ~FolderRead() override { CloseSystemFolder(handle); }
  void Work() override {
    if (Pause(delay, &abandoned)) handle = OpenSystemFolder(folder, openError);
    if (!handle) return;
    readError = ReadSystemFolderNames(handle, names);
    statuses.assign(names.size(), NUVStat64());
    results.assign(names.size(), S_OK);
    auto batch = std::make_shared<StatusBatch>();
    batch->delay = delay;
    batch->stop = &abandoned;
    batch->counted = &read;
    batch->items.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) batch->items.push_back({handle, names[i], &statuses[i], &results[i]});
    ReadBatch(batch);
  }
};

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

// The workers help while there is work; this thread reads too and waits only for the statuses a
// worker is reading, never for a worker that has not started (on a busy machine it may start late,
// find nothing left and end).
void ReadBatch(const std::shared_ptr<StatusBatch>& batch) {
  const unsigned int workers = StatusWorkers(batch->items.size());
  for (unsigned int t = 1; t < workers; ++t) std::thread([batch] { ReadStatuses(*batch); }).detach();
  ReadStatuses(*batch);
  std::unique_lock<std::mutex> lock(batch->mutex);
  batch->idle.wait(lock, [&batch] { return batch->active.load() == 0; });
}

void KeptAliveWork::Run() {
  Work();
  std::lock_guard<std::mutex> lock(mutex);
  done = true;
  changed.notify_all();
}

bool RunKeptAlive(const std::shared_ptr<KeptAliveWork>& work) {
  using Clock = std::chrono::steady_clock;
  if (!NUVFolderReadWorker()) {
    work->Run();
    return true;
  }
  if (NUVFolderReadsCancelled()) return false;
  std::thread worker([work] { work->Run(); });
  const Clock::time_point started = Clock::now();
  NUVFolderReadProgress progress;
  progress.folder = work->folder.c_str();
  NUVFolderReadKeepAlive told = nullptr;  // the keep-alive called, told again at the end
  auto tell = [&](NUVFolderReadKeepAlive keepAlive) {
    progress.entriesRead = work->read.load(std::memory_order_relaxed);
    progress.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    keepAlive(progress);
  };
  bool cancelled = false;
  std::unique_lock<std::mutex> lock(work->mutex);
  for (;;) {
    if (work->changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return work->done; })) break;
    lock.unlock();
    if (NUVFolderReadKeepAlive keepAlive = NUVFolderReadKeepAliveNow()) {
      told = keepAlive;
      tell(keepAlive);
    }
    lock.lock();
    if (work->done) break;
    if (NUVFolderReadsCancelled()) {
      cancelled = true;
      work->abandoned = true;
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
  if (!nuvsys::RunKeptAlive(read)) {
    nuvsys::NoteCancelled();
    return NUV_E_CANCELLED;
  }
  if (!read->handle) return nuvsys::OpenFolderFailure(path, read->openError);
  directory = new NUVDirectory();
  directory->handle = read->handle;
  read->handle = nullptr;
  directory->folder = path;
  directory->names = std::move(read->names);
  directory->statuses = std::move(read->statuses);
  directory->results = std::move(read->results);
  directory->readError = read->readError;
  std::string prefix = path;
  if (prefix.empty() || !nuvsys::IsSeparator(prefix.back())) prefix += '/';
  directory->prefix = NUVUnicodeString::FromUtf8(prefix);
  directory->absolute = NUVIsAbsolutePath(directory->prefix);
  return S_OK;
}

HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int) {
  using nuvsys::gLastReader;
  end = 0;
  if (!directory || !directory->handle) return E_POINTER;
  for (;;) {
    if (directory->next == directory->names.size()) {
      if (directory->readError != 0) return nuvsys::SystemFailure(directory->readError, true);
      end = 1;
      return S_OK;
    }
    const std::string& name = directory->names[directory->next++];
    HRESULT ignored = S_OK;
    if (Faulted(NUVFaultOp::ReadDir, directory->folder, ignored)) continue;  // an entry that cannot be read is left out
    NUVNoteEntryRead();
    // The path is the folder's prefix and the name (a separator ends any partial UTF-8 sequence, so
    // this is the text of the whole path's bytes); both reuse the entry's storage.
    entry.name.AssignUtf8(name.c_str());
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
}

HRESULT NUVCloseDirectory(NUVDirectory*& directory) {
  if (directory) {
    if (nuvsys::gLastReader == directory) nuvsys::gLastReader = nullptr;
    nuvsys::CloseSystemFolder(directory->handle);
    delete directory;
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

HRESULT NUVReadDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count) {
  if (count == 0) return S_OK;
  if (!requests) return E_POINTER;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    if (!q.directory || !q.directory->handle) return E_POINTER;
    if (q.count > 0 && (!q.names || !q.statuses || !q.results)) return E_POINTER;
  }
  // Every entry as one item: its directory, its name's bytes, where its answer goes. The fault seam
  // sees them first, in order, so that the n-th status fails as it would read one by one. The
  // statuses the folder's read gave are answered as they are; any other is read now.
  auto batch = std::make_shared<nuvsys::StatusBatch>();
  std::string path, bytes;
  for (std::size_t r = 0; r < count; ++r) {
    const NUVDirectoryStatuses& q = requests[r];
    NUVDirectory& d = *q.directory;
    path = d.folder;
    if (path.empty() || !nuvsys::IsSeparator(path.back())) path += '/';
    const std::size_t folderLength = path.size();
    for (std::size_t i = 0; i < q.count; ++i) {
      bytes = q.names[i].ConvertToChar();
      path.resize(folderLength);
      path += bytes;
      if (Faulted(NUVFaultOp::Stat, path, q.results[i])) continue;
      // The names asked for come in the order read, most often: look from the last one found on.
      std::size_t at = d.statusCursor;
      while (at < d.names.size() && d.names[at] != bytes) ++at;
      if (at == d.names.size()) {
        q.results[i] = S_OK;
        batch->items.push_back({d.handle, bytes, &q.statuses[i], &q.results[i]});
        continue;
      }
      d.statusCursor = at + 1;
      q.results[i] = d.results[at];
      q.statuses[i] = d.statuses[at];
    }
  }
  if (!batch->items.empty()) nuvsys::ReadBatch(batch);
  return S_OK;
}

HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int) {
  using nuvsys::gLastReader;
  nuvsys::Pause(NUVFaultDelay(), nullptr);
  if (gLastReader && gLastReader->handle && path == gLastReader->lastPath) {
    HRESULT rc = S_OK;
    if (Faulted(NUVFaultOp::Stat, path.ConvertToChar(), rc)) return rc;
    if (const SystemError e = nuvsys::ReadEntryStatus(gLastReader->handle, gLastReader->lastName, status))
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
  std::vector<std::string> listed;
  error = nuvsys::ReadSystemFolderNames(handle, listed);
  nuvsys::CloseSystemFolder(handle);
  for (std::string& name : listed) {
    HRESULT ignored = S_OK;
    if (Faulted(NUVFaultOp::ReadDir, folder, ignored)) continue;  // an entry that cannot be read is left out
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  return error ? nuvsys::ReadFolderFailure(error) : S_OK;
}
