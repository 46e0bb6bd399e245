// NUVHostLineEditor.cpp
#include "NUVHostLineEditor.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <type_traits>

#include "NUVTerminal.h"

#ifdef NUV_HAVE_LIBEDIT
#include <langinfo.h>

#include <cwchar>
#include <histedit.h>

#include "NUVProcess.h"
#endif

NUVHostCompletion NUVHostComplete(const std::vector<std::string>& candidates, const std::string& word) {
  std::vector<std::string> matches;
  for (const std::string& c : candidates)
    if (c.size() >= word.size() && c.compare(0, word.size(), word) == 0) matches.push_back(c);
  std::sort(matches.begin(), matches.end());
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  NUVHostCompletion completion;
  if (matches.empty()) return completion;
  if (matches.size() == 1) {
    completion.insert = matches[0].substr(word.size()) + " ";
    return completion;
  }
  // Sorted: what the first and the last share, all share.
  const std::string& first = matches.front();
  const std::string& last = matches.back();
  std::size_t common = word.size();
  while (common < first.size() && common < last.size() && first[common] == last[common]) ++common;
  // Never half a character: back to the start of the UTF-8 sequence the cut falls in.
  while (common > word.size() && common < first.size() && (static_cast<unsigned char>(first[common]) & 0xC0) == 0x80)
    --common;
  completion.insert = first.substr(word.size(), common - word.size());
  if (completion.insert.empty()) completion.shown = matches;
  return completion;
}

namespace {

#ifdef NUV_HAVE_LIBEDIT
// The line-editing library, loaded by its soname when the console first reads from a person at a
// terminal (a command that reads no line does not load it, nor the libraries it needs); null when it
// cannot be loaded: then plain lines are read.
struct EditLibrary {
  decltype(&el_init) init;
  decltype(&el_end) end;
  decltype(&el_reset) reset;
  decltype(&el_gets) gets;
  decltype(&el_set) set;
  decltype(&el_wset) wset;
  decltype(&el_get) get;
  decltype(&el_source) source;
  decltype(&el_line) line;
  decltype(&el_insertstr) insertstr;
  decltype(&history_init) historyInit;
  decltype(&history_end) historyEnd;
  decltype(&::history) historyCall;
};

const EditLibrary* Edit() {
  static const EditLibrary* library = []() -> const EditLibrary* {
    std::string why;
    void* handle = NUVLoadLibrary(NUV_LIBEDIT_FILE_NAME, why);  // never closed
    if (!handle) return nullptr;
    static EditLibrary l;
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(NUVLibrarySymbol(handle, name));
      complete = complete && function;
    };
    find(l.init, "el_init");
    find(l.end, "el_end");
    find(l.reset, "el_reset");
    find(l.gets, "el_gets");
    find(l.set, "el_set");
    find(l.wset, "el_wset");
    find(l.get, "el_get");
    find(l.source, "el_source");
    find(l.line, "el_line");
    find(l.insertstr, "el_insertstr");
    find(l.historyInit, "history_init");
    find(l.historyEnd, "history_end");
    find(l.historyCall, "history");
    return complete ? &l : nullptr;
  }();
  return library;
}

std::string currentPrompt;

const char* Prompt(EditLine*) { return currentPrompt.c_str(); }

// The editor converts between its wide characters and the narrow text of the console through the
// locale's character set: the environment's when it is UTF-8, else C.UTF-8, as the console's texts
// are UTF-8 everywhere.
void UseUTF8CharacterTypes() {
  const char* set = std::setlocale(LC_CTYPE, "");
  if (set && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name)) return;
}

// One character of the terminal as the editor reads it, decoded from its UTF-8 bytes (a byte that
// cannot start or continue a character reads as U+FFFD); -1 when Ctrl-C ended the wait, which
// cancels the line.
int pendingByte = -1;  // a byte read as the continuation of a character that it does not continue

int ReadByte(unsigned char& byte) {
  if (pendingByte >= 0) {
    byte = static_cast<unsigned char>(pendingByte);
    pendingByte = -1;
    return 1;
  }
  char c = 0;
  const int n = NUVReadTerminalByte(c);
  byte = static_cast<unsigned char>(c);
  return n;
}

int ReadCharacter(EditLine*, wchar_t* c) {
  unsigned char byte = 0;
  int n = ReadByte(byte);
  if (n != 1) return n;
  const int more = byte < 0x80 ? 0 : (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) {
    *c = 0xFFFD;
    return 1;
  }
  char32_t code = more == 0 ? byte : byte & (0x3Fu >> more);
  for (int i = 0; i < more; ++i) {
    n = ReadByte(byte);
    if (n != 1) return n;
    if ((byte & 0xC0) != 0x80) {  // the character is cut short: the byte starts the next one
      pendingByte = byte;
      *c = 0xFFFD;
      return 1;
    }
    code = code << 6 | (byte & 0x3Fu);
  }
  const bool valid = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  *c = valid ? static_cast<wchar_t>(code) : static_cast<wchar_t>(0xFFFD);
  return 1;
}

unsigned char CompleteWord(EditLine* editor, int);
#endif

}  // namespace

