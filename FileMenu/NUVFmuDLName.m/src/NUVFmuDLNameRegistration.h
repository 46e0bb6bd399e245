// NUVFmuDLNameRegistration.h
// How every class of the module is known to the host's object model: its metaclass, built on first
// use (framework "FileMenu"), and its dictionary rows, entered during the library's static
// initialisation. Loading the library does nothing else: no window, no registry access.
//
// In the class body:     NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocEnv);
// In the source file:    NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDocEnv, NUVFmuDocEnv::MetaObject());
//                        (NUVFMU_DLNAME_EXTENSION_IMPL(Class, base, "Component") for an extension)
//                        const NUVFmuDLNameDictionaryRow row(Class::MetaObject(),
//                            NUVIFmuDocEnv::MetaObject(), CreateTIENUVIFmuDocEnvNUVFmuDLNameDocEnv);
#pragma once
#include "NUVBaseUnknown.h"
#include "NUVDictionary.h"
#include "NUVMetaClass.h"

// The framework of every class of the module.
inline constexpr const char* NUVFmuDLNameFramework = "FileMenu";

// The metaclass of a module class: kind 1 with late type "NUVNull", or kind 2 extending the
// component class named by lateType; built on the first call and kept for the process.
NUVMetaClass* NUVFmuDLNameMetaObject(const char* className, int kind, const NUVMetaClass* base, const char* lateType,
                                     unsigned int objectSize);

// One row of the dictionary, entered when the library is loaded: NUVFillDictionary(class, interface,
// creator, null, 1).
class NUVFmuDLNameDictionaryRow {
public:
  NUVFmuDLNameDictionaryRow(const NUVMetaClass* classMeta, const NUVMetaClass* interfaceMeta, NUVCreator creator);
  HRESULT Result() const { return result_; }

private:
  HRESULT result_;
};

// The metaclass operations that every class of the module overrides (with its destructor).
#define NUVFMU_DLNAME_CLASS(Class)                              \
public:                                                         \
  static const NUVMetaClass* MetaObject();                      \
  const NUVMetaClass* GetMetaObject() const override;           \
  const char* IsA() const override;                             \
  int IsAKindOf(const char* name) const override

#define NUVFMU_DLNAME_CLASS_METHODS(Class)                                                        \
  const NUVMetaClass* Class::GetMetaObject() const { return MetaObject(); }                      \
  const char* Class::IsA() const { return MetaObject()->GetName(); }                             \
  int Class::IsAKindOf(const char* name) const { return MetaObject()->IsAKindOf(name) ? 1 : 0; }

// An implementation class (kind 1).
#define NUVFMU_DLNAME_CLASS_IMPL(Class, baseMeta)                                                            \
  const NUVMetaClass* Class::MetaObject() {                                                                \
    static const NUVMetaClass* meta =                                                                      \
        NUVFmuDLNameMetaObject(#Class, NUVMetaClass::Implementation, baseMeta, "NUVNull", sizeof(Class));  \
    return meta;                                                                                           \
  }                                                                                                        \
  NUVFMU_DLNAME_CLASS_METHODS(Class)

// An extension class (kind 2) of the component class named component: the object model builds one
// object of it per component, with its default constructor, when the component is first asked for
// one of its interfaces.
#define NUVFMU_DLNAME_EXTENSION_IMPL(Class, baseMeta, component)                                       \
  const NUVMetaClass* Class::MetaObject() {                                                          \
    static const NUVMetaClass* meta = [] {                                                           \
      NUVMetaClass* m = NUVFmuDLNameMetaObject(#Class, NUVMetaClass::Extension, baseMeta, component,  \
                                               sizeof(Class));                                       \
      m->SetConstructor([]() -> NUVBaseUnknown* { return new Class; });                              \
      return m;                                                                                      \
    }();                                                                                             \
    return meta;                                                                                     \
  }                                                                                                  \
  NUVFMU_DLNAME_CLASS_METHODS(Class)
