// NUVFmuDLNameFileDialogTool.cpp
// The tool "file-dialog".
#include "NUVFmuDLNameFileDialogTool.h"

#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDocument.h"
#include "NUVDocumentSession.h"
#include "NUVDocumentTypes.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameToolOutput.h"
#include "NUVLogicalPath.h"
#include "NUVRelease.h"

namespace {

// Runs the DLName file dialog without a host and prints what a host would read from it. The
// command line becomes a Request, which Check only validates and Run goes on to turn into a dialog
// style and, for Save As, a new document. Run returns as soon as the dialog is shown. The answer
// arrives later through callbacks on the dialog's own opener command, which print the result and
// then destroy the dialog.
std::string Printable(const NUVUnicodeString& path) {
  NUVOwnedString text;
  if (FAILED(NUVGetPrintablePath(path, text.Out())) || !text.IsPresent()) return "";
  return text.Value().ConvertToChar();
}

// Gives an empty string when the expansion fails or yields no physical path, so the caller's line
// is still printed with that field blank.
std::string Physical(const NUVUnicodeString& path) {
  NUVOwnedString physical, name;
  if (FAILED(NUVGetDLNameExp(path, physical.Out(), name.Out(), 0)) || !physical.IsPresent()) return "";
  return physical.Value().ConvertToChar();
}

std::string PathLine(const char* what, const NUVUnicodeString& path) {
  return std::string(what) + path.ConvertToChar() + "\tprintable: " + Printable(path) + "\tphysical: " +
         Physical(path) + "\n";
}

// The dialog with the host's side beside it: the OK and Cancel it sends go to the opener, which
// prints what it reads and disposes of the dialog, as a host does.
class StandaloneFileDialog : public NUVFmuDLNameDialogBox {
public:
  // The output is taken by value because the dialog outlives the Run call whose local output it
  // was built from.
  StandaloneFileDialog(std::uint64_t style, NUVDocument* document, NUVFmuDLNameToolOutput out)
      : NUVFmuDLNameDialogBox(nullptr, "FileDialog", style, document), out_(out) {
    SetFather(&opener_);
    // Both callbacks are registered on opener_, which is also the dialog's father, so it must be
    // set up before the dialog is shown.
    opener_.AddAnalyseNotificationCB(this, GetOKNotification(),
                                     [this](NUVCommand*, NUVNotification*, NUVCommandClientData) { ReportOK(); });
    opener_.AddAnalyseNotificationCB(this, GetCancelNotification(),
                                     [this](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                       out_("file dialog: cancelled\n");
                                       DestroyDialog();
                                     });
  }

private:
  // Everything is read from the dialog before DestroyDialog, which therefore has to stay the last
  // statement.
  void ReportOK() {
    int count = GetSelectionCount();
    out_("file dialog: OK, " + std::to_string(count) + " name(s) in DLName " + GetCurrentDLName().ConvertToChar() +
         "\n");
    // Sized from the count read above, since GetSelectedPaths fills a caller's array of that
    // length; with no selection the call is skipped.
    std::vector<NUVUnicodeString> paths(static_cast<std::size_t>(count));
    if (count > 0) GetSelectedPaths(paths.data(), count);
    for (const NUVUnicodeString& p : paths) out_(PathLine("path: ", p));
    NUVUnicodeString first;
    // The single-path query is printed beside the list, even when the count is 0, so the two
    // answers can be compared.
    GetSelectedPath(first);
    out_(PathLine("selected path: ", first));
    out_("file type: " + GetSelectedFileType().ConvertToChar() + "\textension: " +
         GetSelectedExtension().ConvertToChar() + "\tread-only: " + std::to_string(IsReadOnlyRequested()) + "\n");
    DestroyDialog();
  }

  NUVFmuDLNameToolOutput out_;
  NUVCommand opener_;
};

const char kUsage[] = "usage: nuvhost file-dialog [--save-as [--type TYPE]] [--multiple] [--from DLNAME]";

struct Request {
  bool saveAs = false, multiple = false;
  std::string from, type = "Part";
};

// The request the arguments make; 2 after a message for a bad argument or an unknown document type
// (Save As), else 0.
int ReadRequest(int argc, const char* const* argv, const NUVFmuDLNameToolOutput& out, Request& r) {
  // Starts at 1 because argv[0] is not an option, and stops early at a null entry.
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string arg = argv[i];
    if (arg == "--save-as") {
      r.saveAs = true;
    } else if (arg == "--multiple") {
      r.multiple = true;
    } else if ((arg == "--from" || arg == "--type") && i + 1 < argc && argv[i + 1]) {
      (arg == "--from" ? r.from : r.type) = argv[++i];
    } else if (arg != "--") {
      // A --from or --type that comes last, with no value after it, also ends here.
      return out.Fail(2, "file-dialog: unexpected argument " + arg + " (" + kUsage + ")");
    }
  }
  // The type is looked up only for Save As; --type without --save-as is accepted and has no
  // effect.
  if (r.saveAs && !NUVDocumentTypes::FindByName(r.type.c_str()))
    return out.Fail(2, "file-dialog: no document type " + r.type + " (" + kUsage + ")");
  return 0;
}

}  // namespace

int NUVFmuDLNameFileDialogToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context) {
  Request r;
  // The normal writer can be null because ReadRequest writes nothing but failure messages.
  return ReadRequest(argc, argv, NUVFmuDLNameToolOutput(nullptr, error, context), r);
}

int NUVFmuDLNameFileDialogToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  Request r;
  if (const int status = ReadRequest(argc, argv, out, r); status != 0) return status;
  if (!r.from.empty()) {
    // Checked before the document is created, so an unknown DLName leaves no new document in the
    // session. Check does not make this test.
    if (!NUVFmuDLNameTree::IsDLName(NUVUnicodeString::FromUtf8(r.from)))
      return out.Fail(1, "file-dialog: no DLName is called " + r.from);
  }
  // Stays null for File Selection.
  NUVDocument* document = nullptr;
  if (r.saveAs && FAILED(NUVDocumentSession::GetSession().NewDocument(r.type.c_str(), document)))
    return out.Fail(2, "file-dialog: no document type " + r.type + " (" + kUsage + ")");
  std::uint64_t style = (r.saveAs ? NUVFmuDLNameDialogBox::SaveAsStyle : 0) |
                        (r.multiple ? NUVFmuDLNameDialogBox::MultipleSelectionStyle : 0);
  // Not deleted here: the OK or Cancel callback destroys it.
  auto* dialog = new StandaloneFileDialog(style, document, out);
  if (!r.from.empty()) dialog->SetDirectory(r.from.c_str());
  dialog->SetVisibility(NUVDialog::Shown);
  out(std::string("file dialog opened: ") + (r.saveAs ? "Save As" : "File Selection") + ", DLName " +
      dialog->GetCurrentDLName().ConvertToChar() + "\n");
  return 0;
}
