// NUVHostFileRequests.cpp
// The host's File requests. The DLName environment is found as the host finds it: its factory
// through the object-model dictionary (the document-environment manager), the file dialog asked of
// the environment, set up, shown, read and destroyed through NUVIFmuDialogBox. The user acts in the
// console (or script), or through the --select, --name and --cancel options.
#include "NUVHostFileRequests.h"

#include "NUVProcess.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVDLNameRegistry.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDocument.h"
#include "NUVDocumentSession.h"
#include "NUVDocumentTypes.h"
#include "NUVFiles.h"
#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVFmuFileDocEnv.h"
#include "NUVFmuServices.h"
#include "NUVHostCommandTable.h"
#include "NUVHostConsole.h"
#include "NUVHostConsoleWindows.h"
#include "NUVHostDesktop.h"
#include "NUVHostModule.h"
#include "NUVHostRequest.h"
#include "NUVIDocId.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocEnv.h"
#include "NUVIFmuDocumentSelector.h"
#include "NUVLogicalPath.h"
#include "NUVPrintable.h"
#include "NUVRelease.h"

namespace {

constexpr const char* kEnvironment = "NUVFmuDLNameDocEnv";

struct RequestOptions {
  bool saveAs = false;
  std::string title;
  std::string from;
  std::string type = "Part";
  bool multiple = false;
  int typeRow = -1;
  std::vector<std::string> select;
  std::string name;
  bool nameGiven = false;
  bool cancel = false;
  bool readOnly = false;
  bool yes = false;
  bool Acts() const { return !select.empty() || nameGiven || cancel; }
};

// The request the parsed options ask for; false (with reason) for a bad value or a conflict.
bool BuildRequest(bool saveAs, const NUVHostParsedArgs& args, RequestOptions& o, std::string& reason) {
  o.saveAs = saveAs;
  o.title = args.Value("--title");
  o.from = args.Value("--from");
  o.type = args.Value("--type", o.type);
  o.nameGiven = args.Has("--name");
  o.name = args.Value("--name");
  o.multiple = args.Has("--multiple");
  o.readOnly = args.Has("--read-only");
  o.cancel = args.Has("--cancel");
  o.yes = args.Has("--yes");
  o.select = args.Values("--select");
  if (args.Has("--type-row")) {
    const std::string row = args.Value("--type-row");
    if (!NUVHostParseInt(row, o.typeRow) || o.typeRow < 0) {
      reason = "--type-row needs a row number from 0, not " + row;
      return false;
    }
  }
  if ((o.select.empty() ? 0 : 1) + (o.nameGiven ? 1 : 0) + (o.cancel ? 1 : 0) > 1) {
    reason = "give only one of --select, --name and --cancel";
    return false;
  }
  if (o.select.size() > 1) o.multiple = true;
  return true;
}

// The file types the request's dialog shows, row by row: their labels and patterns (Save As: those
// of a document of type).
void ReadFileTypes(bool saveAs, const NUVDocumentType* type, std::vector<NUVUnicodeString>& labelsOut,
                   std::vector<NUVString>& patternsOut) {
  NUVListValNUVUnicodeString labels, patterns;
  if (saveAs) {
    if (!type) return;
    NUVListValNUVUnicodeString formats;
    NUVFmuServices::GetExpTypMngrFormats(*type, labels, formats);
    NUVFmuServices::GetSaveAsFormats(*type, formats, patterns);
  } else {
    NUVListValNUVUnicodeString extensions;
    NUVFmuServices::ListAvailableExtensions(extensions, 1);
    NUVFmuServices::ComputeDefaultFilters(extensions, labels, patterns, 1);
  }
  int count = labels.Size() < patterns.Size() ? labels.Size() : patterns.Size();
  for (int i = 1; i <= count; ++i) {
    labelsOut.push_back(labels[i]);
    patternsOut.push_back(NUVString(patterns[i].ConvertToChar().c_str()));
  }
}

// Why the row is not one of the count file types; empty when it is (or none was asked).
std::string TypeRowProblem(int row, std::size_t count) {
  if (row < static_cast<int>(count)) return std::string();
  return "--type-row " + std::to_string(row) + ": the file types are rows 0 to " + std::to_string(static_cast<int>(count) - 1);
}

// The document type and the file type row of a request, checked before anything is made (no
// document either: a document made would take the number of the one the request makes).
bool CheckTypes(const RequestOptions& o, std::string& reason) {
  const NUVDocumentType* type = o.saveAs ? NUVDocumentTypes::FindByName(NUVUnicodeString(o.type.c_str())) : nullptr;
  if (o.saveAs && !type) {
    reason = "no document type " + o.type;
    return false;
  }
  if (o.typeRow >= 0) {
    std::vector<NUVUnicodeString> labels;
    std::vector<NUVString> patterns;
    ReadFileTypes(o.saveAs, type, labels, patterns);
    reason = TypeRowProblem(o.typeRow, labels.size());
  }
  return reason.empty();
}

// Every field the host prints is escaped (NUVPrintable.h): a file name holding a newline or a
// terminal's escape forges no line and moves no cursor, so one document is always one report.
std::string Printable(const NUVUnicodeString& path) { return NUVEscapedText(NUVHostPrintablePath(path)); }
std::string Physical(const NUVUnicodeString& path) { return NUVEscapedText(NUVHostPhysicalPath(path)); }

std::string IdText(const NUVIDocId* id) {
  if (!id) return "(none: no such file)";
  return NUVEscapedText(id->GetLocation()) + " (type " + NUVEscapedText(id->GetType()) + ")";
}

void PrintPath(int number, const NUVUnicodeString& logical, const NUVIDocId* id) {
  std::printf("document %d\n  logical path:   %s\n  printable path: %s\n  physical path:  %s\n  document id:    %s\n",
              number, NUVEscapedText(logical).c_str(), Printable(logical).c_str(), Physical(logical).c_str(),
              IdText(id).c_str());
}

// The host's File Selection or Save As: it prints what the host reads on OK, saves the document of
// a Save As, and acts as the person when the options give the actions.
class FileRequest : public NUVHostRequest {
public:
  FileRequest(const RequestOptions& options, NUVDocument* document)
      : NUVHostRequest(options.saveAs ? "HostSaveAs" : "HostOpen"), options_(options), document_(document) {}

