// NUVSysDLNameSettingCtrl.cpp
#include "NUVSysDLNameSettingCtrl.h"

#include "NUVFmuDocEnvServices.h"
#include "NUVFmuEnvironments.h"
#include "NUVSettingRepository.h"

// Answers the DLName setting's information from the environment's settings repository, and sets up
// the metaclass through which the component is built by name.
NUVSysDLNameSettingCtrl::NUVSysDLNameSettingCtrl() = default;
NUVSysDLNameSettingCtrl::~NUVSysDLNameSettingCtrl() = default;

const NUVMetaClass* NUVSysDLNameSettingCtrl::MetaObject() {
  static const NUVMetaClass* meta = [] {
    // The interface's metaclass is the base, so a query walking up the chain reaches the interface
    // this object derives from.
    NUVMetaClass* m = fct_RetrieveMetaObject(ComponentName, NUVMetaClass::Implementation,
                                             NUVISysDLNameSettingAtt::MetaObject(), "NUVNull", "System",
                                             sizeof(NUVSysDLNameSettingCtrl));
    // The new object already holds one reference, which passes to whoever calls the constructor.
    m->SetConstructor([]() -> NUVBaseUnknown* { return new NUVSysDLNameSettingCtrl; });
    return m;
  }();
  return meta;
}

HRESULT NUVSysDLNameSettingCtrl::GetDLNameSettingInfo(NUVSettingInfo& info) {
  NUVSettingRepository* repository = NUVFmuDocEnvServices::GetDocEnvSettingRepository();
  // Returning before info is touched keeps the interface's promise for failures.
  if (!repository) return E_FAIL;
  return repository->GetInfo(NUVFmu::NUVFmuDLNameDocEnv, info);
}

namespace {
// The component is known by name once the library is loaded.
const NUVMetaClass* const known = NUVSysDLNameSettingCtrl::MetaObject();
}  // namespace
