// NUVHostLineEditor.h
// Reads the console's lines from a person at a terminal: line editing and a history that is kept
// in a file of the workspace and recalled with the arrow keys; Ctrl-C cancels the line being typed,
// not the session (the terminal's keys and Ctrl-C come from host/system's NUVTerminal). Without the
// line-editing library it reads plain lines.
#pragma once
#include <string>

class NUVHostLineEditor {
public:
  // historyFile: where the history is read from and kept (one line an entry).
  explicit NUVHostLineEditor(const std::string& historyFile);
  ~NUVHostLineEditor();
  NUVHostLineEditor(const NUVHostLineEditor&) = delete;
  NUVHostLineEditor& operator=(const NUVHostLineEditor&) = delete;

  // The next line typed after prompt, without its end of line; false at the end of input. A line
  // cancelled with Ctrl-C is dropped and a new one is read. rememberIt: the line enters the history.
  bool ReadLine(const char* prompt, std::string& line, bool rememberIt = true);

private:
  struct State;
  State* state_;
};
