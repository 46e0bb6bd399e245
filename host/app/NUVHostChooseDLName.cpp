// NUVHostChooseDLName.cpp
// nuvhost choose-dlname: the host asks the DLName environment for the DLName chooser (a dialog-box
// request with the chooser bit), shows it, and on OK prints the logical, printable and physical path
// it reads through the interface; Cancel or closing the window chooses nothing. The user acts in the
// console (or script), or through the --from, --select, --name and --cancel options.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVDLNameRegistry.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgMultiList.h"
#include "NUVHostCommandTable.h"
#include "NUVHostCommands.h"
#include "NUVHostConsole.h"
#include "NUVHostDLNameTree.h"
#include "NUVHostDesktop.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostFileRequests.h"
#include "NUVHostModule.h"
#include "NUVHostRequest.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocEnv.h"
#include "NUVPrintable.h"
#include "NUVProcess.h"
#include "NUVRelease.h"

namespace {

// Turns the options into one chooser request, drives it through the dialog calls a user's clicks
// stand for, and maps the outcome to an exit status. StartChooser creates the request, opens it,
// walks down to the --from level and then runs the action given, if any; the first stage that
// fails puts its reason in a string, which StartChooser prints. The result comes back through OnOK
// or OnCancel, which print it and call End. Without an action the chooser is left open: a console
// that already runs gets control back at once, otherwise the command runs its own console or the
// desktop.
constexpr int kDLNameColumn = 2;

struct ChooseOptions {
  std::string title;
  std::string from;
  std::string select;
  std::string name;
  // Kept apart from name so that an empty --name still counts as an action: empty text is typed
  // and OK pressed.
  bool nameGiven = false;
  bool cancel = false;
  // The title and the start level do not count, so --from alone opens the chooser there and leaves
  // it to the user.
  bool Acts() const { return !select.empty() || nameGiven || cancel; }
};

// The host's DLName chooser request: on OK it prints what the host reads through the interface.
class ChooserRequest : public NUVHostRequest {
public:
  explicit ChooserRequest(const ChooseOptions& options) : NUVHostRequest("HostChooseDLName"), options_(options) {}

  bool Open(NUVIFmuDocEnv& environment, std::string& reason) {
    if (!AskDialogBox(environment, "ChooseDLName", NUVIFmuDocEnv::Request::DLNameChooser, nullptr, "DLName chooser",
                      reason))
      return false;
    Box()->SetTitle(NUVUnicodeString::FromUtf8(options_.title.empty() ? "Choose a DLName" : options_.title));
    Box()->SetVisibility(Shown);
    std::printf("DLName chooser shown: %s\n", NUVEscapedText(Dialog()->GetTitle()).c_str());
    // Output to a pipe is held back in a buffer; a script waiting for this line would not see it
    // while the chooser is open.
    std::fflush(stdout);
    return true;
  }

  // Descends from the root DLNames to options_.from, as the user does by double-clicking.
  bool GoToStart(std::string& reason) {
    if (options_.from.empty()) return true;
    NUVHostDLNameTree tree;
    // A failed read gives an empty chain, so it is reported like an unknown name.
    const std::vector<std::string> chain = SUCCEEDED(tree.Read()) ? tree.ChainTo(options_.from) : std::vector<std::string>();
    if (chain.empty()) {
      reason = "no DLName is called " + options_.from;
      return false;
    }
    for (const std::string& level : chain) {
      // Looked up again for each level, so no list pointer or row number from before the last
      // double-click is used.
      NUVDlgMultiList* list = List();
      const int row = list ? RowOf(list, level) : -1;
      if (row < 0 || !list->UserDoubleClick(row, kDLNameColumn)) {
        reason = level + " is not listed";
        return false;
      }
    }
    return true;
  }

  // The user's actions given as options; false (with reason) when one cannot be done.
  bool Act(std::string& reason) {
    NUVDlgDialog* chooser = Dialog();
    if (!chooser) {
      reason = "the chooser is gone";
      return false;
    }
    // Cancel returns here and never reaches the OK press that --select and --name share.
    if (options_.cancel) {
      chooser->UserPressCancel();
      return true;
    }
    if (!options_.select.empty()) {
      NUVDlgMultiList* list = List();
      const int row = list ? RowOf(list, options_.select) : -1;
      if (row < 0) {
        reason = options_.select + " is not listed";
        return false;
      }
      list->UserClickCell(row, kDLNameColumn);
    }
    if (options_.nameGiven) {
      auto* editor = chooser->FindAs<NUVDlgEditor>("Editor");
      if (!editor) {
        reason = "the chooser has no editor";
        return false;
      }
      editor->UserType(NUVUnicodeString::FromUtf8(options_.name));
    }
    // True from here means only that OK was pressed; the chooser may have stayed open, which
    // StartChooser finds out with Done.
    chooser->UserPressOK();
    NUVApplication::MainApplication()->ProcessDelayedDestructions();
    return true;
  }

private:
  NUVDlgMultiList* List() const {
    NUVDialog* chooser = Dialog();
    return chooser ? chooser->FindAs<NUVDlgMultiList>("DLNameFrame/DLNameList") : nullptr;
  }
  // Compares the whole name with case, and the first equal row wins: "Base" does not find a row
  // "BASE" and gives -1.
  static int RowOf(NUVDlgMultiList* list, const std::string& name) {
    for (int r = 0; r < list->GetLineCount(); ++r)
      if (list->GetColumnItem(kDLNameColumn, r).ConvertToChar() == name) return r;
    return -1;
  }

