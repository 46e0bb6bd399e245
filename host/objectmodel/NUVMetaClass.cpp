// NUVMetaClass.cpp
#include "NUVMetaClass.h"

#include "NUVDictionary.h"

#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

// Builds the descriptions of classes, interfaces and TIE adapters and keeps them in two
// process-wide tables. The retrieve functions look first and build only on a miss, so each name,
// or each pair of interface and class, has one metaclass there and its pointer can stand for it.
// Classes and interfaces share the table by name; adapters have their own.
NUVMetaClass::NUVMetaClass(const char* name, int kind, const NUVMetaClass* base, const char* lateType,
                           const char* framework, unsigned int objectSize)
    : name_(name ? name : ""), kind_(kind), base_(base), lateType_(lateType ? lateType : "NUVNull"),
      framework_(framework ? framework : ""), objectSize_(objectSize) {}

NUVMetaClass::NUVMetaClass(const NUVIID& iid, const char* name, const NUVMetaClass* base, int kind)
    : name_(name ? name : ""), kind_(kind), base_(base), iid_(iid) {}

// The interface is also the base, so IsAKindOf on an adapter walks through the interface and its
// bases; classMeta is not on that chain.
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

// Compares addresses, not names: another metaclass object with the same name does not match.
bool NUVMetaClass::IsAKindOf(const NUVMetaClass* meta) const {
  if (!meta) return false;
  for (const NUVMetaClass* m = this; m; m = m->base_)
    if (m == meta) return true;
  return false;
}

// {4E555600-0000-0000-C000-000000000046}
const NUVCLSID CLSID_NUVMetaClass = {0x4E555600u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Metaclasses live for the whole process; the tables are never destroyed, so no static destructor of
// any library can outlive them.
struct MetaTables {
  // std::less<> lets find take a string_view without building a string first.
  std::map<std::string, std::unique_ptr<NUVMetaClass>, std::less<>> byName;
  std::map<std::pair<const NUVMetaClass*, const NUVMetaClass*>, std::unique_ptr<NUVMetaClass>> ties;
};

MetaTables& Tables() {
  static MetaTables* tables = new MetaTables;
  return *tables;
}

}  // namespace

NUVMetaClass* fct_RetrieveMetaObject(const char* className, int kind, const NUVMetaClass* base, const char* lateType,
                                     const char* framework, unsigned int objectSize) {
  if (!className || !*className) return nullptr;
  auto& byName = Tables().byName;
  auto it = byName.find(std::string_view(className));
  // A known name wins: the kind, base and other arguments of this call are then ignored.
  if (it != byName.end()) return it->second.get();
  auto meta = std::make_unique<NUVMetaClass>(className, kind, base, lateType, framework, objectSize);
  NUVMetaClass* result = meta.get();
  byName.emplace(className, std::move(meta));
  return result;
}

const NUVMetaClass* fct_RetrieveTieMetaObject(const NUVMetaClass* interfaceMeta, const NUVMetaClass* classMeta) {
  if (!interfaceMeta) return nullptr;
  auto& ties = Tables().ties;
  // classMeta may be null here; null then forms a key of its own.
  auto key = std::make_pair(interfaceMeta, classMeta);
  auto it = ties.find(key);
  if (it != ties.end()) return it->second.get();
  auto meta = std::make_unique<NUVMetaClass>(interfaceMeta->GetIID(), interfaceMeta->GetName(), interfaceMeta,
                                             classMeta, NUVMetaClass::TieAdapter);
  // The adapter takes its framework from the class it serves, not from the interface.
  if (classMeta) meta->SetFWname(classMeta->GetFWname());
  const NUVMetaClass* result = meta.get();
  ties.emplace(key, std::move(meta));
  return result;
}

const NUVMetaClass* NUVFindMetaObject(const char* className) {
  if (!className) return nullptr;
  auto& byName = Tables().byName;
  auto it = byName.find(std::string_view(className));
  return it == byName.end() ? nullptr : it->second.get();
}

const NUVMetaClass* fct_RetrieveInterfaceMetaObject(const NUVIID& iid, const char* interfaceName,
                                                    const NUVMetaClass* base, const char* framework) {
  if (!interfaceName || !*interfaceName) return nullptr;
  auto& byName = Tables().byName;
  auto it = byName.find(std::string_view(interfaceName));
  // Answers whatever is known by that name, even a class, without comparing iid; AddDictionary
  // runs only for a newly built metaclass.
  if (it != byName.end()) return it->second.get();
  auto meta = std::make_unique<NUVMetaClass>(iid, interfaceName, base, NUVMetaClass::Interface);
  meta->SetFWname(framework);
  const NUVMetaClass* result = meta.get();
  byName.emplace(interfaceName, std::move(meta));
  AddDictionary(result);
  return result;
}
