// NUVISysDLNameSettingAtt.cpp
#include "NUVISysDLNameSettingAtt.h"

// Defines the setting interface's id and its metaclass, which the component answering the
// interface passes as its own base.
const NUVIID IID_NUVISysDLNameSettingAtt = {0x4E555610u, 0x0010, 0x11D4,
                                            {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x10}};

const NUVMetaClass* NUVISysDLNameSettingAtt::MetaObject() {
  static const NUVMetaClass* meta =
      fct_RetrieveInterfaceMetaObject(IID_NUVISysDLNameSettingAtt, ClassName(), NUVBaseUnknown::MetaObject(), "System");
  return meta;
}

namespace {
// Requests the metaclass once during static initialization, so it gets built.
const NUVMetaClass* const known = NUVISysDLNameSettingAtt::MetaObject();
}  // namespace