struct NUVHostLineEditor::State {
  std::string historyFile;
  NUVInterruptCatcher interrupts;  // Ctrl-C ends the wait for a key, not the process
  NUVHostCompleter completer;
#ifdef NUV_HAVE_LIBEDIT
  EditLine* editor = nullptr;
  History* history = nullptr;
#endif
};

#ifdef NUV_HAVE_LIBEDIT
namespace {

// Tab: the word before the cursor completed, or the candidates listed below the line.
unsigned char CompleteWord(EditLine* editor, int) {
  NUVHostCompleter* completer = nullptr;  // set with EL_CLIENTDATA
  const EditLibrary& edit = *Edit();
  edit.get(editor, EL_CLIENTDATA, &completer);
  const LineInfo* info = edit.line(editor);
  if (!completer || !*completer || !info) return CC_ERROR;
  const std::string before(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer));
  const std::size_t start = before.find_last_of(" \t") == std::string::npos ? 0 : before.find_last_of(" \t") + 1;
  const std::string word = before.substr(start);
  const NUVHostCompletion completion = NUVHostComplete((*completer)(before.substr(0, start), word), word);
  if (!completion.insert.empty()) {
    edit.insertstr(editor, completion.insert.c_str());
    return CC_REFRESH;
  }
  if (completion.shown.empty()) return CC_REFRESH_BEEP;
  std::string list = "\n";
  for (const std::string& s : completion.shown) list += s + "  ";
  list += "\n";
  std::fputs(list.c_str(), stdout);
  std::fflush(stdout);
  return CC_REDISPLAY;
}

}  // namespace
#endif

NUVHostLineEditor::NUVHostLineEditor(const std::string& historyFile) : state_(new State) {
  state_->historyFile = historyFile;
#ifdef NUV_HAVE_LIBEDIT
  const EditLibrary* edit = Edit();
  if (!edit) return;  // plain lines
  UseUTF8CharacterTypes();  // before the editor is made: it takes the character set then
  state_->history = edit->historyInit();
  HistEvent event;
  edit->historyCall(state_->history, &event, H_SETSIZE, 1000);
  edit->historyCall(state_->history, &event, H_SETUNIQUE, 1);
  edit->historyCall(state_->history, &event, H_LOAD, historyFile.c_str());  // none yet: an empty history
  state_->editor = edit->init("nuvhost", stdin, stdout, stderr);
  edit->set(state_->editor, EL_EDITOR, "emacs");
  edit->set(state_->editor, EL_PROMPT, &Prompt);
  edit->set(state_->editor, EL_HIST, edit->historyCall, state_->history);
  edit->set(state_->editor, EL_GETCFN, &ReadCharacter);
  edit->set(state_->editor, EL_CLIENTDATA, &state_->completer);
  // Through the wide calls: the narrow ones convert the function's name and help into copies that
  // the editor never frees.
  edit->wset(state_->editor, EL_ADDFN, L"nuvhost-complete", L"complete the word before the cursor", &CompleteWord);
  edit->wset(state_->editor, EL_BIND, L"^I", L"nuvhost-complete", nullptr);
  edit->source(state_->editor, nullptr);  // the person's ~/.editrc
#endif
}

NUVHostLineEditor::~NUVHostLineEditor() {
#ifdef NUV_HAVE_LIBEDIT
  if (state_->editor) Edit()->end(state_->editor);
  if (state_->history) Edit()->historyEnd(state_->history);
#endif
  delete state_;
}

void NUVHostLineEditor::SetCompleter(NUVHostCompleter completer) { state_->completer = std::move(completer); }

bool NUVHostLineEditor::ReadLine(const char* prompt, std::string& line, bool rememberIt) {
#ifdef NUV_HAVE_LIBEDIT
  if (state_->editor) return ReadEditedLine(prompt, line, rememberIt);
#endif
  (void)rememberIt;
  std::fputs(prompt ? prompt : "", stdout);
  std::fflush(stdout);
  NUVForgetInterrupt();
  return static_cast<bool>(std::getline(std::cin, line));
}

bool NUVHostLineEditor::ReadEditedLine(const char* prompt, std::string& line, bool rememberIt) {
#ifdef NUV_HAVE_LIBEDIT
  const EditLibrary& edit = *Edit();
  currentPrompt = prompt ? prompt : "";
  for (;;) {
    NUVForgetInterrupt();  // a Ctrl-C pressed while a command ran cancels nothing
    int count = 0;  // in characters: the text's length is its own
    const char* text = edit.gets(state_->editor, &count);
    if (!text) {
      if (!NUVInterrupted()) return false;  // the end of input
      std::fputs("\n", stdout);            // Ctrl-C: the line is dropped, a new prompt follows
      edit.reset(state_->editor);
      continue;
    }
    line.assign(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (rememberIt && line.find_first_not_of(" \t") != std::string::npos) {
      HistEvent event;
      edit.historyCall(state_->history, &event, H_ENTER, line.c_str());
      edit.historyCall(state_->history, &event, H_SAVE, state_->historyFile.c_str());
    }
    return true;
  }
#else
  (void)prompt, (void)line, (void)rememberIt;
  return false;
#endif
}
