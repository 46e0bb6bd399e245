// NUVFiles.h
// Files, folders and paths of the host's system library. Every call goes through the fault seam.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>
#include <string>
#include <vector>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

// What a path names.
enum class NUVFileKind { Missing, Regular, Directory, Link, Pipe, Socket, Device, Other };

// Status of a file: mode bits (0x4000 directory, 0x8000 regular file, 0x0080 owner write), its kind,
// size in bytes and modification time in seconds since the epoch.
struct NUVSYSTEM_EXPORT NUVStat64 {
  unsigned int mode = 0;
  NUVFileKind kind = NUVFileKind::Missing;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};
constexpr unsigned int NUVStatDirectoryBit = 0x4000;

// What tells one version of a file from another: a file replaced or changed shows another identity
// (within the resolution of the file times, which callers allow for).
struct NUVSYSTEM_EXPORT NUVFileIdentity {
  bool exists = false;
  NUVFileKind kind = NUVFileKind::Missing;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;   // last change of the content, nanoseconds since the epoch
  std::int64_t ctimeNs = 0;   // last change of the content or the status
  friend bool operator==(const NUVFileIdentity&, const NUVFileIdentity&) = default;
};

// An open directory and one of its entries (a name and the entry's full path).
struct NUVDirectory;
struct NUVSYSTEM_EXPORT NUVDirEntry {
  NUVUnicodeString name;
  NUVUnicodeString path;
};

NUVSYSTEM_EXPORT HRESULT NUVOpenDirectory(const NUVUnicodeString& folder, NUVDirectory*& directory);
// The same as NUVOpenDirectory, but it answers once the folder is open, its names being read on by a
// worker while the caller takes them: NUVReadDirectory (or NUVReadDirectoryName) waits for the next
// ones while the caller keeps the front end alive, so that a caller can have the statuses of the
// first names read while the rest come. Cancelled, a read answers NUV_E_CANCELLED from then on and
// the folder's read stops; closing the directory stops it too. The fault seam sees the same calls as
// with NUVOpenDirectory. Where a status is taken from what the folder's read told (Windows), the
// folder is read whole first, as NUVOpenDirectory reads it.
NUVSYSTEM_EXPORT HRESULT NUVOpenDirectoryReading(const NUVUnicodeString& folder, NUVDirectory*& directory);
// Several folders opened at once, their names read by the workers together: directories[i] and
// results[i] are what NUVOpenDirectory(folders[i], ...) answers, the fault seam seeing the folders in
// order. Cancelled, the call answers NUV_E_CANCELLED with every directory null and every result
// NUV_E_CANCELLED but those refused before the read. E_POINTER without the arrays.
NUVSYSTEM_EXPORT HRESULT NUVOpenDirectories(const NUVUnicodeString* folders, std::size_t count,
                                            NUVDirectory** directories, HRESULT* results);
// The same call in two halves, so that the caller works while the workers read: Start lets the
// fault seam see the folders and sets the workers reading them (opening is null when there is
// nothing to read); Finish waits for them as NUVOpenDirectories waits, writes directories and
// results and frees opening (null is fine). The arrays stay as they are between the two; every
// opening started is finished.
struct NUVDirectoriesOpening;
NUVSYSTEM_EXPORT HRESULT NUVStartOpenDirectories(const NUVUnicodeString* folders, std::size_t count,
                                                 NUVDirectory** directories, HRESULT* results,
                                                 NUVDirectoriesOpening*& opening);
NUVSYSTEM_EXPORT HRESULT NUVFinishOpenDirectories(NUVDirectoriesOpening*& opening);
// What a folder's listing tells of an entry before any status is read, links followed as a status
// follows them: a folder, something that is no folder, or Unknown when the listing does not say (a
// link, a system or file system that gives no type), which only a status answers.
enum class NUVEntryType : unsigned char { Unknown, Folder, NotFolder };
// Reads the next entry; end is set to 1 (and the result stays 0) when none is left.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectory(NUVDirectory* directory, NUVDirEntry& entry, int& end, int flags);
// The same as NUVReadDirectory for a caller that needs the name only (no path is made): the next
// entry's name, or end set to 1 when none is left.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectoryName(NUVDirectory* directory, NUVUnicodeString& name, int& end);
// The same with what the listing told of the entry's type.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectoryName(NUVDirectory* directory, NUVUnicodeString& name, NUVEntryType& type,
                                              int& end);
