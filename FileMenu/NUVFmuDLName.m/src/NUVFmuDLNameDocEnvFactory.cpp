// NUVFmuDLNameDocEnvFactory.cpp
#include "NUVFmuDLNameDocEnvFactory.h"

#include "NUVExtensionAdapter.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVIFmuDLNameDocEnvFactory.h"
#include "NUVIFmuDocEnv.h"

NUVFMU_DLNAME_EXTENSION_IMPL(NUVFmuDLNameDocEnvFactory, NUVExtensionAdapter::MetaObject(), "NUVFmuDocEnvManager")

NUVFmuDLNameDocEnvFactory::NUVFmuDLNameDocEnvFactory() = default;
NUVFmuDLNameDocEnvFactory::~NUVFmuDLNameDocEnvFactory() = default;

bool NUVFmuDLNameDocEnvFactory::HandlesEnvironment(const NUVUnicodeString& name) {
  return name.Compare(NUVUnicodeString("NUVFmuDLNameDocEnv")) != 0;
}

NUVIFmuDocEnv* NUVFmuDLNameDocEnvFactory::CreateEnvironment(const NUVUnicodeString&) {
  auto* environment = new NUVFmuDLNameDocEnv;
  void* answer = nullptr;
  HRESULT rc = environment->QueryInterface("NUVIFmuDocEnv", &answer);
  environment->Release();
  if (FAILED(rc) || !answer) return nullptr;
  return NUVInterfaceCast<NUVIFmuDocEnv>(answer);
}

extern "C" NUVBaseUnknown* CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory(NUVBaseUnknown* object,
                                                                                       NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDLNameDocEnvFactory<NUVFmuDLNameDocEnvFactory>>(object, outer);
}

namespace {
const NUVFmuDLNameDictionaryRow factoryRow(NUVFmuDLNameDocEnvFactory::MetaObject(),
                                           NUVIFmuDLNameDocEnvFactory::MetaObject(),
                                           CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory);
}  // namespace
