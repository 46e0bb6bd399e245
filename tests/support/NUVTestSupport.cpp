// NUVTestSupport.cpp
#include "NUVTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <map>

#include "NUVDLNameRegistry.h"
#include "NUVDocEnvSettings.h"
#include "NUVDocumentSession.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDevelFlags.h"
#include "NUVFmuPrivateServices.h"
#include "NUVProgress.h"
#include "NUVRecord.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"
#include "NUVSysCheckFailure.h"
#include "NUVSysPreferenceRepository.h"

#ifndef _WIN32
// Gives workspace tests a folder and environment of their own and afterwards puts the process back
// as it was. KeepStartEnvironment takes a snapshot of the variables, which has to happen after the
// test program has set its own. RestoreProcessState compares against that snapshot; it is called
// by the workspace teardown, once the hooks have run, and by a listener that also covers tests
// without the fixture. The other helpers handle files, DLNames and child processes, whose output
// is collected through pipes.
extern char** environ;
#endif

namespace nuvtest {

namespace {
// The list is built on first use, so a hook can be added even from another file's static
// initialiser.
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

using Environment = std::map<std::string, std::string>;

Environment CurrentEnvironment() {
  Environment env;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    // Splits at the first equals sign, so "A=b=c" becomes name "A" with value "b=c"; an entry
    // without one is skipped.
    if (eq) env.emplace(std::string(*e, static_cast<std::size_t>(eq - *e)), std::string(eq + 1));
  }
  return env;
}

Environment& StartEnvironment() {
  static Environment env;
  return env;
}
bool startEnvironmentKept = false;

void RestoreEnvironment() {
  // Without a snapshot the start map is empty, and the first loop below would unset every
  // variable.
  if (!startEnvironmentKept) return;
  // A copy is compared, because unsetenv and setenv change the environ array while the loops run.
  const Environment now = CurrentEnvironment();
  const Environment& start = StartEnvironment();
  for (const auto& [name, value] : now)
    if (!start.count(name)) ::unsetenv(name.c_str());
  for (const auto& [name, value] : start) {
    auto it = now.find(name);
    if (it == now.end() || it->second != value) ::setenv(name.c_str(), value.c_str(), 1);
  }
}

// Restores the process's state after every test, also those without the workspace fixture.
class StateRestorer : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { RestoreProcessState(); }
};

}  // namespace

void KeepStartEnvironment() {
  StartEnvironment() = CurrentEnvironment();
  // The listener is added on the first call only; a later call just renews the snapshot. The
  // listener list takes ownership of the object.
  if (!startEnvironmentKept) ::testing::UnitTest::GetInstance()->listeners().Append(new StateRestorer);
  startEnvironmentKept = true;
}

void RestoreProcessState() {
  RestoreEnvironment();
  NUVFaultReset();
  NUVDLNameSetCallObserver(nullptr, nullptr);
  NUVSetFolderReadKeepAlive(nullptr);
  NUVResumeFolderReads();
  NUVSetFolderReadWorker(true);
  NUVFmuPrivateServices::ResetCompatibility();
  NUVFmuDevelFlags::SetDLNameNewUI(-1);
  NUVRecord::ResetMain();
  NUVSysCheckFailureReset();
  NUVSettingRepository::ForgetAll();
  NUVSysPreferenceRepository::ForgetAll();
  NUVDocEnvSettings::ForgetModifications();
  NUVDocumentSession::GetSession().CloseAll();
}

void AddTearDownHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

std::string MakeTempFolder(const std::string& prefix) {
  const char* root = std::getenv("NUV_TEST_ROOT");
  // A variable that is set but empty counts as unset, and the path compiled in is used.
  std::string base = root && *root ? root : NUV_TEST_ROOT;
  std::filesystem::create_directories(base);
#ifdef _WIN32
  // A Windows folder is absolute only with its drive: "/work/..." becomes "Z:/work/..." under Wine.
  base = std::filesystem::absolute(base).generic_string();
#endif
  std::string templ = base + "/" + prefix + "-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with its own
  // terminating zero.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    ADD_FAILURE() << "cannot create a temporary folder below " << base << ": " << std::strerror(errno);
    return base;
  }
  return buf.data();
}

// Works through error codes and does not throw on a file system error; the removal is tried even
// when the walk stopped early.
void RemoveTree(const std::string& path) {
  std::error_code ec;
  // Folders made read-only by a test are made writable again first.
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The rights are added before increment descends into the folder, so a folder the owner could
    // not list can be read by the time the walk enters it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps line ends exactly as given, also on Windows; earlier content is dropped.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

HRESULT DefineDLName(const std::string& name, const std::string& folder, const std::string& other,
                     const std::string& parent) {
  const DLNameFolderPair folders = DLNameFolders(folder, other);
  const NUVUnicodeString p(parent.c_str());
  // An empty parent is passed as a null pointer, not as a pointer to an empty string.
  return NUVSetDLNameMultiEx(name.c_str(), folders.unix.c_str(), folders.windows.c_str(), parent.empty() ? nullptr : &p);
}

std::vector<std::string> DLNameNames() {
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVGetDLNameList(nullptr, nullptr, count, names);
  NUVOwnedStrings owned(count, names);
  std::vector<std::string> list;
  for (unsigned int i = 0; i < count; ++i) list.push_back(names[i]->ConvertToChar());
  return list;
}

void SetModifiedTime(const std::string& path, std::time_t seconds) {
  // File times use a clock with its own epoch, so the seconds go through the system clock first.
  const auto at = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds));
  std::filesystem::last_write_time(std::filesystem::u8path(path), at);
}