// Closes and nulls the directory; null is fine.
NUVSYSTEM_EXPORT HRESULT NUVCloseDirectory(NUVDirectory*& directory);
// The statuses of count entries of an open directory, named as NUVReadDirectory gave them, in one
// call: results[i] is S_OK with statuses[i] filled, or the failure of entry i's status. Opening a
// folder reads its names only; the statuses are read here, by worker threads, while the caller keeps
// the front end alive as for a folder read (NUVProgress.h). Cancelled, the call answers
// NUV_E_CANCELLED: the statuses read before Cancel are answered, the others NUV_E_CANCELLED, and the
// workers left reading write nothing more. The fault seam sees the reads in the order of names.
// E_POINTER without a directory.
NUVSYSTEM_EXPORT HRESULT NUVReadDirectoryStatuses(NUVDirectory* directory, const NUVUnicodeString* names,
                                                  std::size_t count, NUVStat64* statuses, HRESULT* results);
// The same for the entries of several open directories at once, one request each, read in the
// order of the requests; the workers share the whole work.
struct NUVDirectoryStatuses {
  NUVDirectory* directory = nullptr;
  const NUVUnicodeString* names = nullptr;
  std::size_t count = 0;
  NUVStat64* statuses = nullptr;
  HRESULT* results = nullptr;
};
NUVSYSTEM_EXPORT HRESULT NUVReadDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count);
// The same call in two halves, so that the caller works while the workers read: Start checks the
// requests, lets the fault seam see them and sets the workers reading (read is null when there is
// nothing to read); Finish waits for them as NUVReadDirectoriesStatuses waits, writes the answers
// and frees read (null is fine). Between the two the requests, their arrays and their directories
// stay as they were. Every read started is finished.
struct NUVDirectoriesStatusesRead;
NUVSYSTEM_EXPORT HRESULT NUVStartDirectoriesStatuses(const NUVDirectoryStatuses* requests, std::size_t count,
                                                     NUVDirectoriesStatusesRead*& read);
NUVSYSTEM_EXPORT HRESULT NUVFinishDirectoriesStatuses(NUVDirectoriesStatusesRead*& read);

NUVSYSTEM_EXPORT HRESULT NUVFileStat64(const NUVUnicodeString& path, NUVStat64& status, int flags);
NUVSYSTEM_EXPORT HRESULT NUVGetFileInfo(const char* path, NUVStat64& status);

// The identity of the file at path, links followed. S_OK with exists false when nothing has that
// name; a failure when the path cannot be looked at (NUV_E_NAME_USED_BY_FILE: a file is where a
// folder should be).
NUVSYSTEM_EXPORT HRESULT NUVGetFileIdentity(const std::string& path, NUVFileIdentity& identity);

// The names in folder, "." and ".." left out, in no particular order.
NUVSYSTEM_EXPORT HRESULT NUVListFolder(const std::string& folder, std::vector<std::string>& names);

// Holds an open directory and closes it on every path.
class NUVDirectoryHolder {
public:
  NUVDirectoryHolder() = default;
  explicit NUVDirectoryHolder(const NUVUnicodeString& folder) { Open(folder); }
  ~NUVDirectoryHolder() { NUVCloseDirectory(directory_); }
  NUVDirectoryHolder(const NUVDirectoryHolder&) = delete;
  NUVDirectoryHolder& operator=(const NUVDirectoryHolder&) = delete;
  // Closes what is held and opens folder; the result of NUVOpenDirectory.
  HRESULT Open(const NUVUnicodeString& folder) {
    NUVCloseDirectory(directory_);
    rc_ = NUVOpenDirectory(folder, directory_);
    return rc_;
  }
  HRESULT Result() const { return rc_; }
  explicit operator bool() const { return directory_ != nullptr; }
  NUVDirectory* Get() const { return directory_; }
  // The next entry; false at the end or when the folder cannot be read further.
  bool Next(NUVDirEntry& entry) {
    int end = 0;
    return directory_ && SUCCEEDED(NUVReadDirectory(directory_, entry, end, 0)) && !end;
  }

private:
  NUVDirectory* directory_ = nullptr;
  HRESULT rc_ = NUV_E_PATH_NOT_FOUND;
};

