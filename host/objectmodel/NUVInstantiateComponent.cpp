// NUVInstantiateComponent.cpp
#include "NUVInstantiateComponent.h"

#include <map>
#include <string>

#include "NUVBaseUnknown.h"
#include "NUVEnv.h"

namespace {

// Builds a component by class name and hands out the interface asked for, unless a failure is set
// for that name. FailureOf looks first among the failures kept in Failures() and then in the
// environment variable, so an entry of 0 lets a class build even when the variable names it.
std::map<std::string, HRESULT>& Failures() {
  static std::map<std::string, HRESULT> failures;
  return failures;
}

// The failure set for name, by NUVSetComponentFailure or by NUV_FAIL_COMPONENT; 0 for none.
HRESULT FailureOf(const std::string& name) {
  auto it = Failures().find(name);
  if (it != Failures().end()) return it->second;
  const char* listed = NUVGetEnv("NUV_FAIL_COMPONENT");
  if (!listed) return S_OK;
  // Commas on both sides match whole names only: "A,BC" becomes ",A,BC,", which holds ",BC," but
  // not ",B,".
  const std::string list = std::string(",") + listed + ",";
  return list.find("," + name + ",") != std::string::npos ? NUV_E_CLASS_NOT_REGISTERED : S_OK;
}

}  // namespace

HRESULT NUVInstantiateComponent(const char* componentName, const NUVIID& iid, void** object) {
  if (object) *object = nullptr;
  if (!componentName || !*componentName || !object) return E_INVALIDARG;
  if (HRESULT failure = FailureOf(componentName); failure < 0) return failure;
  const NUVMetaClass* meta = NUVFindMetaObject(componentName);
  if (!meta || !meta->GetConstructor()) return NUV_E_CLASS_NOT_REGISTERED;
  NUVBaseUnknown* component = meta->GetConstructor()();
  if (!component) return NUV_E_CLASS_NOT_REGISTERED;
  HRESULT rc = component->QueryInterface(iid, object);
  component->Release();  // the interface keeps what it needs
  if (FAILED(rc)) *object = nullptr;
  return rc;
}

void NUVSetComponentFailure(const char* componentName, HRESULT rc) {
  if (!componentName) {
    Failures().clear();
    return;
  }
  Failures()[componentName] = rc;
}
