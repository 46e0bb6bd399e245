// NUVHostConsole.h
// The console of nuvhost and its script mode: one command a line, from a person at a terminal or
// from a file. Commands come in groups, each group in its own source file, entered in one table at
// start-up with a NUVHostConsoleGroup object:
//
//   const NUVHostConsoleCommand kWindowCommands[] = {
//       {"show", "[N]", "render the shown windows (or window N) as text", &Show},
//   };
//   const NUVHostConsoleGroup windows("Windows", kWindowCommands);
//
// A command given more arguments than its usage names is refused ("unexpected argument X (usage:
// ...)"): one argument a usage word ("[ctrl|shift]" is one), any number after a word ending in
// "...", and a command whose usage names options ("--") reads its arguments itself.
//
// A line is words separated by blanks; "double quotes" keep blanks inside a word (\" and \\ inside
// quotes); a line starting with # is a comment.
#pragma once
#include <cstddef>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "NUVHostCommands.h"

class NUVHostConsole;

struct NUVHostConsoleCommand {
  const char* name;
  const char* usage;    // the arguments
  const char* summary;  // one line
  // args[0] is the command word. 0: done; otherwise the command failed (it said why with Fail).
  int (*run)(NUVHostConsole& console, const NUVHostArgs& args);
};

class NUVHostConsoleGroup {
public:
  template <std::size_t N>
  NUVHostConsoleGroup(const char* title, const NUVHostConsoleCommand (&commands)[N])
      : NUVHostConsoleGroup(title, commands, N) {}
  NUVHostConsoleGroup(const char* title, const NUVHostConsoleCommand* commands, std::size_t count);
};

// Runs a line whose first word is no console command (the module's tools): the status, or -1 when
// the word is not its either.
using NUVHostConsoleFallback = int (*)(NUVHostConsole& console, const NUVHostArgs& args);

class NUVModalHandler;
class NUVHostLineEditor;

class NUVHostConsole {
public:
  // Answers the blocking message boxes while it lives: with the answers queued by QueueAnswer, else
  // by asking the person at the terminal, else as the toolkit does without a handler.
  explicit NUVHostConsole(const NUVHostOptions& options);
  ~NUVHostConsole();
  NUVHostConsole(const NUVHostConsole&) = delete;
  NUVHostConsole& operator=(const NUVHostConsole&) = delete;

  static void SetFallback(NUVHostConsoleFallback fallback);
  // The button (1 OK, 2 Cancel, 3 Yes, 4 No) that the next message box gets.
  void QueueAnswer(int button) { answers_.push_back(button); }

  // Reads commands from in until its end (prompting when interactive); a failing command is
  // reported with its input line ("error: line N: reason" on stderr) and the console goes on.
  // Answers 0 at the end of input or after "quit".
  int Run(std::istream& in, bool interactive);
  // Runs the commands of a file; the first failing line stops it: "nuvhost: FILE:LINE: reason" on
  // stderr and 1. 2 when the file cannot be read.
  int RunScript(const std::string& path);
  // The same for a script already open: in holds the commands of the file path.
  int RunScript(const std::string& path, std::istream& in);
  // Opens the script at path into in; false (with "nuvhost: cannot read script PATH" on stderr) when
  // it cannot be read.
  static bool OpenScript(const std::string& path, std::ifstream& in);

  // For commands: why the command fails (answers 1, to be returned).
  int Fail(const std::string& reason);
  // Ends the input after this command.
  void Quit() { quit_ = true; }
  // The console of windows a command left open: it ends once none is shown, and at the end of its
  // input it cancels those still shown.
  void ForTheWindowsShown() { forWindows_ = true; }
  const NUVHostOptions& Options() const { return options_; }
  // The input a command may ask questions on (message boxes): null when there is none (scripts).
  std::istream* Input() const { return input_; }
  bool Interactive() const { return interactive_; }
  // After each command of a person at a terminal, and before the windows are shown: pending idle
  // work runs, as in an event loop.
  void Settle();

  // The words of a line; false (with reason) for an unterminated quote.
  static bool Split(const std::string& line, NUVHostArgs& words, std::string& reason);
  // The help text: every group with its commands.
  static std::string Help();
  // What Tab may complete word with after the words of before: a command (the console's and
  // nuvhost's), a subcommand of a group, an option of the command, a widget's key in the active
  // window for the console's commands, and a DLName for nuvhost's.
  std::vector<std::string> Completions(const std::string& before, const std::string& word);

private:
  // 0 done, 1 failed (reason_ says why), -1 unknown command.
  int Execute(const NUVHostArgs& words);
  // The next input line after prompt (shown when interactive), through the line editor at a
  // terminal; false at the end of input.
  bool NextLine(std::istream& in, const char* prompt, std::string& line, bool rememberIt);

  friend class NUVHostConsoleModal;
  NUVHostOptions options_;
  std::vector<int> answers_;
  NUVModalHandler* modal_ = nullptr;
  NUVModalHandler* previousModal_ = nullptr;
  std::string reason_;
  bool quit_ = false;
  bool forWindows_ = false;
  bool interactive_ = false;
  int line_ = 0;  // the input lines read by Run, answers to message boxes included
  std::istream* input_ = nullptr;
  NUVHostLineEditor* editor_ = nullptr;  // at a terminal: line editing and the history
};
