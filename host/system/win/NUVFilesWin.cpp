// NUVFilesWin.cpp
// Files and folders of the host's system library on Windows: the wide (UTF-16) Win32 calls.
#include "NUVFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <memory>
#include <unordered_map>
#include <thread>

#include "NUVFaultSeam.h"
#include "NUVFolderRead.h"
#include "NUVOpenFiles.h"
#include "NUVProcess.h"
#include "NUVWinCalls.h"

namespace {

using nuvwin::Error;
using nuvwin::Failure;
using nuvwin::ReadFailure;
using nuvwin::SeamFailure;
using nuvwin::Wide;

// Implements the host's file and folder calls on top of the nuvwin wrappers, taking UTF-8 paths
// and giving back HRESULTs. Many calls ask the fault seam first, so that a failure can be forced
// at that step. Failure and SeamFailure turn an error into a code and leave its text in this
// string, which NUVLastErrorText reads on the same thread; a later success does not clear it.
// Folder reading goes through a SystemFolder that is opened, read name by name and closed, and a
// safe write through a Replacement that is created, written, then finished or abandoned.
thread_local std::string lastErrorText;

// True (the failure recorded in rc) when the fault seam makes this call fail.
bool Fail(NUVFaultOp op, const std::string& path, HRESULT& rc) {
  int err = 0;
  if (!nuvwin::Faulted(op, path, err)) return false;
  rc = SeamFailure(err);
  return true;
}

// The device flag is tested first because GetInfo leaves the other fields at their defaults for a
// device.
NUVFileKind KindOf(const nuvwin::FileInfo& info) {
  if (info.device) return NUVFileKind::Device;
  return info.directory ? NUVFileKind::Directory : NUVFileKind::Regular;
}

// The mode bits a POSIX system would show: a read-only file has no write bit.
unsigned int ModeOf(const nuvwin::FileInfo& info) {
  // A folder keeps its write bit even with the read-only attribute set, because on Windows that
  // attribute does not stop files from being made inside it.
  if (info.directory) return 0x4000u | 0755u;
  return 0x8000u | (info.readOnly ? 0444u : 0644u);
}

void FillStatus(const nuvwin::FileInfo& info, NUVStat64& status) {
  status.mode = ModeOf(info);
  status.kind = KindOf(info);
  status.size = info.size;
  // Whole seconds, with the rest dropped: 1999999999 ns becomes 1.
  status.mtime = info.mtimeNs / 1000000000LL;
}

// The info must come from GetInfo on a file that could be opened: a folder listing, or the
// fallback for a sharing violation, leaves volume and index unset, and device and inode would then
// identify nothing.
NUVFileIdentity IdentityOf(const nuvwin::FileInfo& info) {
  NUVFileIdentity id;
  id.exists = true;
  id.kind = KindOf(info);
  id.device = info.volume;
  id.inode = info.index;
  id.size = info.size;
  id.mtimeNs = info.mtimeNs;
  id.ctimeNs = info.ctimeNs;
  return id;
}

using nuvsys::IsSeparator;

// A missing path whose folder part runs into a file: the name is used by a file.
HRESULT MissingOrFile(const std::string& path, Error error) {
  if (error == nuvwin::kPathNotFound || error == 267 /* ERROR_DIRECTORY */) {
    // Walks back from the end to the nearest ancestor that can be read. For "a/b/c/d" with "a/b" a
    // file, "a/b/c" cannot be read, then "a/b" is found not to be a folder and the name is
    // reported as used by a file. If that ancestor is a folder, the original error stands.
    for (std::size_t i = path.size(); i-- > 1;) {
      if (!IsSeparator(path[i])) continue;
      nuvwin::FileInfo parent;
      if (nuvwin::GetInfo(Wide(path.substr(0, i)), parent) == 0) {
        if (!parent.directory) return NUV_E_NAME_USED_BY_FILE;
        break;
      }
    }
  }
  return Failure(error);
}

// The result code of a Win32 error.
HRESULT ResultOf(Error error) {
  if (error == nuvwin::kAlreadyExists || error == nuvwin::kFileExists) return NUV_E_ALREADY_EXISTS;
  // Builds the standard HRESULT for a Win32 error, with the error in the low 16 bits: error 5
  // becomes 0x80070005.
  return static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

bool IsNotFound(Error error) { return error == nuvwin::kFileNotFound || error == nuvwin::kPathNotFound; }

// Closes a handle on every path.
class HandleHolder {
public:
  explicit HandleHolder(nuvwin::Handle h = nullptr) : h_(h) {}
  ~HandleHolder() { nuvwin::Close(h_); }
  HandleHolder(const HandleHolder&) = delete;
  HandleHolder& operator=(const HandleHolder&) = delete;
  // Lets OpenFile store its result straight into the holder. The holder must be empty at that
  // point, because a handle already in it would be overwritten without being closed.
  nuvwin::Handle& Ref() { return h_; }
  nuvwin::Handle Get() const { return h_; }
  // Closes early, for steps that need the file closed before the holder dies. The null makes the
  // destructor's Close do nothing, so the handle is not closed twice.
  void Release() { nuvwin::Close(h_); h_ = nullptr; }

private:
  nuvwin::Handle h_;
};

HRESULT Open(const std::string& path, nuvwin::Open how, HandleHolder& file) {
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Open, path, rc)) return rc;
  if (const Error e = nuvwin::OpenFile(Wide(path), how, file.Ref())) return Failure(e);
  return S_OK;
}

