// NUVDictionary.cpp
#include "NUVDictionary.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "NUVBaseUnknown.h"
#include "NUVObjectLinks.h"

namespace {

// The dictionary lives for the whole process and is never destroyed (see NUVMetaClass.cpp).
struct Dictionary {
  // Accepted rows in registration order; they keep the interface's metaclass, which the creators'
  // key reduces to an id.
  std::vector<NUVDictionaryEntry> entries;
  // One creator per pair of exact class and interface id; base classes have their own keys.
  std::map<std::pair<const NUVMetaClass*, NUVIID>, NUVCreator> creators;
  std::vector<const NUVMetaClass*> interfaces;
  // The transparent comparison lets lookups use a string_view without building a string.
  std::map<std::string, const NUVMetaClass*, std::less<>> interfacesByName;
  std::map<NUVIID, const NUVMetaClass*> interfacesById;
  std::map<std::string, std::vector<const NUVMetaClass*>, std::less<>> extensions;  // by component name
};

Dictionary& Dict() {
  // Created on first use, so static initializers in other source files can register in whatever
  // order they run.
  static Dictionary* dictionary = new Dictionary;
  return *dictionary;
}

void EnterInterface(const NUVMetaClass* meta) {
  Dictionary& d = Dict();
  bool known = false;
  // The first metaclass to claim a name or id keeps it. A metaclass joins the list if it claimed
  // either one, so entering it again adds nothing. One with a null id can be found by name only.
  if (d.interfacesByName.emplace(meta->GetName(), meta).second) known = true;
  if (meta->GetIID() != NUVIID_NULL && d.interfacesById.emplace(meta->GetIID(), meta).second) known = true;
  if (known) d.interfaces.push_back(meta);
}

void EnterExtension(const NUVMetaClass* classMeta) {
  if (classMeta->GetKind() != NUVMetaClass::Extension) return;
  // The late type is the name of the component being extended; AnswerFor looks it up by class
  // name, so the two must match exactly.
  auto& list = Dict().extensions[classMeta->GetLateType()];
  for (const NUVMetaClass* m : list)
    if (m == classMeta) return;
  list.push_back(classMeta);
}

// An answer for a class of the object's chain, or for an extension of that class.
NUVBaseUnknown* AnswerFor(const NUVMetaClass* m, NUVBaseUnknown* object, const NUVIID& iid) {
  // Three sources are tried in order: the object itself, a creator for this class, then the
  // extensions of this class.
  if (m->GetKind() == NUVMetaClass::Interface && m->GetIID() == iid) {
    object->AddRef();  // a BOA object derives from its interface
    return object;
  }
  // Creators take the object that implements the interface first and the object being queried
  // second; here they are the same.
  if (NUVCreator creator = NUVFindCreator(m, iid))
    if (NUVBaseUnknown* answer = creator(object, object)) return answer;
  auto it = Dict().extensions.find(std::string_view(m->GetName()));
  if (it == Dict().extensions.end()) return nullptr;
  const std::vector<const NUVMetaClass*> extensions = it->second;  // creators may enter rows
  for (const NUVMetaClass* extension : extensions) {
    // The creator is looked up before the extension is retrieved, so no extension is built for an
    // interface it cannot answer.
    NUVCreator creator = NUVFindCreator(extension, iid);
    if (!creator) continue;
    NUVBaseUnknown* instance = NUVRetrieveExtension(object, extension);
    if (!instance) continue;
    if (NUVBaseUnknown* answer = creator(instance, object)) return answer;
  }
  return nullptr;
}

}  // namespace

HRESULT NUVFillDictionary(const NUVMetaClass* classMeta, const NUVMetaClass* interfaceMeta, NUVCreator creator,
                          void*, int) {
  // A null id is refused because all interfaces without an id would share one key per class.
  if (!classMeta || !interfaceMeta || !creator || interfaceMeta->GetIID() == NUVIID_NULL) return E_INVALIDARG;
  Dictionary& d = Dict();
  // These two run before the duplicate check, so a call that ends in S_FALSE may still have
  // entered the interface or the extension.
  EnterInterface(interfaceMeta);
  EnterExtension(classMeta);
  // The earlier creator stays in place for a repeated pair, and S_FALSE still counts as success
  // under SUCCEEDED.
  if (!d.creators.emplace(std::make_pair(classMeta, interfaceMeta->GetIID()), creator).second) return S_FALSE;
  d.entries.push_back({classMeta, interfaceMeta, creator});
  return S_OK;
}

