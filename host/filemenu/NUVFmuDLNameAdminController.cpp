// NUVFmuDLNameAdminController.cpp
#include "NUVFmuDLNameAdminController.h"

#include "NUVSettingRepository.h"

namespace {

// Reads, writes and locks four one-byte options in a settings repository. The named operations
// forward to GetSetting, SetSetting and GetInfo, which check the option, open the user-level
// repository and address the setting by its name in the table. SetReferenceLock works on the
// reference level instead. Writes take effect through Commit, and a failed commit is rolled back.
struct OptionSetting {
  const char* name;
  unsigned char defaultValue;
};

// Indexed directly by Option, so the rows must stay in the order of the enumeration: option 1,
// SubDLName, finds the second row with default 1. A new option needs a row here and a higher
// OptionCount.
constexpr OptionSetting kOptions[NUVFmuDLNameAdminController::OptionCount] = {
    {"DLNameOnly", 0},
    {"SubDLName", 1},
    {"OptCases", 0},
    {"RootDLName", 0},
};

// Guards each index into the table, since an Option can be cast from an arbitrary integer.
bool IsOption(NUVFmuDLNameAdminController::Option option) {
  return option >= 0 && option < NUVFmuDLNameAdminController::OptionCount;
}

NUVSettingRepository* UserRepository(HRESULT& rc) {
  rc = S_OK;
  NUVSettingRepository* repository = NUVSettingRepository::GetRepository(
      NUVFmuDLNameAdminController::RepositoryName, NUVSettingRepository::UserLevel, 1, &rc);
  // A null repository with a success code would look like success to the callers, which return rc
  // as it is; it becomes E_FAIL.
  if (!repository && SUCCEEDED(rc)) rc = E_FAIL;
  return repository;
}

}  // namespace

const char* NUVFmuDLNameAdminController::GetSettingName(Option option) {
  // An option out of range yields an empty name rather than null, so the result can be used as a C
  // string.
  return IsOption(option) ? kOptions[option].name : "";
}

unsigned char NUVFmuDLNameAdminController::GetDefaultValue(Option option) {
  return IsOption(option) ? kOptions[option].defaultValue : 0;
}

HRESULT NUVFmuDLNameAdminController::GetSetting(Option option, unsigned char& value) {
  if (!IsOption(option)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  NUVSettingRepository* repository = UserRepository(rc);
  if (!repository) return rc;
  // Read into a local that starts at the default. The caller's value is assigned only at the end,
  // so a failed read leaves it alone.
  unsigned char stored = kOptions[option].defaultValue;
  rc = repository->ReadSetting(kOptions[option].name, stored);
  // A setting that no one has stored is a normal case and not an error; for SubDLName the caller
  // then gets 1.
  if (rc == NUV_E_SETTING_NOT_FOUND) rc = S_OK;   // the default stands
  if (FAILED(rc)) return rc;
  value = stored;
  return S_OK;
}

HRESULT NUVFmuDLNameAdminController::SetSetting(Option option, unsigned char value) {
  if (!IsOption(option)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  NUVSettingRepository* repository = UserRepository(rc);
  if (!repository) return rc;
  rc = repository->WriteSetting(kOptions[option].name, value);
  if (FAILED(rc)) return rc;
  // The write is only pending until this commit.
  rc = repository->Commit();
  if (FAILED(rc)) repository->Rollback();   // nothing half-written stays pending
  return rc;
}

HRESULT NUVFmuDLNameAdminController::GetInfo(Option option, NUVSettingInfo& info) {
  if (!IsOption(option)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  NUVSettingRepository* repository = UserRepository(rc);
  if (!repository) return rc;
  return repository->GetInfo(kOptions[option].name, info);
}

bool NUVFmuDLNameAdminController::IsLocked(Option option) {
  NUVSettingInfo info;
  GetInfo(option, info);
  char lock = '0';
  info.GetLock(lock);
  // Either letter case counts as locked; another lock character, such as the 'V' that
  // SetReferenceLock writes, does not.
  return lock == 'R' || lock == 'r';
}

HRESULT NUVFmuDLNameAdminController::SetReferenceLock(Option option, bool lock, unsigned char value) {
  if (!IsOption(option)) return E_INVALIDARG;
  HRESULT rc = S_OK;
  NUVSettingRepository* reference = NUVSettingRepository::GetRepository(
      RepositoryName, NUVSettingRepository::ReferenceLevel, 1, &rc);
  // No repository without an error code is reported as denied access here, where UserRepository
  // would say E_FAIL.
  if (!reference) return FAILED(rc) ? rc : NUV_E_ACCESS_DENIED;
  const char* name = kOptions[option].name;
  if (lock) {
    // Value and lock go into the same commit, so users do not get the lock without the value it is
    // meant to fix. If the write fails, the lock is not attempted.
    rc = reference->WriteSetting(name, value);
    if (SUCCEEDED(rc)) rc = reference->SetLock(name, 'R');
  } else {
    // Unlocking changes the lock character only; the value argument is ignored.
    rc = reference->SetLock(name, 'V');
  }
  if (SUCCEEDED(rc)) rc = reference->Commit();
  // Covers a failure of the write, the lock or the commit alike.
  if (FAILED(rc)) reference->Rollback();
  return rc;
}

HRESULT NUVFmuDLNameAdminController::GetDLNameOnlySettings(unsigned char& value) { return GetSetting(DLNameOnly, value); }
HRESULT NUVFmuDLNameAdminController::SetDLNameOnlySetting(unsigned char value) { return SetSetting(DLNameOnly, value); }
HRESULT NUVFmuDLNameAdminController::GetDLNameOnlyInfo(NUVSettingInfo& info) { return GetInfo(DLNameOnly, info); }
HRESULT NUVFmuDLNameAdminController::GetSubDLNameSettings(unsigned char& value) { return GetSetting(SubDLName, value); }
HRESULT NUVFmuDLNameAdminController::SetSubDLNameSetting(unsigned char value) { return SetSetting(SubDLName, value); }
HRESULT NUVFmuDLNameAdminController::GetSubDLNameInfo(NUVSettingInfo& info) { return GetInfo(SubDLName, info); }
HRESULT NUVFmuDLNameAdminController::GetOptCasesSettings(unsigned char& value) { return GetSetting(OptCases, value); }
HRESULT NUVFmuDLNameAdminController::SetOptCasesSetting(unsigned char value) { return SetSetting(OptCases, value); }
HRESULT NUVFmuDLNameAdminController::GetOptCasesInfo(NUVSettingInfo& info) { return GetInfo(OptCases, info); }
HRESULT NUVFmuDLNameAdminController::GetRootDLNameSettings(unsigned char& value) { return GetSetting(RootDLName, value); }
HRESULT NUVFmuDLNameAdminController::SetRootDLNameSettings(unsigned char value) { return SetSetting(RootDLName, value); }
HRESULT NUVFmuDLNameAdminController::GetRootDLNameInfo(NUVSettingInfo& info) { return GetInfo(RootDLName, info); }
