// NUVToolkitTestSupport.h
// What toolkit and window tests need beside the workspace fixture: a scripted modal handler that
// records every blocking box and answers from a list, idle notifications on demand, the delayed
// destructions on demand, and a tear-down that leaves no window alive.
#pragma once
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVTestSupport.h"

namespace nuvtest {

// One blocking box as the scripted handler saw it.
struct ModalRecord {
  std::string key;
  std::uint64_t style = 0;
  std::string title;
  std::string text;
  int answer = 0;
  bool scripted = true;  // false when the script had no answer left
};

// Installed for its lifetime: answers the boxes with the given buttons in order
// (NUVDlgNotify::OKButton, CancelButton, YesButton, NoButton), then as the application would
// without a handler (OK for an OK-only box, Cancel or No otherwise).
class ScriptedModalHandler : public NUVModalHandler {
public:
  explicit ScriptedModalHandler(std::vector<int> answers = {});
  ~ScriptedModalHandler() override;
  ScriptedModalHandler(const ScriptedModalHandler&) = delete;
  ScriptedModalHandler& operator=(const ScriptedModalHandler&) = delete;

  void AddAnswers(const std::vector<int>& answers);
  int Answer(const NUVModalBox& box) override;

  const std::vector<ModalRecord>& Boxes() const { return boxes_; }
  // One line per box: key, style, title and text (quoted), the answer.
  std::string Transcript() const;
  void Clear() { boxes_.clear(); }

private:
  std::vector<int> answers_;
  std::size_t next_ = 0;
  std::vector<ModalRecord> boxes_;
  NUVModalHandler* previous_;
};

// Fires n idle notifications of the main application; answers the handlers run in all.
int FireIdle(int n = 1);
// Fires one watch notification of the main application, as the front end's timer does; answers the
// handlers run.
int FireWatch();
// Destroys the commands whose delayed destruction was requested; answers how many.
int ProcessDelayedDestructions();
// Drains the delayed destructions, destroys every widget without parent still alive, the latest
// first, and ends every idle subscription. Runs after the test's own TearDown: a test that holds a widget without parent in a smart
// pointer releases it in its TearDown.
void DestroyAllWindows();

// Registers DestroyAllWindows as a tear-down hook (once per process); every test program that
// includes this header has it.
bool InstallToolkitTearDown();
inline const bool toolkitTearDownInstalled = InstallToolkitTearDown();

}  // namespace nuvtest
