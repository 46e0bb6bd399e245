// NUVSysDLNameSettingCtrl.h
// The host component that answers NUVISysDLNameSettingAtt: the DLName definitions' setting as the
// environment's settings repository holds it. Built by name with NUVInstantiateComponent.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVISysDLNameSettingAtt.h"

class NUVFILEMENUHOST_EXPORT NUVSysDLNameSettingCtrl : public NUVISysDLNameSettingAtt {
public:
  // The class name by which the component is instantiated.
  static constexpr const char* ComponentName = "NUVSysDLNameSettingCtrl";

  NUVSysDLNameSettingCtrl();
  ~NUVSysDLNameSettingCtrl() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }

  HRESULT GetDLNameSettingInfo(NUVSettingInfo& info) override;
};
