// NUVIFmuDLNameDocEnvFactory.cpp
#include "NUVIFmuDLNameDocEnvFactory.h"

#include "NUVDictionary.h"

// Gives the interface its id and its metaclass, which records it as an interface derived from
// NUVIGenericFactory. The metaclass is built on the first call of MetaObject, and ClassId and
// ClassName both read from it. The static at the end makes that call while the module loads, so
// registration waits for no caller.
const NUVIID IID_NUVIFmuDLNameDocEnvFactory = {0xA7053ABCu, 0x99CE, 0x11D4,
                                               {0xA3, 0x89, 0x00, 0xD0, 0xB7, 0xAC, 0x7A, 0xDB}};

NUVIFmuDLNameDocEnvFactory::NUVIFmuDLNameDocEnvFactory() = default;
NUVIFmuDLNameDocEnvFactory::NUVIFmuDLNameDocEnvFactory(const NUVIFmuDLNameDocEnvFactory& other)
    : NUVIGenericFactory(other) {}
NUVIFmuDLNameDocEnvFactory& NUVIFmuDLNameDocEnvFactory::operator=(const NUVIFmuDLNameDocEnvFactory& other) {
  NUVIGenericFactory::operator=(other);
  return *this;
}
NUVIFmuDLNameDocEnvFactory::~NUVIFmuDLNameDocEnvFactory() = default;

const NUVMetaClass* NUVIFmuDLNameDocEnvFactory::MetaObject() {
  static NUVMetaClass meta(IID_NUVIFmuDLNameDocEnvFactory, "NUVIFmuDLNameDocEnvFactory",
                           NUVIGenericFactory::MetaObject(), NUVMetaClass::Interface);
  // A function-local static runs its initializer once, so repeated calls do not register again.
  // The comma operator sets the framework name before AddDictionary receives the metaclass.
  static const bool entered = (meta.SetFWname("FileMenu"), SUCCEEDED(AddDictionary(&meta)));
  (void)entered;
  return &meta;
}

const NUVIID& NUVIFmuDLNameDocEnvFactory::ClassId() { return MetaObject()->GetIID(); }
const char* NUVIFmuDLNameDocEnvFactory::ClassName() { return MetaObject()->GetName(); }

namespace {
// The interface id is entered at load time, so the host finds the interface by name and by id.
const HRESULT entered = NUVFillDictionary(IID_NUVIFmuDLNameDocEnvFactory, CLSID_NUVMetaClass,
                                          NUVIFmuDLNameDocEnvFactory::MetaObject(), nullptr);
}  // namespace