HRESULT Info(const std::string& path, nuvwin::FileInfo& info) {
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Stat, path, rc)) return rc;
  if (const Error e = nuvwin::GetInfo(Wide(path), info)) return MissingOrFile(path, e);
  return S_OK;
}

// Adds to bytes until limit is reached or a read gives nothing, so the caller must pass bytes
// empty. On failure bytes is cleared, and a partly read file is not mistaken for a whole one. With
// limit 100000 and full reads, the requests are for 65536 and then 34464 bytes.
HRESULT ReadAll(const std::string& path, nuvwin::Handle file, std::size_t limit, std::string& bytes) {
  char buffer[65536];
  while (bytes.size() < limit) {
    HRESULT rc = S_OK;
    if (Fail(NUVFaultOp::Read, path, rc)) { bytes.clear(); return rc; }
    std::size_t got = 0;
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    if (const Error e = nuvwin::Read(file, buffer, want, got)) { bytes.clear(); return ReadFailure(e); }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return S_OK;
}

}  // namespace

namespace nuvwin {

std::wstring Wide(const std::string& utf8) {
  const std::u16string units = NUVUnicodeString::FromUtf8(utf8).Units();
  // wchar_t has 16 bits on Windows, so the UTF-16 units are copied one to one, surrogate pairs
  // included.
  return std::wstring(units.begin(), units.end());
}

std::string Narrow(const std::wstring& text) {
  return NUVUnicodeString(std::u16string(text.begin(), text.end())).ConvertToChar();
}

bool Faulted(NUVFaultOp op, const std::string& path, int& err) {
  err = 0;
  return NUVFaultShouldFail(op, err, path.c_str()) != 0;
}

HRESULT Failure(Error error) {
  lastErrorText = ErrorText(error);
  return ResultOf(error);
}

HRESULT SeamFailure(int err) {
  lastErrorText = std::strerror(err);
  // The seam speaks in errno values. EIO is mapped to the read fault code here, the same code
  // ReadFailure gives for a disk error.
  return err == EIO ? NUV_E_READ_FAULT : NUVHResultFromErrno(err);
}

HRESULT ReadFailure(Error error) {
  HRESULT rc = Failure(error);
  return rc == static_cast<HRESULT>(0x80070017u) /* CRC, a disk error */ ? NUV_E_READ_FAULT : rc;
}

}  // namespace nuvwin

// ---- The folder calls that folder reading (NUVFolderRead.cpp) builds on ----

