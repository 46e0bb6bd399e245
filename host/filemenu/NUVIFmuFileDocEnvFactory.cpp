// NUVIFmuFileDocEnvFactory.cpp
#include "NUVIFmuFileDocEnvFactory.h"

// Defines the factory interface's id and its metaclass, whose base is NUVIGenericFactory's, so the
// first MetaObject() call also makes sure the base metaclass exists.
const NUVIID IID_NUVIFmuFileDocEnvFactory = {
    0x4E555610u, 0x0011, 0x11D4, {0xA3, 0x89, 0x00, 0x4E, 0x55, 0x56, 0x00, 0x11}};

const NUVMetaClass* NUVIFmuFileDocEnvFactory::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveInterfaceMetaObject(IID_NUVIFmuFileDocEnvFactory, ClassName(),
                                                                    NUVIGenericFactory::MetaObject(), "System");
  return meta;
}
