// NUVBaseUnknown.cpp
#include "NUVBaseUnknown.h"

NUVBaseUnknown::~NUVBaseUnknown() = default;

const NUVMetaClass* NUVBaseUnknown::MetaObject() {
  static const NUVMetaClass meta("NUVBaseUnknown", NUVMetaClass::Implementation, nullptr, "NUVNull", "System",
                                 sizeof(NUVBaseUnknown));
  return &meta;
}

HRESULT NUVBaseUnknown::QueryInterface(const NUVIID&, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT NUVBaseUnknown::QueryInterface(const char*, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

std::uint32_t NUVBaseUnknown::AddRef() { return ++refCount_; }

std::uint32_t NUVBaseUnknown::Release() {
  std::uint32_t left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT NUVBaseUnknown::GetTypeInfoCount(unsigned int* count) {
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
const char* NUVBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }
int NUVBaseUnknown::IsAKindOf(const char* name) const { return GetMetaObject()->IsAKindOf(name) ? 1 : 0; }
NUVBaseUnknown* NUVBaseUnknown::GetImpl(int) const { return const_cast<NUVBaseUnknown*>(this); }
void NUVBaseUnknown::SetImpl(NUVBaseUnknown*) {}
int NUVBaseUnknown::IsNull() const { return 0; }
int NUVBaseUnknown::IsEqual(const NUVBaseUnknown* other) const { return other == this ? 1 : 0; }
HRESULT NUVBaseUnknown::ChangeComponentState(int, int, int) { return S_OK; }
