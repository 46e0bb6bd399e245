// NUVHostConsole.cpp
#include "NUVHostConsole.h"

#include "NUVHostRequest.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "NUVApplication.h"
#include "NUVDlgDialog.h"
#include "NUVDLNameRegistry.h"
#include "NUVDlgNotify.h"
#include "NUVEnv.h"
#include "NUVFolderWatch.h"
#include "NUVHostCommandTable.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostLineEditor.h"
#include "NUVHostProgress.h"
#include "NUVPrintable.h"
#include "NUVProcess.h"
#include "NUVRelease.h"

namespace {

// No window a person sees is shown (the host's frames are none).
bool NoWindowShown() {
  for (NUVDlgDialog* window : NUVDlgDialog::GetShownWindows())
    if (!window->IsApplicationFrame()) return false;
  return true;
}

// The input ended with windows a command left shown: each gets the person's Cancel.
void CancelShownWindows() {
  // References are gathered before the first Cancel, because one window's Cancel may close others;
  // a window gone by its turn gives null from Get and is skipped.
  std::vector<NUVCommandRef> shown;
  for (NUVDlgDialog* window : NUVDlgDialog::GetShownWindows())
    if (!window->IsApplicationFrame()) shown.emplace_back(window);
  for (const NUVCommandRef& window : shown)
    if (const NUVCommand* alive = window.Get()) static_cast<NUVDlgDialog*>(const_cast<NUVCommand*>(alive))->UserPressCancel();
  if (NUVApplication* app = NUVApplication::MainApplication()) app->ProcessDelayedDestructions();
}

// The input ended: every request still open ends as the person's Cancel would end it, the same for
// every kind of request (it says so and chooses nothing).
void CancelOpenRequests() {
  std::vector<NUVCommandRef> open;  // each one's end may close others
  for (NUVHostRequest* request : NUVHostRequest::OpenRequests()) open.emplace_back(request);
  for (const NUVCommandRef& request : open)
    if (const NUVCommand* alive = request.Get())
      static_cast<NUVHostRequest*>(const_cast<NUVCommand*>(alive))->CancelIfOpen();
}

// A group points to its command array and does not own it, so the array must live as long as the
// program uses the table.
struct Group {
  const char* title;
  const NUVHostConsoleCommand* commands;
  std::size_t count;
};

std::vector<Group>& Groups() {
  // Group objects in other source files register during static initialization, whose order across
  // files is not fixed; a static inside the function is built on first use, so it is there for
  // whichever comes first.
  static std::vector<Group> groups;
  return groups;
}

const NUVHostConsoleCommand* FindCommand(const std::string& name) {
  // With duplicate names the first group registered wins. The answer points into the group's own
  // array, so it stays valid when the vector of groups grows.
  for (const Group& g : Groups())
    for (std::size_t i = 0; i < g.count; ++i)
      if (name == g.commands[i].name) return &g.commands[i];
  return nullptr;
}

// The carriage return counts as blank so that lines ending in CR LF split the same way as those
// ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The most arguments a command's usage allows: one a word of the usage ("[ctrl|shift]" is one);
// any number when a word ends with "..." or names an option ("--"): such a command reads its
// arguments itself.
std::size_t MostArguments(const char* usage, bool& unlimited) {
  unlimited = false;
  std::size_t words = 0;
  const std::string text = usage ? usage : "";
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    if (word.size() >= 3 && word.compare(word.size() - 3, 3, "...") == 0) unlimited = true;
    if (word.find("--") != std::string::npos) unlimited = true;
    // "[N]" gives 1 and an empty usage 0; "TEXT..." also counts as one word but sets unlimited,
    // and the caller then ignores the count.
    ++words;
    i = end;
  }
  return words;
}

NUVHostConsoleFallback& Fallback() {
  // Null until SetFallback is called; Execute then reports a word it does not find as unknown.
  static NUVHostConsoleFallback fallback = nullptr;
  return fallback;
}

const char* ButtonName(int button) {
  switch (button) {
    case NUVDlgNotify::OKButton: return "OK";
    case NUVDlgNotify::CancelButton: return "Cancel";
    case NUVDlgNotify::YesButton: return "Yes";
    case NUVDlgNotify::NoButton: return "No";
  }
  return "?";
}

}  // namespace

