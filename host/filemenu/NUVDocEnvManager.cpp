// NUVDocEnvManager.cpp
#include "NUVDocEnvManager.h"

#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIFmuDocEnv.h"

// Looks the name up in the process's manager and trades the interface it gets for the
// implementation object behind it, handing the caller one reference to that object.
NUVFmuDocEnv* NUVDocEnvManager::GetEnvironment(const char* name) {
  if (!name) return nullptr;
  NUVIFmuDocEnv* environment = nullptr;
  if (FAILED(NUVFmuDocEnvManager::ProcessManager().GetEnvironment(NUVUnicodeString(name), environment)) ||
      !environment)
    return nullptr;
  auto* implementation = dynamic_cast<NUVFmuDocEnv*>(environment->GetImpl());
  // The new reference is taken before the interface is released, so the object cannot lose its
  // last reference in between.
  if (implementation) implementation->AddRef();
  environment->Release();
  return implementation;
}