namespace nuvsys {

// The listing tells each entry's status with its name: a folder is read in one pass, as fast as the
// system lists it. Only a link's status is read through the link.
struct SystemFolder {
  // The struct has no destructor that closes this, so an opened folder must be given back through
  // CloseSystemFolder.
  nuvwin::Find* find = nullptr;
  std::wstring prefix;       // the folder and a separator, as entry paths begin
  std::wstring first;        // the first name, read when the folder was opened
  nuvwin::FileInfo firstInfo;
  bool hasFirst = false;
  std::unordered_map<std::string, nuvwin::FileInfo> listed;  // what the listing told of each name
};

// Opening a listing already yields its first entry, which is kept for the first call of
// ReadSystemFolderName. On failure the result is null and error holds the Win32 error. The folder
// name must not be empty, as its last character is read.
SystemFolder* OpenSystemFolder(const std::string& folder, SystemError& error) {
  error = 0;
  auto opened = std::make_unique<SystemFolder>();
  opened->prefix = Wide(folder);
  if (const Error e = nuvwin::FindOpen(opened->prefix, opened->find, opened->first, &opened->firstInfo)) {
    error = e;
    return nullptr;
  }
  if (!IsSeparator(folder.back())) opened->prefix += L'\\';
  opened->hasFirst = !opened->first.empty();  // an empty folder (a drive's root) may list no name
  return opened.release();
}

bool ReadSystemFolderName(SystemFolder* folder, std::string& name, SystemError& error, NUVEntryType* type) {
  std::wstring wide;
  nuvwin::FileInfo info;
  if (folder->hasFirst) {
    wide = std::move(folder->first);
    info = folder->firstInfo;
    folder->hasFirst = false;
  } else if (const Error e = nuvwin::FindNext(folder->find, wide, &info)) {
    error = e == nuvwin::kNoMoreFiles ? 0 : e;
    return false;
  }
  name = nuvwin::Narrow(wide);
  // A reparse point (a link, a junction) is followed by a status: its type stays unknown.
  if (type) *type = info.link ? NUVEntryType::Unknown : info.directory ? NUVEntryType::Folder : NUVEntryType::NotFolder;
  folder->listed[name] = info;
  return true;
}

SystemError ReadEntryStatus(SystemFolder* folder, const char* name, NUVStat64& status) {
  // A link's listing entry describes the link itself, so its status is read from the path instead,
  // as is that of a name not yet listed.
  if (const auto at = folder->listed.find(name); at != folder->listed.end() && !at->second.link) {
    FillStatus(at->second, status);
    return 0;
  }
  nuvwin::FileInfo info;
  if (const Error e = nuvwin::GetInfo(folder->prefix + Wide(name), info)) return e;
  FillStatus(info, status);
  return 0;
}

void CloseSystemFolder(SystemFolder* folder) {
  if (!folder) return;
  nuvwin::FindClose(folder->find);
  delete folder;
}

// With remember false the code is worked out but this thread's error text stays as it was.
HRESULT SystemFailure(SystemError error, bool remember) { return remember ? Failure(error) : ResultOf(error); }

HRESULT OpenFolderFailure(const std::string& folder, SystemError error) { return MissingOrFile(folder, error); }

HRESULT ReadFolderFailure(SystemError error) { return ReadFailure(error); }

bool Faulted(NUVFaultOp op, const std::string& path, HRESULT& rc) { return Fail(op, path, rc); }

void NoteCancelled() { lastErrorText = "cancelled"; }

// The standard library may return 0 here when the number is not known.
unsigned int ProcessorsAvailable() { return std::thread::hardware_concurrency(); }

}  // namespace nuvsys

std::string NUVLastErrorText() { return lastErrorText; }

HRESULT NUVGetFileInfo(const char* path, NUVStat64& status) {
  if (!path || !*path) return NUV_E_PATH_NOT_FOUND;
  nuvsys::Pause(NUVFaultDelay(), nullptr);
  nuvwin::FileInfo info;
  if (HRESULT rc = Info(path, info); FAILED(rc)) return rc;
  FillStatus(info, status);
  return S_OK;
}

int NUVFileAccess(const NUVUnicodeString& path, int mode) {
  nuvwin::FileInfo info;
  if (FAILED(Info(path.ConvertToChar(), info))) return -1;
  // Only the write bit is checked against the file: for a read-only file mode 4 gives 0 and mode 6
  // gives -1. Other bits ask no more than that the path can be looked up.
  if ((mode & 2) && info.readOnly) return -1;
  return 0;
}

HRESULT NUVDeleteFile(const NUVUnicodeString& path) {
  if (const Error e = nuvwin::RemoveFile(Wide(path.ConvertToChar()))) return Failure(e);
  return S_OK;
}

