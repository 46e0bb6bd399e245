// NUVIFmuDestinationAccess.h
// Moves a chooser to a destination folder.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVTie.h"
#include "NUVUnicodeString.h"

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuDestinationAccess;

class NUVFILEMENUHOST_EXPORT NUVIFmuDestinationAccess : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuDestinationAccess; }
  static const char* ClassName() { return "NUVIFmuDestinationAccess"; }
  static const NUVMetaClass* MetaObject();

  // 1. The folder to go to.
  virtual HRESULT SetDestination(const NUVUnicodeString& folder) = 0;
};

// The TIE adapter of NUVIFmuDestinationAccess for an implementation class with the same operation.
template <class Impl>
class TIENUVIFmuDestinationAccess : public NUVTieAdapter<NUVIFmuDestinationAccess, Impl> {
public:
  using NUVTieAdapter<NUVIFmuDestinationAccess, Impl>::NUVTieAdapter;

  HRESULT SetDestination(const NUVUnicodeString& folder) override {
    return this->Run(E_FAIL, [&](Impl& i) { return i.SetDestination(folder); });
  }
};
