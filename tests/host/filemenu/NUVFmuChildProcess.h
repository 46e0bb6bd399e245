// NUVFmuChildProcess.h
// Runs a step in another process, so a test sees what a later session of the host would read.
#pragma once
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child and answers its exit status (body's answer), -1 when it did not end
// normally. The child ends with _exit, so nothing of the parent is flushed or destroyed twice.
inline int RunInChildProcess(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
