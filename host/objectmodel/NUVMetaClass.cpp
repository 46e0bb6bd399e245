// NUVMetaClass.cpp
#include "NUVMetaClass.h"

#include <cstring>

NUVMetaClass::NUVMetaClass(const char* name, int kind, const NUVMetaClass* base, const char* lateType,
                           const char* framework, unsigned int objectSize)
    : name_(name ? name : ""), kind_(kind), base_(base), lateType_(lateType ? lateType : "NUVNull"),
      framework_(framework ? framework : ""), objectSize_(objectSize) {}

NUVMetaClass::NUVMetaClass(const NUVIID& iid, const char* name, const NUVMetaClass* base, int kind)
    : name_(name ? name : ""), kind_(kind), base_(base), iid_(iid) {}

NUVMetaClass::NUVMetaClass(const NUVIID& iid, const char* name, const NUVMetaClass* interfaceMeta,
                           const NUVMetaClass* classMeta, int kind)
    : name_(name ? name : ""), kind_(kind), base_(interfaceMeta), iid_(iid), interfaceMeta_(interfaceMeta),
      classMeta_(classMeta) {}

bool NUVMetaClass::IsAKindOf(const char* name) const {
  if (!name) return false;
  for (const NUVMetaClass* m = this; m; m = m->base_)
    if (m->name_ == name) return true;
  return false;
}
