// NUVFolderRead.h
// Reading folders the same way on every system (NUVFolderRead.cpp): a folder's names, and the
// statuses asked for, are read by workers while the caller keeps the front end alive (progress,
// Cancel, the fault seam's slow file server). Only the calls below that open, list and look at a
// folder are the system's own (unix/, win/). Private to host/system.
#pragma once
#include <atomic>
#include <chrono>
#include <string>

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
// The folder's next name ("." and ".." among them, as the system lists them): true with name set,
// and type, when given, set to what the listing tells of the entry (NUVEntryType); false at the end
// (error 0) or when the listing ends early (error set).
bool ReadSystemFolderName(SystemFolder* folder, std::string& name, SystemError& error, NUVEntryType* type = nullptr);
// The status of one entry of the open folder, links followed (no fault seam, no delay); status is
// left as it was when the answer is an error.
SystemError ReadEntryStatus(SystemFolder* folder, const char* name, NUVStat64& status);
void CloseSystemFolder(SystemFolder* folder);
// The result code of a system error; remembered for NUVLastErrorText when remember is set.
HRESULT SystemFailure(SystemError error, bool remember);
// The result of a folder that could not be opened (error from OpenSystemFolder), remembered.
HRESULT OpenFolderFailure(const std::string& folder, SystemError error);
// The result of a listing that ended early (error from ReadSystemFolderName), remembered.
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

}  // namespace nuvsys