// Shows each blocking box as text and answers it for the console.
class NUVHostConsoleModal : public NUVModalHandler {
public:
  explicit NUVHostConsoleModal(NUVHostConsole& console) : console_(console) {}
  int Answer(const NUVModalBox& box) override {
    // A box that comes without its dialog object is offered with OK alone.
    std::vector<int> buttons = box.box ? box.box->GetButtons() : std::vector<int>{NUVDlgNotify::OKButton};
    std::string offered;
    for (int b : buttons) offered += " " + std::to_string(b) + " " + ButtonName(b);
    std::printf("[message box %s] %s\n%s\n[buttons:%s]\n", box.key.c_str(), NUVEscapedText(box.title).c_str(),
                NUVEscapedLines(box.text.ConvertToChar()).c_str(), offered.c_str());
    // Zero means no answer yet, which works because the button numbers start at 1.
    int answer = 0;
    // Queued answers go first, even at a terminal, and each serves one box in the order queued.
    if (!console_.answers_.empty()) {
      answer = console_.answers_.front();
      console_.answers_.erase(console_.answers_.begin());
    } else if (console_.Interactive() && console_.Input()) {
      std::string line;
      while (!answer) {
        // The end of input leaves the answer at zero, so the default below applies. The false
        // keeps answers out of the remembered command lines.
        if (!console_.NextLine(*console_.Input(), "answer>", line, false)) break;
        // An answer uses up a line of input, so it is counted to keep the line numbers of later
        // errors right.
        ++console_.line_;
        for (int b : buttons)
          if (line == std::to_string(b) || line == ButtonName(b)) answer = b;
      }
    }
    if (!answer) {  // as the toolkit answers without a handler
      // OK alone gives OK; OK and Cancel give Cancel; Yes, No and Cancel give No, since No is
      // preferred wherever it is offered.
      bool okOnly = buttons.size() == 1 && buttons[0] == NUVDlgNotify::OKButton;
      answer = okOnly ? NUVDlgNotify::OKButton : NUVDlgNotify::CancelButton;
      for (int b : buttons)
        if (!okOnly && b == NUVDlgNotify::NoButton) answer = b;
    }
    std::printf("[answered %s]\n", ButtonName(answer));
    return answer;
  }

private:
  NUVHostConsole& console_;
};

// As an event loop does while the person reads the screen: idle notifications until no handler
// asks for more (bounded), then the windows whose destruction was requested go.
void NUVHostConsole::Settle() {
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return;
  // The bound of 32 rounds keeps a handler that asks for more each time from holding up the prompt
  // for good.
  for (int i = 0; i < 32 && app->FireIdleNotification() > 0; ++i) {
  }
  app->ProcessDelayedDestructions();
}

void NUVHostConsole::SetFallback(NUVHostConsoleFallback fallback) { Fallback() = fallback; }

NUVHostConsoleGroup::NUVHostConsoleGroup(const char* title, const NUVHostConsoleCommand* commands, std::size_t count) {
  Groups().push_back({title, commands, count});
}

NUVHostConsole::NUVHostConsole(const NUVHostOptions& options) : options_(options) {
  modal_ = new NUVHostConsoleModal(*this);
  // The handler in place before is kept for the destructor to restore; without an application
  // nothing is installed.
  if (NUVApplication* app = NUVApplication::MainApplication()) previousModal_ = app->SetModalHandler(modal_);
}

NUVHostConsole::~NUVHostConsole() {
  // The old handler goes back before ours is deleted, so the application does not keep a pointer
  // to a freed object.
  if (NUVApplication* app = NUVApplication::MainApplication()) app->SetModalHandler(previousModal_);
  delete modal_;
}

bool NUVHostConsole::Split(const std::string& line, NUVHostArgs& words, std::string& reason) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    // Only a # that begins the first word starts a comment: in "echo #1" the second word is "#1".
    if (words.empty() && line[i] == '#') break;  // a comment line
    std::string word;
    // Quotes may open and close in the middle of a word: a"b c"d is the single word "ab cd", and
    // "" alone gives an empty word.
    while (i < line.size() && !IsBlank(line[i])) {
      if (line[i] != '"') {
        word += line[i++];
        continue;
      }
      ++i;  // an opening quote: up to the closing one
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Inside quotes a backslash is dropped only before a quote or another backslash. "C:\dir"
        // keeps its backslash, while "C:\dir\" has its last quote escaped and ends as
        // unterminated.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) {
        reason = "unterminated quote";
        return false;
      }
    }
    words.push_back(word);
  }
  return true;
}

