// NUVExtensionComponent.h
// What every extension keeps of the component it extends: the component itself, and the rule that an
// interface the extension does not answer is asked of that component.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"

class NUVFILEMENUHOST_EXPORT NUVExtensionComponent {
public:
  // answered: what the extension's own QueryInterface gave for iid. When it does not answer the
  // interface (E_NOINTERFACE), the component is asked instead.
  HRESULT QueryInterface(HRESULT answered, const NUVIID& iid, void** object) const;
  // The component extended; null once it was destroyed.
  NUVBaseUnknown* Get() const { return component_; }
  void Set(NUVBaseUnknown* component) { component_ = component; }

private:
  NUVBaseUnknown* component_ = nullptr;
};