  // Asks the environment for the dialog box, sets it up and shows it. False with reason on failure.
  bool Open(NUVIFmuDocEnv& environment, std::string& reason) {
    ReadFileTypes(options_.saveAs, document_ ? &document_->GetType() : nullptr, typeLabels_, typePatterns_);
    reason = TypeRowProblem(options_.typeRow, typeLabels_.size());
    if (!reason.empty()) return false;
    using Request = NUVIFmuDocEnv::Request;
    const int style =
        options_.saveAs ? Request::SaveAs : (options_.multiple ? Request::MultipleSelection : Request::FileSelection);
    if (!AskDialogBox(environment, options_.saveAs ? "SaveAs" : "FileOpen", style, document_, "file dialog", reason))
      return false;
    NUVIFmuDialogBox* box = Box();
    box->SetTitle(options_.title.empty() ? NUVUnicodeString(options_.saveAs ? "Save As" : "File Selection")
                                         : NUVUnicodeString(options_.title.c_str()));
    box->SetFilters(typeLabels_.data(), typePatterns_.data(), static_cast<int>(typeLabels_.size()));
    if (options_.typeRow >= 0) box->SetActiveFilter(options_.typeRow);
    if (!options_.from.empty()) box->SetDirectory(NUVUnicodeString(options_.from.c_str()));
    box->SetVisibility(Shown);
    Settle();
    NUVUnicodeString directory;
    box->GetDirectory(directory);
    std::printf("%s dialog shown: %s, in %s\n", options_.saveAs ? "Save As" : "File Selection",
                NUVEscapedText(box->GetDialog()->GetTitle()).c_str(),
                directory.IsEmpty() ? "(no DLName)" : Printable(directory).c_str());
    NUVHostFlushOutput();
    return true;
  }