// An error during the lookup counts as not existing instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::u8path(path), ec);
}

#ifndef _WIN32
void ExecProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer; the program's path takes the first
  // slot, as argv[0].
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  // Reached only when execv failed. _exit skips the exit handlers and stream buffers inherited
  // from the test program, which would otherwise run or be written a second time.
  _exit(127);
}
#endif

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::vector<std::string>& env) {
#ifdef _WIN32
  return windows::Run(program, args, input, env);
#else
  ProcessResult result;
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The originals are closed once duplicated; if the child kept the write end of its own input,
    // it would never see the end of that input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ExecProgram(program, args);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Counts what the child's input pipe has accepted so far. The pipe is non-blocking, so a large
  // input is written in parts and cannot block this loop while the child waits for its output to
  // be read.
  std::size_t written = 0;
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  bool inOpen = true;
  // With no input the pipe is closed at once, and the child reads end of file.
  if (input.empty()) { ::close(in[1]); inOpen = false; }
  bool outOpen = true, errOpen = true;
  char buf[4096];
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    // The array is rebuilt each round from the pipes still open, and -1 marks a closed one. With
    // output closed but errors and input open, errIdx is 0 and inIdx is 1.
    int outIdx = -1, errIdx = -1, inIdx = -1;
    if (outOpen) { fds[n] = {out[0], POLLIN, 0}; outIdx = n++; }
    if (errOpen) { fds[n] = {err[0], POLLIN, 0}; errIdx = n++; }
    if (inOpen) { fds[n] = {in[1], POLLOUT, 0}; inIdx = n++; }
    // Collecting ends on a poll error or after 60 seconds in which no pipe became ready.
    if (::poll(fds, static_cast<nfds_t>(n), 60000) <= 0) break;
    if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = ::write(in[1], input.data() + written, input.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      // Closing after the last byte tells the child its input is complete; a failed write also
      // ends the input.
      if (w < 0 || written >= input.size()) { ::close(in[1]); inOpen = false; }
    }
    // A hang-up still leads to a read, since the pipe may hold unread data; only a read of zero or
    // an error closes the stream.
    if (outIdx >= 0 && (fds[outIdx].revents & (POLLIN | POLLHUP))) {
      ssize_t r = ::read(out[0], buf, sizeof buf);
      if (r > 0) result.out.append(buf, static_cast<std::size_t>(r)); else outOpen = false;
    }
    if (errIdx >= 0 && (fds[errIdx].revents & (POLLIN | POLLHUP))) {
      ssize_t r = ::read(err[0], buf, sizeof buf);
      if (r > 0) result.err.append(buf, static_cast<std::size_t>(r)); else errOpen = false;
    }
  }
  if (inOpen) ::close(in[1]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 3 gives 3; a child ended by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
#endif
}

}  // namespace nuvtest

void NUVWorkspaceTest::SetUp() {
  home_ = nuvtest::MakeTempFolder("ws");
  store_ = home_ + "/dlnames";
  ::setenv("NUV_HOME", home_.c_str(), 1);
  ::setenv("NUV_DLNAME_STORE", store_.c_str(), 1);
  std::string resources = home_ + "/resources";
  std::filesystem::create_directories(resources);
  ::setenv("NUV_RESOURCE_PATH", resources.c_str(), 1);
  ::unsetenv("NUV_SETTINGS_MODE");
  ::unsetenv("NUVReferenceSettingPath");
  ::unsetenv("NUV_FAULT");
  ::unsetenv("NUV_FAULT_CRASH");
  NUVFaultReset();
}

void NUVWorkspaceTest::TearDown() {
  auto& hooks = nuvtest::Hooks();
  // The hooks stay registered after running, so each one runs again at the end of every later
  // workspace test.
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  nuvtest::RestoreProcessState();
  // The folder of a failed test is kept. It lies beside the program's own process folder, not
  // inside it, so main's final removal leaves it alone.
  if (!HasFailure()) nuvtest::RemoveTree(home_);
}

std::string NUVWorkspaceTest::MakeFolder(const std::string& relative) const {
  std::string p = InHome(relative);
  std::filesystem::create_directories(p);
  return p;
}

std::string NUVWorkspaceTest::MakeFile(const std::string& relative, const std::string& content) const {
  std::string p = InHome(relative);
  nuvtest::WriteFile(p, content);
  return p;
}
