// NUVBaseUnknown.cpp
#include "NUVBaseUnknown.h"

#include "NUVDictionary.h"
#include "NUVObjectLinks.h"

// {00000000-0000-0000-C000-000000000046}
const NUVIID IID_NUVBaseUnknown = {0x00000000u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

NUVBaseUnknown::~NUVBaseUnknown() {
  // Derived parts are already destroyed here, so a virtual call on this object would reach
  // NUVBaseUnknown's own version.
  if (linked_) NUVObjectLinks::Forget(this);
}

const NUVMetaClass* NUVBaseUnknown::MetaObject() {
  // The null base ends every walk up a metaclass chain, such as the one in NUVDictionaryQuery.
  static const NUVMetaClass meta("NUVBaseUnknown", NUVMetaClass::Implementation, nullptr, "NUVNull", "System",
                                 sizeof(NUVBaseUnknown));
  return &meta;
}

HRESULT NUVBaseUnknown::QueryInterface(const NUVIID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The answer arrives with the caller's reference already counted, so adding another here would
  // leak it.
  NUVBaseUnknown* answer = NUVDictionaryQuery(this, iid);
  if (!answer) return E_NOINTERFACE;
  *object = answer;
  return S_OK;
}

HRESULT NUVBaseUnknown::QueryInterface(const char* interfaceName, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // A null or unknown name finds no metaclass and ends as E_NOINTERFACE.
  const NUVMetaClass* meta = NUVFindInterface(interfaceName);
  if (!meta) return E_NOINTERFACE;
  // Goes through the virtual overload, so a class that overrides the query by id also changes the
  // query by name.
  return QueryInterface(meta->GetIID(), object);
}

std::uint32_t NUVBaseUnknown::AddRef() { return ++refCount_; }

std::uint32_t NUVBaseUnknown::Release() {
  // The count is copied first because refCount_ no longer exists after the delete. A new object
  // starts at 1, so a single Release with no AddRef destroys it.
  std::uint32_t left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT NUVBaseUnknown::GetTypeInfoCount(unsigned int* count) {
  // The output is cleared even though the call fails, so the caller does not read an unset value.
  if (count) *count = 0;
  return E_NOTIMPL;
}

HRESULT NUVBaseUnknown::GetTypeInfo(unsigned int, std::uint32_t, void** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT NUVBaseUnknown::GetIDsOfNames(const NUVIID&, char16_t**, unsigned int, std::uint32_t, std::int32_t*) {
  return E_NOTIMPL;
}

HRESULT NUVBaseUnknown::Invoke(std::int32_t, const NUVIID&, std::uint32_t, std::uint16_t, void*, void*, void*,
                               unsigned int*) {
  return E_NOTIMPL;
}

const NUVMetaClass* NUVBaseUnknown::GetMetaObject() const { return MetaObject(); }
// IsA and IsAKindOf both go through the virtual GetMetaObject, so a derived class need only
// override that one to be named correctly.
const char* NUVBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }
int NUVBaseUnknown::IsAKindOf(const char* name) const { return GetMetaObject()->IsAKindOf(name) ? 1 : 0; }
NUVBaseUnknown* NUVBaseUnknown::GetImpl(int) const { return const_cast<NUVBaseUnknown*>(this); }
void NUVBaseUnknown::SetImpl(NUVBaseUnknown*) {}
int NUVBaseUnknown::IsNull() const { return 0; }
int NUVBaseUnknown::IsEqual(const NUVBaseUnknown* other) const { return other == this ? 1 : 0; }
HRESULT NUVBaseUnknown::ChangeComponentState(int, int, int) { return S_OK; }
