// NUVIFmuDLNameDocEnvFactory.h
// The interface through which the host's document-environment manager reaches the DLName
// environment's factory: whether it handles an environment name, and the environment it creates.
#pragma once
#include "NUVFmuDLNameExport.h"
#include "NUVIFmuDocEnv.h"
#include "NUVIGenericFactory.h"
#include "NUVTie.h"
#include "NUVUnicodeString.h"

// {A7053ABC-99CE-11D4-A389-00D0B7AC7ADB}
NUVFMUDLNAME_EXPORT extern const NUVIID IID_NUVIFmuDLNameDocEnvFactory;

class NUVFMUDLNAME_EXPORT NUVIFmuDLNameDocEnvFactory : public NUVIGenericFactory {
public:
  NUVIFmuDLNameDocEnvFactory();
  NUVIFmuDLNameDocEnvFactory(const NUVIFmuDLNameDocEnvFactory& other);
  NUVIFmuDLNameDocEnvFactory& operator=(const NUVIFmuDLNameDocEnvFactory& other);
  ~NUVIFmuDLNameDocEnvFactory() override;

  // The interface's metaclass: its id, "NUVIFmuDLNameDocEnvFactory", NUVIGenericFactory's metaclass,
  // kind 8, framework "FileMenu"; built on first use and entered in the dictionary.
  static const NUVMetaClass* MetaObject();
  static const NUVIID& ClassId();
  static const char* ClassName();

  // 1. True when name is exactly "NUVFmuDLNameDocEnv".
  virtual bool HandlesEnvironment(const NUVUnicodeString& name) = 0;
  // 2. A new DLName environment, one reference for the caller; the argument is not used.
  virtual NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& name) = 0;
};

// The TIE adapter of NUVIFmuDLNameDocEnvFactory for an implementation class with the same operations.
template <class Impl>
class TIENUVIFmuDLNameDocEnvFactory : public NUVTieAdapter<NUVIFmuDLNameDocEnvFactory, Impl> {
public:
  using NUVTieAdapter<NUVIFmuDLNameDocEnvFactory, Impl>::NUVTieAdapter;

  bool HandlesEnvironment(const NUVUnicodeString& name) override {
    return this->Run(false, [&](Impl& i) { return i.HandlesEnvironment(name); });
  }
  NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& name) override {
    return this->Run(static_cast<NUVIFmuDocEnv*>(nullptr), [&](Impl& i) { return i.CreateEnvironment(name); });
  }
};
