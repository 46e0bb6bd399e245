// NUVWinApi.cpp
// The Win32 calls of host/system/win; the only file of the host that includes <windows.h>.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <vector>

#include "NUVWinApi.h"

namespace nuvwin {

namespace {

// Wraps Win32 so that its callers see plain types and error numbers. Most calls return 0 or the
// value of GetLastError, which has to be read right after the failed call, before another call
// replaces it. File information comes from an open handle or from a folder listing, and both go
// through FillCommon, but only a handle yields the volume and index. A listing is started by
// FindOpen, advanced by FindNext and freed by FindClose.
Error Last() { return ::GetLastError(); }

// 100-nanosecond intervals since 1601 to nanoseconds since 1970.
std::int64_t Nanoseconds(const FILETIME& t) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  // Ticks are moved to the 1970 epoch before scaling: one second past 1970 is 10000000 ticks and
  // gives 1000000000 ns.
  return (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
}

// The attributes, size and times that a handle's information and a folder's listing both tell.
template <class Data>
void FillCommon(const Data& d, FileInfo& info) {
  info.directory = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.readOnly = (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  info.link = (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // The size comes in two 32-bit halves: high 1 and low 0 mean 4294967296 bytes.
  info.size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  info.mtimeNs = Nanoseconds(d.ftLastWriteTime);
  // A copied file can keep an old write time but gets a new creation time, so the later of the two
  // reveals more changes.
  info.ctimeNs = std::max(info.mtimeNs, Nanoseconds(d.ftCreationTime));
}

void Fill(const BY_HANDLE_FILE_INFORMATION& i, FileInfo& info) {
  FillCommon(i, info);
  info.volume = i.dwVolumeSerialNumber;
  info.index = (static_cast<std::uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow;
}

// Lets other processes read, write, rename or delete a file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

Error GetInfo(const std::wstring& path, FileInfo& info, bool followLinks) {
  info = FileInfo();
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. FILE_FLAG_OPEN_REPARSE_POINT
  // makes it open a link itself and not the link's target.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const Error e = Last();
    // A file open elsewhere without sharing still has attributes.
    WIN32_FILE_ATTRIBUTE_DATA a {};
    // This call needs no open handle, so it works where CreateFileW was refused. It tells no
    // volume, index or change time; the first two keep their defaults and ctimeNs takes the write
    // time.
    if (e == ERROR_SHARING_VIOLATION && ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) {
      info.directory = (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      info.readOnly = (a.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
      info.size = (static_cast<std::uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
      info.mtimeNs = Nanoseconds(a.ftLastWriteTime);
      info.ctimeNs = info.mtimeNs;
      return 0;
    }
    return e;
  }
  const Error e = GetInfo(h, info);
  ::CloseHandle(h);
  return e;
}

Error GetInfo(Handle file, FileInfo& info) {
  info = FileInfo();
  const DWORD type = ::GetFileType(file);
  // A pipe or console has no size or times to ask for, so only the device flag is set and the call
  // succeeds.
  if (type != FILE_TYPE_DISK) {
    info.device = true;
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION i {};
  if (!::GetFileInformationByHandle(file, &i)) return Last();
  Fill(i, info);
  FILE_BASIC_INFO basic {};  // the change time also moves when only the attributes change
  // If the change time cannot be had, ctimeNs keeps the value from FillCommon and the call still
  // succeeds.
  if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    FILETIME changed {static_cast<DWORD>(basic.ChangeTime.LowPart), static_cast<DWORD>(basic.ChangeTime.HighPart)};
    info.ctimeNs = std::max(info.ctimeNs, Nanoseconds(changed));
  }
  return 0;
}

struct Find {
  // An invalid handle in an existing Find stands for a folder with no entries, for which FindNext
  // reports the end at once.
  HANDLE handle = INVALID_HANDLE_VALUE;
};

// What a folder's listing tells of an entry.
void Fill(const WIN32_FIND_DATAW& d, FileInfo& info) {
  info = FileInfo();
  FillCommon(d, info);
}

Error FindOpen(const std::wstring& folder, Find*& find, std::wstring& firstName, FileInfo* firstInfo) {
  find = nullptr;
  std::wstring pattern = folder;
  if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data {};
  HANDLE h = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    const Error e = Last();
    // A folder without any entry (a drive's root may have none): found, and empty.
    if (e != ERROR_FILE_NOT_FOUND) return e;
    // Nothing matched the pattern, so the folder itself is looked up to tell an empty folder from
    // a path that is not one. firstName is then empty and firstInfo is left untouched.
    FileInfo info;
    if (const Error f = GetInfo(folder, info)) return f;
    if (!info.directory) return ERROR_DIRECTORY;
    find = new Find{};
    firstName.clear();
    return 0;
  }
  find = new Find{h};
  firstName = data.cFileName;
  if (firstInfo) Fill(data, *firstInfo);
  return 0;
}

Error FindNext(Find* find, std::wstring& name, FileInfo* info) {
  if (!find || find->handle == INVALID_HANDLE_VALUE) return ERROR_NO_MORE_FILES;
  WIN32_FIND_DATAW data {};
  if (!::FindNextFileW(find->handle, &data)) return Last();
  name = data.cFileName;
  if (info) Fill(data, *info);
  return 0;
}

void FindClose(Find* find) {
  if (!find) return;
  if (find->handle != INVALID_HANDLE_VALUE) ::FindClose(find->handle);
  delete find;
}

Error CreateFolder(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : Last(); }

// RemoveDirectoryW refuses a folder that still has entries; NUVRemoveEmptyFolders relies on this
// to stop.
Error RemoveFolder(const std::wstring& path) { return ::RemoveDirectoryW(path.c_str()) ? 0 : Last(); }

Error RemoveFile(const std::wstring& path) { return ::DeleteFileW(path.c_str()) ? 0 : Last(); }

Error Move(const std::wstring& from, const std::wstring& to, bool replace) {
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH : 0;
  // A file another process holds open for a moment (a reader of the same store) cannot be replaced
  // until it is closed: the replacement is tried again for up to two seconds.
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), flags)) return 0;
    const Error e = Last();
    // Waits 20 ms after each of up to 100 failures, 2000 ms in all, then gives up on the next. A
    // lasting denial of access therefore also takes about two seconds to be reported. A move that
    // must not replace is tried once.
    if (!replace || attempt == 100 || (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION)) return e;
    ::Sleep(20);
  }
}

Error OpenFile(const std::wstring& path, Open how, Handle& file) {
  // Open::OpenAlways keeps what the file holds, as appending and locking need, whereas
  // Open::CreateAlways empties an existing file and Open::CreateNew fails on one.
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  switch (how) {
    case Open::Read: break;
    case Open::CreateAlways: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case Open::CreateNew: access = GENERIC_WRITE; disposition = CREATE_NEW; break;
    case Open::OpenAlways: access = GENERIC_READ | GENERIC_WRITE; disposition = OPEN_ALWAYS; break;
  }
  // A new file is made at the name itself, never through a link there.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (how == Open::CreateNew ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE h = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Null, not INVALID_HANDLE_VALUE, marks "no file" to callers, since Close ignores null.
    file = nullptr;
    return Last();
  }
  file = h;
  return 0;
}

Error OpenFolder(const std::wstring& path, Handle& folder) {
  HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    folder = nullptr;
    return Last();
  }
  folder = h;
  return 0;
}

