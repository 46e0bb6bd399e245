// NUVDocEnvManager.cpp
#include "NUVDocEnvManager.h"

#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIFmuDocEnv.h"
#include "NUVInterfaceRef.h"

NUVFmuDocEnv* NUVDocEnvManager::GetEnvironment(const char* name) {
  if (!name) return nullptr;
  NUVInterfaceRef<NUVIFmuDocEnv> environment;
  // Success with an empty reference also counts as not found.
  if (FAILED(NUVFmuDocEnvManager::ProcessManager().GetEnvironment(NUVUnicodeString(name), environment.Out())) ||
      !environment)
    return nullptr;
  // An implementation of another class makes the cast null, so no reference is added and the
  // caller sees the same result as for an unknown name.
  auto* implementation = dynamic_cast<NUVFmuDocEnv*>(environment->GetImpl());
  if (implementation) implementation->AddRef();  // the caller's reference
  return implementation;
}
