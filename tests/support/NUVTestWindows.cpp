// NUVTestWindows.cpp
// The tests' POSIX calls and the running of programs on Windows. Includes no host header: <windows.h>
// has a result type and macros of its own.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>

#include "NUVTestSupport.h"
#include "NUVTestWindows.h"

namespace {


std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// One argument of a command line, quoted as the C runtime reads it back.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') { ++backslashes; continue; }
    if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::string Slurp(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

HANDLE Inheritable(const std::wstring& path, bool write) {
  SECURITY_ATTRIBUTES sa {sizeof sa, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

}  // namespace

namespace {

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> env;
  wchar_t* block = ::GetEnvironmentStringsW();
  for (const wchar_t* e = block; e && *e; e += std::wcslen(e) + 1) {
    const wchar_t* eq = std::wcschr(e + 1, L'=');  // names such as "=C:" begin with '='
    if (eq) env.emplace(Narrow(std::wstring(e, eq)), Narrow(eq + 1));
  }
  if (block) ::FreeEnvironmentStringsW(block);
  return env;
}

}  // namespace

int setenv(const char* name, const char* value, int overwrite) {
  if (!name || !*name || std::strchr(name, '=') || !value) return -1;
  if (!overwrite && std::getenv(name)) return 0;
  // The C runtime's copy (getenv) and the process's (what programs started from here inherit).
  ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
  return ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str()) ? 0 : -1;
}

int unsetenv(const char* name) {
  if (!name || !*name) return -1;
  ::_wputenv_s(Wide(name).c_str(), L"");
  ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
  return 0;
}

char* mkdtemp(char* templ) {
  const std::size_t n = templ ? std::strlen(templ) : 0;
  if (n < 6 || std::strcmp(templ + n - 6, "XXXXXX") != 0) return nullptr;
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned long long v = seed + static_cast<unsigned long long>(attempt) * 7919u;
    for (std::size_t i = n - 6; i < n; ++i, v /= 36) templ[i] = digits[v % 36];
    if (::CreateDirectoryW(Wide(templ).c_str(), nullptr)) return templ;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

namespace nuvtest::windows {

ProcessResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& env) {
  ProcessResult result;
  std::string exe = program;
  const std::size_t slash = exe.find_last_of("/\\");
  if (exe.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) exe += ".exe";

  const char* root = std::getenv("NUV_TEST_ROOT");
  std::string templ = std::string(root && *root ? root : NUV_TEST_ROOT) + "/run-XXXXXX";
  if (!::mkdtemp(templ.data())) return result;
  const std::string folder = templ;
  const std::wstring inPath = Wide(folder + "/in"), outPath = Wide(folder + "/out"), errPath = Wide(folder + "/err");
  { std::ofstream(inPath.c_str(), std::ios::binary) << input; }

  std::wstring command = Quoted(Wide(exe));
  for (const std::string& a : args) command += L" " + Quoted(Wide(a));

  std::map<std::string, std::string> vars = Environment();
  for (const std::string& e : env) {
    const std::size_t eq = e.find('=');
    if (eq != std::string::npos) vars[e.substr(0, eq)] = e.substr(eq + 1);
  }
  std::wstring block;
  for (const auto& [name, value] : vars) block += Wide(name) + L"=" + Wide(value) + L'\0';
  block += L'\0';

  HANDLE in = Inheritable(inPath, false), out = Inheritable(outPath, true), err = Inheritable(errPath, true);
  STARTUPINFOW si {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi {};
  const BOOL started = ::CreateProcessW(Wide(exe).c_str(), command.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &si, &pi);
  ::CloseHandle(in);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (started) {
    if (::WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 124);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    result.status = static_cast<int>(code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
  } else {
    result.err = "cannot start " + exe + ": error " + std::to_string(::GetLastError());
  }
  RemoveTree(folder);
  return result;
}

bool ResizeSparse(const std::string& path, unsigned long long size) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool done = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr) &&
                    ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  return done;
}

}  // namespace nuvtest::windows
