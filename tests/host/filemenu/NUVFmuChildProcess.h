// NUVFmuChildProcess.h
// Runs a step in another process, so a test sees what a later session of the host would read.
#pragma once
#include <string>
#include <vector>
#ifdef _WIN32
#include <thread>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

// A step of another session: text arguments in, its exit status out (0 when all went well).
using NUVChildStep = int (*)(const std::vector<std::string>& args);

// Defines a step another process can run: NUV_CHILD_STEP(Name) { ... uses args ... }. On Windows the
// test program starts again to run it and finds it by its name.
#ifdef _WIN32
#define NUV_CHILD_STEP(name)                                                                   \
  int name(const std::vector<std::string>& args);                                              \
  [[maybe_unused]] const bool name##Registered = nuvtest::windows::RegisterChildStep(#name, name); \
  int name(const std::vector<std::string>& args)
#else
#define NUV_CHILD_STEP(name) int name(const std::vector<std::string>& args)
#endif

// Runs step with args in another process and answers its exit status (the step's answer), -1 when it
// did not end normally. On POSIX systems the child is forked and ends with _exit, so nothing of the
// parent is flushed or destroyed twice.
inline int RunInChildProcess(NUVChildStep step, const std::vector<std::string>& args = {}) {
#ifdef _WIN32
  return nuvtest::windows::RunChildStep(step, args);
#else
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(step(args));
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
#endif
}

// Runs step once for each list of arguments, all processes at the same time; their exit statuses.
inline std::vector<int> RunInChildProcesses(NUVChildStep step, const std::vector<std::vector<std::string>>& argsOfEach) {
  std::vector<int> statuses(argsOfEach.size(), -1);
#ifdef _WIN32
  std::vector<std::thread> waiting;
  for (std::size_t i = 0; i < argsOfEach.size(); ++i)
    waiting.emplace_back([&, i] { statuses[i] = nuvtest::windows::RunChildStep(step, argsOfEach[i]); });
  for (std::thread& t : waiting) t.join();
#else
  std::vector<pid_t> children;
  for (const std::vector<std::string>& args : argsOfEach) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(step(args));
    children.push_back(pid);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    if (children[i] > 0 && ::waitpid(children[i], &status, 0) == children[i] && WIFEXITED(status))
      statuses[i] = WEXITSTATUS(status);
  }
#endif
  return statuses;
}
