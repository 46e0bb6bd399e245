// NUVHostRequest.cpp
#include "NUVHostRequest.h"

#include <cstdio>

#include "NUVApplication.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVHostCommands.h"
#include "NUVHostConsole.h"
#include "NUVIFmuDocEnv.h"
#include "NUVPrintable.h"

namespace {

// Carries a request from the moment its dialog is heard to its end. AskDialogBox, Hear and HearAll
// each route the dialog's notifications to OnOK or OnCancel, and those lead to End, which marks
// the request done, quits its console and lets the dialog go. Dialog answers from the box when
// there is one and otherwise from the dialog heard directly, and End picks its way of closing by
// the same test. Settle carries out destructions that were only asked for, so a request may no
// longer exist after it.
constexpr const char* kEnvironment = "NUVFmuDLNameDocEnv";

// A window a tool opened on its own: the host is its father, says what ended it and closes it.
class StandAloneRequest : public NUVHostRequest {
public:
  explicit StandAloneRequest(NUVDlgDialog& window) : NUVHostRequest("HostWindow") { HearAll(window); }

private:
  void OnOK() override { Report("OK: "); }
  void OnCancel() override { Report(""); }
  void Report(const char* what) {
    // HearAll turns everything but OK into OnCancel, so a window that sends OK and then its close
    // arrives here twice; only the first is printed.
    if (Done()) return;
    NUVDlgDialog* window = Dialog();
    std::printf("%sthe window \"%s\" is closed\n", what, window ? NUVEscapedText(window->GetTitle()).c_str() : "");
    End();
  }
  // Nobody keeps this window for later use, so it is destroyed rather than hidden. The destruction
  // is delayed because this runs inside the window's own notification.
  void LetGo(NUVDlgDialog& window) override { window.RequestDelayedDestruction(); }
};

}  // namespace

void NUVHostRequest::HearWindowsOpenedSince(std::size_t before) {
  // Works on a copy of the list, since each request created below is a window itself. With before
  // 2 and four windows, indices 2 and 3 are looked at.
  const std::vector<NUVDlgDialog*> windows = NUVDlgDialog::GetWindows();
  for (std::size_t i = before; i < windows.size(); ++i) {
    NUVDlgDialog* window = windows[i];
    // A window with a parent or father already belongs to someone, and the frame test keeps
    // requests, which mark themselves as application frames, from being heard by another request.
    if (window->GetParent() || window->GetFather() || window->IsApplicationFrame()) continue;
    new StandAloneRequest(*window);  // owned by the toolkit's window list
  }
}

NUVHostRequest::NUVHostRequest(const char* key) : NUVDlgDialog(nullptr, key) {
  SetApplicationFrame();
  SetVisibility(Shown);  // the host's window is up, as the application's frame is
}

NUVHostRequest::~NUVHostRequest() = default;

void NUVHostRequest::Settle() {
  NUVApplication* application = NUVApplication::MainApplication();
  application->FireIdleNotification();
  application->FireIdleNotification();
  // Last, so that destructions asked for during the idle rounds happen in this same call.
  application->ProcessDelayedDestructions();
}

NUVInterfaceRef<NUVIFmuDocEnv> NUVHostRequest::Environment() {
  NUVInterfaceRef<NUVIFmuDocEnv> environment;
  // A success code with an empty reference counts as failure too, so callers need only test the
  // reference.
  if (FAILED(NUVFmuDocEnvManager::ProcessManager().GetEnvironment(NUVUnicodeString(kEnvironment), environment.Out())) ||
      !environment) {
    std::fprintf(stderr, "nuvhost: no factory of the object model handles the environment %s\n", kEnvironment);
    environment.Reset();
  }
  return environment;
}

bool NUVHostRequest::AskDialogBox(NUVIFmuDocEnv& environment, const char* name, int style, NUVDocument* document,
                                  const std::string& what, std::string& reason) {
  if (FAILED(environment.GetDialogBox(this, name, style, box_.Out(), document)) || !box_) {
    // Left empty on failure because Dialog and End choose their path by whether box_ is set.
    box_.Reset();
    reason = "the DLName environment gives no " + what;
    return false;
  }
  NUVDialog* dialog = box_->GetDialog();
  AddAnalyseNotificationCB(dialog, box_->GetOKNotification(),
                           [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { OnOK(); });
  AddAnalyseNotificationCB(dialog, box_->GetCancelNotification(),
                           [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { OnCancel(); });
  return true;
}

void NUVHostRequest::Hear(NUVDlgDialog& dialog) {
  // Hearing the same dialog twice would register the callbacks twice and run OnOK twice for one
  // press.
  if (heard_.Get() == &dialog) return;
  heard_ = NUVCommandRef(&dialog);
  // An existing father or parent is kept; the frame steps in only for a dialog that has neither.
  if (!dialog.GetFather() && !dialog.GetParent()) dialog.SetFather(this);
  AddAnalyseNotificationCB(&dialog, dialog.GetDiaOKNotification(),
                           [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { OnOK(); });
  AddAnalyseNotificationCB(&dialog, dialog.GetDiaCANCELNotification(),
                           [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { OnCancel(); });
  AddAnalyseNotificationCB(&dialog, dialog.GetWindCloseNotification(),
                           [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { OnCancel(); });
}

void NUVHostRequest::HearAll(NUVDlgDialog& window) {
  heard_ = NUVCommandRef(&window);
  window.SetFather(this);
  AddAnalyseNotificationCB(&window, nullptr, [this, &window](NUVCommand*, NUVNotification* notification, NUVCommandClientData) {
    if (notification == window.GetDiaOKNotification()) OnOK();
    else OnCancel();
  });
}

void NUVHostRequest::CancelIfOpen() {
  if (done_) return;
  if (NUVDlgDialog* dialog = Dialog()) {
    // The Cancel or the Settle after it can destroy this request, so the reference is asked before
    // done_ is read again.
    NUVCommandRef self(this);
    dialog->UserPressCancel();
    Settle();
    if (!self.IsAlive()) return;
  }
  if (!done_) OnCancel();  // a dialog that refused its Cancel (or is gone) ends as cancelled all the same
}

std::vector<NUVHostRequest*> NUVHostRequest::OpenRequests() {
  std::vector<NUVHostRequest*> open;
  for (NUVDlgDialog* window : NUVDlgDialog::GetWindows())
    if (auto* request = dynamic_cast<NUVHostRequest*>(window); request && !request->Done()) open.push_back(request);
  return open;
}

NUVDlgDialog* NUVHostRequest::Dialog() const {
  if (box_) return dynamic_cast<NUVDlgDialog*>(box_->GetDialog());
  // The downcast holds because heard_ is only ever set from a NUVDlgDialog, in Hear and HearAll.
  return static_cast<NUVDlgDialog*>(const_cast<NUVCommand*>(heard_.Get()));
}

void NUVHostRequest::End() {
  NUVHostFlushOutput();
  // Set before the dialog is let go, so a notification sent while it closes finds the request
  // already done.
  done_ = true;
  if (console_) console_->Quit();
  if (box_) {
    box_->DestroyDialog();
    box_.Reset();
  } else if (NUVDlgDialog* dialog = Dialog()) {
    LetGo(*dialog);
  }
  SetVisibility(Hidden);  // the request is over: nothing of it is shown any more
}
