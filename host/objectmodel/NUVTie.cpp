// NUVTie.cpp
// TIE services, BOA creation, and the per-object links that an object's destruction undoes.
#include "NUVTie.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "NUVObjectLinks.h"

namespace {

// Runs the life of TIE adapters and keeps what hangs on each object. Tie_Construct fills a link,
// takes a reference on the implementation and registers the link; Tie_Link finds it again;
// Tie_Release reports the last reference, and Tie_Destruct unregisters the link and gives the
// implementation back. The tables in L() hold plain pointers, so a link must leave them through
// RemoveTie, and a dying object through Forget, before its memory goes. Tie_StackCtx chains the
// interface calls in progress.
struct ExtensionKept {
  const NUVMetaClass* meta;
  NUVBaseUnknown* extension;
};

// Never destroyed (see NUVMetaClass.cpp): objects destroyed during process exit still find them.
struct Links {
  std::map<std::pair<NUVBaseUnknown*, NUVIID>, NUVTieLink*> ties;                 // by implementation and id
  std::unordered_map<NUVBaseUnknown*, std::vector<NUVTieLink*>> byObject;         // as implementation or outer
  std::unordered_map<NUVBaseUnknown*, std::vector<ExtensionKept>> extensions;     // by component
};

Links& L() {
  static Links* links = new Links;
  return *links;
}

// Drops the object's entry together with its last link; linked_ stays set, and Forget copes with
// finding no entry.
void Detach(NUVBaseUnknown* object, NUVTieLink* link) {
  auto it = L().byObject.find(object);
  if (it == L().byObject.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), link), v.end());
  if (v.empty()) L().byObject.erase(it);
}

const Tie_StackCtx*& CurrentCtx() {
  static const Tie_StackCtx* current = nullptr;
  return current;
}

}  // namespace

void NUVObjectLinks::AddTie(NUVTieLink& link) {
  L().ties[{link.implementation, link.iid}] = &link;
  link.linked = true;
  for (NUVBaseUnknown* o : {link.implementation, link.outer}) {
    if (!o) continue;
    auto& v = L().byObject[o];
    // The same object can be both implementation and outer; the link is then listed once.
    if (std::find(v.begin(), v.end(), &link) == v.end()) v.push_back(&link);
    o->linked_ = true;
  }
}

void NUVObjectLinks::RemoveTie(NUVTieLink& link) {
  if (link.linked) {
    auto it = L().ties.find({link.implementation, link.iid});
    // A later AddTie for the same implementation and id replaces the row, so it is erased only
    // while it still points to this link.
    if (it != L().ties.end() && it->second == &link) L().ties.erase(it);
    link.linked = false;
  }
  if (link.implementation) Detach(link.implementation, &link);
  if (link.outer) Detach(link.outer, &link);
}

NUVTieLink* NUVObjectLinks::FindTie(NUVBaseUnknown* implementation, const NUVIID& iid) {
  auto it = L().ties.find({implementation, iid});
  return it == L().ties.end() ? nullptr : it->second;
}

NUVBaseUnknown* NUVObjectLinks::FindExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta) {
  auto it = L().extensions.find(component);
  if (it == L().extensions.end()) return nullptr;
  for (const ExtensionKept& e : it->second)
    if (e.meta == extensionMeta) return e.extension;
  return nullptr;
}

void NUVObjectLinks::KeepExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta,
                                   NUVBaseUnknown* extension) {
  L().extensions[component].push_back({extensionMeta, extension});
  component->linked_ = true;
}

void NUVObjectLinks::Forget(NUVBaseUnknown* object) {
  object->linked_ = false;
  if (auto it = L().byObject.find(object); it != L().byObject.end()) {
    // The list is taken out of the table before the loop, because Detach changes byObject
    // meanwhile.
    std::vector<NUVTieLink*> links = std::move(it->second);
    L().byObject.erase(it);
    for (NUVTieLink* link : links) {
      if (link->implementation == object) {
        if (link->linked) {
          L().ties.erase({link->implementation, link->iid});
          link->linked = false;
        }
        link->implementation = nullptr;
        if (link->outer && link->outer != object) Detach(link->outer, link);
      }
      // When only the outer goes, the adapter keeps serving its implementation, and Tie_Query
      // passes other ids to that instead.
      if (link->outer == object) link->outer = nullptr;
    }
  }
  if (auto it = L().extensions.find(object); it != L().extensions.end()) {
    std::vector<ExtensionKept> kept = std::move(it->second);
    // The entry goes before the releases, since a release can run a destructor that comes back to
    // these tables.
    L().extensions.erase(it);
    for (const ExtensionKept& e : kept) {
      // Another holder's reference may keep the extension alive after this release, so its tie to
      // the component is cut first.
      e.extension->SetImpl(nullptr);
      e.extension->Release();
    }
  }
}

// The outer argument is not used: an adapter that is found keeps the outer it was built with.
NUVBaseUnknown* Tie_Link(NUVBaseUnknown* implementation, NUVBaseUnknown*, const NUVIID& iid) {
  if (!implementation) return nullptr;
  NUVTieLink* link = NUVObjectLinks::FindTie(implementation, iid);
  if (!link || !link->adapter) return nullptr;
  Tie_AddRef(*link);
  return link->adapter;
}

