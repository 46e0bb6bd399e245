// NUVTerminalUnix.cpp
// The terminal on POSIX systems: SIGINT is blocked but while waiting for a key (ppoll), so a Ctrl-C
// is never lost between a check and the wait.
#include "NUVTerminal.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previousAction {};
sigset_t previousMask;
sigset_t waitingMask;  // the mask while waiting for a key: Ctrl-C lets go of the wait

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

bool NUVStandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

int NUVStandardErrorColumns() {
  winsize size {};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

NUVInterruptCatcher::NUVInterruptCatcher() {
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: the wait for a key ends
  ::sigaction(SIGINT, &action, &previousAction);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  ::sigprocmask(SIG_BLOCK, &blocked, &previousMask);
  waitingMask = previousMask;
  sigdelset(&waitingMask, SIGINT);
  interrupted = 0;
}

NUVInterruptCatcher::~NUVInterruptCatcher() {
  NUVForgetInterrupt();
  ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(SIGINT, &previousAction, nullptr);
}

void NUVForgetInterrupt() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) == 0 && sigismember(&pending, SIGINT)) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGINT);
    const timespec now{0, 0};
    ::sigtimedwait(&only, nullptr, &now);
  }
  interrupted = 0;
}

bool NUVInterrupted() { return interrupted != 0; }

bool NUVTakeInterrupt() {
  sigset_t pending;
  sigemptyset(&pending);
  const bool held = ::sigpending(&pending) == 0 && sigismember(&pending, SIGINT);
  if (!held && !interrupted) return false;
  NUVForgetInterrupt();
  return true;
}

int NUVReadTerminalByte(char& byte) {
  for (;;) {
    if (interrupted) return -1;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::ppoll(&input, 1, nullptr, &waitingMask) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return 1;
    if (n == 0) return 0;
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}
