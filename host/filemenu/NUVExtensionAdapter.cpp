// NUVExtensionAdapter.cpp
#include "NUVExtensionAdapter.h"

// Links an extension object to the component it extends, so that a caller holding the extension
// can also reach the component's interfaces. SetImpl must have supplied the component before
// QueryInterface can forward to it.
NUVExtensionAdapter::~NUVExtensionAdapter() = default;

const NUVMetaClass* NUVExtensionAdapter::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveMetaObject("NUVExtensionAdapter", NUVMetaClass::Implementation, NUVBaseUnknown::MetaObject(),
                             "NUVNull", "System", sizeof(NUVExtensionAdapter));
  return meta;
}

const NUVMetaClass* NUVExtensionAdapter::GetMetaObject() const { return MetaObject(); }

HRESULT NUVExtensionAdapter::QueryInterface(const NUVIID& iid, void** object) {
  HRESULT rc = NUVBaseUnknown::QueryInterface(iid, object);
  if (rc == E_NOINTERFACE && component_) rc = component_->QueryInterface(iid, object);
  return rc;
}

NUVBaseUnknown* NUVExtensionAdapter::GetImpl(int) const { return component_; }
// No AddRef is taken here and the destructor releases nothing: the link does not own the
// component.
void NUVExtensionAdapter::SetImpl(NUVBaseUnknown* component) { component_ = component; }
