// NUVFmuPrivateServices.cpp
#include "NUVFmuPrivateServices.h"

#include <map>
#include <string>

#include "NUVDocumentSession.h"
#include "NUVEnv.h"
#include "NUVFmuConfiguration.h"

// Answers questions that depend on process-wide state: whether a compatibility gate is open,
// whether another session document holds a path, and what an environment variable contains.
// Overrides set in the process live in one shared object, which the gate test consults before the
// environment and then the configuration file.
NUVFmuPathList NUVFmuPrivateServices::_sLastSelectedPath("last-selected-paths");

namespace {

struct CompatibilityOverrides {
  std::map<int, bool> gates;
  int level = -1;
};

CompatibilityOverrides& Overrides() {
  static CompatibilityOverrides overrides;
  return overrides;
}

}  // namespace

bool NUVFmuPrivateServices::IsNormalOrRecordGE(int level) {
  const CompatibilityOverrides& o = Overrides();
  // An override for this exact gate beats the session level: with level 5 set and gate 7 forced to
  // 1, gate 7 answers true and gate 8 false.
  if (auto it = o.gates.find(level); it != o.gates.end()) return it->second;
  // -1 means no level was set, while 0 is a real level that turns off gates 1 and up.
  if (o.level >= 0) return level <= o.level;

  std::string gate = std::to_string(level);
  bool on = true;
  int configured = 0;
  if (NUVFmuConfiguration::EnvironmentSwitch(("NUV_COMPAT_LEVEL_" + gate).c_str(), on)) return on;
  if (NUVFmuConfiguration::EnvironmentLevel("NUV_COMPAT_LEVEL", configured)) return level <= configured;
  if (NUVFmuConfiguration::FileSwitch("compatibility." + gate, on)) return on;
  if (NUVFmuConfiguration::FileLevel("compatibility.level", configured)) return level <= configured;
  return true;
}

void NUVFmuPrivateServices::SetCompatibilityGate(int level, int answer) {
  // Erasing, rather than storing false, lets the gate fall through to the next source again.
  if (answer < 0) Overrides().gates.erase(level);
  else Overrides().gates[level] = answer != 0;
}

void NUVFmuPrivateServices::SetCompatibilityLevel(int level) { Overrides().level = level < 0 ? -1 : level; }

void NUVFmuPrivateServices::ResetCompatibility() { Overrides() = CompatibilityOverrides{}; }

bool NUVFmuPrivateServices::IsTwinDocPresentInSession(const NUVDocument* document, const NUVUnicodeString& path,
                                                      NUVDocument*& twin) {
  twin = nullptr;
  NUVDocument* holder = NUVDocumentSession::GetSession().FindByStorageName(path);
  if (!holder || holder == document) return false;
  twin = holder;
  return true;
}

NUVUnicodeString NUVFmuPrivateServices::NUVFmuGetEnv(const char* name) {
  const char* value = NUVGetEnv(name);
  return value ? NUVUnicodeString(value) : NUVUnicodeString();
}
