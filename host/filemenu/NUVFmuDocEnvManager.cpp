// NUVFmuDocEnvManager.cpp
#include "NUVFmuDocEnvManager.h"

#include <string_view>

#include "NUVDictionary.h"
#include "NUVFmuDocEnvFactory.h"
#include "NUVIFmuDocEnv.h"

namespace {
// Hands out document environments by name, creating each on first request and keeping it for later
// ones. GetEnvironment looks among those already made, then asks the factories that the dictionary
// lists as extensions of this class. The manager holds a reference to each environment until its
// destructor; callers get a reference of their own.
NUVFmuDocEnvManager* processManager = nullptr;
}  // namespace

NUVFmuDocEnvManager::NUVFmuDocEnvManager() = default;

NUVFmuDocEnvManager::~NUVFmuDocEnvManager() {
  // Moved to a local first, so code that runs during a Release does not meet the list while it is
  // being walked.
  std::vector<Made> made = std::move(made_);
  for (Made& m : made) m.environment->Release();
}

const NUVMetaClass* NUVFmuDocEnvManager::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveMetaObject("NUVFmuDocEnvManager", NUVMetaClass::Implementation,
                                                           NUVBaseUnknown::MetaObject(), "NUVNull", "System",
                                                           sizeof(NUVFmuDocEnvManager));
  return meta;
}

const NUVMetaClass* NUVFmuDocEnvManager::GetMetaObject() const { return MetaObject(); }

std::vector<NUVFmuDocEnvManager::Factory> NUVFmuDocEnvManager::Factories() const {
  std::vector<Factory> factories;
  for (const NUVDictionaryEntry& e : NUVDictionaryEntries())
    if (e.classMeta->GetKind() == NUVMetaClass::Extension &&
        std::string_view(e.classMeta->GetLateType()) == MetaObject()->GetName())
      factories.push_back({e.classMeta, e.interfaceMeta});
  return factories;
}

HRESULT NUVFmuDocEnvManager::GetEnvironment(const NUVUnicodeString& name, NUVIFmuDocEnv*& environment) {
  environment = nullptr;
  for (const Made& m : made_)
    if (m.name == name) {
      m.environment->AddRef();
      environment = m.environment;
      return S_OK;
    }
  for (const Factory& f : Factories()) {
    void* answer = nullptr;
    if (FAILED(QueryInterface(f.interfaceMeta->GetIID(), &answer)) || !answer) continue;
    NUVBaseUnknown* adapter = static_cast<NUVBaseUnknown*>(answer);
    auto* factory = dynamic_cast<NUVFmuDocEnvFactory*>(adapter);  // a factory answering itself
    // The answer may be an interface object in front of the factory, in which case the
    // implementation behind it is tried.
    if (!factory) factory = dynamic_cast<NUVFmuDocEnvFactory*>(adapter->GetImpl());
    NUVIFmuDocEnv* made = nullptr;
    bool handles = factory && factory->HandlesEnvironment(name);
    if (handles) made = factory->CreateEnvironment(name);
    // The factory is not used past this point, so its reference is dropped here, before the
    // returns that follow.
    adapter->Release();
    if (!handles) continue;
    // A factory that claims the name but makes nothing ends the search; later factories are not
    // asked.
    if (!made) return E_FAIL;
    made_.push_back({name, made});
    // The reference from CreateEnvironment stays with the list, and this second one belongs to the
    // caller.
    made->AddRef();
    environment = made;
    return S_OK;
  }
  return E_FAIL;
}

NUVFmuDocEnvManager& NUVFmuDocEnvManager::ProcessManager() {
  if (!processManager) processManager = new NUVFmuDocEnvManager;
  return *processManager;
}

void NUVFmuDocEnvManager::ReleaseProcessManager() {
  NUVFmuDocEnvManager* manager = processManager;
  // Cleared before the release, so a call to ProcessManager during destruction builds a new
  // manager instead of returning the dying one.
  processManager = nullptr;
  if (manager) manager->Release();
}
