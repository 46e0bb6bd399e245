// NUVHostDlnames.cpp
// nuvhost dlnames: administration of the DLName store through the registry service, and the workspace
// view that nuvhost shows without a command.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVEnv.h"
#include "NUVFiles.h"
#include "NUVHostCommandTable.h"
#include "NUVHostDLNameTree.h"
#include "NUVPrintable.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"

namespace {

NUVUnicodeString Arg(const std::string& s) { return NUVUnicodeString::FromUtf8(s); }
// Definitions hold no control characters, so their texts print as they are (bytes of file names that
// are not UTF-8 included).
std::string Text(const NUVUnicodeString& s) { return s.ConvertToChar(); }

// One line "nuvhost: cannot WHAT: WHY (0x...)" and the failure status.
int Failure(const std::string& what, HRESULT h) {
  // The reason is the registry's own last failure text, while h only supplies the code in
  // brackets. Failures of opening or closing a file are therefore printed by Export and Import
  // themselves.
  std::string why = NUVDLNameLastFailure();
  if (why.empty()) why = "failed";
  char code[16];
  std::fprintf(stderr, "nuvhost: cannot %s: %s (%s)\n", what.c_str(), why.c_str(), NUVHResultText(h, code));
  return 1;
}

// The tree, five blanks per level, with folders and locks; what no root reaches is listed after it.
// Everything printed comes from one snapshot of the stores.
int PrintTree(const char* what) {
  NUVHostDLNameTree tree;
  HRESULT h = tree.Read();
  if (FAILED(h)) return Failure(what, h);
  if (tree.All().empty()) {
    std::puts("(no DLNames)");
    return 0;
  }
  std::string blanks;  // one buffer of blanks for the indentation of every depth
  const std::vector<const NUVDLNameView*> unreached = tree.Walk([&](const NUVDLNameView& d, std::size_t depth) {
    if (blanks.size() < depth * 5) blanks.resize(depth * 5, ' ');
    std::printf("%.*s%s  [%c]  %s  %s\n", static_cast<int>(depth * 5), blanks.c_str(), Text(d.name).c_str(), d.lock,
                Text(d.unixFolder).c_str(), Text(d.windowsFolder).c_str());
  });
  if (!unreached.empty()) std::puts("not below any root (unknown parent or a parent cycle):");
  for (const NUVDLNameView* d : unreached)
    std::printf("     %s  [%c]  %s  %s  (parent %s)\n", Text(d->name).c_str(), d->lock, Text(d->unixFolder).c_str(),
                Text(d->windowsFolder).c_str(), Text(d->parent).c_str());
  return 0;
}

// Every definition from one snapshot of the stores.
int List() {
  std::vector<NUVDLNameView> all;
  HRESULT h = NUVDLNameSnapshot(all);
  if (FAILED(h)) return Failure("list the DLNames", h);
  for (const NUVDLNameView& d : all)
    std::printf("%s\t%s\t%s\t%s\t%c\n", Text(d.name).c_str(), Text(d.unixFolder).c_str(), Text(d.windowsFolder).c_str(),
                Text(d.parent).c_str(), d.lock);
  return 0;
}

int Export(const std::string& file) {
  unsigned int fd = 0;
  HRESULT h = NUVFOpen(Arg(file), "w", fd);
  if (FAILED(h)) {
    char code[16];
    std::fprintf(stderr, "nuvhost: cannot export to %s: cannot open the file (%s)\n", file.c_str(), NUVHResultText(h, code));
    return 1;
  }
  const bool stream = NUVFIsStream(fd);
  unsigned int count = 0;
  h = NUVSysExportDLNames(fd, count);
  HRESULT closed = h == S_OK ? NUVFClose(fd) : NUVFDiscard(fd);  // a failed export leaves the file as it was
  if (h != S_OK) return Failure("export to " + file, h);
  if (FAILED(closed)) {
    char code[16];
    std::fprintf(stderr, "nuvhost: cannot export to %s: the file cannot be written (%s)\n", file.c_str(),
                 NUVHResultText(closed, code));
    return 1;
  }
  // Written to the standard output or another stream, the export is the output: the note goes to
  // the standard error.
  std::fprintf(stream ? stderr : stdout, "exported %u DLNames to %s\n", count, file.c_str());
  return 0;
}

int Import(const std::string& file) {
  unsigned int fd = 0;
  HRESULT h = NUVFOpen(Arg(file), "r", fd);
  if (FAILED(h)) {
    char code[16];
    NUVFileIdentity found;
    const bool other = SUCCEEDED(NUVGetFileIdentity(file, found)) && found.exists && found.kind != NUVFileKind::Regular;
    std::fprintf(stderr, "nuvhost: cannot import %s: %s (%s)\n", file.c_str(),
                 other ? "it is not a regular file" : "cannot open the file", NUVHResultText(h, code));
    return 1;
  }
  char mode = 0;
  NUVSettingRepository::GetMode(mode);
  NUVUnicodeString* names = nullptr;
  int* statuses = nullptr;
  unsigned int count = 0;
  NUVOwnedStringValues ownedNames(names);
  NUVOwnedInts ownedStatuses(statuses);
  h = NUVSysImportDLNames(mode, 16, fd, 0, names, statuses, count);
  NUVFClose(fd);
  if (count == 0) {
    if (FAILED(h)) return Failure("import " + file, h);
    std::fprintf(stderr, "nuvhost: cannot import %s: it holds no DLName definition\n", file.c_str());
    return 1;
  }
  unsigned int refused = 0;
  int firstRefusal = 0;
  for (unsigned int i = 0; i < count; ++i) {
    char code[16];
    if (statuses[i] == 0) std::printf("imported\t%s\n", Text(names[i]).c_str());
    else if (statuses[i] == 1)
      std::printf("existed\t%s\t%s\n", Text(names[i]).c_str(), mode == 'u' ? "not imported" : "overwritten");
    else {
      // A refused line is named by its raw text, which may hold anything: escaped, one line.
      std::printf("refused\t%s\t%s\n", NUVEscapedText(names[i]).c_str(), NUVHResultText(statuses[i], code));
      if (!refused++) firstRefusal = statuses[i];
    }
  }
  if (refused) {
    char code[16];
    std::fprintf(stderr, "nuvhost: cannot import %u of the %u definitions of %s (first refusal %s)\n", refused, count,
                 file.c_str(), NUVHResultText(firstRefusal, code));
    return 1;
  }
  return 0;
}

}  // namespace