  // The user's actions given as options; false (with reason) when one cannot be done.
  bool Act(std::string& reason) {
    NUVDlgDialog* dialog = Dialog();
    if (!dialog) {
      reason = "the dialog is gone";
      return false;
    }
    if (options_.readOnly) {
      auto* readOnly = dialog->FindAs<NUVDlgCheckButton>("OpenAsReadOnlyCheckButton");
      if (!readOnly) {
        reason = "the dialog has no read-only check button";
        return false;
      }
      readOnly->UserToggle();
    }
    if (options_.cancel) {
      dialog->UserPressCancel();
      return true;
    }
    if (!options_.select.empty()) {
      NUVDlgMultiList* list = FindList(dialog);
      if (!list) {
        reason = "the dialog has no file list";
        return false;
      }
      for (std::size_t i = 0; i < options_.select.size(); ++i) {
        int row = RowOf(list, options_.select[i]);
        if (row < 0) {
          reason = options_.select[i] + " is not listed";
          return false;
        }
        list->UserClickCell(row, 0, i == 0 ? 0 : 1);
      }
    }
    if (options_.nameGiven) {
      auto* editor = dialog->FindAs<NUVDlgEditor>("FileNameEditor");
      if (!editor) {
        reason = "the dialog has no file-name editor";
        return false;
      }
      editor->UserType(NUVUnicodeString(options_.name.c_str()));
    }
    dialog->UserPressOK();
    Settle();
    return true;
  }

private:
  static NUVDlgMultiList* FindList(NUVDialog* widget) {
    if (auto* list = dynamic_cast<NUVDlgMultiList*>(widget)) return list;
    for (NUVDialog* child : widget->GetChildren())
      if (NUVDlgMultiList* list = FindList(child)) return list;
    return nullptr;
  }
  static int RowOf(NUVDlgMultiList* list, const std::string& name) {
    for (int r = 0; r < list->GetLineCount(); ++r)
      if (list->GetColumnItem(0, r).ConvertToChar() == name) return r;
    return -1;
  }

  void OnOK() override {
    if (options_.saveAs) {
      ReportSaveAs();
    } else {
      ReportSelection();
    }
    End();
  }

  void OnCancel() override {
    std::printf("Cancel: nothing chosen\n");
    End();
  }

  // File Selection: the paths and document ids of the files chosen.
  void ReportSelection() {
    NUVIFmuDialogBox* box = Box();
    const int count = box->GetSelectionCount();
    std::printf("OK: %d document(s) chosen, read-only requested: %s\n", count,
                box->IsReadOnlyRequested() ? "yes" : "no");
    std::vector<NUVUnicodeString> paths(static_cast<std::size_t>(count));
    std::vector<NUVIDocId*> ids(static_cast<std::size_t>(count), nullptr);
    std::vector<NUVIDocId**> refs(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < refs.size(); ++i) refs[i] = &ids[i];
    if (count > 0) {
      box->GetSelectedPaths(paths.data(), count);
      box->GetSelectedDocIds(refs.data(), count);
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
      NUVInterfaceRef<NUVIDocId> id(ids[i]);
      PrintPath(static_cast<int>(i) + 1, paths[i], id.Get());
    }
  }