  void OnOK() override {
    NUVUnicodeString path;
    Box()->GetSelectedPath(path);
    if (path.IsEmpty()) {
      std::printf("OK: no DLName chosen\n");
    } else {
      std::printf("OK: DLName chosen\n  logical path:   %s\n  printable path: %s\n  physical path:  %s\n",
                  NUVEscapedText(path).c_str(), NUVEscapedText(NUVHostPrintablePath(path)).c_str(),
                  NUVEscapedText(NUVHostPhysicalPath(path)).c_str());
    }
    // Reached with an empty path too, so OK with nothing chosen also ends the request.
    End();
  }
  void OnCancel() override {
    std::printf("Cancel: no DLName chosen\n");
    End();
  }

  // A copy, because under a running console the request stays open after the command's own options
  // are gone.
  ChooseOptions options_;
};

// Opens the chooser; with actions, runs them. 0 done or open for the user, 1 refused or still
// open after the actions, 2 unusable.
int StartChooser(const ChooseOptions& o, ChooserRequest*& window) {
  // Stays null only without an environment; later failures leave it set, so callers go by the
  // status and not by the pointer.
  window = nullptr;
  NUVInterfaceRef<NUVIFmuDocEnv> environment = NUVHostRequest::Environment();
  if (!environment) return 2;
  window = new ChooserRequest(o);
  std::string reason;
  if (!window->Open(*environment, reason)) {
    std::fprintf(stderr, "nuvhost: choose-dlname: %s\n", reason.c_str());
    return 2;
  }
  if (!window->GoToStart(reason)) {
    std::fprintf(stderr, "nuvhost: choose-dlname: %s\n", reason.c_str());
    return 1;
  }
  if (!o.Acts()) return 0;
  if (!window->Act(reason)) {
    std::fprintf(stderr, "nuvhost: choose-dlname: %s\n", reason.c_str());
    return 1;
  }
  if (!window->Done()) {
    std::fprintf(stderr, "nuvhost: choose-dlname: the chooser stayed open (no DLName confirmed)\n");
    return 1;
  }
  return 0;
}

bool BuildOptions(const NUVHostParsedArgs& args, ChooseOptions& o, std::string& reason) {
  o.title = args.Value("--title");
  o.from = args.Value("--from");
  o.select = args.Value("--select");
  o.nameGiven = args.Has("--name");
  o.name = args.Value("--name");
  o.cancel = args.Has("--cancel");
  // --select A with --cancel counts 2 and is refused; an empty --select counts 0, as if it were
  // not given.
  if ((o.select.empty() ? 0 : 1) + (o.nameGiven ? 1 : 0) + (o.cancel ? 1 : 0) > 1) {
    reason = "give only one of --select, --name and --cancel";
    return false;
  }
  return true;
}

}  // namespace

// Applies the command's own option rules without loading the module or opening a window.
bool NUVHostCheckChooseDLName(const NUVHostParsedArgs& args, std::string& reason) {
  ChooseOptions o;
  return BuildOptions(args, o, reason);
}

int NUVHostChooseDLNameCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args) {
  ChooseOptions o;
  std::string reason;
  if (!BuildOptions(args, o, reason)) {
    if (options.console) return options.console->Fail(reason);
    std::fprintf(stderr, "nuvhost: choose-dlname: %s (see nuvhost choose-dlname --help)\n", reason.c_str());
    return 2;
  }
  if (!NUVHostModule::Load(options)) return options.console ? options.console->Fail("the module cannot be loaded") : 2;
  if (options.console) {
    ChooserRequest* window = nullptr;
    const int status = StartChooser(o, window);
    // StartChooser has already printed the exact reason to stderr, so the console gets only a
    // general one.
    return status == 0 ? 0 : options.console->Fail("the DLName chooser request was not completed");
  }
  int status = 0;
  {
    // Must exist before StartChooser, since the actions can already bring up message boxes.
    NUVHostConsole console(options);  // answers the message boxes
    ChooserRequest* window = nullptr;
    status = StartChooser(o, window);
    if (status == 0 && !o.Acts()) {
      // Set before either loop starts, so that OK or Cancel ends the console's run as well as the
      // request.
      window->EndConsoleWhenDone(&console);
      if (NUVHostWantsDesktop(options)) {
        status = NUVHostRunDesktop();  // until OK or Cancel ends the request
      } else {
        std::printf("act in the console (help lists the commands; ok or cancel ends the request)\n");
        std::fflush(stdout);
        status = console.Run(std::cin, NUVStandardInputIsTerminal());
      }
    }
  }
  // Also reached after a failure, when the chooser may still be open; the delayed destructions run
  // after the closing so that those it queues are carried out before the return.
  NUVHostCloseAllWindows();
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  return status;
}
