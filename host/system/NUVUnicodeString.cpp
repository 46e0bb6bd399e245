// NUVUnicodeString.cpp
#include "NUVUnicodeString.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "NUVPlatform.h"

namespace {

// Converts between UTF-8 bytes and UTF-16 units and implements the string's search, case and
// number operations on those units. ReadSequence judges one multibyte sequence for both the
// decoder and NUVIsUtf8; its three results let the validator accept a cut tail, while the decoder
// treats Cut like Invalid. The decoder keeps each bad byte as a lone low surrogate, and EncodeUtf8
// turns that back into the byte, so input that is not UTF-8 survives the round trip.
enum class Sequence { Whole, Cut, Invalid };

// Reads the UTF-8 sequence that starts at s[i] (a byte of 0x80 or more): its code point and length
// when Whole; Cut when the bytes end inside a sequence that is right so far.
Sequence ReadSequence(const unsigned char* s, std::size_t i, std::size_t n, char32_t& cp, int& len) {
  const unsigned char b = s[i];
  // The smallest code point that needs the chosen length; a smaller result is an overlong form.
  // For E2 82 AC, min is 0x800 and cp grows from 0x2 to 0x82 to 0x20AC.
  char32_t min = 0;
  len = 0;
  if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
  // len is still 0 for a stray continuation byte (0x80 to 0xBF) and for 0xF8 and above. C0 and C1
  // can only start overlong forms, so they are refused here, before a short input could report
  // them as Cut.
  if (len == 0 || b == 0xC0 || b == 0xC1) return Sequence::Invalid;
  for (int k = 1; k < len; ++k) {
    // Tested before the read below, so s is not read past n.
    if (i + static_cast<std::size_t>(k) >= n) return Sequence::Cut;
    unsigned char c = s[i + static_cast<std::size_t>(k)];
    if ((c & 0xC0) != 0x80) return Sequence::Invalid;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Sequence::Invalid;
  return Sequence::Whole;
}

// Appends the text of in to out. Bytes that are not part of valid UTF-8 become lone low surrogates
// U+DC80..U+DCFF.
void DecodeUtf8Into(std::string_view in, std::u16string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  // Plain ASCII, the common case of names and paths, widens unit by unit into place.
  while (i < n && s[i] < 0x80) ++i;
  const std::size_t start = out.size();
  out.resize(start + i);
  for (std::size_t k = 0; k < i; ++k) out[start + k] = static_cast<char16_t>(s[k]);
  if (i == n) return;
  // One unit per byte is the upper bound: a bad byte gives one unit and a four-byte sequence two,
  // so the loop does not reallocate.
  out.reserve(start + n);
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) { out += static_cast<char16_t>(b); ++i; continue; }
    int len = 0;
    char32_t cp = 0;
    // Only one byte is consumed, so decoding resumes at the very next: E2 82 41 gives U+DCE2,
    // U+DC82 and 'A'.
    if (ReadSequence(s, i, n, cp, len) != Sequence::Whole) { out += static_cast<char16_t>(0xDC00 + b); ++i; continue; }
    if (cp >= 0x10000) {
      // Past U+FFFF the remaining 20 bits are split into two halves of 10: U+1F600 leaves 0xF600,
      // which gives D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(len);
  }
}

}  // namespace

bool NUVIsUtf8(std::string_view bytes, NUVUtf8End end) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) { ++i; continue; }
    char32_t cp = 0;
    int len = 0;
    switch (ReadSequence(s, i, n, cp, len)) {
      case Sequence::Whole: i += static_cast<std::size_t>(len); break;
      // Cut arises only where the bytes end, so nothing is left to check and the caller's choice
      // decides the result.
      case Sequence::Cut: return end == NUVUtf8End::MayBeCut;
      case Sequence::Invalid: return false;
    }
  }
  return true;
}