  // Save As: the host stores the document in the file the chosen logical path stands for.
  void ReportSaveAs() {
    NUVIFmuDialogBox* box = Box();
    NUVUnicodeString logical;
    box->GetSelectedPath(logical);
    std::printf("OK: save as %s, file type %s\n", Printable(logical).c_str(),
                NUVEscapedText(box->GetSelectedFileType()).c_str());
    NUVUnicodeString physical;
    HRESULT rc = NUVFmuFileDocEnv::PhysicalPath(logical, physical);
    std::string content = "nuvhost " + (document_ ? document_->GetType().name.ConvertToChar() : std::string("Part")) +
                          " document\n";
    // A document is a regular file: a pipe or a device someone put at its name is neither replaced
    // nor written to (a pipe without a reader would hold the host for ever).
    NUVStat64 there;
    const bool special = SUCCEEDED(rc) && SUCCEEDED(NUVGetFileInfo(physical.ConvertToChar().c_str(), there)) &&
                         there.kind != NUVFileKind::Regular && there.kind != NUVFileKind::Missing;
    if (special) {
      std::fprintf(stderr, "nuvhost: the document could not be saved as %s: it names no regular file\n",
                   Printable(logical).c_str());
      Fail();
    } else if (SUCCEEDED(rc)) {
      rc = NUVSafeWriteFile(physical.ConvertToChar(), content);
    }
    if (!special && SUCCEEDED(rc) && document_) rc = NUVDocumentSession::GetSession().SaveDocumentAs(document_, logical);
    if (FAILED(rc)) {
      std::fprintf(stderr, "nuvhost: the document could not be saved as %s (0x%08X)\n", Printable(logical).c_str(),
                   static_cast<unsigned>(rc));
      Fail();
    }
    NUVIDocId* id = nullptr;
    box->GetSelectedDocId(id);
    NUVInterfaceRef<NUVIDocId> held(id);
    PrintPath(1, logical, held.Get());
  }

