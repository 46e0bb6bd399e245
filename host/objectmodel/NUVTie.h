// NUVTie.h
// TIE adapters and BOA objects. A TIE adapter is an object made for one implementation object and
// one interface: found again by Tie_Link, reference counted on its own, holding one reference to its
// implementation. A BOA object derives from its interface and answers it itself.
#pragma once
#include "NUVObjectModelExport.h"
#include <cstdint>
#include <type_traits>

#include "NUVBaseUnknown.h"
#include "NUVDictionary.h"
#include "NUVHResult.h"
#include "NUVIID.h"
#include "NUVMetaClass.h"

// Results of the late-bound operations of objects that carry no type information.
constexpr HRESULT NUV_DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT NUV_DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT NUV_DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);

// What every TIE adapter carries, filled by Tie_Construct.
struct NUVOBJECTMODEL_EXPORT NUVTieLink {
  NUVBaseUnknown* adapter = nullptr;
  NUVBaseUnknown* implementation = nullptr;  // null once the implementation was destroyed
  NUVBaseUnknown* outer = nullptr;           // the component that was asked; null once destroyed
  const NUVMetaClass* meta = nullptr;        // the adapter's metaclass (kind 7)
  NUVIID iid = NUVIID_NULL;
  std::uint32_t count = 0;
  bool linked = false;                       // registered, found by Tie_Link
};

// The call context of one adapter class: its metaclass and how many interface calls ran through it.
struct NUVOBJECTMODEL_EXPORT NUVTieCallContext {
  const NUVMetaClass* adapterMeta = nullptr;
  unsigned long calls = 0;
};

// The adapter already made for implementation and iid, with one more reference; null when none.
NUVOBJECTMODEL_EXPORT NUVBaseUnknown* Tie_Link(NUVBaseUnknown* implementation, NUVBaseUnknown* outer, const NUVIID& iid);
// Registers a new adapter (one reference) for implementation, which it holds a reference to;
// answers the adapter class's call context (context itself, set up on first use).
NUVOBJECTMODEL_EXPORT NUVTieCallContext* Tie_Construct(NUVTieLink& link, NUVBaseUnknown* adapter, const NUVMetaClass* adapterMeta,
                                 NUVBaseUnknown* implementation, NUVBaseUnknown* outer, NUVTieCallContext& context);
// The adapter itself for its interface, its base interfaces and NUVBaseUnknown; otherwise the
// component's (or the implementation's) answer. Output null on failure.
NUVOBJECTMODEL_EXPORT HRESULT Tie_Query(NUVTieLink& link, const NUVIID& iid, void** object);
NUVOBJECTMODEL_EXPORT std::uint32_t Tie_AddRef(NUVTieLink& link);
// destroy is set to 1 when the last reference went: the adapter deletes itself then.
NUVOBJECTMODEL_EXPORT std::uint32_t Tie_Release(NUVTieLink& link, int& destroy);
// Unregisters the adapter and releases its implementation (unless that was destroyed already).
NUVOBJECTMODEL_EXPORT void Tie_Destruct(NUVTieLink& link);
NUVOBJECTMODEL_EXPORT HRESULT Tie_GetTypeInfoCount(const NUVMetaClass* adapterMeta, unsigned int* count);
NUVOBJECTMODEL_EXPORT HRESULT Tie_GetTypeInfo(const NUVMetaClass* adapterMeta, unsigned int index, std::uint32_t locale, void** info);
NUVOBJECTMODEL_EXPORT HRESULT Tie_GetIDsOfNames(const NUVMetaClass* adapterMeta, const NUVIID& iid, char16_t** names, unsigned int count,
                          std::uint32_t locale, std::int32_t* ids);
NUVOBJECTMODEL_EXPORT HRESULT Tie_Invoke(const NUVMetaClass* adapterMeta, std::int32_t id, const NUVIID& iid, std::uint32_t locale,
                   std::uint16_t flags, void* params, void* result, void* exception, unsigned int* argumentError);

// The context of one interface call: makes the adapter the current one while the call runs and
// restores the previous one when it ends.
class NUVOBJECTMODEL_EXPORT Tie_StackCtx {
public:
  Tie_StackCtx(NUVTieLink& link, NUVTieCallContext* context);
  ~Tie_StackCtx();
  Tie_StackCtx(const Tie_StackCtx&) = delete;
  Tie_StackCtx& operator=(const Tie_StackCtx&) = delete;

  // The implementation to call; null when it was destroyed.
  NUVBaseUnknown* Run();
  // The link of the innermost interface call running, null outside any.
  static const NUVTieLink* Current();

private:
  NUVTieLink& link_;
  NUVTieCallContext* context_;
  const Tie_StackCtx* previous_;
};

// A BOA object for object: object itself, with one more reference, when it is of the class meta;
// otherwise, with a constructor, a new object of the class made for the component object (one
// reference). Null when neither.
NUVOBJECTMODEL_EXPORT NUVBaseUnknown* ToCreateBOA(NUVBaseUnknown* object, NUVBaseUnknown* outer, const NUVMetaClass* meta,
                            const NUVIID& iid, NUVObjectConstructor constructor);