namespace {

std::u16string DecodeUtf8(std::string_view in) {
  std::u16string out;
  DecodeUtf8Into(in, out);
  return out;
}


std::string EncodeUtf8(const std::u16string& in) {
  const std::size_t n = in.size();
  std::size_t ascii = 0;
  while (ascii < n && in[ascii] < 0x80) ++ascii;
  std::string out(ascii, '\0');
  for (std::size_t k = 0; k < ascii; ++k) out[k] = static_cast<char>(in[k]);
  if (ascii == n) return out;
  out.reserve(n + n / 2);
  for (std::size_t i = ascii; i < n; ++i) {
    char16_t u = in[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      NUVAppendUtf8(out, cp);
      // Steps over the low half, which the next pass would otherwise write again, as a raw byte if
      // it lies in U+DC80 to U+DCFF.
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out += static_cast<char>(u - 0xDC00);          // a byte that was not UTF-8
    } else {
      NUVAppendUtf8(out, u);                               // other lone surrogates as three bytes
    }
  }
  return out;
}

// ASCII letters are mapped here by their distance of 32, without a platform call. Surrogates pass
// unchanged, since half a pair or a kept byte has no case of its own; characters past U+FFFF
// therefore keep their case.
char16_t MapUnit(char16_t c, bool lower) {
  if (c < 0x80) {
    if (lower && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (!lower && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    return c;
  }
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return nuvplatform::MapCase(c, lower);
}

}  // namespace

// The lead byte holds the length mark and the top bits, each further byte six bits: U+20AC gives
// E2 82 AC. Surrogates are not refused, and EncodeUtf8 relies on that to write lone ones as three
// bytes.
void NUVAppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char16_t NUVToLowerUnit(char16_t c) { return MapUnit(c, true); }
char16_t NUVToUpperUnit(char16_t c) { return MapUnit(c, false); }

NUVUnicodeString::NUVUnicodeString(const char* utf8) {
  if (utf8) units_ = DecodeUtf8(utf8);
}

NUVUnicodeString::NUVUnicodeString(const char* bytes, int length) {
  if (bytes && length > 0) units_ = DecodeUtf8(std::string_view(bytes, static_cast<std::size_t>(length)));
}

NUVUnicodeString::NUVUnicodeString(const char16_t* units) {
  if (units) units_ = units;
}

NUVUnicodeString::NUVUnicodeString(const wchar_t* text) {
  if (!text) return;
  for (; *text; ++text) {
    auto cp = static_cast<char32_t>(*text);
    // Serves both widths of wchar_t: 32-bit values past U+FFFF are split into a pair here, while
    // 16-bit text already holds pairs, which the other branch copies as they stand.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      units_ += static_cast<char16_t>(0xD800 + (cp >> 10));
      units_ += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units_ += static_cast<char16_t>(cp);
    }
  }
}

NUVUnicodeString::NUVUnicodeString(const NUVString& narrow) : units_(DecodeUtf8(narrow.Str())) {}

NUVUnicodeString NUVUnicodeString::FromUtf8(std::string_view bytes) { return NUVUnicodeString(DecodeUtf8(bytes)); }

NUVUnicodeString& NUVUnicodeString::AssignUtf8(std::string_view bytes) {
  units_.clear();
  DecodeUtf8Into(bytes, units_);
  return *this;
}

std::string NUVUnicodeString::ConvertToChar() const { return EncodeUtf8(units_); }

int NUVUnicodeString::ConvertToChar(char* buffer, int size) const {
  if (!buffer || size <= 0) return -1;
  std::string s = EncodeUtf8(units_);
  // Equal counts as too long because the terminator needs a byte: 5 bytes of text need a size of
  // 6. The cut is made by bytes, so it can fall inside a multibyte sequence.
  if (static_cast<int>(s.size()) >= size) {
    std::memcpy(buffer, s.data(), static_cast<std::size_t>(size - 1));
    buffer[size - 1] = '\0';
    return -1;
  }
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

NUVString NUVUnicodeString::ConvertToString() const { return NUVString(EncodeUtf8(units_)); }

NUVUnicodeString NUVUnicodeString::SubString(int start, int length) const {
  const int n = GetLengthInChar();
  // A negative start uses up length before the text begins: SubString(-2, 5) gives the first 3
  // units.
  if (start < 0) { length += start; start = 0; }
  if (start >= n || length <= 0) return NUVUnicodeString();
  // Compared with n - start, because start + length could overflow for a length such as INT_MAX.
  if (length > n - start) length = n - start;
  return NUVUnicodeString(units_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

int NUVUnicodeString::SearchSubString(const NUVUnicodeString& what, int from) const {
  if (from < 0) from = 0;
  // from may equal the length; an empty what is still found there.
  if (from > GetLengthInChar()) return -1;
  auto pos = units_.find(what.units_, static_cast<std::size_t>(from));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int NUVUnicodeString::SearchChar(char16_t c, int from) const {
  if (from < 0) from = 0;
  auto pos = units_.find(c, static_cast<std::size_t>(from));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int NUVUnicodeString::SearchLastChar(char16_t c) const {
  auto pos = units_.rfind(c);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

NUVUnicodeString& NUVUnicodeString::ToLower() {
  for (auto& u : units_) u = MapUnit(u, true);
  return *this;
}

NUVUnicodeString& NUVUnicodeString::ToUpper() {
  for (auto& u : units_) u = MapUnit(u, false);
  return *this;
}

NUVUnicodeString NUVUnicodeString::Trimmed() const {
  std::size_t b = 0, e = units_.size();
  while (b < e && units_[b] == u' ') ++b;
  while (e > b && units_[e - 1] == u' ') --e;
  // In a text of blanks alone b has reached e, which gives the empty text.
  return NUVUnicodeString(units_.substr(b, e - b));
}

NUVUnicodeString& NUVUnicodeString::BuildFromNum(int value, const char* format) {
  char buf[64];
  // Text beyond 63 characters, as from a very wide field in format, is cut to fit buf.
  std::snprintf(buf, sizeof buf, format ? format : "%d", value);
  units_ = DecodeUtf8(buf);
  return *this;
}

namespace {

// The decimal digits of value (with its sign), as printf's %lld and %llu write them.
template <class Number>
void WriteDecimal(Number value, std::u16string& units) {
  // The longest 64-bit values take 20 characters, sign included, so to_chars has room and r.ec
  // needs no test. It writes no terminator; r.ptr marks the end.
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  units.assign(buf, r.ptr);
}

}  // namespace

NUVUnicodeString& NUVUnicodeString::BuildFromNum(long long value) {
  WriteDecimal(value, units_);
  return *this;
}

NUVUnicodeString& NUVUnicodeString::BuildFromNum(unsigned long long value) {
  WriteDecimal(value, units_);
  return *this;
}
