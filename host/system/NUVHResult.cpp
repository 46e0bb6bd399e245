// NUVHResult.cpp
#include "NUVHResult.h"

#include <cerrno>
#include <cstdio>

// Folds errno values into the smaller set of result codes that callers tell apart, so several
// causes can share one code, and formats a code as fixed-width hexadecimal.
HRESULT NUVHResultFromErrno(int err) {
  switch (err) {
    case 0: return S_OK;
    case ENOENT: return NUV_E_PATH_NOT_FOUND;
    case ENOTDIR: return NUV_E_NAME_USED_BY_FILE;
    case EACCES:
    case EPERM:
    case EROFS: return NUV_E_ACCESS_DENIED;
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC: return NUV_E_DISK_FULL;
    case EEXIST: return NUV_E_ALREADY_EXISTS;
    case ENAMETOOLONG:
    case EINVAL: return NUV_E_INVALID_NAME;
    case EIO: return NUV_E_WRITE_FAULT;
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
  }
}

const char* NUVHResultText(HRESULT hr, char (&buffer)[16]) {
  // The text takes ten characters and a terminating null, so it fits the 16 bytes; E_FAIL gives
  // 0x80004005.
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned int>(hr));
  return buffer;
}