Error FinalPath(Handle file, std::wstring& path) {
  path.assign(512, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return Last();
    if (n < path.size()) {
      path.resize(n);
      return 0;
    }
    path.assign(n + 1, L'\0');
  }
}

Error OpenForChange(const std::wstring& path, Handle& file) {
  HANDLE h = ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    file = nullptr;
    return Last();
  }
  file = h;
  return 0;
}

Error RemoveByHandle(Handle file) {
  FILE_DISPOSITION_INFO disposition {};
  disposition.DeleteFile = TRUE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) ? 0 : Last();
}

Error RenameByHandle(Handle file, const std::wstring& newPath) {
  const std::size_t size = sizeof(FILE_RENAME_INFO) + newPath.size() * sizeof(wchar_t);
  std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 2, 0);  // aligned for the struct
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(newPath.size() * sizeof(wchar_t));
  std::copy(newPath.begin(), newPath.end(), rename->FileName);
  return ::SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(size)) ? 0 : Last();
}

Error Read(Handle file, void* buffer, std::size_t length, std::size_t& got) {
  got = 0;
  DWORD n = 0;
  // ReadFile takes a 32-bit count. A plain cast would turn a 4 GiB request into 0 bytes, which
  // would look like the end of the file, so one call asks for at most 1 GiB and callers loop.
  const DWORD ask = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
  if (!::ReadFile(file, buffer, ask, &n, nullptr)) {
    const Error e = Last();
    // The end of a file, or a pipe whose writer has closed, is a success with got 0, which ReadAll
    // takes as the end.
    return e == ERROR_HANDLE_EOF || e == ERROR_BROKEN_PIPE ? 0 : e;
  }
  got = n;
  return 0;
}

