// NUVFmuDLNameDocEnvFactory.h
// The DLName environment's factory: an extension of the host's document-environment manager that
// accepts the environment name "NUVFmuDLNameDocEnv" and creates the DLName environment.
#pragma once
#include "NUVFmuDLNameExport.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVFmuDocEnvFactory.h"

class NUVFmuDLNameDocEnvFactory : public NUVFmuDocEnvFactory {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocEnvFactory);

public:
  NUVFmuDLNameDocEnvFactory();
  ~NUVFmuDLNameDocEnvFactory() override;

  // True when name is exactly "NUVFmuDLNameDocEnv" (case-sensitive).
  bool HandlesEnvironment(const NUVUnicodeString& name) override;
  // A new NUVFmuDLNameDocEnv asked for "NUVIFmuDocEnv" by name; the object's own reference is
  // released, the caller owns the interface's. Null when the query fails.
  NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& unused) override;
};

// Creator of the factory's NUVIFmuDLNameDocEnvFactory adapter (object: the factory extension).
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory(NUVBaseUnknown* object,
                                                                                       NUVBaseUnknown* outer);
