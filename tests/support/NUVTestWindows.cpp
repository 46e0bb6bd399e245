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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "NUVTestSupport.h"
#include "NUVTestWindows.h"

namespace {


// The first call only measures, the second fills the string. Passing the explicit size keeps a
// terminator out of the result. Empty text returns early because the conversion call treats a
// length of 0 as an error.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// The reverse of Wide, with the same measure-then-fill pair of calls.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// One argument of a command line, quoted as the C runtime reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // Only an empty argument, or one with white space or a quote, needs quoting; a path with
  // backslashes alone passes unchanged.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    // The meaning of backslashes depends on what follows them, so they are counted here and
    // written once the next character is known.
    if (c == L'\\') { ++backslashes; continue; }
    // Before a quote each backslash is doubled and one more escapes the quote: one backslash and a
    // quote become three backslashes and a quote.
    if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// A file that cannot be opened gives an empty string.
std::string Slurp(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

HANDLE Inheritable(const std::wstring& path, bool write) {
  // TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream. For reading, the file must already exist; for writing, it is created or emptied.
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
  // The block is a run of null-terminated strings closed by an empty one, so each step skips a
  // string and its terminator.
  for (const wchar_t* e = block; e && *e; e += std::wcslen(e) + 1) {
    const wchar_t* eq = std::wcschr(e + 1, L'=');  // names such as "=C:" begin with '='
    if (eq) env.emplace(Narrow(std::wstring(e, eq)), Narrow(eq + 1));
  }
  if (block) ::FreeEnvironmentStringsW(block);
  return env;
}

}  // namespace

// Follows the POSIX contract: -1 for a null or empty name, a name containing '=' or a null value,
// and 0 without a change when the variable exists and overwrite is 0.
int setenv(const char* name, const char* value, int overwrite) {
  if (!name || !*name || std::strchr(name, '=') || !value) return -1;
  if (!overwrite && std::getenv(name)) return 0;
  // The C runtime's copy (getenv) and the process's (what programs started from here inherit).
  ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
  return ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str()) ? 0 : -1;
}

// Clears both copies that setenv writes: an empty value removes the name from the C runtime's, a
// null one from the process's.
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
  // Mixing in the process id makes test programs started at the same moment begin with different
  // names.
  unsigned long long seed = ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned long long v = seed + static_cast<unsigned long long>(attempt) * 7919u;
    // Writes six base-36 digits, lowest first: v = 37 gives "bbaaaa".
    for (std::size_t i = n - 6; i < n; ++i, v /= 36) templ[i] = digits[v % 36];
    if (::CreateDirectoryW(Wide(templ).c_str(), nullptr)) return templ;
    // Creating a folder fails if the name is taken, so success means the folder is new. Only a
    // taken name is worth another attempt; a missing parent, for example, would fail each time.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

