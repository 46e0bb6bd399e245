// NUVToolkitTestSupport.cpp
#include "NUVToolkitTestSupport.h"

#include <cstdio>

#include "NUVDialog.h"
#include "NUVDlgRenderText.h"

namespace nuvtest {

// Lets tests run toolkit code without a user. A ScriptedModalHandler installs itself in the
// application on construction, answers each modal box from its list and records it for Transcript.
// The free functions drive idle, watch and delayed-destruction work by hand, and DestroyAllWindows
// clears what a test left behind, as a teardown hook once installed.
ScriptedModalHandler::ScriptedModalHandler(std::vector<int> answers)
    : answers_(std::move(answers)), previous_(NUVApplication::MainApplication()->SetModalHandler(this)) {}

ScriptedModalHandler::~ScriptedModalHandler() {
  // The previous handler is put back only if this one is still installed, so a handler set later
  // is not overwritten.
  if (NUVApplication* app = NUVApplication::MainApplication())
    if (app->GetModalHandler() == this) app->SetModalHandler(previous_);
}

void ScriptedModalHandler::AddAnswers(const std::vector<int>& answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

int ScriptedModalHandler::Answer(const NUVModalBox& box) {
  ModalRecord record;
  record.key = box.key.Str();
  record.style = box.style;
  record.title = box.title.ConvertToChar();
  record.text = box.text.ConvertToChar();
  if (next_ < answers_.size()) {
    record.answer = answers_[next_++];
  } else {
    record.scripted = false;
    // With the script used up, the style decides and the first match wins: 0x00A00000 has both
    // bits set and gives 4.
    record.answer = (box.style & 0x00800000u) ? 4 : (box.style & 0x00200000u) ? 2 : 1;
  }
  boxes_.push_back(record);
  return record.answer;
}

std::string ScriptedModalHandler::Transcript() const {
  std::string out;
  for (const ModalRecord& r : boxes_) {
    char style[32];
    std::snprintf(style, sizeof style, "0x%llx", static_cast<unsigned long long>(r.style));
    out += r.key + " " + style + " " + NUVDlgQuote(r.title) + " " + NUVDlgQuote(r.text) + " -> " +
           std::to_string(r.answer) + (r.scripted ? "" : " (unscripted)") + "\n";
  }
  return out;
}

int FireIdle(int n) {
  int run = 0;
  for (int i = 0; i < n; ++i) run += NUVApplication::MainApplication()->FireIdleNotification();
  return run;
}

int FireWatch() { return NUVApplication::MainApplication()->FireWatchNotification(); }

int ProcessDelayedDestructions() { return NUVApplication::MainApplication()->ProcessDelayedDestructions(); }

void DestroyAllWindows() {
  NUVApplication* app = NUVApplication::MainApplication();
  if (!app) return;
  app->ProcessDelayedDestructions();
  for (;;) {
    // The roots are fetched anew each round, because a deletion may take other windows with it.
    std::vector<NUVDialog*> roots = NUVDialog::GetRootWidgets();
    if (roots.empty()) break;
    delete roots.back();  // the latest first: windows built later often report to earlier ones
    app->ProcessDelayedDestructions();
  }
  app->RemoveAllSubscriptions();  // receivers that were no commands may be gone with the test
}

bool InstallToolkitTearDown() {
  static bool installed = false;
  // Hooks are never removed from the list, so a second registration would run the cleanup twice
  // per test.
  if (!installed) {
    installed = true;
    AddTearDownHook(DestroyAllWindows);
  }
  return true;
}

}  // namespace nuvtest
