// NUVFmuDLNameWindowTool.cpp
#include "NUVFmuDLNameWindowTool.h"

#include <cstring>
#include <string>

#include "NUVFmuDLNameDChooser.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameListWindow.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuDLNameToolOutput.h"

namespace {

// Turns a window name from the command line into an open window and writes that window's
// rendering. Each opener builds one dialog without a parent, and a table ties the openers to the
// names a caller may type. The checking and the running entry points both choose through
// ChosenWindow, so they accept the same arguments and refuse the others with the same message.
// Running chooses before it opens, so a bad argument creates no window.
NUVDlgDialog* OpenSearch() { return new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode); }
NUVDlgDialog* OpenSearchDLNames() {
  return new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesOnlyMode);
}
NUVDlgDialog* OpenDialogBox(std::uint64_t style, const char* name) {
  auto* box = new NUVFmuDLNameDialogBox(nullptr, name, style, nullptr);
  if (style & NUVFmuDLNameDialogBox::SaveAsStyle) {
    // On its own, no document gives the types it may be saved as: any file.
    const NUVUnicodeString labels[] = {NUVUnicodeString("All Files (*.*)")};
    const NUVString patterns[] = {NUVString("*.*")};
    box->SetFilters(labels, patterns, 1);
  }
  // The box is shown last, once the filters of the Save As mode are in place.
  box->SetVisibility(NUVDialog::Shown);
  return box;
}
NUVDlgDialog* OpenFileSelection() { return OpenDialogBox(0, "FileSelection"); }
NUVDlgDialog* OpenSaveAs() { return OpenDialogBox(NUVFmuDLNameDialogBox::SaveAsStyle, "SaveAs"); }
NUVDlgDialog* OpenDLNameChooser() {
  auto* chooser = new NUVFmuDLNameDChooser(nullptr, "DLNameChooser", 0);
  chooser->SetVisibility(2);
  return chooser;
}
NUVDlgDialog* OpenDLNameList() {
  auto* window = new NUVFmuDLNameListWindow(nullptr, "DLNameListWindow");
  window->SetVisibility(2);
  return window;
}

struct Window {
  const char* name;
  const char* what;
  NUVDlgDialog* (*open)();
};

// ChosenWindow reads both the accepted names and the list in its error message from this table, so
// a new row needs no other change to be accepted and listed.
const Window kWindows[] = {
    {"search", "the search dialog, DLNames and files", &OpenSearch},
    {"search-dlnames", "the search dialog, DLNames only", &OpenSearchDLNames},
    {"file-selection", "the DLName file dialog in File Selection mode", &OpenFileSelection},
    {"save-as", "the DLName file dialog in Save As mode", &OpenSaveAs},
    {"dlname-chooser", "the DLName chooser: pick one DLName", &OpenDLNameChooser},
    {"dlname-list", "the DLName list: create, rename, change folders, lock, delete, navigate", &OpenDLNameList},
};

// The window argv names; null after the message to out when it names none.
const Window* ChosenWindow(int argc, const char* const* argv, const NUVFmuDLNameToolOutput& out) {
  // i is the index of the operand: "window search" has argc 2 and i 1, "window -- search" has argc
  // 3 and i 2. The later test argc == i + 1 demands exactly one operand, so "window --" alone
  // fails (argc 2, i 2).
  int i = argc > 1 && argv[1] && std::strcmp(argv[1], "--") == 0 ? 2 : 1;  // "--" before the operand
  const Window* chosen = nullptr;
  for (const Window& w : kWindows)
    if (argc == i + 1 && argv[i] && std::strcmp(argv[i], w.name) == 0) chosen = &w;
  if (!chosen) {
    std::string names;
    for (const Window& w : kWindows) names += std::string(names.empty() ? "" : ", ") + w.name;
    // The wrong word is quoted when there is exactly one operand; none or several give the general
    // message.
    const std::string given = argc == i + 1 && argv[i] ? std::string("no window ") + argv[i] : "one window name is needed";
    out.Fail(2, "window: " + given + " (one of " + names + ")");
  }
  return chosen;
}

}  // namespace

int NUVFmuDLNameWindowToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context) {
  // No writer is needed here, because ChosenWindow uses the output just to report a failure.
  return ChosenWindow(argc, argv, NUVFmuDLNameToolOutput(nullptr, error, context)) ? 0 : 2;
}

int NUVFmuDLNameWindowToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  const Window* chosen = ChosenWindow(argc, argv, out);
  if (!chosen) return 2;
  NUVDlgDialog* window = chosen->open();
  out(window->Render());
  return 0;
}
