// NUVIDocId.cpp
#include "NUVIDocId.h"

// Holds the location and type texts of a document id, fixed at construction, and describes the
// class to the object modeler.
NUVIDocId::NUVIDocId(const NUVUnicodeString& location, const NUVUnicodeString& type)
    : location_(location), type_(type) {}

NUVIDocId::~NUVIDocId() = default;

const NUVMetaClass* NUVIDocId::MetaObject() {
  // Built on the first call and shared by all later ones.
  static const NUVMetaClass meta("NUVIDocId", NUVMetaClass::Implementation, NUVBaseUnknown::MetaObject(), "NUVNull",
                                 "FileMenu", sizeof(NUVIDocId));
  return &meta;
}

const NUVMetaClass* NUVIDocId::GetMetaObject() const { return MetaObject(); }
