// NUVSysPreferenceRepository.h
// A user's preferences by repository name (the search options the user last chose, for example), kept
// in $NUV_HOME/preferences/<name>.txt in the settings file format (NUVSettingFile.h, without locks).
// Writes are kept in this process until SaveRepository writes them, merged with the file as it is then.
#pragma once
#include "NUVSystemExport.h"
#include <string>
#include <vector>

#include "NUVHResult.h"
#include "NUVSettingFile.h"
#include "NUVUnicodeString.h"

class NUVSYSTEM_EXPORT NUVSysPreferenceRepository {
public:
  // The process-wide repository name; null for a name not made of letters, digits, '_', '-' and '.'
  // (not first).
  static NUVSysPreferenceRepository* GetPreferenceRepository(const char* name);

  const std::string& GetName() const { return name_; }
  std::string GetFilePath() const;

  // The value of key. S_OK and value set; NUV_E_SETTING_NOT_FOUND when it was never stored and
  // NUV_E_BAD_FORMAT when the stored text is not of the asked type, both leaving value as it was.
  HRESULT ReadSetting(const char* key, int& value) const;
  HRESULT ReadSetting(const char* key, NUVUnicodeString& value) const;
  // Sets key in this process; E_INVALIDARG for a key the file format cannot hold.
  HRESULT WriteSetting(const char* key, int value);
  HRESULT WriteSetting(const char* key, const NUVUnicodeString& value);
  // Writes what was set since the last save; on a failure it stays to be saved and the error is answered.
  HRESULT SaveRepository();

  // Every repository is forgotten, what was not saved dropped, as at the start of a process.
  // Repositories handed out before stay valid but unused.
  static void ForgetAll();

  NUVSysPreferenceRepository(const NUVSysPreferenceRepository&) = delete;
  NUVSysPreferenceRepository& operator=(const NUVSysPreferenceRepository&) = delete;

private:
  explicit NUVSysPreferenceRepository(const std::string& name) : name_(name) {}
  bool Lookup(const char* key, std::string& text) const;
  template <class T>
  HRESULT ReadValue(const char* key, T& value) const;
  HRESULT Write(const char* key, std::string text);

  std::string name_;
  std::vector<NUVSettingFile::Change> unsaved_;
  mutable NUVSettingFile file_;
};