HRESULT NUVRenameFile(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath || !*oldPath || !*newPath) return E_INVALIDARG;
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Rename, oldPath, rc)) return rc;
  // MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces a file or folder that exists.
  if (const Error e = nuvwin::Move(Wide(oldPath), Wide(newPath), false)) return Failure(e);
  return S_OK;
}

// The folder is held open without sharing its deletion, so that Windows lets nobody rename, remove or
// replace it; its files are opened below the path the system gives the held folder, checked to be
// in it, and removed or renamed by their handles.
struct NUVFolder {
  HandleHolder handle;
  std::string path;  // as opened, for the fault seam
};

namespace {

// One name of a folder: not empty, not "." or "..", no folder part.
bool IsOneName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Opens name of the held folder for a change, and checks that what was opened lies in that folder.
HRESULT OpenInFolder(NUVFolder* folder, const std::string& name, HandleHolder& file, std::wstring& base) {
  if (const Error e = nuvwin::FinalPath(folder->handle.Get(), base)) return Failure(e);
  if (const Error e = nuvwin::OpenForChange(base + L"\\" + Wide(name), file.Ref())) return Failure(e);
  std::wstring opened;
  if (const Error e = nuvwin::FinalPath(file.Get(), opened)) return Failure(e);
  const std::size_t slash = opened.find_last_of(L'\\');
  if (slash == std::wstring::npos || opened.compare(0, slash, base) != 0 || slash != base.size()) {
    lastErrorText = "the file is not in the folder that was listed";
    return NUV_E_FOLDER_CHANGED;
  }
  return S_OK;
}

}  // namespace

HRESULT NUVOpenFolder(const NUVUnicodeString& folder, const NUVFileIdentity* listed, NUVFolder*& opened) {
  opened = nullptr;
  const std::string path = folder.ConvertToChar();
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  auto made = std::make_unique<NUVFolder>();
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Open, path, rc)) return rc;
  if (const Error e = nuvwin::OpenFolder(Wide(path), made->handle.Ref())) return MissingOrFile(path, e);
  nuvwin::FileInfo info;
  if (const Error e = nuvwin::GetInfo(made->handle.Get(), info)) return Failure(e);
  if (!info.directory && listed) return NUV_E_FOLDER_CHANGED;
  if (listed && (!listed->exists || info.volume != listed->device || info.index != listed->inode)) {
    lastErrorText = "the folder is not the one listed";
    return NUV_E_FOLDER_CHANGED;
  }
  made->path = path;
  opened = made.release();
  return S_OK;
}

void NUVCloseFolder(NUVFolder*& folder) {
  delete folder;
  folder = nullptr;
}

HRESULT NUVDeleteFileIn(NUVFolder* folder, const NUVUnicodeString& name) {
  if (!folder) return E_POINTER;
  const std::string n = name.ConvertToChar();
  if (!IsOneName(n)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Remove, folder->path + "\\" + n, rc)) return rc;
  HandleHolder file;
  std::wstring base;
  if (rc = OpenInFolder(folder, n, file, base); FAILED(rc)) return rc;
  nuvwin::FileInfo info;
  if (const Error e = nuvwin::GetInfo(file.Get(), info)) return Failure(e);
  if (info.directory) return Failure(nuvwin::kAccessDenied);  // never a folder, as DeleteFileW
  if (const Error e = nuvwin::RemoveByHandle(file.Get())) return Failure(e);
  return S_OK;
}

HRESULT NUVRenameFileIn(NUVFolder* folder, const NUVUnicodeString& oldName, const NUVUnicodeString& newName) {
  if (!folder) return E_POINTER;
  const std::string from = oldName.ConvertToChar(), to = newName.ConvertToChar();
  if (!IsOneName(from) || !IsOneName(to)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Rename, folder->path + "\\" + from, rc)) return rc;
  HandleHolder file;
  std::wstring base;
  if (rc = OpenInFolder(folder, from, file, base); FAILED(rc)) return rc;
  if (const Error e = nuvwin::RenameByHandle(file.Get(), base + L"\\" + Wide(to))) return Failure(e);
  return S_OK;
}

