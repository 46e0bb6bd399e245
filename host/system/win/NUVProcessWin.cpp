// NUVProcessWin.cpp
#include "NUVProcess.h"

#include <cstdlib>

#include "NUVEnv.h"
#include "NUVWinCalls.h"

namespace {

// The folder part of a path, with the system's separators turned into '/'.
std::string FolderOf(const std::wstring& path) {
  std::string p = nuvwin::Narrow(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  const std::size_t slash = p.rfind('/');
  // "C:/bin/tool.exe" gives "C:/bin"; a name without a folder gives ".".
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

}  // namespace

long NUVCurrentProcessId() { return static_cast<long>(nuvwin::CurrentProcessId()); }

// The sign is checked before the cast, which would turn -1 into a large process number.
bool NUVProcessExists(long pid) { return pid > 0 && nuvwin::ProcessExists(static_cast<unsigned long>(pid)); }

bool NUVStandardInputIsTerminal() { return nuvwin::StandardInputIsConsole(); }

void* NUVLoadLibrary(const std::string& path, std::string& error) {
  error.clear();
  nuvwin::Error e = 0;
  void* library = nuvwin::LoadLibraryAt(nuvwin::Wide(path), e);
  // ErrorText does not return an empty string, so error is non-empty exactly when the library
  // failed to load.
  if (!library) error = nuvwin::ErrorText(e);
  return library;
}

void* NUVLibrarySymbol(void* library, const char* name) {
  if (!library || !name) return nullptr;
  return nuvwin::Symbol(library, name);
}

std::string NUVProgramFolder() {
  // A null address asks for the program's own file, not that of a library.
  const std::wstring path = nuvwin::ModulePath(nullptr);
  return path.empty() ? std::string() : FolderOf(path);
}

std::string NUVLibraryFolderOf(const void* address) {
  // The address may be any that lies inside the loaded library, such as that of one of its
  // functions.
  const std::wstring path = nuvwin::ModulePath(address);
  return path.empty() ? std::string() : FolderOf(path);
}

HRESULT NUVSetEnv(const char* name, const char* value) {
  if (!name || !*name || !value) return E_INVALIDARG;
  // An empty value passes the check above, and _wputenv_s then removes the variable.
  return ::_wputenv_s(nuvwin::Wide(name).c_str(), nuvwin::Wide(value).c_str()) == 0 ? S_OK : E_FAIL;
}