namespace nuvtest::windows {

namespace {

// Run, with the standard output a pipe nobody reads when outputUnread.
ProcessResult Start(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                    const std::vector<std::string>& env, bool outputUnread) {
  // The program's standard streams are files in a private folder, so nothing has to be drained
  // while it runs; the output is read after it ends. status stays -1 when the program never
  // starts.
  ProcessResult result;
  std::string exe = program;
  const std::size_t slash = exe.find_last_of("/\\");
  // Looks for a dot only after the last separator, so "build.v2/tool" still gets its ".exe".
  if (exe.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) exe += ".exe";

  const char* root = std::getenv("NUV_TEST_ROOT");
  std::string templ = std::string(root && *root ? root : NUV_TEST_ROOT) + "/run-XXXXXX";
  if (!::mkdtemp(templ.data())) return result;
  const std::string folder = templ;
  const std::wstring inPath = Wide(folder + "/in"), outPath = Wide(folder + "/out"), errPath = Wide(folder + "/err");
  { std::ofstream(inPath.c_str(), std::ios::binary) << input; }

  // The program's name comes first because the child reads it as its argument 0.
  std::wstring command = Quoted(Wide(exe));
  for (const std::string& a : args) command += L" " + Quoted(Wide(a));

  std::map<std::string, std::string> vars = Environment();
  for (const std::string& e : env) {
    const std::size_t eq = e.find('=');
    // Splits at the first '=', so the value may contain more of them. An entry here replaces the
    // inherited variable of the same name.
    if (eq != std::string::npos) vars[e.substr(0, eq)] = e.substr(eq + 1);
  }
  // Builds the form CreateProcessW expects: "A=1", null, "B=2", null, and one more null to end the
  // block.
  std::wstring block;
  for (const auto& [name, value] : vars) block += Wide(name) + L"=" + Wide(value) + L'\0';
  block += L'\0';

  HANDLE in = Inheritable(inPath, false), out = Inheritable(outPath, true), err = Inheritable(errPath, true);
  if (outputUnread) {
    ::CloseHandle(out);
    HANDLE reader = nullptr;
    SECURITY_ATTRIBUTES sa {sizeof sa, nullptr, TRUE};
    // The pipe's reader is inheritable as well, so it has to be closed before the process starts.
    // A copy in the child would keep the pipe open and its writes would not fail.
    if (!::CreatePipe(&reader, &out, &sa, 0)) out = INVALID_HANDLE_VALUE;
    if (reader) ::CloseHandle(reader);  // the reader is gone before the first write
  }
  STARTUPINFOW si {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi {};
  // Under Wine on a loaded machine a process start now and then fails with an internal error of the
  // Wine server, not of the program: that start is tried again.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // CreateProcessW may write into the command line, so it gets the string's own buffer. Handle
    // inheritance must be on for the three standard handles to reach the child.
    started = ::CreateProcessW(Wide(exe).c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &si, &pi);
    if (started || ::GetLastError() != ERROR_INTERNAL_ERROR) break;
    ::Sleep(200);
  }
  ::CloseHandle(in);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (started) {
    // A program still running after two minutes is ended with status 124. Termination is
    // asynchronous, so the second wait makes sure the exit code is final.
    if (::WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 124);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    result.status = static_cast<int>(code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // Must come before the folder is removed below.
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
  } else {
    result.err = "cannot start " + exe + ": error " + std::to_string(::GetLastError());
  }
  RemoveTree(folder);
  // The files go once the ended program's handles are closed, which may come a little after its end.
  for (int wait = 0; wait < 200 && ::GetFileAttributesW(Wide(folder).c_str()) != INVALID_FILE_ATTRIBUTES; ++wait) {
    // Tries up to 200 times, 5 ms apart, so about a second in all. Any error other than a folder
    // that is not empty ends the wait.
    if (::RemoveDirectoryW(Wide(folder).c_str()) || ::GetLastError() != ERROR_DIR_NOT_EMPTY) break;
    ::Sleep(5);
  }
  return result;
}

}  // namespace

ProcessResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& env) {
  return Start(program, args, input, env, false);
}

// The result's out is empty, since the program writes to the pipe and not to the output file.
ProcessResult RunWithOutputUnread(const std::string& program, const std::vector<std::string>& args) {
  return Start(program, args, "", {}, true);
}

}  // namespace nuvtest::windows

namespace {

using nuvtest::windows::ChildStep;

// Steps register while statics are initialised, in no fixed order across files; a function-local
// map exists as soon as the first one needs it.
std::map<std::string, ChildStep>& ChildSteps() {
  static std::map<std::string, ChildStep> steps;
  return steps;
}

// The step's name and arguments travel in these variables. A name that is not empty is what turns
// a test program into a step runner.
constexpr const char* kChildStepVariable = "NUV_TEST_CHILD_STEP";
constexpr const char* kChildArgsVariable = "NUV_TEST_CHILD_STEP_ARGS";

// Arguments as hexadecimal digits, each ended by '.': any bytes pass the environment unchanged.
std::string EncodeArgs(const std::vector<std::string>& args) {
  static const char digits[] = "0123456789abcdef";
  // "ab" and an empty argument become "6162.."; no arguments at all give an empty text.
  std::string out;
  for (const std::string& a : args) {
    // The byte is taken as unsigned so that values above 127 still give an index from 0 to 15.
    for (unsigned char c : a) (out += digits[c >> 4]) += digits[c & 15];
    out += '.';
  }
  return out;
}

std::vector<std::string> DecodeArgs(const std::string& text) {
  // Begins with one open argument, and each '.' opens the next, so one unused entry is left at the
  // end and dropped. "6162.." passes through "ab", "", "" and ends as "ab", "".
  std::vector<std::string> args(1);
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '.') { args.emplace_back(); ++i; continue; }
    if (i + 1 >= text.size()) break;
    args.back() += static_cast<char>(value(text[i]) * 16 + value(text[i + 1]));
    i += 2;
  }
  args.pop_back();
  return args;
}

