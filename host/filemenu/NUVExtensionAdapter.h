// NUVExtensionAdapter.h
// The base of an extension: an object that adds interfaces to a component of another class (its
// metaclass has kind 2 and the component's class name as late type). The object model builds it when
// the component is first asked for one of those interfaces and hands it the component.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVExtensionComponent.h"
#include "NUVBaseUnknown.h"

class NUVFILEMENUHOST_EXPORT NUVExtensionAdapter : public NUVBaseUnknown {
public:
  NUVExtensionAdapter() = default;
  ~NUVExtensionAdapter() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  // An interface the extension does not answer is asked of its component.
  HRESULT QueryInterface(const NUVIID& iid, void** object) override;
  using NUVBaseUnknown::QueryInterface;
  // The component extended; null once it was destroyed.
  NUVBaseUnknown* GetImpl(int flag = 0) const override;
  void SetImpl(NUVBaseUnknown* component) override;

private:
  NUVExtensionComponent component_;
};