Error Write(Handle file, const void* data, std::size_t length, std::size_t& written) {
  written = 0;
  DWORD n = 0;
  // Capped at 1 GiB as in Read, so callers must go by written and loop until all is out.
  const DWORD ask = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
  if (!::WriteFile(file, data, ask, &n, nullptr)) return Last();
  written = n;
  return 0;
}

Error Flush(Handle file) { return ::FlushFileBuffers(file) ? 0 : Last(); }

// Leaves the file position at offset, and the append counts on that for its writes to land there.
// An offset beyond the end would make the file longer, so the caller checks the size first.
Error TruncateAt(Handle file, std::uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return Last();
  return ::SetEndOfFile(file) ? 0 : Last();
}

Error LockExclusive(Handle file) {
  OVERLAPPED whole {};
  // Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the other holder lets go. The range
  // starts at 0 and has the greatest length, which Windows allows past the end, so an empty file
  // can be locked too.
  return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : Last();
}

void Close(Handle file) {
  if (file) ::CloseHandle(file);
}


struct ChangeWatch {
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  OVERLAPPED overlapped{};
  DWORD filter = 0;
  bool asked = false;
  alignas(DWORD) char buffer[16384];
};

namespace {

bool AskChanges(ChangeWatch* w) {
  ::ResetEvent(w->event);
  w->overlapped = OVERLAPPED{};
  w->overlapped.hEvent = w->event;
  w->asked = ::ReadDirectoryChangesW(w->folder, w->buffer, sizeof w->buffer, FALSE, w->filter, nullptr,
                                     &w->overlapped, nullptr) != 0;
  return w->asked;
}

}  // namespace

Error WatchChanges(const std::wstring& folder, bool foldersOnly, ChangeWatch*& watch) {
  watch = nullptr;
  auto* w = new ChangeWatch;
  w->filter = foldersOnly ? FILE_NOTIFY_CHANGE_DIR_NAME
                          : FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                                FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
  w->folder = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (w->folder == INVALID_HANDLE_VALUE) {
    const Error e = Last();
    delete w;
    return e;
  }
  w->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!w->event || !AskChanges(w)) {
    const Error e = Last();
    EndWatch(w);
    return e ? e : ERROR_INVALID_FUNCTION;
  }
  watch = w;
  return 0;
}

int TakeChanges(ChangeWatch* w) {
  if (!w || !w->asked) return -1;
  if (::WaitForSingleObject(w->event, 0) != WAIT_OBJECT_0) return 0;
  DWORD got = 0;
  if (!::GetOverlappedResult(w->folder, &w->overlapped, &got, FALSE)) {
    if (::GetLastError() == ERROR_IO_INCOMPLETE) return 0;
    w->asked = false;  // the folder went, or its handle no longer watches
    return -1;
  }
  // got 0: more changes than the buffer holds; still a change.
  return AskChanges(w) ? 1 : -1;
}

void EndWatch(ChangeWatch* w) {
  if (!w) return;
  if (w->folder != INVALID_HANDLE_VALUE) {
    if (w->asked) {
      ::CancelIoEx(w->folder, &w->overlapped);
      DWORD got = 0;
      ::GetOverlappedResult(w->folder, &w->overlapped, &got, TRUE);  // the cancel ends the request at once
    }
    ::CloseHandle(w->folder);
  }
  if (w->event) ::CloseHandle(w->event);
  delete w;
}