// The base of every TIE adapter of interface Interface for implementation class Impl: the base
// object's operations go to the Tie_ services; derived adapters forward the interface's own
// operations with Run. Interface declares ClassId() and MetaObject(); Impl declares MetaObject().
template <class Interface, class Impl>
class NUVTieAdapter : public Interface {
public:
  using InterfaceType = Interface;
  using Implementation = Impl;

  NUVTieAdapter(Impl* implementation, NUVBaseUnknown* outer) : implementation_(implementation) {
    context_ = Tie_Construct(link_, this, AdapterMeta(), implementation, outer, ClassContext());
  }
  ~NUVTieAdapter() override { Tie_Destruct(link_); }

  static const NUVMetaClass* AdapterMeta() {
    static const NUVMetaClass* meta = fct_RetrieveTieMetaObject(Interface::MetaObject(), Impl::MetaObject());
    return meta;
  }

  HRESULT QueryInterface(const NUVIID& iid, void** object) override { return Tie_Query(link_, iid, object); }
  std::uint32_t AddRef() override { return Tie_AddRef(link_); }
  std::uint32_t Release() override {
    int destroy = 0;
    std::uint32_t left = Tie_Release(link_, destroy);
    if (destroy) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(unsigned int* count) override { return Tie_GetTypeInfoCount(link_.meta, count); }
  HRESULT GetTypeInfo(unsigned int index, std::uint32_t locale, void** info) override {
    return Tie_GetTypeInfo(link_.meta, index, locale, info);
  }
  HRESULT GetIDsOfNames(const NUVIID& iid, char16_t** names, unsigned int count, std::uint32_t locale,
                        std::int32_t* ids) override {
    return Tie_GetIDsOfNames(link_.meta, iid, names, count, locale, ids);
  }
  HRESULT Invoke(std::int32_t id, const NUVIID& iid, std::uint32_t locale, std::uint16_t flags, void* params,
                 void* result, void* exception, unsigned int* argumentError) override {
    return Tie_Invoke(link_.meta, id, iid, locale, flags, params, result, exception, argumentError);
  }
  HRESULT QueryInterface(const char* interfaceName, void** object) override {
    return NUVBaseUnknown::QueryInterface(interfaceName, object);
  }
  const NUVMetaClass* GetMetaObject() const override { return link_.meta; }
  const char* IsA() const override { return link_.meta->GetName(); }
  int IsAKindOf(const char* name) const override { return link_.meta->IsAKindOf(name) ? 1 : 0; }
  // The implementation served; null once it was destroyed.
  NUVBaseUnknown* GetImpl(int = 0) const override { return link_.implementation; }
  void SetImpl(NUVBaseUnknown*) override {}
  int IsNull() const override { return link_.implementation ? 0 : 1; }
  int IsEqual(const NUVBaseUnknown* other) const override {
    return other && (other == this || (link_.implementation && other->GetImpl() == link_.implementation)) ? 1 : 0;
  }
  HRESULT ChangeComponentState(int from, int to, int flags) override {
    return link_.implementation ? link_.implementation->ChangeComponentState(from, to, flags) : E_FAIL;
  }

protected:
  // Runs call(implementation) in the call context; answers gone when the implementation was destroyed.
  template <class R, class Call>
  R Run(R gone, Call&& call) {
    Tie_StackCtx ctx(link_, context_);
    if (!(context_ ? ctx.Run() : link_.implementation)) return gone;
    return call(*implementation_);
  }
  template <class Call>
  void Run(Call&& call) {
    Tie_StackCtx ctx(link_, context_);
    if (!(context_ ? ctx.Run() : link_.implementation)) return;
    call(*implementation_);
  }

private:
  static NUVTieCallContext& ClassContext() {
    static NUVTieCallContext context;
    return context;
  }

  NUVTieLink link_;
  Impl* implementation_;
  NUVTieCallContext* context_ = nullptr;
};

// True when object's metaclass chain holds meta. Every class's metaclass chain follows its C++ bases, so
// object is then an instance of that class (checked without the C++ run-time type information).
inline bool NUVIsOfClass(const NUVBaseUnknown* object, const NUVMetaClass* meta) {
  return object && meta && object->GetMetaObject() && object->GetMetaObject()->IsAKindOf(meta);
}

// The creator of a TIE adapter class: the adapter already linked to object, else a new one. Null when
// object is not of the adapter's implementation class.
template <class Adapter>
NUVBaseUnknown* NUVCreateTIE(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  using Impl = typename Adapter::Implementation;
  if (!NUVIsOfClass(object, Impl::MetaObject())) return nullptr;
  Impl* implementation = static_cast<Impl*>(object);
  if (NUVBaseUnknown* existing = Tie_Link(object, outer, Adapter::InterfaceType::ClassId())) return existing;
  return new Adapter(implementation, outer);
}

// The creator of a BOA class: object itself when it is of Class.
template <class Class>
NUVBaseUnknown* NUVCreateBOA(NUVBaseUnknown* object, NUVBaseUnknown* outer, const NUVIID& iid) {
  return ToCreateBOA(object, outer, Class::MetaObject(), iid, nullptr);
}

// The interface pointer held by a query's output.
template <class I>
I* NUVInterfaceCast(void* queried) {
  return static_cast<I*>(static_cast<NUVBaseUnknown*>(queried));
}
