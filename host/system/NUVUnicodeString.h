// NUVUnicodeString.h
// Wide text of the host: UTF-16 code units on every platform, with a lossless UTF-8 narrow form.
#pragma once
#include "NUVSystemExport.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class NUVString;

class NUVSYSTEM_EXPORT NUVUnicodeString {
public:
  NUVUnicodeString() = default;
  NUVUnicodeString(const char* utf8);                        // null gives the empty text
  NUVUnicodeString(const char* bytes, int length);           // narrow bytes, not terminated
  NUVUnicodeString(const char16_t* units);
  NUVUnicodeString(const wchar_t* text);
  NUVUnicodeString(std::u16string units) : units_(std::move(units)) {}
  NUVUnicodeString(const NUVString& narrow);
  static NUVUnicodeString FromUtf8(std::string_view bytes);
  // Replaces the text by the one of bytes (as FromUtf8 reads them), reusing the storage it has.
  NUVUnicodeString& AssignUtf8(std::string_view bytes);

  // Length in UTF-16 code units.
  int GetLengthInChar() const { return static_cast<int>(units_.size()); }
  int GetLength() const { return GetLengthInChar(); }
  bool IsEmpty() const { return units_.empty(); }
  bool IsNull() const { return units_.empty(); }

  // The narrow (UTF-8) form; bytes that were not UTF-8 come back as they were.
  std::string ConvertToChar() const;
  // Copies the narrow form into buffer (always terminated); answers its length, -1 when cut.
  int ConvertToChar(char* buffer, int size) const;
  NUVString ConvertToString() const;

  const std::u16string& Units() const { return units_; }
  const char16_t* c_str() const { return units_.c_str(); }
  char16_t operator[](int index) const { return units_[static_cast<std::size_t>(index)]; }

  // Nonzero when both texts are equal (exact, case-sensitive).
  int Compare(const NUVUnicodeString& other) const { return units_ == other.units_ ? 1 : 0; }

  // The part from start, at most length units (clamped to the text).
  NUVUnicodeString SubString(int start, int length) const;
  // Position of the first occurrence of what at or after from, -1 when absent.
  int SearchSubString(const NUVUnicodeString& what, int from = 0) const;
  int SearchChar(char16_t c, int from = 0) const;
  int SearchLastChar(char16_t c) const;

  // Simple Unicode lowercase/uppercase, unit by unit; the length never changes.
  NUVUnicodeString& ToLower();
  NUVUnicodeString& ToUpper();
  NUVUnicodeString Lowered() const { NUVUnicodeString s(*this); return s.ToLower(); }
  NUVUnicodeString Uppered() const { NUVUnicodeString s(*this); return s.ToUpper(); }

  // Leading and trailing blanks (character 32) removed.
  NUVUnicodeString Trimmed() const;

  // The decimal text of a number; format is a printf format for one int ("%d", "%5d").
  NUVUnicodeString& BuildFromNum(int value, const char* format = "%d");
  NUVUnicodeString& BuildFromNum(long long value);
  NUVUnicodeString& BuildFromNum(unsigned long long value);

  void Reset() { units_.clear(); }
  void Append(const NUVUnicodeString& s) { units_ += s.units_; }
  void Append(char16_t c) { units_ += c; }

  NUVUnicodeString& operator+=(const NUVUnicodeString& s) { units_ += s.units_; return *this; }
  friend NUVUnicodeString operator+(NUVUnicodeString a, const NUVUnicodeString& b) { a += b; return a; }
  friend NUVUnicodeString operator+(NUVUnicodeString a, const char* b) { a += NUVUnicodeString(b); return a; }

  friend bool operator==(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ == b.units_; }
  friend bool operator!=(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ != b.units_; }
  friend bool operator<(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ < b.units_; }
  friend bool operator>(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ > b.units_; }
  friend bool operator<=(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ <= b.units_; }
  friend bool operator>=(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a.units_ >= b.units_; }

private:
  std::u16string units_;
};

// Appends the UTF-8 bytes of one code point.
NUVSYSTEM_EXPORT void NUVAppendUtf8(std::string& out, char32_t codePoint);

// Whether bytes are UTF-8 text: whole sequences only, no overlong form, no surrogate, nothing past
// U+10FFFF. MayBeCut accepts a last sequence cut short, as the head of a longer text may end.
enum class NUVUtf8End { Whole, MayBeCut };
NUVSYSTEM_EXPORT bool NUVIsUtf8(std::string_view bytes, NUVUtf8End end = NUVUtf8End::Whole);

// One unit mapped by the same simple case mapping as ToLower/ToUpper.
NUVSYSTEM_EXPORT char16_t NUVToLowerUnit(char16_t c);
NUVSYSTEM_EXPORT char16_t NUVToUpperUnit(char16_t c);

// Narrow text of the host (resource keys, patterns, paths handed to the OS), UTF-8.
class NUVSYSTEM_EXPORT NUVString {
public:
  NUVString() = default;
  NUVString(const char* text) : text_(text ? text : "") {}
  NUVString(std::string text) : text_(std::move(text)) {}
  const char* c_str() const { return text_.c_str(); }
  const char* CastToCharPtr() const { return text_.c_str(); }
  const std::string& Str() const { return text_; }
  int GetLengthInByte() const { return static_cast<int>(text_.size()); }
  int GetLength() const { return GetLengthInByte(); }
  bool IsEmpty() const { return text_.empty(); }
  NUVString& operator+=(const NUVString& s) { text_ += s.text_; return *this; }
  friend NUVString operator+(NUVString a, const NUVString& b) { a += b; return a; }
  friend bool operator==(const NUVString& a, const NUVString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const NUVString& a, const NUVString& b) { return a.text_ != b.text_; }
  friend bool operator<(const NUVString& a, const NUVString& b) { return a.text_ < b.text_; }

private:
  std::string text_;
};

template <>
struct std::hash<NUVUnicodeString> {
  std::size_t operator()(const NUVUnicodeString& s) const noexcept { return std::hash<std::u16string>()(s.Units()); }
};
