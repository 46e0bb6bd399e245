// NUVHostDemo.cpp
// The demo workspace that a new workspace starts with: a few DLNames with sub-DLNames over folders of
// sample documents below $NUV_HOME/demo.
#include <cerrno>
#include <cstdio>
#include <string>

#include "NUVDLNameRegistry.h"
#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVHostCommands.h"

namespace {

// One row per DLName. folder uses forward slashes and is converted where needed; parent is the
// name of another row.
struct DemoDLName {
  const char* name;
  const char* folder;   // below $NUV_HOME/demo
  const char* parent;   // empty for a root
  // Entries not given are null, and the loop that writes the files stops at the first null.
  const char* files[5];
};

// Rows are made from top to bottom, so a parent has to stand above its children: PROJECTS before
// ENGINE, ENGINE before ENGINE_DRAWINGS.
const DemoDLName demo[] = {
    {"PROJECTS", "projects", "", {"overview.txt", "schedule.csv", "frame.stp"}},
    {"ENGINE", "projects/engine", "PROJECTS", {"piston.prt", "crankshaft.prt", "engine.asm", "notes.txt"}},
    {"ENGINE_DRAWINGS", "projects/engine/drawings", "ENGINE", {"block.drw", "tolerances.pdf"}},
    {"BODY", "projects/body", "PROJECTS", {"door.prt", "measures.csv", "body.asm"}},
    {"LIBRARY", "library", "", {"standards.pdf", "bolts.csv", "readme.txt"}},
    {"FASTENERS", "library/fasteners", "LIBRARY", {"m6_bolt.prt", "m8_bolt.prt", "washer.prt"}},
    {"SCRATCH", "scratch", "", {"todo.txt"}},
};

// The content follows from the text after the last dot, compared case-sensitively. A name without
// a dot, or with another extension such as txt, gets the plain text line.
std::string SampleText(const std::string& file) {
  auto dot = file.rfind('.');
  std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
  if (ext == "csv") return "item,quantity,unit\nbolt,12,pcs\nwasher,24,pcs\n";
  if (ext == "pdf") return "%PDF-1.4\n% sample document " + file + "\n%%EOF\n";
  if (ext == "prt" || ext == "asm" || ext == "drw" || ext == "stp") return "SAMPLE CAD DOCUMENT " + file + "\n";
  return "Sample text document " + file + ".\n";
}

}  // namespace

void NUVHostEnsureDemoWorkspace() {
  NUVFileIdentity store;
  // An existing store means the workspace is already in use, so nothing is added to it. If its
  // state cannot be read, nothing is made either.
  if (FAILED(NUVGetFileIdentity(NUVDLNameStorePath(), store)) || store.exists) return;
  const std::string root = NUVHomeFolder() + "/demo";
  int made = 0;
  const bool windowsHere = NUVDLNamePlatformSlot == NUVDLNameFolderSlot::Windows;
  for (const DemoDLName& d : demo) {
    // The running platform's folder is under the workspace; the other platform's is a folder of its kind.
    const std::string folder = root + "/" + d.folder;
    // Both platforms' folders are set for each DLName. For ENGINE outside Windows, unix is
    // root/projects/engine and windows is C:\nuvdemo\projects\engine.
    std::string windows = windowsHere ? folder : std::string("C:\\nuvdemo\\") + d.folder;
    for (char& c : windows)
      if (c == '/') c = '\\';
    const std::string unix = windowsHere ? std::string("/nuvdemo/") + d.folder : folder;
    const NUVUnicodeString parent(d.parent);
    // A root passes a null parent, not an empty name.
    HRESULT h = NUVSetDLNameMultiEx(NUVUnicodeString(d.name), NUVUnicodeString::FromUtf8(unix),
                                    NUVUnicodeString::FromUtf8(windows), *d.parent ? &parent : nullptr);
    if (FAILED(h)) {
      char code[16];
      std::fprintf(stderr, "nuvhost: cannot make the demo DLName %s: %s (%s)\n", d.name, NUVDLNameLastFailure().c_str(),
                   NUVHResultText(h, code));
      // The first failure ends the whole job, as later rows may need this one as parent. The
      // DLNames made before it stay.
      return;
    }
    ++made;
    for (const char* file : d.files) {
      if (!file) break;
      // Sample files are written only below the running platform's folder, not below the other
      // platform's.
      NUVSafeWriteFile(folder + "/" + file, SampleText(file));
    }
  }
  std::string shown = root;  // in the running system's own separators
  if (windowsHere)
    for (char& c : shown)
      if (c == '/') c = '\\';
  // Reached only when each row succeeded, so made equals the number of rows, 7 with this table.
  std::fprintf(stderr, "nuvhost: new workspace: %d demo DLNames made, their folders and sample files are in %s\n",
               made, shown.c_str());
}
