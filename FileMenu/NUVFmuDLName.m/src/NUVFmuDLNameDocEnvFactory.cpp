// NUVFmuDLNameDocEnvFactory.cpp
#include "NUVFmuDLNameDocEnvFactory.h"

#include "NUVExtensionAdapter.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVIFmuDLNameDocEnvFactory.h"
#include "NUVIFmuDocEnv.h"
#include "NUVInterfaceRef.h"

// Plugs into the host's "NUVFmuDocEnvManager" object as an extension that judges environment names
// and creates the DLName environment. The host reaches both operations through the adapter created
// at the end, which the dictionary row ties to this class.
NUVFMU_DLNAME_EXTENSION_IMPL(NUVFmuDLNameDocEnvFactory, NUVExtensionAdapter::MetaObject(), "NUVFmuDocEnvManager")

NUVFmuDLNameDocEnvFactory::NUVFmuDLNameDocEnvFactory() = default;
NUVFmuDLNameDocEnvFactory::~NUVFmuDLNameDocEnvFactory() = default;

bool NUVFmuDLNameDocEnvFactory::HandlesEnvironment(const NUVUnicodeString& name) {
  return name.Compare(NUVUnicodeString("NUVFmuDLNameDocEnv")) != 0;
}

NUVIFmuDocEnv* NUVFmuDLNameDocEnvFactory::CreateEnvironment(const NUVUnicodeString&) {
  NUVIFmuDocEnv* environment = nullptr;
  // The result code is dropped, so the null set above is the only sign of failure the caller gets.
  // The environment's own dictionary row ties this interface to its adapter.
  NUVHandOut(new NUVFmuDLNameDocEnv, "NUVIFmuDocEnv", environment);
  return environment;
}

extern "C" NUVBaseUnknown* CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory(NUVBaseUnknown* object,
                                                                                       NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDLNameDocEnvFactory<NUVFmuDLNameDocEnvFactory>>(object, outer);
}

namespace {
// Without this row the adapter's creator would not be tied to the class and interface it serves.
const NUVFmuDLNameDictionaryRow factoryRow(NUVFmuDLNameDocEnvFactory::MetaObject(),
                                           NUVIFmuDLNameDocEnvFactory::MetaObject(),
                                           CreateTIENUVIFmuDLNameDocEnvFactoryNUVFmuDLNameDocEnvFactory);
}  // namespace
