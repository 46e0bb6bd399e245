// NUVRegistryTestHelpers.h
// A workspace with a DLName store, and short ways to change and read it through the registry service.
#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVRelease.h"
#include "NUVTestSupport.h"

// A test name from a case description: letters and digits, the rest as '_'.
inline std::string NUVCaseName(const std::string& what) {
  std::string name;
  for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class NUVRegistryTest : public NUVWorkspaceTest {
protected:
  static NUVUnicodeString U(const std::string& s) { return NUVUnicodeString::FromUtf8(s); }

  // Creates or redefines name with folders below the workspace; parent "" makes a root.
  HRESULT Add(const std::string& name, const std::string& parent = "", const std::string& unixFolder = "") {
    NUVUnicodeString p = U(parent);
    const nuvtest::DLNameFolderPair folders =
        nuvtest::DLNameFolders(unixFolder.empty() ? InHome("f/" + name) : unixFolder, "C:\\f\\" + name);
    return NUVSetDLNameMultiEx(U(name), U(folders.unix), U(folders.windows), parent.empty() ? nullptr : &p);
  }

  // The folders Add gives name, as Describe shows them: folder (default <ws>/f/<name>) for this platform,
  // C:\f\<name> for the other.
  std::string Added(const std::string& name, const std::string& folder = "") const {
    return nuvtest::DLNameFoldersText(folder.empty() ? InHome("f/" + name) : folder, "C:\\f\\" + name);
  }

  static std::vector<std::string> Names(HRESULT* result = nullptr) {
    unsigned int count = 0;
    NUVUnicodeString** names = nullptr;
    NUVOwnedStrings owned(count, names);
    HRESULT h = NUVGetDLNameList(nullptr, nullptr, count, names);
    if (result) *result = h;
    std::vector<std::string> out;
    for (unsigned int i = 0; i < count; ++i) out.push_back(names[i]->ConvertToChar());
    return out;
  }

  static std::vector<std::string> SubNames(const std::string& parent, HRESULT* result = nullptr) {
    unsigned int count = 0;
    NUVUnicodeString** names = nullptr;
    NUVOwnedStrings owned(count, names);
    NUVUnicodeString p = U(parent);
    HRESULT h = NUVGetDLNameSubList(parent.empty() ? nullptr : &p, count, names);
    if (result) *result = h;
    std::vector<std::string> out;
    for (unsigned int i = 0; i < count; ++i) out.push_back(names[i]->ConvertToChar());
    return out;
  }

  // "unix|windows|parent|lock", or "" when the registry does not know name.
  static std::string Describe(const std::string& name) {
    NUVOwnedString u, w, p;
    if (FAILED(NUVGetDLNameMultiEx(U(name), u.Out(), w.Out(), p.Out()))) return "";
    char lock = '?';
    NUVGetLockDLName(U(name), lock);
    return u.Value().ConvertToChar() + "|" + w.Value().ConvertToChar() + "|" + p.Value().ConvertToChar() + "|" + lock;
  }

  // Every definition, one Describe line each, in name order: what a user sees of the registry.
  static std::string Snapshot() {
    std::string all;
    for (const auto& n : Names()) all += n + "=" + Describe(n) + "\n";
    return all;
  }

  static char Lock(const std::string& name) {
    char lock = '?';
    if (FAILED(NUVGetLockDLName(U(name), lock))) return '-';
    return lock;
  }

  static void Administrator(bool on) {
    if (on) ::setenv("NUV_SETTINGS_MODE", "a", 1);
    else ::unsetenv("NUV_SETTINGS_MODE");
  }
};
