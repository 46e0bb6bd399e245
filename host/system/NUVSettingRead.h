// NUVSettingRead.h
// How the settings and the preference repositories read a setting of one type: the same key rule,
// the same answer when no value is stored, the same conversion of the stored text.
#pragma once
#include <climits>
#include <string>
#include <utility>

#include "NUVHResult.h"
#include "NUVSettingFile.h"
#include "NUVSettingRepository.h"
#include "NUVUnicodeString.h"

namespace NUVSettingRead {

// The stored text as value's type; false, value left as it was, when the text is not of that type.
inline bool FromText(std::string text, NUVUnicodeString& value) {
  value = NUVUnicodeString::FromUtf8(text);
  return true;
}
inline bool FromText(std::string text, NUVString& value) {
  value = NUVString(std::move(text));
  return true;
}
template <class T>
bool FromNumber(const std::string& text, long long low, long long high, T& value) {
  long long v = 0;
  if (!NUVSettingText::ToInt(text, low, high, v)) return false;
  value = static_cast<T>(v);
  return true;
}
inline bool FromText(const std::string& text, int& value) { return FromNumber(text, INT_MIN, INT_MAX, value); }
inline bool FromText(const std::string& text, unsigned char& value) { return FromNumber(text, 0, UCHAR_MAX, value); }
inline bool FromText(const std::string& text, bool& value) { return NUVSettingText::ToBool(text, value); }

// The value of key, its stored text found by lookup(key, text) (false when none is stored). S_OK and
// value set; E_INVALIDARG for a key the file format cannot hold, NUV_E_SETTING_NOT_FOUND when no text
// is stored and NUV_E_BAD_FORMAT when it is not of value's type, each leaving value as it was.
template <class T, class Lookup>
HRESULT Value(const char* key, const Lookup& lookup, T& value) {
  if (!key || !NUVSettingFile::IsValidKey(key)) return E_INVALIDARG;
  std::string text;
  if (!lookup(key, text)) return NUV_E_SETTING_NOT_FOUND;
  return FromText(std::move(text), value) ? S_OK : NUV_E_BAD_FORMAT;
}

}  // namespace NUVSettingRead
