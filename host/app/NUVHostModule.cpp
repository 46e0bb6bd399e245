// NUVHostModule.cpp
#include "NUVHostModule.h"

#include "NUVDlgDialog.h"
#include "NUVHostCommandTable.h"
#include "NUVHostProgress.h"
#include "NUVHostRequest.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "NUVFiles.h"
#include "NUVProcess.h"

namespace {

// What nuvhost needs of the library: the entry table and the environment factory's interface.
const char* const kExpectedExports[] = {
    "NUVFmuDLNameHostTools",
    "NUVFmuDLNameHostEntryVersion",
    "IID_NUVIFmuDLNameDocEnvFactory",
    "CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory",
};

// Holds the one module of the process, empty until a Load succeeds, so a Load that failed can be
// tried again with other options.
std::unique_ptr<NUVHostModule>& Loaded() {
  static std::unique_ptr<NUVHostModule> module;
  return module;
}

void Refuse(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "nuvhost: cannot use module %s: %s\n", path.c_str(), reason.c_str());
}

// Each line break becomes one space, so a loader's message of several lines still fits the single
// line Refuse prints: "a\nb" gives "a b".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::string NUVHostModule::DefaultPath() {
  const std::string folder = NUVProgramFolder();
  // With no folder known the bare file name is used; joining anyway would give "/" plus the name,
  // a file in the root folder.
  if (folder.empty()) return NUV_MODULE_FILE_NAME;
  return folder + "/" NUV_MODULE_FILE_NAME;
}

NUVHostModule* NUVHostModule::Load(const NUVHostOptions& options) {
  // The first module loaded wins: a later call gets it whatever modulePath its options name.
  if (Loaded()) return Loaded().get();
  std::string path = options.modulePath.empty() ? DefaultPath() : options.modulePath;
  NUVFileIdentity file;
  if (FAILED(NUVGetFileIdentity(path, file)) || !file.exists) {
    Refuse(path, "no such file");
    return nullptr;
  }
  std::string why;
  void* handle = NUVLoadLibrary(path, why);  // never closed: its objects live until the end
  if (!handle) {
    Refuse(path, why.empty() ? "it is not a loadable library" : OneLine(why));
    return nullptr;
  }
  // The names are all resolved before anything in the library is called. The version call below
  // depends on this, as it uses its symbol without a null test.
  for (const char* name : kExpectedExports) {
    if (!NUVLibrarySymbol(handle, name)) {
      Refuse(path, std::string("it does not export ") + name + " (not the DLName module)");
      return nullptr;
    }
  }
  auto version = reinterpret_cast<unsigned int (*)()>(NUVLibrarySymbol(handle, "NUVFmuDLNameHostEntryVersion"));
  // The layout must be equal, neither older nor newer, because Tools hands out rows that are read
  // with the struct this host was compiled with.
  if (unsigned int v = version(); v != NUVFmuDLNameHostEntryLayout) {
    Refuse(path, "its entry table has layout " + std::to_string(v) + ", this nuvhost reads layout " +
                     std::to_string(NUVFmuDLNameHostEntryLayout));
    return nullptr;
  }
  // Stored only after every check has passed, so Loaded never holds a refused library. The
  // constructor is private, which is why std::make_unique cannot be used here.
  Loaded().reset(new NUVHostModule(path, handle));
  return Loaded().get();
}

void* NUVHostModule::Symbol(const char* name) const {
  return NUVLibrarySymbol(handle_, name);
}

const NUVFmuDLNameHostTool* NUVHostModule::Tools(unsigned int& count) const {
  // Zeroed first, so a null answer always comes with a count of 0.
  count = 0;
  auto tools = reinterpret_cast<const NUVFmuDLNameHostTool* (*)(unsigned int*)>(Symbol("NUVFmuDLNameHostTools"));
  return tools ? tools(&count) : nullptr;
}

const NUVFmuDLNameHostTool* NUVHostModule::FindTool(const std::string& name) const {
  unsigned int count = 0;
  const NUVFmuDLNameHostTool* tools = Tools(count);
  // Rows without a name or a run function are passed over, so callers may call run untested. The
  // answer points into the module's own table, which stays valid because the library is never
  // closed.
  for (unsigned int i = 0; tools && i < count; ++i)
    if (tools[i].name && name == tools[i].name && tools[i].run) return &tools[i];
  return nullptr;
}

namespace {

// The tool's argv: its name, then the parsed arguments in canonical form (words holds them).
std::vector<const char*> ToolArgv(const NUVFmuDLNameHostTool& tool, const NUVHostArgs& words) {
  // The pointers borrow from tool and words, so both must outlive the result. The closing null is
  // not an argument: a name and two words make four elements, and callers pass size() - 1 = 3 as
  // the count.
  std::vector<const char*> argv;
  argv.push_back(tool.name);
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

bool NUVHostCheckTool(const NUVFmuDLNameHostTool& tool, const NUVHostParsedArgs& args, std::string& reason) {
  if (!tool.check) return true;
  const NUVHostArgs words = args.Canonical();
  std::vector<const char*> argv = ToolArgv(tool, words);
  std::string message;
  // A lambda without captures converts to the plain function pointer the tool expects, so the
  // string travels through context. Text is appended, as a tool may write one message in pieces.
  NUVFmuDLNameHostWrite error = [](void* context, const char* text) {
    if (text) *static_cast<std::string*>(context) += text;
  };
  if (tool.check(static_cast<int>(argv.size() - 1), argv.data(), error, &message) == 0) return true;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  // The tool names itself first ("window: ..."); the host names the command itself.
  const std::string self = std::string(tool.name) + ": ";
  // rfind with position 0 matches only at the start: for the tool "window", "window: bad size"
  // becomes "bad size", while a message naming it further on is kept whole.
  reason = message.rfind(self, 0) == 0 ? message.substr(self.size()) : message;
  return false;
}

int NUVHostRunTool(const NUVFmuDLNameHostTool& tool, const NUVHostParsedArgs& args) {
  const NUVHostArgs words = args.Canonical();
  std::vector<const char*> argv = ToolArgv(tool, words);
  NUVFmuDLNameHostWrite write = [](void*, const char* text) {
    NUVHostProgressClear();
    if (text && std::fputs(text, stdout) == EOF) NUVHostNoteOutputError(errno);
  };
  // Each message of the tool is a line of its own on stderr, prefixed as nuvhost's own.
  NUVFmuDLNameHostWrite error = [](void*, const char* text) {
    if (!text) return;
    NUVHostProgressClear();
    // Results written so far go out before the message, which keeps the two streams in order when
    // they share a terminal.
    NUVHostFlushOutput();
    std::string message = text;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::fprintf(stderr, "nuvhost: %s\n", message.c_str());
  };
  // Taken before the run: windows at this index or later in the list afterwards are the ones the
  // tool opened.
  const std::size_t windowsBefore = NUVDlgDialog::GetWindows().size();
  int status = tool.run(static_cast<int>(argv.size() - 1), argv.data(), write, error, nullptr);
  NUVHostFlushOutput();
  NUVHostRequest::HearWindowsOpenedSince(windowsBefore);
  return status;
}