std::string Variable(const char* name) {
  const std::wstring wide = Wide(name);
  const DWORD n = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  // The first call counts the terminator and the second does not, so the resize trims it off.
  value.resize(::GetEnvironmentVariableW(wide.c_str(), value.data(), n));
  return Narrow(value);
}

// In a child started for a step: the environment it was started with (main gives every test program
// a fresh one), put back before the step runs once the program's tests would start.
class ChildStepRunner : public ::testing::EmptyTestEventListener {
public:
  ChildStepRunner(std::string name, std::map<std::string, std::string> env)
      : name_(std::move(name)), env_(std::move(env)) {}
  // GoogleTest calls this from RUN_ALL_TESTS, after main has set its own variables and before the
  // first test. It does not return: the process ends with the step's answer.
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    const auto started = env_.find("HOME");
    // A HOME that differs from the one at start is main's new one, and its parent is the folder
    // main made. It is removed here because _Exit skips main's own removal. An unchanged HOME
    // belongs to the starting test and must stay.
    if (const char* home = std::getenv("HOME"); home && (started == env_.end() || started->second != home)) {
      const std::string root = std::filesystem::path(home).parent_path().string();  // main's fresh folder
      nuvtest::RemoveTree(root);
    }
    for (const auto& [name, value] : Environment())
      if (!env_.count(name)) ::unsetenv(name.c_str());
    // The saved set includes the argument variable, which is read just below.
    for (const auto& [name, value] : env_) ::setenv(name.c_str(), value.c_str(), 1);
    const auto step = ChildSteps().find(name_);
    // 126 tells the caller that no step of that name is registered in this program.
    int status = 126;
    if (step != ChildSteps().end()) status = step->second(DecodeArgs(Variable(kChildArgsVariable)));
    // _Exit does not flush stdio, so without this the step's buffered output would be lost.
    std::fflush(nullptr);
    std::_Exit(status);
  }

private:
  std::string name_;
  std::map<std::string, std::string> env_;
};

// Before main: a program started for a step runs that step instead of its tests.
const bool childStepNoted = [] {
  // This runs before main, so Environment() still holds exactly what the starting test passed on.
  // Without a step name nothing is added and the tests run as usual.
  const std::string name = Variable(kChildStepVariable);
  if (!name.empty())
    ::testing::UnitTest::GetInstance()->listeners().Append(new ChildStepRunner(name, Environment()));
  return true;
}();

}  // namespace

namespace nuvtest::windows {

bool RegisterChildStep(const char* name, ChildStep step) {
  ChildSteps()[name] = step;
  return true;
}

int RunChildStep(ChildStep step, const std::vector<std::string>& args) {
  std::string name;
  // The caller passes the function, the child needs its name. A step that was never registered
  // leaves the name empty and gives -1 below.
  for (const auto& [n, s] : ChildSteps())
    if (s == step) name = n;
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles and
    // the call is repeated.
    if (n < self.size()) { self.resize(n); break; }
    self.resize(self.size() * 2);
  }
  if (name.empty() || self.empty()) return -1;
  const ProcessResult r = Run(Narrow(self), {}, "",
                              {std::string(kChildStepVariable) + "=" + name, std::string(kChildArgsVariable) + "=" + EncodeArgs(args)});
  // The child's output is repeated on this program's own streams, so messages from the step appear
  // in the test's output.
  std::fputs(r.out.c_str(), stdout);
  std::fputs(r.err.c_str(), stderr);
  return r.status;
}

bool ResizeSparse(const std::string& path, unsigned long long size) {
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // The file is marked sparse before its end is moved; otherwise the new length could be given
  // real disk space. The chain stops at the first call that fails.
  const bool done = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr) &&
                    ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  return done;
}

}  // namespace nuvtest::windows
