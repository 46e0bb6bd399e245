// NUVDictionary.h
// The process-wide interface dictionary: for a class and an interface, the creator that gives an
// object answering that interface; the interfaces by name and id; the extensions of each component.
#pragma once
#include "NUVObjectModelExport.h"
#include <vector>

#include "NUVHResult.h"
#include "NUVIID.h"
#include "NUVMetaClass.h"

class NUVBaseUnknown;

// Gives an object answering one interface for object (an instance of the entry's class, or the
// extension object built for a component), with one reference for the caller; null when it cannot.
// outer is the component that was asked.
using NUVCreator = NUVBaseUnknown* (*)(NUVBaseUnknown* object, NUVBaseUnknown* outer);

// One row of the dictionary.
struct NUVOBJECTMODEL_EXPORT NUVDictionaryEntry {
  const NUVMetaClass* classMeta = nullptr;
  const NUVMetaClass* interfaceMeta = nullptr;
  NUVCreator creator = nullptr;
};

// Enters a row: objects of classMeta (and of the classes derived from it; for an extension, the
// components its late type names) answer interfaceMeta through creator. S_OK; S_FALSE when the row
// is already there (the first stays); E_INVALIDARG for a null argument or an interface without id.
NUVOBJECTMODEL_EXPORT HRESULT NUVFillDictionary(const NUVMetaClass* classMeta, const NUVMetaClass* interfaceMeta, NUVCreator creator,
                          void* reserved, int flag);
// Enters an interface id under a class id (CLSID_NUVMetaClass: the interface's metaclass).
NUVOBJECTMODEL_EXPORT HRESULT NUVFillDictionary(const NUVIID& iid, const NUVCLSID& clsid, const NUVMetaClass* meta, void* reserved);
// Makes a metaclass (an interface, kind 8) known by its name and id.
NUVOBJECTMODEL_EXPORT HRESULT AddDictionary(const NUVMetaClass* meta);

// The interface metaclass known by that name or id; null when none.
NUVOBJECTMODEL_EXPORT const NUVMetaClass* NUVFindInterface(const char* interfaceName);
NUVOBJECTMODEL_EXPORT const NUVMetaClass* NUVFindInterface(const NUVIID& iid);

// The creator entered for exactly this class and interface; null when none.
NUVOBJECTMODEL_EXPORT NUVCreator NUVFindCreator(const NUVMetaClass* classMeta, const NUVIID& iid);

// An object answering iid for object, one reference for the caller: the object itself when its
// class derives from the interface, else the creator of the first row found along the object's
// metaclass chain, for the class itself or for an extension of it. Null when none answers.
NUVOBJECTMODEL_EXPORT NUVBaseUnknown* NUVDictionaryQuery(NUVBaseUnknown* object, const NUVIID& iid);

// Every row, in the order entered; every interface entered, in the order entered.
NUVOBJECTMODEL_EXPORT std::vector<NUVDictionaryEntry> NUVDictionaryEntries();
NUVOBJECTMODEL_EXPORT std::vector<const NUVMetaClass*> NUVDictionaryInterfaces();
// The extension classes entered for the component class named componentName.
NUVOBJECTMODEL_EXPORT std::vector<const NUVMetaClass*> NUVDictionaryExtensionsOf(const char* componentName);

// The extension object of class extensionMeta for component, built on first use with the
// metaclass's constructor and kept until the component is destroyed; null when it cannot be built.
// The component keeps the reference; the caller adds its own.
NUVOBJECTMODEL_EXPORT NUVBaseUnknown* NUVRetrieveExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta);