bool OnNetworkVolume(const std::wstring& path) {
  if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/')) {
    // \\?\C:\... is a local path written long; \\server\share and \\?\UNC\... are not.
    if (path.size() >= 4 && path[2] == L'?' && !(path.size() >= 7 && path.compare(4, 3, L"UNC") == 0)) {
      return OnNetworkVolume(path.substr(4));
    }
    return true;
  }
  if (path.size() < 2 || path[1] != L':') return ::GetDriveTypeW(nullptr) == DRIVE_REMOTE;  // the current drive
  const std::wstring root = path.substr(0, 2) + L"\\";
  return ::GetDriveTypeW(root.c_str()) == DRIVE_REMOTE;
}

std::string ErrorText(Error error) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n && text) {
    // The first call measures and the second converts. n leaves out the terminating null, so none
    // ends up in the string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), size, nullptr, nullptr);
  }
  if (text) ::LocalFree(text);
  // System messages end in a full stop and a line break; trimming them lets callers put the text
  // inside a longer sentence.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  if (out.empty()) out = "error " + std::to_string(error);
  return out;
}

bool EnvironmentVariable(const std::wstring& name, std::wstring& value) {
  value.clear();
  for (DWORD size = 256;;) {
    value.resize(size);
    ::SetLastError(0);
    // On success n leaves out the terminating null, and when the buffer is too small it includes
    // it. A value of 300 characters gives 301 for the first size of 256, then 300 with size 301.
    // The loop also copes with a value that grows between the calls.
    const DWORD n = ::GetEnvironmentVariableW(name.c_str(), value.data(), size);
    if (n == 0) {
      value.clear();
      return Last() != ERROR_ENVVAR_NOT_FOUND;  // 0 and no error: defined, empty
    }
    if (n < size) {
      value.resize(n);
      return true;
    }
    size = n;  // the size needed, with the terminating null
  }
}

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessExists(unsigned long pid) {
  if (pid == 0) return false;
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!h) return Last() == ERROR_ACCESS_DENIED;  // it runs, as another user
  DWORD code = 0;
  // A process that has ended can still be opened while someone holds a handle to it, so its exit
  // code is checked as well.
  const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  ::CloseHandle(h);
  return running;
}

bool StandardInputIsConsole() {
  DWORD mode = 0;
  // GetConsoleMode fails for a file or pipe, so redirected input gives false.
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool StandardErrorIsConsole() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int StandardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info {};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

namespace {
void (*volatile interruptCallback)() = nullptr;
BOOL WINAPI OnConsoleControl(DWORD event) {
  // TRUE keeps the event from the default handler, which would end the process. Other events, such
  // as the closing of the console, are passed on with FALSE.
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && interruptCallback) {
    interruptCallback();
    return TRUE;
  }
  return FALSE;
}
}  // namespace

void CatchInterrupt(bool on, void (*onInterrupt)()) {
  // Set before the handler is added, so the first event already finds its callback.
  interruptCallback = on ? onInterrupt : nullptr;
  ::SetConsoleCtrlHandler(OnConsoleControl, on ? TRUE : FALSE);
}

void* LoadLibraryAt(const std::wstring& path, Error& error) {
  error = 0;
  // With this flag Windows looks for the library's own dependencies in the library's folder and
  // not in the program's; it is meant for an absolute path.
  HMODULE m = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!m) error = Last();
  return reinterpret_cast<void*>(m);
}

void* Symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

std::wstring ModulePath(const void* address) {
  // Stays null when no address is given, which GetModuleFileNameW takes as the running program.
  // The lookup by address does not raise the module's reference count, so nothing has to be freed.
  HMODULE m = nullptr;
  if (address && !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       static_cast<LPCWSTR>(address), &m))
    return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(m, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result as long as the buffer means the path was cut off, so the buffer is doubled, from
    // 260 to 520 and so on, and the call repeated.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

char16_t MapCase(char16_t c, bool lower) {
  wchar_t in = static_cast<wchar_t>(c), out = in;
  const DWORD how = lower ? LCMAP_LOWERCASE : LCMAP_UPPERCASE;
  // The invariant locale makes the result independent of the user's language settings. A unit that
  // cannot be mapped to exactly one unit is returned unchanged.
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, how, &in, 1, &out, 1, nullptr, nullptr, 0) != 1) return c;
  return static_cast<char16_t>(out);
}

}  // namespace nuvwin
