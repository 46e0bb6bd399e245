// NUVHostLineEditor.cpp
#include "NUVHostLineEditor.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <unistd.h>

#ifdef NUV_HAVE_LIBEDIT
#include <cwchar>
#include <histedit.h>
#endif

namespace {

volatile std::sig_atomic_t interrupted = 0;
sigset_t waitingMask;  // the signal mask while waiting for a key: Ctrl-C lets go of the wait

void OnInterrupt(int) { interrupted = 1; }

#ifdef NUV_HAVE_LIBEDIT
std::string currentPrompt;

const char* Prompt(EditLine*) { return currentPrompt.c_str(); }

// One byte of the terminal as the editor reads it; -1 when Ctrl-C interrupted the wait for it,
// which cancels the line. Ctrl-C is blocked but while waiting for a key, so none is missed.
int ReadCharacter(EditLine*, wchar_t* c) {
  for (;;) {
    if (interrupted) return -1;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::ppoll(&input, 1, nullptr, &waitingMask) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    char byte = 0;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) {
      *c = static_cast<wchar_t>(static_cast<unsigned char>(byte));
      return 1;
    }
    if (n == 0) return 0;
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}
#endif

// Forgets a Ctrl-C pressed while no line was being typed (during a command).
void ForgetPendingInterrupt() {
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

}  // namespace

struct NUVHostLineEditor::State {
  std::string historyFile;
  struct sigaction previous {};
  sigset_t previousMask;
#ifdef NUV_HAVE_LIBEDIT
  EditLine* editor = nullptr;
  History* history = nullptr;
#endif
};

NUVHostLineEditor::NUVHostLineEditor(const std::string& historyFile) : state_(new State) {
  state_->historyFile = historyFile;
  // Ctrl-C interrupts the reading of a line (no restart) and leaves the process running.
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(SIGINT, &action, &state_->previous);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  ::sigprocmask(SIG_BLOCK, &blocked, &state_->previousMask);
  waitingMask = state_->previousMask;
  sigdelset(&waitingMask, SIGINT);
#ifdef NUV_HAVE_LIBEDIT
  state_->history = history_init();
  HistEvent event;
  history(state_->history, &event, H_SETSIZE, 1000);
  history(state_->history, &event, H_SETUNIQUE, 1);
  history(state_->history, &event, H_LOAD, historyFile.c_str());  // none yet: an empty history
  state_->editor = el_init("nuvhost", stdin, stdout, stderr);
  el_set(state_->editor, EL_EDITOR, "emacs");
  el_set(state_->editor, EL_PROMPT, &Prompt);
  el_set(state_->editor, EL_HIST, history, state_->history);
  el_set(state_->editor, EL_GETCFN, &ReadCharacter);
  el_source(state_->editor, nullptr);  // the person's ~/.editrc
#endif
}

NUVHostLineEditor::~NUVHostLineEditor() {
#ifdef NUV_HAVE_LIBEDIT
  el_end(state_->editor);
  history_end(state_->history);
#endif
  ForgetPendingInterrupt();
  ::sigprocmask(SIG_SETMASK, &state_->previousMask, nullptr);
  ::sigaction(SIGINT, &state_->previous, nullptr);
  delete state_;
}

bool NUVHostLineEditor::ReadLine(const char* prompt, std::string& line, bool rememberIt) {
#ifdef NUV_HAVE_LIBEDIT
  currentPrompt = prompt ? prompt : "";
  for (;;) {
    ForgetPendingInterrupt();
    int count = 0;
    const char* text = el_gets(state_->editor, &count);
    if (!text) {
      if (!interrupted) return false;  // the end of input
      std::fputs("\n", stdout);       // Ctrl-C: the line is dropped, a new prompt follows
      el_reset(state_->editor);
      continue;
    }
    line.assign(text, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (rememberIt && line.find_first_not_of(" \t") != std::string::npos) {
      HistEvent event;
      history(state_->history, &event, H_ENTER, line.c_str());
      history(state_->history, &event, H_SAVE, state_->historyFile.c_str());
    }
    return true;
  }
#else
  (void)rememberIt;
  std::fputs(prompt ? prompt : "", stdout);
  std::fflush(stdout);
  ForgetPendingInterrupt();
  return static_cast<bool>(std::getline(std::cin, line));
#endif
}
