// NUVFileLock.h
// Holds the advisory lock of a file ("<path>.lock" beside it) while it lives, so that processes
// changing the same file take turns. The one lock of the host: the DLName store, settings and state
// files all take it. The lock file is never opened through a link, and holds the id of the process
// that has the lock. A lock another process keeps longer than the wait limit (10 seconds;
// NUV_LOCK_WAIT in seconds sets another) is not taken: NUV_E_LOCK_VIOLATION, and Why() names the
// lock file and the process holding it.
#pragma once
#include "NUVSystemExport.h"
#include <string>

#include "NUVHResult.h"

class NUVSYSTEM_EXPORT NUVFileLock {
public:
  // Waits for the lock of the file at path, at most the wait limit; Result() tells whether it was taken.
  explicit NUVFileLock(const std::string& path);
  ~NUVFileLock();
  NUVFileLock(const NUVFileLock&) = delete;
  NUVFileLock& operator=(const NUVFileLock&) = delete;
  HRESULT Result() const { return rc_; }
  // The lock file's path.
  const std::string& LockPath() const { return lockPath_; }
  // Why the lock was not taken, naming the lock file; empty when it was.
  const std::string& Why() const { return why_; }

private:
  int fd_ = -1;
  HRESULT rc_ = S_OK;
  std::string lockPath_;
  std::string why_;
};