int NUVHostShowWorkspace(const NUVHostOptions&, const NUVHostParsedArgs&) {
  std::printf("Workspace: %s\n", NUVHomeFolder().c_str());
  std::printf("DLName store: %s\n", NUVDLNameStorePath().c_str());
  std::string reference = NUVDLNameReferenceStorePath();
  if (!reference.empty()) std::printf("Reference DLName store: %s\n", reference.c_str());
  std::puts("DLNames:");
  // The tree's status becomes the command's, so an unreadable store answers 1 after the paths
  // above have been printed.
  return PrintTree("show the DLNames");
}

int NUVHostDlnamesList(const NUVHostOptions&, const NUVHostParsedArgs&) { return List(); }

int NUVHostDlnamesTree(const NUVHostOptions&, const NUVHostParsedArgs&) { return PrintTree("show the DLName tree"); }

int NUVHostDlnamesAdd(const NUVHostOptions&, const NUVHostParsedArgs& args) {
  // Operands are name, Unix folder, Windows folder and an optional parent. They are indexed
  // unchecked, so at least three must be present.
  const NUVHostArgs& a = args.operands;
  NUVUnicodeString parent = a.size() == 4 ? Arg(a[3]) : NUVUnicodeString();
  // Without a fourth operand the parent is passed as null, which keeps "none given" distinct from
  // an empty name.
  HRESULT h = NUVSetDLNameMultiEx(Arg(a[0]), Arg(a[1]), Arg(a[2]), a.size() == 4 ? &parent : nullptr);
  return FAILED(h) ? Failure("add " + a[0], h) : 0;
}

int NUVHostDlnamesRemove(const NUVHostOptions&, const NUVHostParsedArgs& args) {
  HRESULT h = NUVRemoveDLName(Arg(args.operands[0]));
  return FAILED(h) ? Failure("remove " + args.operands[0], h) : 0;
}

int NUVHostDlnamesRename(const NUVHostOptions&, const NUVHostParsedArgs& args) {
  const NUVHostArgs& a = args.operands;
  HRESULT h = NUVRenameDLName(Arg(a[0]), Arg(a[1]));
  return FAILED(h) ? Failure("rename " + a[0] + " to " + a[1], h) : 0;
}

int NUVHostDlnamesLock(const NUVHostOptions&, const NUVHostParsedArgs& args) {
  HRESULT h = NUVSetLockDLName(Arg(args.operands[0]), 1);
  return FAILED(h) ? Failure("lock " + args.operands[0], h) : 0;
}

int NUVHostDlnamesUnlock(const NUVHostOptions&, const NUVHostParsedArgs& args) {
  HRESULT h = NUVSetLockDLName(Arg(args.operands[0]), 0);
  return FAILED(h) ? Failure("unlock " + args.operands[0], h) : 0;
}

int NUVHostDlnamesExport(const NUVHostOptions&, const NUVHostParsedArgs& args) { return Export(args.operands[0]); }

int NUVHostDlnamesImport(const NUVHostOptions&, const NUVHostParsedArgs& args) { return Import(args.operands[0]); }