NUVTieCallContext* Tie_Construct(NUVTieLink& link, NUVBaseUnknown* adapter, const NUVMetaClass* adapterMeta,
                                 NUVBaseUnknown* implementation, NUVBaseUnknown* outer, NUVTieCallContext& context) {
  link.adapter = adapter;
  link.implementation = implementation;
  link.outer = outer;
  link.meta = adapterMeta;
  link.iid = adapterMeta ? adapterMeta->GetIID() : NUVIID_NULL;
  link.count = 1;
  // Without an implementation the link is not registered, so Tie_Link cannot find it.
  if (implementation) {
    implementation->AddRef();
    NUVObjectLinks::AddTie(link);
  }
  if (!context.adapterMeta) context.adapterMeta = adapterMeta;
  return &context;
}

HRESULT Tie_Query(NUVTieLink& link, const NUVIID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  bool own = iid == IID_NUVBaseUnknown;
  // Walks from the served interface up its bases: if J derives from I, an adapter for J answers
  // both ids itself.
  for (const NUVMetaClass* m = link.meta ? link.meta->GetInterfaceMeta() : nullptr; m && !own; m = m->GetBase())
    own = m->GetKind() == NUVMetaClass::Interface && m->GetIID() == iid;
  if (own) {
    Tie_AddRef(link);
    *object = link.adapter;
    return S_OK;
  }
  // The outer is asked first, so an adapter made for an extension answers with the interfaces of
  // the whole component.
  NUVBaseUnknown* asked = link.outer ? link.outer : link.implementation;
  if (!asked) return E_NOINTERFACE;
  return asked->QueryInterface(iid, object);
}

std::uint32_t Tie_AddRef(NUVTieLink& link) { return ++link.count; }

std::uint32_t Tie_Release(NUVTieLink& link, int& destroy) {
  destroy = 0;
  // A release at 0 leaves destroy at 0 and does not wrap the count to 4294967295, so no second
  // delete is asked for.
  if (link.count == 0) return 0;
  if (--link.count == 0) destroy = 1;
  return link.count;
}

void Tie_Destruct(NUVTieLink& link) {
  // Must come before the pointers are cleared, since the implementation and outer are the keys
  // under which the link is registered.
  NUVObjectLinks::RemoveTie(link);
  NUVBaseUnknown* implementation = link.implementation;
  link.implementation = nullptr;
  link.outer = nullptr;
  link.adapter = nullptr;
  // Comes last because it may destroy the implementation, which by then no longer has this link.
  // After Forget the pointer is null and nothing is released.
  if (implementation) implementation->Release();
}

HRESULT Tie_GetTypeInfoCount(const NUVMetaClass*, unsigned int* count) {
  if (!count) return E_POINTER;
  *count = 0;  // adapters carry no type information
  return S_OK;
}

HRESULT Tie_GetTypeInfo(const NUVMetaClass*, unsigned int, std::uint32_t, void** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return NUV_DISP_E_BADINDEX;
}

HRESULT Tie_GetIDsOfNames(const NUVMetaClass*, const NUVIID&, char16_t**, unsigned int count, std::uint32_t,
                          std::int32_t* ids) {
  if (ids)
    for (unsigned int i = 0; i < count; ++i) ids[i] = -1;
  return NUV_DISP_E_UNKNOWNNAME;
}

HRESULT Tie_Invoke(const NUVMetaClass*, std::int32_t, const NUVIID&, std::uint32_t, std::uint16_t, void*, void*,
                   void*, unsigned int*) {
  return NUV_DISP_E_MEMBERNOTFOUND;
}

Tie_StackCtx::Tie_StackCtx(NUVTieLink& link, NUVTieCallContext* context)
    : link_(link), context_(context), previous_(CurrentCtx()) {
  // Contexts must end in the reverse order of their start: when a call on adapter A calls adapter
  // B, Current gives B's link, then A's again once B's call ends.
  CurrentCtx() = this;
}

Tie_StackCtx::~Tie_StackCtx() { CurrentCtx() = previous_; }

NUVBaseUnknown* Tie_StackCtx::Run() {
  // Counts the call even when the implementation is gone and nothing will run.
  if (context_) ++context_->calls;
  return link_.implementation;
}

const NUVTieLink* Tie_StackCtx::Current() {
  const Tie_StackCtx* c = CurrentCtx();
  return c ? &c->link_ : nullptr;
}

NUVBaseUnknown* ToCreateBOA(NUVBaseUnknown* object, NUVBaseUnknown* outer, const NUVMetaClass* meta, const NUVIID&,
                            NUVObjectConstructor constructor) {
  if (object && meta && object->GetMetaObject()->IsAKindOf(meta)) {
    object->AddRef();
    return object;
  }
  // NUVCreateBOA passes no constructor, so it gets the object itself or null.
  if (!constructor) return nullptr;
  NUVBaseUnknown* made = constructor();
  if (made && outer) made->SetImpl(outer);
  return made;
}