// True when path is absolute on the running system ("/..." here): only such a path names the same
// file whatever the process's current folder. A Windows drive or share path is not one here.
NUVSYSTEM_EXPORT bool NUVIsAbsolutePath(const NUVUnicodeString& path);

// What separates the folders of a list of folders in one variable (NUV_RESOURCE_PATH): ':' on POSIX
// systems, ';' on Windows, whose paths hold a ':' after their drive.
#ifdef _WIN32
constexpr char NUVPathListSeparator = ';';
#else
constexpr char NUVPathListSeparator = ':';
#endif

// folder joined with name by one "/" (name alone when folder is empty).
NUVSYSTEM_EXPORT HRESULT NUVMakePath(const NUVUnicodeString& folder, const NUVUnicodeString& name, NUVUnicodeString& path);

// Open files, by descriptor. mode as fopen's ("r", "w", "a", "rb", "wb"). A file opened for writing
// ("w", "wb") is written as the safe write does: to a new temporary file beside it, put in place by
// NUVFClose only when every write succeeded, so a failed write never truncates the file it replaces;
// a link at path is replaced as a file is, and the file it pointed to stays as it was. What a write
// may not replace is written as a stream instead, as GNU programs do: "-" (the standard output, and
// the standard input for reading), and a path that names, links followed, the standard output or
// error, a named pipe, a terminal or a device (NUVFIsStream tells).
NUVSYSTEM_EXPORT HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor);
// Reads one line (with its newline) into buffer, at most size - 1 bytes; fails at end of file.
NUVSYSTEM_EXPORT HRESULT NUVFGets(char* buffer, int size, unsigned int descriptor);
// 1 while data remain to be read, 0 at end of file or for an unknown descriptor.
NUVSYSTEM_EXPORT int NUVFEof(unsigned int descriptor);
NUVSYSTEM_EXPORT HRESULT NUVFWrite(unsigned int descriptor, const void* data, std::size_t length);
NUVSYSTEM_EXPORT HRESULT NUVFClose(unsigned int descriptor);
// True when the open file writes a stream ("-", a pipe, a terminal, a device) rather than a file it
// replaces.
NUVSYSTEM_EXPORT bool NUVFIsStream(unsigned int descriptor);
// Closes a file opened for writing without putting what was written in place: the file it would have
// replaced stays as it was. For a reading file the same as NUVFClose.
NUVSYSTEM_EXPORT HRESULT NUVFDiscard(unsigned int descriptor);

// 0 when the file allows the access (mode 2 write, 4 read, 0 exists), -1 otherwise. A file without any
// write bit is not writable, also for root.
NUVSYSTEM_EXPORT int NUVFileAccess(const NUVUnicodeString& path, int mode);
NUVSYSTEM_EXPORT HRESULT NUVDeleteFile(const NUVUnicodeString& path);
// Renames a file or folder; never replaces an existing newPath (NUV_E_ALREADY_EXISTS), also one made
// after the caller looked.
NUVSYSTEM_EXPORT HRESULT NUVRenameFile(const char* oldPath, const char* newPath);