// Makes the missing folders from the top down, looking at each longer prefix in turn. "C:/a/b"
// starts after the drive and checks "C:/a", then "C:/a/b". firstMade receives the topmost folder
// created by this call and stays empty when all of them existed; it keeps its value if a deeper
// folder then fails.
HRESULT NUVMakeDirectories(const std::string& folder, std::string* firstMade) {
  if (firstMade) firstMade->clear();
  if (folder.empty()) return NUV_E_PATH_NOT_FOUND;
  // The first folder that may be made: after a drive ("C:") or a share ("//server/share").
  std::size_t start = 0;
  if (folder.size() >= 2 && folder[1] == ':') start = 2;
  if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    // Skips past the server and share names, which cannot be made as folders. For
    // "//server/share/x" start ends at 15, the "x", and for "//server/share" it ends at the
    // string's length, so nothing is made.
    int separators = 0;
    for (start = 2; start < folder.size() && separators < 2; ++start)
      if (IsSeparator(folder[start])) ++separators;
  }
  std::size_t pos = start;
  while (pos <= folder.size()) {
    std::size_t next = pos;
    while (next < folder.size() && !IsSeparator(folder[next])) ++next;
    std::string piece = folder.substr(0, next);
    // An empty piece comes from a doubled or trailing separator, or from the one right after the
    // drive, and is passed over.
    if (next > pos) {
      nuvwin::FileInfo info;
      HRESULT rc = S_OK;
      if (Fail(NUVFaultOp::Stat, piece, rc)) return rc;
      const Error e = nuvwin::GetInfo(Wide(piece), info);
      if (e == 0) {
        if (!info.directory) return NUV_E_NAME_USED_BY_FILE;
      } else if (IsNotFound(e)) {
        if (Fail(NUVFaultOp::Mkdir, piece, rc)) return rc;
        const Error m = nuvwin::CreateFolder(Wide(piece));
        // Another process may make the same folder between the lookup and this call. That counts
        // as success, but not as a folder made here.
        if (m && m != nuvwin::kAlreadyExists) return Failure(m);
        if (!m && firstMade && firstMade->empty()) *firstMade = piece;
      } else {
        return Failure(e);
      }
    }
    if (next >= folder.size()) break;
    pos = next + 1;
  }
  return S_OK;
}

HRESULT NUVReadWholeFile(const std::string& path, std::string& content, NUVFileIdentity* identity,
                         std::uint64_t limit) {
  content.clear();
  if (identity) *identity = NUVFileIdentity();
  HandleHolder file;
  HRESULT rc = Open(path, nuvwin::Open::Read, file);
  // A missing folder and a missing file look the same to a caller that wants the content, so both
  // give the file-not-found code.
  if (FAILED(rc)) return rc == NUV_E_PATH_NOT_FOUND ? NUV_E_FILE_NOT_FOUND : rc;
  nuvwin::FileInfo info;
  // The size and identity are read from the open handle, not the path, so they belong to the very
  // file whose bytes follow even if the name is given to another file meanwhile.
  if (nuvwin::GetInfo(file.Get(), info) == 0) {
    if (info.directory || info.device) return NUV_E_ACCESS_DENIED;  // only a regular file is read
    if (info.size > limit) return NUV_E_FILE_TOO_LARGE;
    if (identity) *identity = IdentityOf(info);
  }
  return ReadAll(path, file.Get(), static_cast<std::size_t>(-1), content);
}

// Reads at most limit bytes, while size tells the full length, so size can be larger than what
// bytes holds. A folder or device is a success with its kind set and bytes empty.
HRESULT NUVReadFileHead(const std::string& path, std::size_t limit, std::string& bytes, NUVFileKind& kind,
                        std::uint64_t& size) {
  bytes.clear();
  kind = NUVFileKind::Missing;
  size = 0;
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  nuvwin::FileInfo info;
  // The path is looked up before it is opened because OpenFile cannot open a folder; without this
  // a folder would come back as a failure and not as a kind.
  if (HRESULT rc = Info(path, info); FAILED(rc)) return rc;
  kind = KindOf(info);
  size = info.size;
  if (kind != NUVFileKind::Regular) return S_OK;
  HandleHolder file;
  if (HRESULT rc = Open(path, nuvwin::Open::Read, file); FAILED(rc)) return rc;
  // The name may have come to mean another file since the lookup, so kind and size are taken again
  // from the handle that is read.
  if (const Error e = nuvwin::GetInfo(file.Get(), info)) return Failure(e);
  kind = KindOf(info);
  size = info.size;
  if (kind != NUVFileKind::Regular) return S_OK;
  return ReadAll(path, file.Get(), limit, bytes);
}