  RequestOptions options_;
  std::vector<NUVUnicodeString> typeLabels_;  // the host's file types, shown in the dialog's type combo
  std::vector<NUVString> typePatterns_;
  NUVDocument* document_;
};

// True when the folder to start from is none, a DLName, a logical path in one, or an absolute folder.
bool StartsInKnownPlace(const std::string& from) {
  if (from.empty() || from[0] == '/' || from[0] == '\\' || (from.size() > 1 && from[1] == ':')) return true;
  const std::string scheme = "dlname://";
  std::string name = from.rfind(scheme, 0) == 0 ? from.substr(scheme.size()) : from;
  name = name.substr(0, name.find('/'));
  return NUVDLNameIsKnown(NUVUnicodeString::FromUtf8(name));
}

// Opens the request's dialog; with actions, runs them. 0 done, 1 dialog still open or save failed,
// 2 unusable. request receives the request (owned by the toolkit's window list).
int StartRequest(const RequestOptions& o, FileRequest*& request) {
  request = nullptr;
  if (!StartsInKnownPlace(o.from)) {
    std::fprintf(stderr, "nuvhost: %s: no DLName is called %s\n", o.saveAs ? "save-as" : "open", o.from.c_str());
    return 1;
  }
  NUVInterfaceRef<NUVIFmuDocEnv> environment = NUVHostRequest::Environment();
  if (!environment) return 2;
  NUVDocument* document = nullptr;
  if (o.saveAs && FAILED(NUVDocumentSession::GetSession().NewDocument(NUVUnicodeString(o.type.c_str()), document))) {
    std::fprintf(stderr, "nuvhost: no document type %s\n", o.type.c_str());
    return 2;
  }
  request = new FileRequest(o, document);
  std::string reason;
  if (!request->Open(*environment, reason)) {
    std::fprintf(stderr, "nuvhost: %s: %s\n", o.saveAs ? "save-as" : "open", reason.c_str());
    return 2;
  }
  if (!o.Acts()) return 0;
  if (!request->Act(reason)) {
    std::fprintf(stderr, "nuvhost: %s\n", reason.c_str());
    return 1;
  }
  if (!request->Done()) {
    std::fprintf(stderr, "nuvhost: the dialog stayed open (nothing confirmed)\n");
    return 1;
  }
  return request->Failed() ? 1 : 0;
}

int Selectors() {
  NUVInterfaceRef<NUVIFmuDocEnv> environment = NUVHostRequest::Environment();
  if (!environment) return 2;
  void* answer = nullptr;
  HRESULT rc = environment->QueryInterface(IID_NUVIFmuDocumentSelector, &answer);
  if (FAILED(rc) || !answer) {
    std::fprintf(stderr, "nuvhost: the environment %s offers no document selector\n", kEnvironment);
    return 2;
  }
  NUVInterfaceRef<NUVIFmuDocumentSelector> selector(NUVInterfaceCast<NUVIFmuDocumentSelector>(answer));
  NUVUnicodeString title, longHelp, shortHelp;
  NUVString icon;
  int code = 0;
  selector->GetTitle(title);
  selector->GetLongHelp(longHelp);
  selector->GetShortHelp(shortHelp);
  selector->GetIconName(icon);
  selector->GetSelectorCode(code);
  NUVFmuDocEnv* fileEnvironment = nullptr;
  selector->GetFileEnvironment(fileEnvironment);
  NUVInterfaceRef<NUVFmuDocEnv> file(fileEnvironment);
  std::printf("%s\n  environment:  %s\n  short help:   %s\n  long help:    %s\n  icon:         %s\n"
              "  code:         %d\n  file environment: %s\n",
              title.ConvertToChar().c_str(), kEnvironment, shortHelp.ConvertToChar().c_str(),
              longHelp.ConvertToChar().c_str(), icon.c_str(), code, file ? file->IsA() : "(none)");
  return 0;
}

// In the console: the dialog stays open for the commands that follow.
int ConsoleRequest(NUVHostConsole& console, const RequestOptions& o) {
  FileRequest* request = nullptr;
  int status = StartRequest(o, request);
  if (status == 2) return console.Fail("the file dialog could not be opened");
  if (status == 1) return console.Fail("the request was not completed");
  return 0;
}

// On the command line: the request's own console answers the message boxes, and the user acts in it
// until OK or Cancel when the options give no action.
int CommandLineRequest(const NUVHostOptions& options, const RequestOptions& o) {
  int status = 0;
  {
    NUVHostConsole console(options);  // answers the message boxes
    if (o.yes) console.QueueAnswer(NUVDlgNotify::YesButton);
    FileRequest* request = nullptr;
    status = StartRequest(o, request);
    if (status == 0 && !o.Acts() && NUVHostWantsDesktop(options)) {
      status = NUVHostRunDesktop();  // until OK or Cancel ends the request
    } else if (status == 0 && !o.Acts()) {
      request->EndConsoleWhenDone(&console);
      std::printf("act in the console (help lists the commands; ok or cancel ends the request)\n");
      NUVHostFlushOutput();
      status = console.Run(std::cin, NUVStandardInputIsTerminal());
    }
  }
  NUVHostCloseAllWindows();
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  NUVDocumentSession::GetSession().CloseAll();
  return status;
}

int Request(const NUVHostOptions& options, const NUVHostParsedArgs& args, bool saveAs) {
  const char* command = saveAs ? "save-as" : "open";
  RequestOptions o;
  std::string reason;
  if (!BuildRequest(saveAs, args, o, reason)) {
    if (options.console) return options.console->Fail(reason);
    std::fprintf(stderr, "nuvhost: %s: %s (see nuvhost %s --help)\n", command, reason.c_str(), command);
    return 2;
  }
  if (!NUVHostModule::Load(options)) return options.console ? options.console->Fail("the module cannot be loaded") : 2;
  return options.console ? ConsoleRequest(*options.console, o) : CommandLineRequest(options, o);
}

}  // namespace

std::string NUVHostPrintablePath(const NUVUnicodeString& path) {
  NUVOwnedString text;
  if (FAILED(NUVGetPrintablePath(path, text.Out())) || !text.IsPresent()) return "";
  return text.Value().ConvertToChar();
}

std::string NUVHostPhysicalPath(const NUVUnicodeString& path) {
  NUVUnicodeString physical;
  if (FAILED(NUVFmuFileDocEnv::PhysicalPath(path, physical))) return "(none)";
  return physical.ConvertToChar();
}

int NUVHostOpenCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args) {
  return Request(options, args, false);
}

int NUVHostSaveAsCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args) {
  return Request(options, args, true);
}

bool NUVHostCheckOpen(const NUVHostParsedArgs& args, std::string& reason) {
  RequestOptions o;
  return BuildRequest(false, args, o, reason) && CheckTypes(o, reason);
}

bool NUVHostCheckSaveAs(const NUVHostParsedArgs& args, std::string& reason) {
  RequestOptions o;
  return BuildRequest(true, args, o, reason) && CheckTypes(o, reason);
}

int NUVHostSelectorsCommand(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  if (!NUVHostModule::Load(options)) return 2;
  return Selectors();
}
