// NUVFmuDocEnvFactory.h
// The base of a document-environment factory: an extension of the document-environment manager that
// tells whether it handles an environment name and creates that environment.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVExtensionAdapter.h"
#include "NUVUnicodeString.h"

class NUVIFmuDocEnv;

class NUVFILEMENUHOST_EXPORT NUVFmuDocEnvFactory : public NUVExtensionAdapter {
public:
  NUVFmuDocEnvFactory();
  ~NUVFmuDocEnvFactory() override;

  // True when this factory creates the environment named name. The base handles none.
  virtual bool HandlesEnvironment(const NUVUnicodeString& name);
  // A new environment, one reference for the caller; null when it cannot be made.
  virtual NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& name);
};
