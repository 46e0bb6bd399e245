// NUVFuzzTextConversion.cpp
// Text conversion on any bytes: UTF-8 to the host's UTF-16 text and back gives the same bytes (bytes
// that are not UTF-8 included), the UTF-8 check agrees with the decoder, and any UTF-16 units convert
// without crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "NUVUnicodeString.h"

namespace {

// True when units hold a lone low surrogate U+DC80..U+DCFF: the decoder's mark for a byte that was
// not UTF-8.
bool HoldsAByteMark(const std::u16string& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xDC80 && u <= 0xDCFF && (i == 0 || units[i - 1] < 0xD800 || units[i - 1] > 0xDBFF)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const NUVUnicodeString text = NUVUnicodeString::FromUtf8(bytes);
  if (text.ConvertToChar() != bytes) __builtin_trap();
  if (NUVIsUtf8(bytes) == HoldsAByteMark(text.Units())) __builtin_trap();
  if (NUVIsUtf8(bytes) && !NUVIsUtf8(bytes, NUVUtf8End::MayBeCut)) __builtin_trap();
  NUVUnicodeString reused("previous text");
  reused.AssignUtf8(bytes);
  if (reused.Units() != text.Units()) __builtin_trap();

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const NUVUnicodeString wide(units.c_str());
  const std::string narrow = wide.ConvertToChar();
  (void)NUVUnicodeString::FromUtf8(narrow).Lowered();
  return 0;
}
