// NUVHostLineEditor.h
// Reads the console's lines from a person at a terminal: line editing and a history that is kept
// in a file of the workspace and recalled with the arrow keys; Tab completes the word being typed;
// Ctrl-C cancels the line being typed, not the session (the terminal's keys and Ctrl-C come from
// host/system's NUVTerminal). The terminal's text is UTF-8 whatever the locale's environment says.
// The line-editing library is loaded when the first editor is made; without it plain lines are
// read.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The words that may stand where word (the text after the last blank before the cursor) is being
// typed, given the line before it; in any order, repeats allowed.
using NUVHostCompleter = std::function<std::vector<std::string>(const std::string& before, const std::string& word)>;

// What Tab does to word given the candidates: the text to add at the cursor (the rest of the one
// candidate that starts with word, then a blank; else the longest start, in whole UTF-8 characters,
// that all those candidates share beyond word) and, when that adds nothing, the candidates to show
// (sorted, without repeats).
struct NUVHostCompletion {
  std::string insert;
  std::vector<std::string> shown;
};
NUVHostCompletion NUVHostComplete(const std::vector<std::string>& candidates, const std::string& word);

class NUVHostLineEditor {
public:
  // historyFile: where the history is read from and kept (one line an entry).
  explicit NUVHostLineEditor(const std::string& historyFile);
  ~NUVHostLineEditor();
  NUVHostLineEditor(const NUVHostLineEditor&) = delete;
  NUVHostLineEditor& operator=(const NUVHostLineEditor&) = delete;

  // What Tab completes with.
  void SetCompleter(NUVHostCompleter completer);

  // The next line typed after prompt, without its end of line; false at the end of input. A line
  // cancelled with Ctrl-C is dropped and a new one is read. rememberIt: the line enters the history.
  bool ReadLine(const char* prompt, std::string& line, bool rememberIt = true);

private:
  // ReadLine through the line-editing library.
  bool ReadEditedLine(const char* prompt, std::string& line, bool rememberIt);

  struct State;
  State* state_;
};
