// NUVIFmuFileDocEnvFactory.h
// The interface by which the document-environment manager finds the factory of the host's "File"
// environment. It adds no operation to the generic factory's.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVIGenericFactory.h"

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuFileDocEnvFactory;

class NUVFILEMENUHOST_EXPORT NUVIFmuFileDocEnvFactory : public NUVIGenericFactory {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuFileDocEnvFactory; }
  static const char* ClassName() { return "NUVIFmuFileDocEnvFactory"; }
  static const NUVMetaClass* MetaObject();
};
