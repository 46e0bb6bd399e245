// NUVExtensionComponent.cpp
#include "NUVExtensionComponent.h"

// Success and failures other than E_NOINTERFACE, or a missing component, return answered
// unchanged.
HRESULT NUVExtensionComponent::QueryInterface(HRESULT answered, const NUVIID& iid, void** object) const {
  if (answered == E_NOINTERFACE && component_) return component_->QueryInterface(iid, object);
  return answered;
}
