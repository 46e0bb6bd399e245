// NUVFmuDLNameAdminController.h
// The four search options of the DLName environment as the administrator sets them: search DLNames
// only, include sub-DLNames, case sensitivity, start from the root DLNames. Each has a value (one
// byte, 1 on, anything else off) and a lock.
//
// Values are kept in the settings repository "DLNameSearchOptions" ($NUV_HOME/settings/
// DLNameSearchOptions.txt) under the setting names "DLNameOnly", "SubDLName", "OptCases" and
// "RootDLName"; a site fixes an option for its users at the reference level
// ($NUVReferenceSettingPath/settings/DLNameSearchOptions.txt, a line "[R] SubDLName = 1"): the option
// then reads the reference value, its setting information carries the lock 'R', and writes are
// refused (NUV_E_LOCKED). Defaults, when no level holds a value: DLNames only off, sub-DLNames on,
// case sensitivity off, root DLNames off.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"
#include "NUVSettingInfo.h"

class NUVFILEMENUHOST_EXPORT NUVFmuDLNameAdminController {
public:
  enum Option { DLNameOnly = 0, SubDLName = 1, OptCases = 2, RootDLName = 3 };
  static constexpr int OptionCount = 4;
  static constexpr const char* RepositoryName = "DLNameSearchOptions";

  // The twelve operations of the options. A read sets value to the stored value, or to the
  // option's default when none is stored; on a failure it leaves value as it was (callers preset 0).
  // A write stores the value at once (NUV_E_LOCKED when the option is locked at the reference level).
  // An information read fills info with the repository, the setting and its lock.
  static HRESULT GetDLNameOnlySettings(unsigned char& value);
  static HRESULT SetDLNameOnlySetting(unsigned char value);
  static HRESULT GetDLNameOnlyInfo(NUVSettingInfo& info);
  static HRESULT GetSubDLNameSettings(unsigned char& value);
  static HRESULT SetSubDLNameSetting(unsigned char value);
  static HRESULT GetSubDLNameInfo(NUVSettingInfo& info);
  static HRESULT GetOptCasesSettings(unsigned char& value);
  static HRESULT SetOptCasesSetting(unsigned char value);
  static HRESULT GetOptCasesInfo(NUVSettingInfo& info);
  static HRESULT GetRootDLNameSettings(unsigned char& value);
  static HRESULT SetRootDLNameSettings(unsigned char value);
  static HRESULT GetRootDLNameInfo(NUVSettingInfo& info);

  // The same by option.
  static HRESULT GetSetting(Option option, unsigned char& value);
  static HRESULT SetSetting(Option option, unsigned char value);
  static HRESULT GetInfo(Option option, NUVSettingInfo& info);
  // The setting name of an option ("DLNameOnly", "SubDLName", "OptCases", "RootDLName") and its
  // default value.
  static const char* GetSettingName(Option option);
  static unsigned char GetDefaultValue(Option option);
  // True when the option is locked: its lock character is 'R' or 'r'.
  static bool IsLocked(Option option);

  // A site administrator's change at the reference level (administrator mode, NUVReferenceSettingPath
  // set): locks the option with value (lock true) or removes its lock (lock false, value unchanged).
  // NUV_E_ACCESS_DENIED outside administrator mode or without a reference folder.
  static HRESULT SetReferenceLock(Option option, bool lock, unsigned char value);
};