std::string NUVHostConsole::Help() {
  std::string help;
  for (const Group& g : Groups()) {
    help += std::string(g.title) + ":\n";
    for (std::size_t i = 0; i < g.count; ++i) {
      const NUVHostConsoleCommand& c = g.commands[i];
      std::string head = "  " + std::string(c.name) + (c.usage && *c.usage ? " " + std::string(c.usage) : "");
      // Summaries start at column 30: a head of 29 characters gets one blank, and one of 30 or
      // more stands on a line of its own.
      if (head.size() < 30) head.resize(30, ' '); else head += "\n" + std::string(30, ' ');
      help += NUVHostWrap(head, c.summary, 30);
    }
  }
  return help;
}

int NUVHostConsole::Fail(const std::string& reason) {
  reason_ = reason;
  return 1;
}

int NUVHostConsole::Execute(const NUVHostArgs& words) {
  reason_.clear();
  // The words must not be empty; both callers skip blank and comment lines first.
  const NUVHostConsoleCommand* command = FindCommand(words[0]);
  int status = 0;
  if (command) {
    bool unlimited = false;
    const std::size_t most = MostArguments(command->usage, unlimited);
    // The command word is not an argument, hence the minus one. For "quit now" the usage allows 0,
    // so words[1] is reported: "unexpected argument now (usage: quit)".
    if (!unlimited && words.size() - 1 > most) {
      const std::string usage = std::string(command->name) + (command->usage && *command->usage ? " " + std::string(command->usage) : "");
      reason_ = "unexpected argument " + words[most + 1] + " (usage: " + usage + ")";
      return 1;
    }
    status = command->run(*this, words);
  } else {
    // A negative status from the fallback means the word is not its either, and is kept apart from
    // a failure so that the caller can say "unknown command".
    status = Fallback() ? Fallback()(*this, words) : -1;
    if (status < 0) return -1;
  }
  // The command's output is flushed before the caller writes an error to stderr, so the two appear
  // in order.
  NUVHostFlushOutput();
  if (status == 0) return 0;
  // A reason set through Fail is kept; a command that only returned a status such as 2 gets "NAME
  // failed (status 2)".
  if (reason_.empty()) reason_ = words[0] + " failed (status " + std::to_string(status) + ")";
  return 1;
}

int NUVHostConsole::Run(std::istream& in, bool interactive) {
  interactive_ = interactive;
  input_ = &in;
  if (interactive)
    std::printf("nuvhost console: type help for the commands, quit or end of input to leave.\n");
  // The line editor serves only the real standard input at a terminal; another interactive stream
  // gets a plain prompt and getline.
  if (interactive && &in == &std::cin && NUVStandardInputIsTerminal()) {
    editor_ = new NUVHostLineEditor(NUVHomeFolder() + "/console-history");
    // The completer holds this console's pointer, so the editor must not outlive it; it is deleted
    // before Run returns.
    editor_->SetCompleter([this](const std::string& before, const std::string& word) { return Completions(before, word); });
  }
  std::string line;
  line_ = 0;
  // Both ends are tested before each read, so after quit, or once the last window is gone, no
  // further line is waited for.
  while (!quit_ && !(forWindows_ && NoWindowShown())) {
    if (!NextLine(in, "nuvhost> ", line, true)) break;
    // The number is taken before the command runs, because answers to message boxes advance line_
    // and an error must name the command's own line.
    const int number = ++line_;
    NUVHostArgs words;
    std::string reason;
    if (!Split(line, words, reason)) {
      std::fprintf(stderr, "error: line %d: %s\n", number, reason.c_str());
      continue;
    }
    if (words.empty()) continue;
    int status = 0;
    {
      NUVHostProgressScope progress;  // the command and the idle work it leaves
      status = Execute(words);
      if (interactive) Settle();
    }
    if (status < 0)
      std::fprintf(stderr, "error: line %d: unknown command %s (type help)\n", number, words[0].c_str());
    else if (status > 0)
      std::fprintf(stderr, "error: line %d: %s\n", number, reason_.c_str());
  }
  if (interactive) std::printf("\n");
  delete editor_;
  editor_ = nullptr;
  // Input is cleared before the requests and windows are cancelled: a message box raised by that
  // takes a queued or default answer and does not read a stream that may have ended.
  input_ = nullptr;
  CancelOpenRequests();
  if (forWindows_) CancelShownWindows();
  NUVHostCloseAllWindows();
  return 0;
}

namespace {

// The options a console command's usage names ("[--files]"): each "--" word, up to a character
// that cannot be part of it.
void AddUsageOptions(const char* usage, std::vector<std::string>& out) {
  const std::string text = usage ? usage : "";
  // The search resumes just past the two dashes found. In "[--files]" the name runs from index 1
  // up to the bracket at 8, giving "--files".
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    // Two dashes with no name after them are no option and are left out.
    if (end > at + 2) out.push_back(text.substr(at, end - at));
  }
}