HRESULT NUVFillDictionary(const NUVIID& iid, const NUVCLSID& clsid, const NUVMetaClass* meta, void*) {
  // The id passed in must be the metaclass's own, otherwise the interface would be filed under a
  // different id than the caller named.
  if (!meta || iid == NUVIID_NULL || clsid != CLSID_NUVMetaClass || meta->GetIID() != iid) return E_INVALIDARG;
  EnterInterface(meta);
  return S_OK;
}

HRESULT AddDictionary(const NUVMetaClass* meta) {
  // Unlike the fills above, a null id is accepted here; an empty name is not.
  if (!meta || !*meta->GetName()) return E_INVALIDARG;
  EnterInterface(meta);
  return S_OK;
}

const NUVMetaClass* NUVFindInterface(const char* interfaceName) {
  if (!interfaceName) return nullptr;
  auto& byName = Dict().interfacesByName;
  auto it = byName.find(std::string_view(interfaceName));
  return it == byName.end() ? nullptr : it->second;
}

const NUVMetaClass* NUVFindInterface(const NUVIID& iid) {
  auto& byId = Dict().interfacesById;
  auto it = byId.find(iid);
  return it == byId.end() ? nullptr : it->second;
}

// Matches this class only; NUVDictionaryQuery does the walk through the bases.
NUVCreator NUVFindCreator(const NUVMetaClass* classMeta, const NUVIID& iid) {
  auto& creators = Dict().creators;
  auto it = creators.find(std::make_pair(classMeta, iid));
  return it == creators.end() ? nullptr : it->second;
}

NUVBaseUnknown* NUVDictionaryQuery(NUVBaseUnknown* object, const NUVIID& iid) {
  if (!object) return nullptr;
  // Answered before the walk, so the root interface needs no row and yields the queried object
  // itself.
  if (iid == IID_NUVBaseUnknown) {
    object->AddRef();
    return object;
  }
  // Goes from the object's own class up to the root, so an answer from a derived class or its
  // extensions wins over one from a base.
  for (const NUVMetaClass* m = object->GetMetaObject(); m; m = m->GetBase())
    if (NUVBaseUnknown* answer = AnswerFor(m, object, iid)) return answer;
  return nullptr;
}

// These return copies, so a caller's list stays valid while more rows are entered.
std::vector<NUVDictionaryEntry> NUVDictionaryEntries() { return Dict().entries; }
std::vector<const NUVMetaClass*> NUVDictionaryInterfaces() { return Dict().interfaces; }

std::vector<const NUVMetaClass*> NUVDictionaryExtensionsOf(const char* componentName) {
  if (!componentName) return {};
  auto it = Dict().extensions.find(std::string_view(componentName));
  return it == Dict().extensions.end() ? std::vector<const NUVMetaClass*>() : it->second;
}

NUVBaseUnknown* NUVRetrieveExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta) {
  if (!component || !extensionMeta) return nullptr;
  // An extension already kept for this component is reused, so state held in it lasts from one
  // query to the next.
  if (NUVBaseUnknown* kept = NUVObjectLinks::FindExtension(component, extensionMeta)) return kept;
  NUVObjectConstructor constructor = extensionMeta->GetConstructor();
  if (!constructor) return nullptr;
  NUVBaseUnknown* extension = constructor();
  if (!extension) return nullptr;
  // The extension learns its component before it is kept. NUVBaseUnknown's SetImpl does nothing,
  // so an extension that needs its component must override it.
  extension->SetImpl(component);
  NUVObjectLinks::KeepExtension(component, extensionMeta, extension);
  return extension;
}
