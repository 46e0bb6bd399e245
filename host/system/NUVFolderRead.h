// NUVFolderRead.h
// Reading folders the same way on every system: a folder's names and statuses are read by a worker
// while the caller keeps the front end alive (progress, Cancel, the fault seam's slow file server),
// and a large folder's statuses by several workers at once. Only the calls below that open, read and
// look at a folder are the system's own (unix/, win/). Private to host/system.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"

namespace nuvsys {

// ---- What each system provides (unix/NUVFilesUnix.cpp, win/NUVFilesWin.cpp) ----

// An error as the system gives it (an errno value, a Win32 error code); 0: none.
using SystemError = unsigned long;

// A folder open for reading its entries.
struct SystemFolder;
// Opens folder (no fault seam: the caller asked it); null with error set when it cannot be opened.
SystemFolder* OpenSystemFolder(const std::string& folder, SystemError& error);
// Appends the folder's names ("." and ".." with them, as the system lists them) until the end;
// answers the error that ended the listing early, 0 at its end.
SystemError ReadSystemFolderNames(SystemFolder* folder, std::vector<std::string>& names);
// The status of one entry of the open folder, links followed (no fault seam, no delay); status is
// left as it was when the answer is an error.
SystemError ReadEntryStatus(SystemFolder* folder, const std::string& name, NUVStat64& status);
void CloseSystemFolder(SystemFolder* folder);
// The result code of a system error; remembered for NUVLastErrorText when remember is set.
HRESULT SystemFailure(SystemError error, bool remember);
// The result of a folder that could not be opened (error from OpenSystemFolder), remembered.
HRESULT OpenFolderFailure(const std::string& folder, SystemError error);
// The result of a listing that ended early (error from ReadSystemFolderNames), remembered.
HRESULT ReadFolderFailure(SystemError error);
// True (the failure, remembered for NUVLastErrorText, in rc) when the fault seam makes this call of
// op on path fail.
bool Faulted(NUVFaultOp op, const std::string& path, HRESULT& rc);
// Remembers that the last failure was a read the person cancelled (NUVLastErrorText: "cancelled").
void NoteCancelled();
// The processors this process may run on.
unsigned int ProcessorsAvailable();

// ---- What is the same on every system (NUVFolderRead.cpp) ----

// True for a character that separates the parts of a path on the running system.
inline bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// Waits delay (the fault seam's slow file server), a few milliseconds at a time; false once stop is
// set (stop may be null).
bool Pause(std::chrono::microseconds delay, const std::atomic<bool>* stop);

// One status to read: an entry of an open folder, by its name, and where its answer goes.
struct StatusItem {
  SystemFolder* folder;
  std::string name;
  NUVStat64* status;
  HRESULT* result;
};
// The statuses one call reads, shared with its workers.
struct StatusBatch {
  std::vector<StatusItem> items;
  std::chrono::microseconds delay{0};                 // the fault seam's slow file server, each status
  const std::atomic<bool>* stop = nullptr;            // set: the statuses left are not read
  std::atomic<unsigned long long>* counted = nullptr; // counts the statuses read
  std::atomic<std::size_t> next{0};  // the first item no reader has taken
  std::atomic<int> active{0};        // readers between taking items and having read them
  std::mutex mutex;
  std::condition_variable idle;
};
// Reads the statuses of the batch's items (an item whose result is already a failure is left as it
// is); this thread reads too, helped by workers while there is work.
void ReadBatch(const std::shared_ptr<StatusBatch>& batch);

// Work the caller waits for while it keeps the front end alive: run by a worker, told the progress
// as it counts, abandoned when the person cancels.
struct KeptAliveWork {
  virtual ~KeptAliveWork() = default;
  // The work itself; it ends early once abandoned is set.
  virtual void Work() = 0;
  void Run();  // Work(), then done

  std::string folder;                       // what the progress names
  std::atomic<unsigned long long> read{0};  // entries read so far
  std::atomic<bool> abandoned{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
};
// Runs the work in a worker while this thread calls the front end's keep-alive about every 20 ms;
// false when the person cancelled (the worker is left to end by itself). Without the folder-read
// worker the work runs on this thread.
bool RunKeptAlive(const std::shared_ptr<KeptAliveWork>& work);

}  // namespace nuvsys