void AddDLNames(std::vector<std::string>& out) {
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  const HRESULT rc = NUVGetDLNameList(nullptr, nullptr, count, names);
  // The list is handed to its owner before the result is checked, so the early return on failure
  // passes through the owner too.
  NUVOwnedStrings owned(count, names);
  if (FAILED(rc)) return;
  for (unsigned int i = 0; i < count; ++i)
    if (names[i]) out.push_back(names[i]->ConvertToChar());
}

}  // namespace

std::vector<std::string> NUVHostConsole::Completions(const std::string& before, const std::string& word) {
  NUVHostArgs words;
  std::string reason;
  // While a quote is still open before the cursor, nothing is offered.
  if (!Split(before, words, reason)) return {};
  std::vector<std::string> out;
  const std::vector<NUVHostCommand> table = NUVHostCommandTable(options_, true);
  if (words.empty()) {
    for (const Group& g : Groups())
      for (std::size_t i = 0; i < g.count; ++i) out.push_back(g.commands[i].name);
    // Only the first word of a name is offered here, so "dlnames list" and "dlnames add" each
    // enter "dlnames"; repeats are not removed.
    for (const NUVHostCommand& c : table) out.push_back(c.name.substr(0, c.name.find(' ')));
    return out;
  }
  // The console's own commands are looked up before nuvhost's table, the same precedence as in
  // Execute.
  if (const NUVHostConsoleCommand* command = FindCommand(words[0])) {
    if (word.rfind("-", 0) == 0) AddUsageOptions(command->usage, out);
    else out = NUVHostActiveWindowKeys();
    return out;
  }
  std::size_t nameWords = 0;
  bool group = false;
  const NUVHostCommand* command = NUVHostFindCommand(table, words, nameWords, group);
  if (!command) {
    if (group && words.size() == 1)  // the subcommands of the group
      for (const NUVHostCommand& c : table)
        if (c.name.rfind(words[0] + " ", 0) == 0) out.push_back(c.name.substr(words[0].size() + 1));
    return out;
  }
  if (word.rfind("-", 0) == 0) {
    for (const NUVHostOption& o : command->options) out.push_back(o.name);
    out.push_back("--help");
  } else {
    AddDLNames(out);
  }
  return out;
}

bool NUVHostConsole::NextLine(std::istream& in, const char* prompt, std::string& line, bool rememberIt) {
  NUVBeginFolderWatches();  // the folders shown are followed while the person types
  // The editor is given the prompt, so it must not be printed here as well.
  if (editor_) return editor_->ReadLine(prompt, line, rememberIt);
  if (interactive_) {
    std::fputs(prompt, stdout);
    NUVHostFlushOutput();
  }
  // A last line without a line break still counts; false comes only when nothing more could be
  // read.
  return static_cast<bool>(std::getline(in, line));
}

bool NUVHostConsole::OpenScript(const std::string& path, std::ifstream& in) {
  in.open(path);
  if (in) return true;
  std::fprintf(stderr, "nuvhost: cannot read script %s\n", path.c_str());
  return false;
}

int NUVHostConsole::RunScript(const std::string& path) {
  std::ifstream in;
  if (!OpenScript(path, in)) return 2;
  return RunScript(path, in);
}

int NUVHostConsole::RunScript(const std::string& path, std::istream& in) {
  // A script has no one to ask: with no input set, message boxes take queued or default answers
  // and never consume the script's next line as a reply.
  interactive_ = false;
  input_ = nullptr;
  std::string line;
  int number = 0;
  // The comma runs the folder watches before each read while getline alone decides whether the
  // loop goes on; quit is tested first, so the line after it is not read.
  while (!quit_ && (NUVBeginFolderWatches(), std::getline(in, line))) {
    ++number;
    NUVHostArgs words;
    std::string reason;
    int status = 0;
    if (!Split(line, words, reason)) {
      status = 1;
    } else if (words.empty()) {
      continue;
    } else {
      // Unlike Run, no Settle follows the command, so pending idle work is not run between the
      // lines of a script.
      status = Execute(words);
      if (status < 0) reason = "unknown command " + words[0];
      if (status > 0) reason = reason_;
    }
    if (status != 0) {
      std::fprintf(stderr, "nuvhost: %s:%d: %s\n", path.c_str(), number, reason.c_str());
      NUVHostCloseAllWindows();
      return 1;
    }
  }
  CancelOpenRequests();
  NUVHostCloseAllWindows();
  return 0;
}
