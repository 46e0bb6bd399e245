// NUVHostRequest.h
// A request the host application makes of the DLName environment, whatever its kind (File
// Selection, Save As, the DLName chooser, the settings page, a window opened on its own): the host's
// frame the module's dialog opens from, the dialog's OK, Cancel and window close heard, and one end
// for every kind. The frame is shown, so that its dialogs are, but no front end draws it; the end
// lets the dialog go (destroyed through the dialog-box interface, or hidden when the environment
// keeps it), closes the frame and ends the console the request runs in on the command line, so a
// command ends with its dialog.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "NUVDlgDialog.h"
#include "NUVIFmuDialogBox.h"
#include "NUVInterfaceRef.h"

class NUVDocument;
class NUVHostConsole;
class NUVIFmuDocEnv;

class NUVHostRequest : public NUVDlgDialog {
public:
  ~NUVHostRequest() override;

  // OK or Cancel ended the request.
  bool Done() const { return done_; }
  // The host could not do what the request asked (a Save As whose document was not written).
  bool Failed() const { return failed_; }
  // The console to end once the request is done (the command line's own console).
  void EndConsoleWhenDone(NUVHostConsole* console) { console_ = console; }
  // A request still open when its input ends ends as the person's Cancel would end it: it says so
  // and chooses nothing, the same for every kind of request.
  void CancelIfOpen();
  // The requests not done yet, oldest first.
  static std::vector<NUVHostRequest*> OpenRequests();

  // The windows a tool of the module opened on their own since there were before windows: the
  // host hears each one's OK, Cancel and close, says so and closes it.
  static void HearWindowsOpenedSince(std::size_t before);

  // Runs the idle work the dialog deferred and the destructions it asked for, as an event loop
  // does after the person's action.
  static void Settle();
  // The DLName environment as the host's manager makes it; empty, with a message on stderr, when
  // the module does not give it.
  static NUVInterfaceRef<NUVIFmuDocEnv> Environment();

protected:
  explicit NUVHostRequest(const char* key);

  // Asks environment for the dialog box of a request (resource name, style bits of
  // NUVIFmuDocEnv::Request, document) and hears its OK and Cancel. False with reason on failure.
  bool AskDialogBox(NUVIFmuDocEnv& environment, const char* name, int style, NUVDocument* document,
                    const std::string& what, std::string& reason);
  // Hears OK, Cancel and the window close of a dialog the host holds no interface of (the settings
  // page, a window opened on its own); the frame becomes its father.
  void Hear(NUVDlgDialog& dialog);
  // Hears every notification of a window opened on its own that reaches the frame (its OK, Cancel,
  // close, or the result a search hands its father): OK is OnOK, every other ends it as Cancel.
  void HearAll(NUVDlgDialog& window);

  // What the host does on the dialog's OK and Cancel; each calls End (or Fail then End) last.
  virtual void OnOK() = 0;
  virtual void OnCancel() = 0;
  // The end of every request: the output flushed, the dialog gone, the frame closed, the console
  // ended. An environment that keeps its dialog (the settings page) gets it back hidden.
  void End();
  void Fail() { failed_ = true; }
  // What End does with a dialog heard without an interface: hides it (an environment keeps its
  // settings page for the next request).
  virtual void LetGo(NUVDlgDialog& dialog) { dialog.SetVisibility(Hidden); }

  NUVIFmuDialogBox* Box() const { return box_.Get(); }
  // The dialog of the request (the box's dialog, or the one heard); null once it is gone.
  NUVDlgDialog* Dialog() const;

private:
  NUVInterfaceRef<NUVIFmuDialogBox> box_;
  NUVCommandRef heard_;  // the dialog heard without an interface
  bool done_ = false;
  bool failed_ = false;
  NUVHostConsole* console_ = nullptr;
};
