// NUVHostModule.h
// The module library as nuvhost loads it: at run time with dlopen (never closed), only for the
// commands that need it, checked for the exports nuvhost relies on.
#pragma once
#include <string>

#include "NUVFmuDLNameHostEntry.h"
#include "NUVHostCommands.h"

class NUVHostModule {
public:
  // The module library beside the running nuvhost (libNUVFmuDLName.so, NUVFmuDLName.dll on Windows).
  static std::string DefaultPath();
  // The module of options (--module, NUV_MODULE_PATH, else the default), loaded on the first call.
  // When it cannot be loaded or lacks an expected export, prints one line naming the path and the
  // reason to stderr and answers null (the caller exits 2).
  static NUVHostModule* Load(const NUVHostOptions& options);

  const std::string& Path() const { return path_; }
  // An exported symbol by name; null when the library has none.
  void* Symbol(const char* name) const;
  // The module's tool table (see NUVFmuDLNameHostEntry.h) and one row by name.
  const NUVFmuDLNameHostTool* Tools(unsigned int& count) const;
  const NUVFmuDLNameHostTool* FindTool(const std::string& name) const;

private:
  NUVHostModule(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
  std::string path_;
  void* handle_;
};

// Runs a tool of the module's table with its parsed arguments: results on stdout, its messages on
// stderr prefixed "nuvhost: ".
int NUVHostRunTool(const NUVFmuDLNameHostTool& tool, const NUVHostParsedArgs& args);
// The tool's check of its arguments' values; false with its message as reason.
bool NUVHostCheckTool(const NUVFmuDLNameHostTool& tool, const NUVHostParsedArgs& args, std::string& reason);