HRESULT NUVGetFileIdentity(const std::string& path, NUVFileIdentity& identity) {
  identity = NUVFileIdentity();
  if (path.empty()) return NUV_E_PATH_NOT_FOUND;
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Stat, path, rc)) return rc;
  nuvwin::FileInfo info;
  if (const Error e = nuvwin::GetInfo(Wide(path), info)) {
    rc = MissingOrFile(path, e);
    // A file that does not exist is a valid answer: S_OK with the identity left at its default. An
    // ancestor that is a file, or any other error, is still reported.
    return rc == NUV_E_NAME_USED_BY_FILE || !IsNotFound(e) ? rc : S_OK;
  }
  identity = IdentityOf(info);
  return S_OK;
}

// Absolute on Windows: a drive and a separator ("C:/", "C:\"), a share ("//server", "\\server"), or
// the current drive's root ("/dir").
bool NUVIsAbsolutePath(const NUVUnicodeString& path) {
  const int n = path.GetLengthInChar();
  if (n >= 1 && (path[0] == u'/' || path[0] == u'\\')) return true;
  // "C:" and "C:dir" are not absolute, since they depend on the drive's current folder.
  return n >= 3 && path[1] == u':' && (path[2] == u'/' || path[2] == u'\\') &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

// Removes folder and then its parents up to and including top, stopping at the first that cannot
// be removed. With folder "C:/d/a/b" and top "C:/d/a" it tries "C:/d/a/b", then "C:/d/a", and ends
// there. An empty top, or one that folder's text does not begin with, does nothing.
void NUVRemoveEmptyFolders(const std::string& folder, const std::string& top) {
  if (top.empty() || folder.compare(0, top.size(), top) != 0) return;
  std::string current = folder;
  for (;;) {
    if (nuvwin::RemoveFolder(Wide(current))) return;  // not empty, or gone
    if (current.size() <= top.size()) return;
    const std::size_t slash = current.find_last_of("/\\");
    if (slash == std::string::npos || slash < top.size()) return;
    current.resize(slash);
  }
}

// ---- The calls that open files and the safe write (NUVOpenFiles.cpp) build on ----

namespace nuvsys {

// A safe write in progress: the bytes go to temp, which takes the place of path at the end.
// CreateTemporary hands out ownership, WriteTemporary may be called repeatedly, and either
// FinishReplacement or AbandonReplacement must follow once, as both delete the object.
struct Replacement {
  std::string path;
  std::string temp;
  HandleHolder file;
};

// CREATE_NEW with FILE_FLAG_OPEN_REPARSE_POINT: fails on any existing name, a link's included.
HRESULT CreateTemporary(const std::string& path, const std::string& temp, Replacement*& replacement, bool& taken) {
  replacement = nullptr;
  taken = false;
  auto made = std::make_unique<Replacement>();
  made->path = path;
  made->temp = temp;
  HRESULT rc = S_OK;
  if (Fail(NUVFaultOp::Open, temp, rc)) return rc;
  if (const Error e = nuvwin::OpenFile(Wide(temp), nuvwin::Open::CreateNew, made->file.Ref())) {
    // Tells a name that is already in use from other failures, so that the caller can try a
    // different temporary name.
    taken = e == nuvwin::kFileExists || e == nuvwin::kAlreadyExists;
    return Failure(e);
  }
  replacement = made.release();
  return S_OK;
}

// Loops because one nuvwin::Write may take less than it was given. A failure leaves the temporary
// file in place; its code is meant to be passed to FinishReplacement, which then removes the file.
HRESULT WriteTemporary(Replacement* r, const void* data, std::size_t length) {
  std::size_t done = 0;
  HRESULT rc = S_OK;
  while (done < length) {
    if (Fail(NUVFaultOp::Write, r->temp, rc)) return rc;
    std::size_t n = 0;
    if (const Error e = nuvwin::Write(r->file.Get(), static_cast<const char*>(data) + done, length - done, n))
      return Failure(e);
    done += n;
  }
  return S_OK;
}

// MOVEFILE_WRITE_THROUGH: the rename is on disk when MoveFileExW returns, no folder to flush.
HRESULT FinishReplacement(Replacement* r, HRESULT written) {
  const std::unique_ptr<Replacement> owned(r);
  // A failed write skips the flush and the rename, then shares the clean-up below, and its code is
  // returned.
  HRESULT rc = written;
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterWrite);
  // The flush must come before the rename: otherwise a power loss could leave the final name on a
  // file whose content had not reached the disk. When Fail forces a failure it also fills rc, so
  // the later steps are skipped.
  if (SUCCEEDED(rc) && !Fail(NUVFaultOp::Flush, r->temp, rc))
    if (const Error e = nuvwin::Flush(r->file.Get())) rc = Failure(e);
  r->file.Release();
  if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::AfterFlush);
  if (SUCCEEDED(rc) && !Fail(NUVFaultOp::Rename, r->temp, rc))
    if (const Error e = nuvwin::Move(Wide(r->temp), Wide(r->path), true)) rc = Failure(e);
  if (FAILED(rc)) {
    // The result is ignored and the error text untouched, so the caller sees why the replacement
    // failed and not how the removal went.
    nuvwin::RemoveFile(Wide(r->temp));
    return rc;
  }
  NUVFaultReachStep(NUVSafeWriteStep::AfterRename);
  return S_OK;
}

