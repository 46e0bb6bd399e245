// NUVSettingRepository.h
// Named repositories of settings, persisted under the host's data folder, with lock characters and a
// reference (site administrator) level.
//
// Each repository is one process-wide object per name and level. The user's level lives in
// $NUV_HOME/settings/<name>.txt; the reference level, kept by a site administrator, in
// $NUVReferenceSettingPath/settings/<name>.txt (same format, see NUVSettingFile.h). Reading at the user's
// level gives, in this order: this process's pending write, the user's file, the reference file. A
// setting locked at the reference level reads 'R' through GetInfo, reads the reference value only, and
// refuses writes at the user's level.
//
// Every repository holds its writes pending until Commit: reads in this process see them, Commit writes
// them to the file (merged with the file as it is then, under the file's lock), Rollback drops them.
// Nothing pending is written when the process ends.
#pragma once
#include "NUVSystemExport.h"
#include "NUVHResult.h"
#include "NUVSettingFile.h"
#include "NUVSettingInfo.h"
#include "NUVUnicodeString.h"

#include <string>
#include <utility>
#include <vector>

// A setting that neither level holds (the caller's value is left as it was).
constexpr HRESULT NUV_E_SETTING_NOT_FOUND = static_cast<HRESULT>(0x80070490u);

class NUVSYSTEM_EXPORT NUVSettingRepository {
public:
  // The settings mode: 'u' user (default), 'a' administrator; NUV_SETTINGS_MODE sets it.
  static HRESULT GetMode(char& mode);

  enum Level { UserLevel = 0, ReferenceLevel = 1 };

  // The repository name at level (UserLevel, or ReferenceLevel for a site administrator's changes).
  // With create 0 a repository that has no file at either level yet is not made (null). Null also for a
  // name that is not made of letters, digits, '_', '-' and '.' (not first), and at the reference level
  // when NUVReferenceSettingPath is not set. result, when given, receives why.
  static NUVSettingRepository* GetRepository(const char* name, int level = UserLevel, int create = 1,
                                             HRESULT* result = nullptr);

  const std::string& GetName() const { return name_; }
  int GetLevel() const { return level_; }
  // The file of this repository at its own level.
  std::string GetFilePath() const;

  // The value of setting name. S_OK and value set; NUV_E_SETTING_NOT_FOUND when no level holds it and
  // NUV_E_BAD_FORMAT when the stored text is not of the asked type, both leaving value as it was.
  HRESULT ReadSetting(const char* name, NUVUnicodeString& value) const;
  HRESULT ReadSetting(const char* name, NUVString& value) const;
  HRESULT ReadSetting(const char* name, int& value) const;
  HRESULT ReadSetting(const char* name, unsigned char& value) const;   // 0 to 255
  HRESULT ReadSetting(const char* name, bool& value) const;            // 1, 0, true, false

  // Sets setting name, pending until Commit. flags: 0 (any other value is refused, E_INVALIDARG).
  // E_INVALIDARG for a name the file format cannot hold; NUV_E_LOCKED when the setting is locked at the
  // reference level; at the reference level NUV_E_ACCESS_DENIED outside administrator mode.
  HRESULT WriteSetting(const char* name, const NUVUnicodeString& value, int flags = 0);
  HRESULT WriteSetting(const char* name, const NUVString& value, int flags = 0);
  HRESULT WriteSetting(const char* name, const char* value, int flags = 0);
  HRESULT WriteSetting(const char* name, int value, int flags = 0);
  HRESULT WriteSetting(const char* name, unsigned char value, int flags = 0);
  HRESULT WriteSetting(const char* name, bool value, int flags = 0);

  // The information of setting name: this repository's name, the setting's name, and the lock 'R' when
  // it is locked at the reference level (including a lock this process set and has not committed yet,
  // at the reference level). E_INVALIDARG for a name the format cannot hold.
  HRESULT GetInfo(const char* name, NUVSettingInfo& info) const;

  // Reference level, administrator mode only: lock is 'R' (or 'r') to lock setting name, 'V' (or 'v')
  // to unlock it; pending until Commit like a write. NUV_E_ACCESS_DENIED at the user's level or outside
  // administrator mode; E_INVALIDARG for another character or a bad name.
  HRESULT SetLock(const char* name, char lock);

  // Writes the pending changes (flags 0). Settings that were locked at the reference level meanwhile are
  // dropped and the answer is NUV_E_LOCKED after the others are written. When the file cannot be written
  // the changes stay pending and the error is answered.
  HRESULT Commit(int flags = 0);
  // Drops the pending changes (flags 0).
  HRESULT Rollback(int flags = 0);
  bool HasPendingChanges() const { return !pending_.empty(); }

  // Every repository is forgotten, its pending changes dropped, as at the start of a process: the
  // next GetRepository makes a new one. Repositories handed out before stay valid but unused.
  static void ForgetAll();

  NUVSettingRepository(const NUVSettingRepository&) = delete;
  NUVSettingRepository& operator=(const NUVSettingRepository&) = delete;

private:
  NUVSettingRepository(const std::string& name, int level) : name_(name), level_(level) {}
  // The stored text of name as this level reads it; false when none.
  bool Lookup(const std::string& name, std::string& text) const;
  // The reference-level entry of name (or null), refreshing the reference file.
  const NUVSettingFile::Entry* ReferenceEntry(const std::string& name) const;
  char LockOf(const std::string& name) const;
  HRESULT Write(const char* name, std::string text, int flags);
  template <class T>
  HRESULT ReadValue(const char* name, T& value) const;

  std::string name_;
  int level_;
  std::vector<NUVSettingFile::Change> pending_;   // in the order written
  mutable NUVSettingFile own_;                    // this level's file
  mutable NUVSettingFile reference_;              // the reference file, at the user's level
};

// The reference folder ($NUVReferenceSettingPath), empty when it is not set.
NUVSYSTEM_EXPORT std::string NUVReferenceSettingFolder();
