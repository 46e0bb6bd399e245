// NUVExtensionAdapter.cpp
#include "NUVExtensionAdapter.h"

// Supplies an extension's metaclass and its link to the component, leaving the added interfaces to
// derived classes.
NUVExtensionAdapter::~NUVExtensionAdapter() = default;

const NUVMetaClass* NUVExtensionAdapter::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveMetaObject("NUVExtensionAdapter", NUVMetaClass::Implementation, NUVBaseUnknown::MetaObject(),
                             "NUVNull", "System", sizeof(NUVExtensionAdapter));
  return meta;
}

const NUVMetaClass* NUVExtensionAdapter::GetMetaObject() const { return MetaObject(); }

// The extension's own answer is computed first and wins; the component sees only requests that
// ended in E_NOINTERFACE.
HRESULT NUVExtensionAdapter::QueryInterface(const NUVIID& iid, void** object) {
  return component_.QueryInterface(NUVBaseUnknown::QueryInterface(iid, object), iid, object);
}

NUVBaseUnknown* NUVExtensionAdapter::GetImpl(int) const { return component_.Get(); }
void NUVExtensionAdapter::SetImpl(NUVBaseUnknown* component) { component_.Set(component); }
