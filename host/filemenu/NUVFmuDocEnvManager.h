// NUVFmuDocEnvManager.h
// The host's document-environment manager: finds, through the interface dictionary, the factories
// that extend it, asks each whether it handles an environment name and has it create the
// environment, once per name.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <vector>

#include "NUVBaseUnknown.h"
#include "NUVIFmuDocEnv.h"
#include "NUVInterfaceRef.h"
#include "NUVUnicodeString.h"

class NUVFmuDocEnvFactory;
class NUVIFmuDocEnv;

class NUVFILEMENUHOST_EXPORT NUVFmuDocEnvManager : public NUVBaseUnknown {
public:
  NUVFmuDocEnvManager();
  ~NUVFmuDocEnvManager() override;  // releases the environments made

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  // The environment named name (exact, case-sensitive), made on the first request by the first
  // factory that handles it; one more reference for the caller. E_FAIL and null when no factory
  // handles the name or the one that does cannot make it.
  HRESULT GetEnvironment(const NUVUnicodeString& name, NUVIFmuDocEnv*& environment);

  // A factory found through the dictionary: the extension class and the interface it was found by.
  struct Factory {
    const NUVMetaClass* classMeta;
    const NUVMetaClass* interfaceMeta;
  };
  std::vector<Factory> Factories() const;

  // The manager of the process, made on first use; ReleaseProcessManager destroys it with its
  // environments (nuvhost does at its end).
  static NUVFmuDocEnvManager& ProcessManager();
  static void ReleaseProcessManager();

private:
  struct Made {
    NUVUnicodeString name;
    NUVInterfaceRef<NUVIFmuDocEnv> environment;  // the manager's own reference
  };
  std::vector<Made> made_;
};