// A folder held open, so that its files are removed and renamed in the very folder that was opened,
// whatever its path names afterwards (another folder, or a link to one, put in its place).
struct NUVFolder;
// Opens folder (links followed, as a listing follows them) and, when listed is given, checks that it
// is still the folder listed: the same device and file id as listed tells (NUVGetFileIdentity of the
// folder when it was listed). NUV_E_FOLDER_CHANGED when it is another folder or no folder at all. On
// Windows the folder is held so that it cannot be renamed or removed while it is open.
NUVSYSTEM_EXPORT HRESULT NUVOpenFolder(const NUVUnicodeString& folder, const NUVFileIdentity* listed, NUVFolder*& opened);
// Closes and nulls the folder; null is fine.
NUVSYSTEM_EXPORT void NUVCloseFolder(NUVFolder*& folder);
// Removes the file name (one name, no folder part) of the open folder; never a folder.
NUVSYSTEM_EXPORT HRESULT NUVDeleteFileIn(NUVFolder* folder, const NUVUnicodeString& name);
// Renames the file or folder oldName of the open folder to newName in the same folder (one name each,
// no folder part); never replaces an existing newName (NUV_E_ALREADY_EXISTS).
NUVSYSTEM_EXPORT HRESULT NUVRenameFileIn(NUVFolder* folder, const NUVUnicodeString& oldName, const NUVUnicodeString& newName);

// Holds an open folder and closes it on every path.
class NUVFolderHolder {
public:
  NUVFolderHolder() = default;
  ~NUVFolderHolder() { NUVCloseFolder(folder_); }
  NUVFolderHolder(const NUVFolderHolder&) = delete;
  NUVFolderHolder& operator=(const NUVFolderHolder&) = delete;
  // Closes what is held and opens folder; the result of NUVOpenFolder.
  HRESULT Open(const NUVUnicodeString& folder, const NUVFileIdentity* listed) {
    NUVCloseFolder(folder_);
    return NUVOpenFolder(folder, listed, folder_);
  }
  NUVFolder* Get() const { return folder_; }

private:
  NUVFolder* folder_ = nullptr;
};

// Creates the folder and its missing parents (mode 0777 less the umask). firstMade, when given,
// receives the outermost folder this call made (empty when all were there).
NUVSYSTEM_EXPORT HRESULT NUVMakeDirectories(const std::string& folder, std::string* firstMade = nullptr);
// Removes folder and its parents up to and including top, each only while it is empty: undoes a
// NUVMakeDirectories whose firstMade was top.
NUVSYSTEM_EXPORT void NUVRemoveEmptyFolders(const std::string& folder, const std::string& top);

// The standard safe write: a temporary file beside path, flushed to disk, renamed over path, then the
// folder flushed. A crash at any step leaves the old or the new file. The temporary file is made
// exclusively in path's folder under an unpredictable name of bounded length (".<tag>.tmp.<pid>.<random>",
// tag eight hexadecimal digits that the name of path gives), never through a link; it takes
// the mode (and, where the process may set it, the owner) of the file it replaces, and a new file the
// mode the umask gives.
NUVSYSTEM_EXPORT HRESULT NUVSafeWriteFile(const std::string& path, const std::string& content);
// Reads a whole regular file; NUV_E_FILE_NOT_FOUND when it does not exist, NUV_E_READ_FAULT when
// reading fails part way. Another kind of file (a named pipe, a device) is not read: NUV_E_ACCESS_DENIED
// at once, never waiting. A file larger than limit bytes is not read: NUV_E_FILE_TOO_LARGE. identity,
// when given, receives the identity of the file opened.
NUVSYSTEM_EXPORT HRESULT NUVReadWholeFile(const std::string& path, std::string& content, NUVFileIdentity* identity = nullptr,
                                          std::uint64_t limit = UINT64_MAX);
// Reads at most limit bytes from the start of the file at path without waiting: only a regular file
// is read (a named pipe would wait for a writer, a device may never end), checked again once open in
// case another kind took its name in between. kind tells what path names and size its whole size;
// bytes stay empty for any other kind.
NUVSYSTEM_EXPORT HRESULT NUVReadFileHead(const std::string& path, std::size_t limit, std::string& bytes, NUVFileKind& kind,
                                         std::uint64_t& size);

// Removes what crashed safe writes of path left beside it: temporary files of processes that no
// longer run. Only in path's own folder, only names of the safe write's form, only regular files.
// Called with path's lock held, so that no write of path is under way.
NUVSYSTEM_EXPORT void NUVRemoveStaleTemporaries(const std::string& path);

// The system's words for the failure of the last host/system call that failed in this thread.
NUVSYSTEM_EXPORT std::string NUVLastErrorText();
