// NUVFmuDocEnvManager.cpp
#include "NUVFmuDocEnvManager.h"

#include <string_view>

#include "NUVDictionary.h"
#include "NUVFmuDocEnvFactory.h"
#include "NUVIFmuDocEnv.h"

namespace {
// Null before the first ProcessManager call and again after ReleaseProcessManager.
NUVFmuDocEnvManager* processManager = nullptr;
}  // namespace

NUVFmuDocEnvManager::NUVFmuDocEnvManager() = default;

NUVFmuDocEnvManager::~NUVFmuDocEnvManager() {
  // The move empties made_ first, so no code run by these releases finds a half-destroyed list
  // there.
  std::vector<Made> made = std::move(made_);  // released here, as the manager goes
}

const NUVMetaClass* NUVFmuDocEnvManager::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveMetaObject("NUVFmuDocEnvManager", NUVMetaClass::Implementation,
                                                           NUVBaseUnknown::MetaObject(), "NUVNull", "System",
                                                           sizeof(NUVFmuDocEnvManager));
  return meta;
}

const NUVMetaClass* NUVFmuDocEnvManager::GetMetaObject() const { return MetaObject(); }

// Reads the dictionary afresh on each call; a class entered under two interfaces is listed twice.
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
      environment = m.environment.Get();
      return S_OK;
    }
  for (const Factory& f : Factories()) {
    void* answer = nullptr;
    if (FAILED(QueryInterface(f.interfaceMeta->GetIID(), &answer)) || !answer) continue;
    // Takes over the reference QueryInterface gave, so every continue or return below drops it.
    NUVInterfaceRef<NUVBaseUnknown> adapter(static_cast<NUVBaseUnknown*>(answer));
    auto* factory = dynamic_cast<NUVFmuDocEnvFactory*>(adapter.Get());  // a factory answering itself
    // Tried second because GetImpl on a factory answering itself gives its component, this
    // manager, and not the factory.
    if (!factory) factory = dynamic_cast<NUVFmuDocEnvFactory*>(adapter->GetImpl());
    if (!factory || !factory->HandlesEnvironment(name)) continue;
    NUVIFmuDocEnv* made = factory->CreateEnvironment(name);
    // Ends the search without trying later factories; nothing is recorded, so the next request for
    // the name tries again.
    if (!made) return E_FAIL;
    made_.push_back({name, NUVInterfaceRef<NUVIFmuDocEnv>(made)});
    // The creation reference went to made_, so a new environment leaves here with two: the
    // manager's and the caller's.
    made->AddRef();  // the caller's reference
    environment = made;
    return S_OK;
  }
  return E_FAIL;
}

NUVFmuDocEnvManager& NUVFmuDocEnvManager::ProcessManager() {
  // After ReleaseProcessManager this builds a fresh manager with no environments made.
  if (!processManager) processManager = new NUVFmuDocEnvManager;
  return *processManager;
}

void NUVFmuDocEnvManager::ReleaseProcessManager() {
  // Released on leaving the function, when processManager is already null, so teardown code cannot
  // reach the old manager through it.
  NUVInterfaceRef<NUVFmuDocEnvManager> going(processManager);  // the process's reference, released here
  processManager = nullptr;
}
