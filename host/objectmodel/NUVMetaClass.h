// NUVMetaClass.h
// The run-time description of a class or interface: name, kind, base metaclass, late type and
// framework; built on first use and kept for the whole process.
#pragma once
#include "NUVObjectModelExport.h"
#include <string>

#include "NUVIID.h"

class NUVBaseUnknown;
// Builds a new object of a class (one reference, for the caller); used for extensions.
using NUVObjectConstructor = NUVBaseUnknown* (*)();

class NUVOBJECTMODEL_EXPORT NUVMetaClass {
public:
  // Class kinds.
  static constexpr int Implementation = 1;
  static constexpr int Extension = 2;   // extends the component named by the late type
  static constexpr int TieAdapter = 7;
  static constexpr int Interface = 8;

  NUVMetaClass(const char* name, int kind, const NUVMetaClass* base, const char* lateType, const char* framework,
               unsigned int objectSize);
  // An interface metaclass: its id, name and base interface metaclass.
  NUVMetaClass(const NUVIID& iid, const char* name, const NUVMetaClass* base, int kind);
  // A TIE adapter metaclass: the interface it answers and the implementation class it serves.
  NUVMetaClass(const NUVIID& iid, const char* name, const NUVMetaClass* interfaceMeta, const NUVMetaClass* classMeta,
               int kind);

  const char* GetName() const { return name_.c_str(); }
  int GetKind() const { return kind_; }
  const NUVMetaClass* GetBase() const { return base_; }
  const char* GetLateType() const { return lateType_.c_str(); }
  const char* GetFWname() const { return framework_.c_str(); }
  void SetFWname(const char* framework) { framework_ = framework ? framework : ""; }
  unsigned int GetObjectSize() const { return objectSize_; }
  const NUVIID& GetIID() const { return iid_; }
  const NUVMetaClass* GetInterfaceMeta() const { return interfaceMeta_; }
  const NUVMetaClass* GetClassMeta() const { return classMeta_; }

  // True when name is this class's name or that of a base along the metaclass chain.
  bool IsAKindOf(const char* name) const;
  // True when meta is this metaclass or a base along the chain.
  bool IsAKindOf(const NUVMetaClass* meta) const;

  // How an extension's object is built when a component is first asked for one of its interfaces.
  void SetConstructor(NUVObjectConstructor constructor) { constructor_ = constructor; }
  NUVObjectConstructor GetConstructor() const { return constructor_; }

private:
  std::string name_;
  int kind_ = Implementation;
  const NUVMetaClass* base_ = nullptr;
  std::string lateType_ = "NUVNull";
  std::string framework_;
  unsigned int objectSize_ = 0;
  NUVIID iid_ = NUVIID_NULL;
  const NUVMetaClass* interfaceMeta_ = nullptr;
  const NUVMetaClass* classMeta_ = nullptr;
  NUVObjectConstructor constructor_ = nullptr;
};

// The class id under which interface ids are entered in the dictionary.
NUVOBJECTMODEL_EXPORT extern const NUVCLSID CLSID_NUVMetaClass;

// The metaclass of a class, built on first use and kept for the whole process: the one already
// known by that name, else a new one with these attributes. Null for a null or empty name.
NUVOBJECTMODEL_EXPORT NUVMetaClass* fct_RetrieveMetaObject(const char* className, int kind, const NUVMetaClass* base, const char* lateType,
                                     const char* framework, unsigned int objectSize);
// The metaclass of the TIE adapters that serve interfaceMeta for the class classMeta (kind 7, named
// after the interface), built on first use.
NUVOBJECTMODEL_EXPORT const NUVMetaClass* fct_RetrieveTieMetaObject(const NUVMetaClass* interfaceMeta, const NUVMetaClass* classMeta);
// The metaclass of an interface (kind 8): its id, name, base interface and framework; built on first use,
// made known to the dictionary by name and id (AddDictionary).
NUVOBJECTMODEL_EXPORT const NUVMetaClass* fct_RetrieveInterfaceMetaObject(const NUVIID& iid, const char* interfaceName,
                                                    const NUVMetaClass* base, const char* framework);
// The metaclass known by that class name, null when none.
NUVOBJECTMODEL_EXPORT const NUVMetaClass* NUVFindMetaObject(const char* className);
