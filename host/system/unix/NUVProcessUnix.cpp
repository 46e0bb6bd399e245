// NUVProcessUnix.cpp
#include "NUVProcess.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include "NUVEnv.h"

long NUVCurrentProcessId() { return static_cast<long>(::getpid()); }

bool NUVProcessExists(long pid) {
  // kill takes 0 and negative numbers as process groups, not as one process.
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only checks. An error other than ESRCH, such as EPERM for
  // another user's process, still means that the process exists.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool NUVStandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

void* NUVLoadLibrary(const std::string& path, std::string& error) {
  error.clear();
  // RTLD_NOW resolves undefined functions at once, so a missing one fails here with a text and not
  // at its first call.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW);
  if (!handle) {
    const char* why = ::dlerror();
    error = why ? why : "cannot be loaded";
  }
  return handle;
}

void* NUVLibrarySymbol(void* library, const char* name) {
  if (!library || !name) return nullptr;
  return ::dlsym(library, name);
}

std::string NUVProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink writes no ending zero, so the length comes from n.
  std::string self(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

std::string NUVLibraryFolderOf(const void* address) {
  Dl_info info {};
  if (::dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::string lib = info.dli_fname;
  std::size_t slash = lib.rfind('/');
  if (slash == std::string::npos) return ".";
  return lib.substr(0, slash);
}

HRESULT NUVSetEnv(const char* name, const char* value) {
  // An empty value is accepted and sets the variable to empty; an existing value is replaced.
  if (!name || !*name || !value) return E_INVALIDARG;
  return ::setenv(name, value, 1) == 0 ? S_OK : NUVHResultFromErrno(errno);
}