void AbandonReplacement(Replacement* r) {
  const std::unique_ptr<Replacement> owned(r);
  // Closed first, because Windows keeps a deleted file's name until the last handle to it is
  // closed.
  r->file.Release();
  nuvwin::RemoveFile(Wide(r->temp));
}

// Bytes as they are on disk: never the C runtime's line-end translation.
std::FILE* OpenStream(const std::string& path, const char* mode, HRESULT& rc) {
  std::wstring wideMode(mode, mode + std::strlen(mode));
  if (wideMode.find(L'b') == std::wstring::npos) wideMode += L'b';
  std::FILE* f = ::_wfopen(Wide(path).c_str(), wideMode.c_str());
  rc = f ? S_OK : SeamFailure(errno);
  // Only a regular file is read: a device (a console, a pipe) may never end.
  nuvwin::FileInfo info;
  if (f && mode[0] == 'r' &&
      (nuvwin::GetInfo(reinterpret_cast<nuvwin::Handle>(::_get_osfhandle(::_fileno(f))), info) != 0 || info.directory ||
       info.device)) {
    std::fclose(f);
    rc = NUV_E_ACCESS_DENIED;
    return nullptr;
  }
  return f;
}

std::FILE* OpenOutputStream(const std::string& path, HRESULT& rc) {
  rc = S_OK;
  nuvwin::FileInfo info;
  if (nuvwin::GetInfo(Wide(path), info) != 0 || !info.device) return nullptr;
  // A console, a pipe, NUL: opened as it is, never made, never cut.
  if (Fail(NUVFaultOp::Open, path, rc)) return nullptr;
  return OpenStream(path, "ab", rc);
}

std::FILE* OpenStandardStream(bool input, HRESULT& rc) {
  std::FILE* standard = input ? stdin : stdout;
  if (!input) std::fflush(stdout);
  const int copy = ::_dup(::_fileno(standard));
  if (copy < 0) { rc = SeamFailure(errno); return nullptr; }
  ::_setmode(copy, _O_BINARY);
  std::FILE* f = ::_fdopen(copy, input ? "rb" : "wb");
  if (!f) {
    rc = SeamFailure(errno);
    ::_close(copy);
    return nullptr;
  }
  rc = S_OK;
  return f;
}

bool IsFolder(const std::string& path) {
  nuvwin::FileInfo info;
  // Any lookup error counts as not being a folder.
  return nuvwin::GetInfo(Wide(path), info) == 0 && info.directory;
}

HRESULT StreamFailure(int err) { return SeamFailure(err); }

void RemoveRegularFile(const std::string& path) {
  nuvwin::FileInfo info;
  // The lookup does not follow links, so a link is recognised as one and kept, along with whatever
  // it points to.
  if (nuvwin::GetInfo(Wide(path), info, false) == 0 && !info.directory && !info.link && !info.device)
    nuvwin::RemoveFile(Wide(path));
}

}  // namespace nuvsys
