// NUVFileLockWin.cpp
#include "NUVFileLock.h"

#include <io.h>

#include "NUVFiles.h"
#include "NUVWinCalls.h"

// Holds an exclusive lock on a side file, the path with ".lock" added, for as long as the object
// lives. The constructor opens or creates that file and waits until the lock is granted; the
// destructor closes the descriptor, which lets the lock go but leaves the file. A failed open or
// lock is recorded in rc_ and why_.
NUVFileLock::NUVFileLock(const std::string& path) : lockPath_(path + ".lock") {
  nuvwin::Handle file = nullptr;
  int err = 0;
  if (nuvwin::Faulted(NUVFaultOp::Open, lockPath_, err)) {
    rc_ = nuvwin::SeamFailure(err);
    why_ = "cannot open the lock file " + lockPath_ + ": " + NUVLastErrorText();
    return;
  }
  if (const nuvwin::Error e = nuvwin::OpenFile(nuvwin::Wide(lockPath_), nuvwin::Open::OpenAlways, file)) {
    rc_ = nuvwin::Failure(e);
    why_ = "cannot open the lock file " + lockPath_ + ": " + nuvwin::ErrorText(e);
    return;
  }
  if (const nuvwin::Error e = nuvwin::LockExclusive(file)) {
    rc_ = nuvwin::Failure(e);
    why_ = "cannot lock " + lockPath_ + ": " + nuvwin::ErrorText(e);
    nuvwin::Close(file);
    return;
  }
  // The C runtime's descriptor owns the handle from here; closing it releases the lock.
  fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  // A failed _open_osfhandle has not taken the handle over, so it is closed here, and the lock
  // goes with it.
  if (fd_ < 0) nuvwin::Close(file);
}

NUVFileLock::~NUVFileLock() {
  if (fd_ >= 0) ::_close(fd_);
}
