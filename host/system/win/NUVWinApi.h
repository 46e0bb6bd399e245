// NUVWinApi.h
// The Win32 calls of host/system/win, declared with standard types only: the files of host/system/win
// use these and never include <windows.h>, whose HRESULT type and result macros are not the host's.
// Paths and texts are UTF-16; errors are Win32 error codes (0: none). Private to host/system/win.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace nuvwin {

using Error = unsigned long;
using Handle = void*;

constexpr Error kFileNotFound = 2;
constexpr Error kPathNotFound = 3;
constexpr Error kAccessDenied = 5;
constexpr Error kNoMoreFiles = 18;
constexpr Error kFileExists = 80;
constexpr Error kAlreadyExists = 183;

// What a path names, and what tells one version of a file from another.
struct FileInfo {
  bool directory = false;
  bool readOnly = false;
  bool link = false;              // a reparse point (a symbolic link or junction)
  bool device = false;            // not a file on a disk (a console, a pipe)
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;       // nanoseconds since 1970
  std::int64_t ctimeNs = 0;       // the later of the change and creation times
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};

// The file at path with links followed; of the link itself when followLinks is false.
Error GetInfo(const std::wstring& path, FileInfo& info, bool followLinks = true);
Error GetInfo(Handle file, FileInfo& info);

// Reading a folder: the first name comes with FindOpen, kNoMoreFiles ends FindNext. info, when given,
// receives what the folder tells of the entry itself (of a link, the link: no volume, no index).
struct Find;
Error FindOpen(const std::wstring& folder, Find*& find, std::wstring& firstName, FileInfo* firstInfo = nullptr);
Error FindNext(Find* find, std::wstring& name, FileInfo* info = nullptr);
void FindClose(Find* find);

Error CreateFolder(const std::wstring& path);
Error RemoveFolder(const std::wstring& path);  // only an empty one
Error RemoveFile(const std::wstring& path);
// MoveFileExW; with replace, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
Error Move(const std::wstring& from, const std::wstring& to, bool replace);

// Files by handle, shared for reading, writing and deleting so that others may replace them.
// CreateNew fails on any existing name, a link's included.
enum class Open { Read, CreateAlways, CreateNew, OpenAlways };
Error OpenFile(const std::wstring& path, Open how, Handle& file);
// A folder by handle, links followed, shared for reading and writing but not for deleting: while the
// handle is open the folder cannot be renamed, removed or replaced.
Error OpenFolder(const std::wstring& path, Handle& folder);
// The path the system gives an open file or folder now ("\\?\C:\dir\name"), wherever it was
// opened from.
Error FinalPath(Handle file, std::wstring& path);
// A file or folder opened to be removed or renamed by its handle, the name itself (never through a
// link there).
Error OpenForChange(const std::wstring& path, Handle& file);
// Removes the file open by handle (OpenForChange), or renames it to newPath (a full path; never
// replacing a file there).
Error RemoveByHandle(Handle file);
Error RenameByHandle(Handle file, const std::wstring& newPath);
Error Read(Handle file, void* buffer, std::size_t length, std::size_t& got);
Error Write(Handle file, const void* data, std::size_t length, std::size_t& written);
Error Flush(Handle file);  // FlushFileBuffers
// Moves the file's position to offset and cuts the file there.
Error TruncateAt(Handle file, std::uint64_t offset);
// Waits for the exclusive lock of the whole file (LockFileEx); released when the handle is closed.
Error LockExclusive(Handle file);
void Close(Handle file);

// The changes of a folder's entries as the system tells them (ReadDirectoryChangesW, asked again each
// time it has told), never blocking. foldersOnly: only folders made, removed or renamed in it.
struct ChangeWatch;
Error WatchChanges(const std::wstring& folder, bool foldersOnly, ChangeWatch*& watch);
// 1 when the system told of changes since the last call (or lost count of them), 0 when not, -1 once
// the system tells no more (the folder removed, the handle closed under it).
int TakeChanges(ChangeWatch* watch);
void EndWatch(ChangeWatch* watch);
// True when path is on a network drive or is a network path (\\server\share).
bool OnNetworkVolume(const std::wstring& path);

// The system's words for an error.
std::string ErrorText(Error error);

// The variable's value in the process's environment; false when it is not defined (an empty one is).
bool EnvironmentVariable(const std::wstring& name, std::wstring& value);

unsigned long CurrentProcessId();
bool ProcessExists(unsigned long pid);
bool StandardInputIsConsole();
bool StandardErrorIsConsole();
// The width of the console window at the standard error, 0 when it is no console.
int StandardErrorColumns();
// While on, Ctrl-C and Ctrl-Break call onInterrupt (on a thread of the system's) instead of ending the
// process.
void CatchInterrupt(bool on, void (*onInterrupt)());

// LoadLibraryW and GetProcAddress; a library is never unloaded.
void* LoadLibraryAt(const std::wstring& path, Error& error);
void* Symbol(void* library, const char* name);
// The path of the program (address null) or of the loaded library that holds address; empty when none.
std::wstring ModulePath(const void* address);

// Upper or lower case of one UTF-16 unit, the same in every locale; c when it has none.
char16_t MapCase(char16_t c, bool lower);

}  // namespace nuvwin
