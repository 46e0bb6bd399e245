// NUVEnv.cpp
#include "NUVEnv.h"

#include <cstdlib>
#ifdef _WIN32
#include <map>
#include <memory>
#include <vector>

#include "NUVWinApi.h"
#endif

#include "NUVRelease.h"

#ifdef _WIN32
// Windows keeps the environment as UTF-16: a variable is read wide from the process's environment
// (where, unlike the C runtime's copy, a variable may be defined as empty) and answered as UTF-8.
// The text answered stays valid after the variable changes (the earlier texts are kept).
const char* NUVGetEnv(const char* name) {
  if (!name || !*name) return nullptr;
  const std::u16string units = NUVUnicodeString(name).Units();
  std::wstring value;
  if (!nuvwin::EnvironmentVariable(std::wstring(units.begin(), units.end()), value)) return nullptr;
  static std::map<std::string, std::unique_ptr<std::string>> answered;
  static std::vector<std::unique_ptr<std::string>> earlier;
  std::string utf8 = NUVUnicodeString(std::u16string(value.begin(), value.end())).ConvertToChar();
  std::unique_ptr<std::string>& slot = answered[name];
  if (!slot || *slot != utf8) {
    if (slot) earlier.push_back(std::move(slot));
    slot = std::make_unique<std::string>(std::move(utf8));
  }
  return slot->c_str();
}
#else
const char* NUVGetEnv(const char* name) {
  if (!name || !*name) return nullptr;
  return std::getenv(name);
}
#endif

HRESULT NUVGetEnvValue(const char* name, NUVUnicodeString*& value) {
  value = nullptr;
  const char* v = NUVGetEnv(name);
  if (!v) return E_FAIL;
  value = NUVNewString(NUVUnicodeString(v));
  return S_OK;
}

std::string NUVHomeFolder() {
  if (const char* h = NUVGetEnv("NUV_HOME"); h && *h) return h;
#ifdef _WIN32
  if (const char* a = NUVGetEnv("APPDATA"); a && *a) return std::string(a) + "\\nuvhost";
#endif
  if (const char* x = NUVGetEnv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/nuvhost";
  const char* home = NUVGetEnv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/nuvhost";
}

std::string NUVHomeFile(const char* name) { return NUVHomeFolder() + "/" + name; }
