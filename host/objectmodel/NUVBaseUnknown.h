// NUVBaseUnknown.h
// The root of every object of the host and the module: reference counting, interface queries through
// the interface dictionary, and run-time type information through the metaclass.
#pragma once
#include "NUVObjectModelExport.h"
#include <cstdint>

#include "NUVHResult.h"
#include "NUVIID.h"
#include "NUVMetaClass.h"

// The id every object answers with itself.
NUVOBJECTMODEL_EXPORT extern const NUVIID IID_NUVBaseUnknown;

class NUVOBJECTMODEL_EXPORT NUVBaseUnknown {
public:
  NUVBaseUnknown() = default;
  NUVBaseUnknown(const NUVBaseUnknown&) : NUVBaseUnknown() {}
  NUVBaseUnknown& operator=(const NUVBaseUnknown&) { return *this; }

  // The 17 operations every object carries, in this slot order.
  // QueryInterface answers, with one more reference, an object answering the interface (the output
  // holds it as a NUVBaseUnknown*; see NUVInterfaceCast), found through the interface dictionary;
  // the output is null and the result E_NOINTERFACE when none answers.
  virtual HRESULT QueryInterface(const NUVIID& iid, void** object);
  virtual std::uint32_t AddRef();
  virtual std::uint32_t Release();
  virtual HRESULT GetTypeInfoCount(unsigned int* count);
  virtual HRESULT GetTypeInfo(unsigned int index, std::uint32_t locale, void** info);
  virtual HRESULT GetIDsOfNames(const NUVIID& iid, char16_t** names, unsigned int count, std::uint32_t locale,
                                std::int32_t* ids);
  virtual HRESULT Invoke(std::int32_t id, const NUVIID& iid, std::uint32_t locale, std::uint16_t flags, void* params,
                         void* result, void* exception, unsigned int* argumentError);
  virtual HRESULT QueryInterface(const char* interfaceName, void** object);
  virtual ~NUVBaseUnknown();
  virtual const NUVMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* name) const;
  virtual NUVBaseUnknown* GetImpl(int flag = 0) const;
  virtual void SetImpl(NUVBaseUnknown* implementation);
  virtual int IsNull() const;
  virtual int IsEqual(const NUVBaseUnknown* other) const;
  virtual HRESULT ChangeComponentState(int from, int to, int flags);

  // The metaclass of NUVBaseUnknown itself, the root of every chain.
  static const NUVMetaClass* MetaObject();
  static const NUVIID& ClassId() { return IID_NUVBaseUnknown; }
  static const char* ClassName() { return "NUVBaseUnknown"; }

  std::uint32_t GetReferenceCount() const { return refCount_; }

private:
  friend struct NUVObjectLinks;
  std::uint32_t refCount_ = 1;  // a new object starts with one reference
  bool linked_ = false;         // adapters or extensions were made for this object
};
