// NUVHostSettingsPage.cpp
// nuvhost configure: the settings page of the DLName environment as the host opens it, through the
// environment's configuration request, with a compatibility level below 18 (the configuration
// dialog of older levels). The user acts in the console until the dialog's OK or Cancel.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "NUVApplication.h"
#include "NUVCommand.h"
#include "NUVDlgDialog.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVFmuPrivateServices.h"
#include "NUVHostCommandTable.h"
#include "NUVHostCommands.h"
#include "NUVHostConsole.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostModule.h"
#include "NUVIFmuDocEnv.h"

namespace {

constexpr const char* kEnvironment = "NUVFmuDLNameDocEnv";
// The first compatibility level at which the settings page is the administration dialog.
constexpr int kAdministrationLevel = 18;

// The host's window the settings page opens from: it hears the page's OK and Cancel.
class HostSettingsWindow : public NUVDlgDialog {
public:
  HostSettingsWindow() : NUVDlgDialog(nullptr, "HostSettings") {}

  // Asks the environment for its settings page and shows it. False with reason on failure.
  bool Open(NUVIFmuDocEnv* environment, std::string& reason) {
    SetVisibility(Shown);  // the host's window is up, as the application's frame is
    NUVDialog* page = nullptr;
    if (FAILED(environment->GetConfigurationDialog(this, "Configuration", 0, page)) || !page) {
      reason = "the DLName environment gives no settings page";
      return false;
    }
    auto* dialog = dynamic_cast<NUVDlgDialog*>(page);
    if (!dialog) {
      reason = "the settings page is no window";
      return false;
    }
    AddAnalyseNotificationCB(dialog, dialog->GetDiaOKNotification(),
                             [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { End(true); });
    AddAnalyseNotificationCB(dialog, dialog->GetDiaCANCELNotification(),
                             [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { End(false); });
    AddAnalyseNotificationCB(dialog, dialog->GetWindCloseNotification(),
                             [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { End(false); });
    dialog->SetVisibility(Shown);
    std::printf("settings page shown: %s (%s)\n", dialog->GetTitle().ConvertToChar().c_str(), dialog->IsA());
    std::fflush(stdout);
    return true;
  }
  // The console to end once the page is closed (the command line's own console).
  void EndConsoleWhenDone(NUVHostConsole* console) { console_ = console; }

private:
  void End(bool ok) {
    std::printf(ok ? "OK: the DLName definitions stay as the settings page left them\n"
                   : "Cancel: the DLName definitions are back as they were before the settings page\n");
    std::fflush(stdout);
    if (console_) console_->Quit();
  }

  NUVHostConsole* console_ = nullptr;
};

// 0 shown, 2 no environment or no page. window receives the host's window (owned by the toolkit's
// window list).
int OpenSettingsPage(HostSettingsWindow*& window) {
  window = nullptr;
  NUVIFmuDocEnv* environment = nullptr;
  if (FAILED(NUVFmuDocEnvManager::ProcessManager().GetEnvironment(NUVUnicodeString(kEnvironment), environment)) ||
      !environment) {
    std::fprintf(stderr, "nuvhost: no factory of the object model handles the environment %s\n", kEnvironment);
    return 2;
  }
  window = new HostSettingsWindow;
  std::string reason;
  const bool opened = window->Open(environment, reason);
  environment->Release();
  if (!opened) {
    std::fprintf(stderr, "nuvhost: configure: %s\n", reason.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int NUVHostConfigureCommand(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  if (!NUVHostModule::Load(options)) return options.console ? options.console->Fail("the module cannot be loaded") : 2;
  // The host of an older level asks for the configuration dialog.
  NUVFmuPrivateServices::SetCompatibilityGate(kAdministrationLevel, 0);
  HostSettingsWindow* window = nullptr;
  if (options.console) {
    // In the console the page stays open for the commands that follow.
    return OpenSettingsPage(window) == 0 ? 0 : options.console->Fail("the settings page could not be opened");
  }
  int status = 0;
  {
    NUVHostConsole console(options);  // answers the message boxes
    status = OpenSettingsPage(window);
    if (status == 0) {
      window->EndConsoleWhenDone(&console);
      std::printf("act in the console (help lists the commands; ok or cancel ends the settings page)\n");
      std::fflush(stdout);
      status = console.Run(std::cin, ::isatty(STDIN_FILENO) == 1);
    }
  }
  NUVHostCloseAllWindows();
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  return status;
}
