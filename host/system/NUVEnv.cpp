// NUVEnv.cpp
#include "NUVEnv.h"

#include <cstdlib>

#include "NUVRelease.h"

const char* NUVGetEnv(const char* name) {
  if (!name || !*name) return nullptr;
  return std::getenv(name);
}

HRESULT NUVGetEnvValue(const char* name, NUVUnicodeString*& value) {
  value = nullptr;
  const char* v = NUVGetEnv(name);
  if (!v) return E_FAIL;
  value = NUVNewString(NUVUnicodeString(v));
  return S_OK;
}

std::string NUVHomeFolder() {
  if (const char* h = NUVGetEnv("NUV_HOME"); h && *h) return h;
  if (const char* x = NUVGetEnv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/nuvhost";
  const char* home = NUVGetEnv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/nuvhost";
}

std::string NUVHomeFile(const char* name) { return NUVHomeFolder() + "/" + name; }
