// NUVISysDLNameSettingAtt.h
// The setting that governs the DLName definitions as a whole: which repository and setting it is,
// and whether a site administrator locked it at the reference level. The host component
// "NUVSysDLNameSettingCtrl" answers it (NUVInstantiateComponent).
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVSettingInfo.h"

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVISysDLNameSettingAtt;

class NUVFILEMENUHOST_EXPORT NUVISysDLNameSettingAtt : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVISysDLNameSettingAtt; }
  static const char* ClassName() { return "NUVISysDLNameSettingAtt"; }
  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }

  // 1. The information of the DLName definitions' setting: the repository "NUVFmuDocEnvironments"
  // and the setting "NUVFmuDLNameDocEnv" (the one the environment's settings page shows), with the
  // lock 'R' while the site locks it. info is left as it was on failure.
  virtual HRESULT GetDLNameSettingInfo(NUVSettingInfo& info) = 0;
};
