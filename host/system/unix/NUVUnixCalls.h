// NUVUnixCalls.h
// The POSIX calls of host/system that the fault seam can make fail, and the record of the last
// failure. Private to host/system/unix.
#pragma once
#include <cstddef>
#include <sys/types.h>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVHResult.h"

namespace nuvunix {

// True (errno set) when the fault seam makes this call of op on path fail.
bool Faulted(NUVFaultOp op, const char* path);

// The system's calls; those on a descriptor name the path it was opened with, for the fault seam.
int Open(const char* path, int flags, int mode);
int Stat(const char* path, struct stat* status);
int Mkdir(const char* path, int mode);
ssize_t Read(int fd, void* buffer, std::size_t length, const char* path);
ssize_t Write(int fd, const void* data, std::size_t length, const char* path);
int Flush(int fd, const char* path);
// As Flush, for the data and what reading it back needs (its size), not the times.
int FlushData(int fd, const char* path);
int Rename(const char* from, const char* to);

// The identity of the file of status st.
NUVFileIdentity IdentityOf(const struct stat& st);

// The result code of errno err, remembered for NUVLastErrorText.
HRESULT Failure(int err);
// As Failure, for a failing read: an I/O error of a read is a read fault.
HRESULT ReadFailure(int err);

}  // namespace nuvunix
