// NUVDocId.cpp
#include "NUVDocId.h"

// Holds a location and a type given at construction, and describes its class through one metaclass
// object, built on the first MetaObject call and shared by every instance.
NUVDocId::NUVDocId(const NUVUnicodeString& location, const NUVUnicodeString& type)
    : location_(location), type_(type) {}

NUVDocId::~NUVDocId() = default;

const NUVMetaClass* NUVDocId::MetaObject() {
  static const NUVMetaClass meta("NUVDocId", NUVMetaClass::Implementation, NUVBaseUnknown::MetaObject(), "NUVNull",
                                 "FileMenu", sizeof(NUVDocId));
  return &meta;
}

const NUVMetaClass* NUVDocId::GetMetaObject() const { return MetaObject(); }
