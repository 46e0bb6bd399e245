// NUVIFmuLocationSource.h
// A host object that tells a document chooser where to start: the full path of a file.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVUnicodeString.h"

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuLocationSource;

class NUVFILEMENUHOST_EXPORT NUVIFmuLocationSource : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuLocationSource; }
  static const char* ClassName() { return "NUVIFmuLocationSource"; }
  static const NUVMetaClass* MetaObject();

  // 1. The full path of the file to start from, with a success code; a failure code when there is none.
  virtual HRESULT GetLocationPath(NUVUnicodeString& path) = 0;
};
