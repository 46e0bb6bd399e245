// NUVHostSettingsPage.cpp
// nuvhost admin and nuvhost configure: the settings page of the DLName environment as the host
// opens it, through the environment's configuration request: from compatibility level 18 on the
// administration dialog (admin), below it the configuration dialog (configure). The user acts in
// the console until the page's OK or Cancel.
#include "NUVProcess.h"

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
#include "NUVHostDesktop.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostModule.h"
#include "NUVHostRequest.h"
#include "NUVIFmuDocEnv.h"
#include "NUVPrintable.h"

namespace {

// The first compatibility level at which the settings page is the administration dialog.
constexpr int kAdministrationLevel = 18;

// What the host tells of the page closed.
struct PageTexts {
  const char* ok;
  const char* cancel;
};
const PageTexts kConfigurationTexts = {
    "OK: the DLName definitions stay as the settings page left them",
    "Cancel: the DLName definitions are back as they were before the settings page"};
const PageTexts kAdministrationTexts = {
    "OK: the settings page is closed; every change was made when it was done",
    "Cancel: the settings page is closed; every change was made when it was done"};

// The host's request for the settings page: it hears the page's OK and Cancel. The environment
// keeps its page for every later request, so one request serves the session, and its end hides the
// page again.
class SettingsRequest : public NUVHostRequest {
public:
  SettingsRequest() : NUVHostRequest("HostSettings") {}

  // Asks the environment for its settings page and shows it. False with reason on failure.
  bool Open(NUVIFmuDocEnv& environment, std::string& reason) {
    SetVisibility(Shown);  // again, for a later request of the session
    NUVDialog* page = nullptr;
    if (FAILED(environment.GetConfigurationDialog(this, "Configuration", 0, page)) || !page) {
      reason = "the DLName environment gives no settings page";
      return false;
    }
    auto* dialog = dynamic_cast<NUVDlgDialog*>(page);
    if (!dialog) {
      reason = "the settings page is no window";
      return false;
    }
    // What the page's OK and Cancel mean depends on the page the environment keeps, not on the
    // command that asked for it again.
    texts_ = std::string(dialog->IsA()) == "NUVFmuDLNameConfigure" ? &kConfigurationTexts : &kAdministrationTexts;
    Hear(*dialog);
    dialog->SetVisibility(Shown);
    std::printf("settings page shown: %s (%s)\n", NUVEscapedText(dialog->GetTitle()).c_str(), dialog->IsA());
    NUVHostFlushOutput();
    return true;
  }

  // The session's request: the one made by an earlier request while it lives, else a new one (owned
  // by the toolkit's window list).
  static SettingsRequest* ForSession() {
    if (auto* alive = const_cast<NUVCommand*>(session_.Get())) return static_cast<SettingsRequest*>(alive);
    auto* request = new SettingsRequest();
    session_ = NUVCommandRef(request);
    return request;
  }

private:
  void OnOK() override {
    std::printf("%s\n", texts_->ok);
    End();
  }
  void OnCancel() override {
    std::printf("%s\n", texts_->cancel);
    End();
  }

  const PageTexts* texts_ = &kAdministrationTexts;
  static inline NUVCommandRef session_;
};

// 0 shown, 2 no environment or no page. request receives the host's request (owned by the toolkit's
// window list).
int OpenSettingsPage(SettingsRequest*& request) {
  request = nullptr;
  NUVInterfaceRef<NUVIFmuDocEnv> environment = NUVHostRequest::Environment();
  if (!environment) return 2;
  request = SettingsRequest::ForSession();
  std::string reason;
  if (!request->Open(*environment, reason)) {
    std::fprintf(stderr, "nuvhost: configure: %s\n", reason.c_str());
    return 2;
  }
  return 0;
}

// The host whose page is asked for: one of level 18 or more, or an older one.
enum class HostLevel { Administration, Configuration };

// Opens the page a host of that level asks for; on the command line the user acts in the console
// until the page is closed.
int SettingsPageCommand(const NUVHostOptions& options, HostLevel level) {
  const bool administration = level == HostLevel::Administration;
  if (!NUVHostModule::Load(options)) return options.console ? options.console->Fail("the module cannot be loaded") : 2;
  NUVFmuPrivateServices::SetCompatibilityGate(kAdministrationLevel, administration ? 1 : 0);
  SettingsRequest* window = nullptr;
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
      if (NUVHostWantsDesktop(options)) {
        status = NUVHostRunDesktop();  // until OK or Cancel ends the settings page
      } else {
        std::printf("act in the console (help lists the commands; ok or cancel ends the settings page)\n");
        std::fflush(stdout);
        status = console.Run(std::cin, NUVStandardInputIsTerminal());
      }
    }
  }
  NUVHostCloseAllWindows();
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  return status;
}

}  // namespace

int NUVHostConfigureCommand(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  return SettingsPageCommand(options, HostLevel::Configuration);
}

int NUVHostAdminCommand(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  return SettingsPageCommand(options, HostLevel::Administration);
}

