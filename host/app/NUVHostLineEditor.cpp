// NUVHostLineEditor.cpp
#include "NUVHostLineEditor.h"

#include <cstdio>
#include <iostream>

#include "NUVTerminal.h"

#ifdef NUV_HAVE_LIBEDIT
#include <cwchar>
#include <histedit.h>
#endif

namespace {

#ifdef NUV_HAVE_LIBEDIT
std::string currentPrompt;

const char* Prompt(EditLine*) { return currentPrompt.c_str(); }

// One byte of the terminal as the editor reads it; -1 when Ctrl-C ended the wait, which cancels
// the line.
int ReadCharacter(EditLine*, wchar_t* c) {
  char byte = 0;
  const int n = NUVReadTerminalByte(byte);
  if (n == 1) *c = static_cast<wchar_t>(static_cast<unsigned char>(byte));
  return n;
}
#endif

}  // namespace

struct NUVHostLineEditor::State {
  std::string historyFile;
  NUVInterruptCatcher interrupts;  // Ctrl-C ends the wait for a key, not the process
#ifdef NUV_HAVE_LIBEDIT
  EditLine* editor = nullptr;
  History* history = nullptr;
#endif
};

NUVHostLineEditor::NUVHostLineEditor(const std::string& historyFile) : state_(new State) {
  state_->historyFile = historyFile;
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
  delete state_;
}

bool NUVHostLineEditor::ReadLine(const char* prompt, std::string& line, bool rememberIt) {
#ifdef NUV_HAVE_LIBEDIT
  currentPrompt = prompt ? prompt : "";
  for (;;) {
    NUVForgetInterrupt();  // a Ctrl-C pressed while a command ran cancels nothing
    int count = 0;
    const char* text = el_gets(state_->editor, &count);
    if (!text) {
      if (!NUVInterrupted()) return false;  // the end of input
      std::fputs("\n", stdout);            // Ctrl-C: the line is dropped, a new prompt follows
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
  NUVForgetInterrupt();
  return static_cast<bool>(std::getline(std::cin, line));
#endif
}
