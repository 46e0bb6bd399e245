// NUVFiles.h
// Files, folders and paths of the host's system library. Every call goes through the fault seam.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>
#include <string>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// Status of a file: mode bits (0x4000 directory, 0x8000 regular file, 0x0080 owner write),
// size in bytes and modification time in seconds since the epoch.
struct NUVSYSTEM_EXPORT NUVStat64 {
  unsigned int mode = 0;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};
constexpr unsigned int NUVStatDirectoryBit = 0x4000;

// An open directory and one of its entries (a name and the entry's full path).
struct NUVDirectory;
struct NUVSYSTEM_EXPORT NUVDirEntry {
  NUVUnicodeString name;
  NUVUnicodeString path;
};

NUVSYSTEM_EXPORT HRESULT NUVOpenDirectory(const NUVUnicodeString& folder, NUVDirectory*& directory);
// Reads the next entry; end is set to 1 (and the result stays 0) when none is left.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int flags);
// Closes and nulls the directory; null is fine.
NUVSYSTEM_EXPORT HRESULT NUVCloseDirectory(NUVDirectory*& directory);
// The statuses of count entries of an open directory, named as NUVReadDirectory gave them, in one
// call: results[i] is S_OK with statuses[i] filled, or the failure of entry i's status. A large
// folder's statuses are read by worker threads that are done when the call returns; the fault seam
// sees the reads in the order of names. E_POINTER without a directory.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectoryStatuses(NUVDirectory* directory, const NUVUnicodeString* names,
                                                  std::size_t count, NUVStat64* statuses, HRESULT* results);

NUVSYSTEM_EXPORT HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int flags);
NUVSYSTEM_EXPORT HRESULT NUVGetFileInfo(const char* path, NUVStat64& status);

// folder joined with name by one "/" (name alone when folder is empty).
NUVSYSTEM_EXPORT HRESULT NUVMakePath(const NUVUnicodeString& folder, const NUVUnicodeString& name, NUVUnicodeString& path);

// Open files, by descriptor. mode as fopen's ("r", "w", "a", "rb", "wb").
NUVSYSTEM_EXPORT HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor);
// Reads one line (with its newline) into buffer, at most size - 1 bytes; fails at end of file.
NUVSYSTEM_EXPORT HRESULT NUVFGets(char* buffer, int size, unsigned int descriptor);
// 1 while data remain to be read, 0 at end of file or for an unknown descriptor.
NUVSYSTEM_EXPORT int NUVFEof(unsigned int descriptor);
NUVSYSTEM_EXPORT HRESULT NUVFWrite(unsigned int descriptor, const void* data, std::size_t length);
NUVSYSTEM_EXPORT HRESULT NUVFClose(unsigned int descriptor);

// 0 when the file allows the access (mode 2 write, 4 read, 0 exists), -1 otherwise. A file without any
// write bit is not writable, also for root.
NUVSYSTEM_EXPORT int NUVFileAccess(const NUVUnicodeString& path, int mode);
NUVSYSTEM_EXPORT HRESULT NUVDeleteFile(const NUVUnicodeString& path);
// Renames a file or folder; never replaces an existing newPath (NUV_E_ALREADY_EXISTS), also one made
// after the caller looked.
NUVSYSTEM_EXPORT HRESULT NUVRenameFile(const char* oldPath, const char* newPath);

// Creates the folder and its missing parents (mode 0777 less the umask).
NUVSYSTEM_EXPORT HRESULT NUVMakeDirectories(const std::string& folder);

// The standard safe write: a temporary file beside path, flushed to disk, renamed over path, then the
// folder flushed. A crash at any step leaves the old or the new file.
NUVSYSTEM_EXPORT HRESULT NUVSafeWriteFile(const std::string& path, const std::string& content);
// Reads a whole file; NUV_E_FILE_NOT_FOUND when it does not exist.
NUVSYSTEM_EXPORT HRESULT NUVReadWholeFile(const std::string& path, std::string& content);

// The seam-aware operating-system calls that the host itself uses (result and errno as the OS's).
NUVSYSTEM_EXPORT int NUVSysOpen(const char* path, int flags, int mode);
NUVSYSTEM_EXPORT int NUVSysStat(const char* path, void* statBuffer);  // struct stat*
NUVSYSTEM_EXPORT int NUVSysMkdir(const char* path, int mode);
NUVSYSTEM_EXPORT long NUVSysWrite(int fd, const void* data, std::size_t length);
NUVSYSTEM_EXPORT int NUVSysFlush(int fd);
NUVSYSTEM_EXPORT int NUVSysRename(const char* from, const char* to);
