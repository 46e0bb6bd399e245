// NUVIGenericFactory.h
// The interface every factory interface derives from. It adds no operation of its own: a factory
// interface's operations follow the base object's slots.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIGenericFactory;

class NUVFILEMENUHOST_EXPORT NUVIGenericFactory : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIGenericFactory; }
  static const char* ClassName() { return "NUVIGenericFactory"; }
  static const NUVMetaClass* MetaObject();
};
