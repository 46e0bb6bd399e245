// NUVFmuDLNameWindowTool.cpp
#include "NUVFmuDLNameWindowTool.h"

#include <cstring>
#include <string>

#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDLNameListWindow.h"
#include "NUVFmuDLNameSearch.h"

namespace {

NUVDlgDialog* OpenSearch() { return new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode); }
NUVDlgDialog* OpenSearchDLNames() {
  return new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesOnlyMode);
}
NUVDlgDialog* OpenDialogBox(std::uint64_t style, const char* name) {
  auto* box = new NUVFmuDLNameDialogBox(nullptr, name, style, nullptr);
  box->SetVisibility(2);
  return box;
}
NUVDlgDialog* OpenFileSelection() { return OpenDialogBox(0, "FileSelection"); }
NUVDlgDialog* OpenSaveAs() { return OpenDialogBox(NUVFmuDLNameDialogBox::SaveAsStyle, "SaveAs"); }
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

const Window kWindows[] = {
    {"search", "the search dialog, DLNames and files", &OpenSearch},
    {"search-dlnames", "the search dialog, DLNames only", &OpenSearchDLNames},
    {"file-selection", "the DLName file dialog in File Selection mode", &OpenFileSelection},
    {"save-as", "the DLName file dialog in Save As mode", &OpenSaveAs},
    {"dlname-list", "the DLName list: create, rename, change folders, lock, delete, navigate", &OpenDLNameList},
};

void Write(NUVFmuDLNameHostWrite write, void* context, const std::string& text) {
  if (write) write(context, text.c_str());
}

}  // namespace

int NUVFmuDLNameWindowToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, void* context) {
  const Window* chosen = nullptr;
  for (const Window& w : kWindows)
    if (argc == 2 && argv[1] && std::strcmp(argv[1], w.name) == 0) chosen = &w;
  if (!chosen) {
    std::string usage = "usage: nuvhost window NAME, one of:\n";
    for (const Window& w : kWindows) usage += "  " + std::string(w.name) + "  " + w.what + "\n";
    Write(write, context, usage);
    return 2;
  }
  NUVDlgDialog* window = chosen->open();
  Write(write, context, window->Render());
  return 0;
}
