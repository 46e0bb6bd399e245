// NUVFmuDLNameRegistration.cpp
#include "NUVFmuDLNameRegistration.h"

// Gives the module's classes one route into the object model; lateType counts only for an
// Extension, and any other kind is registered with "NUVNull".
NUVMetaClass* NUVFmuDLNameMetaObject(const char* className, int kind, const NUVMetaClass* base, const char* lateType,
                                     unsigned int objectSize) {
  return fct_RetrieveMetaObject(className, kind, base, kind == NUVMetaClass::Extension ? lateType : "NUVNull",
                                NUVFmuDLNameFramework, objectSize);
}

// Constructing the row makes the entry, and its HRESULT is kept for Result().
NUVFmuDLNameDictionaryRow::NUVFmuDLNameDictionaryRow(const NUVMetaClass* classMeta, const NUVMetaClass* interfaceMeta,
                                                     NUVCreator creator)
    : result_(NUVFillDictionary(classMeta, interfaceMeta, creator, nullptr, 1)) {}
