// NUVPrintable.cpp
#include "NUVPrintable.h"

namespace {

enum class Newlines { Escaped, Kept };

void PutHex(std::string& out, const char* prefix, unsigned int value, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xFu];
}

// The length of the valid UTF-8 sequence at text[i] (1 to 4), 0 when the bytes there are none:
// no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = b(i);
  std::size_t length = 0;
  unsigned int low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (b(i + 1) < low || b(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return length;
}

void Escape(std::string_view text, Newlines newlines, bool quoted, std::string& out) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += newlines == Newlines::Kept ? "\n" : "\\n"; break;
        case '"': out += quoted ? "\\\"" : "\""; break;
        default:
          if (c < 0x20 || c == 0x7F) PutHex(out, "\\x", c, 2);
          else out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      PutHex(out, "\\x", c, 2);
      ++i;
      continue;
    }
    const unsigned int second = static_cast<unsigned char>(text[i + 1]);
    if (c == 0xC2 && second <= 0x9F) PutHex(out, "\\u", second, 4);  // U+0080-U+009F
    else out.append(text.substr(i, length));
    i += length;
  }
}

}  // namespace

std::string NUVEscapedText(std::string_view utf8) {
  std::string out;
  Escape(utf8, Newlines::Escaped, false, out);
  return out;
}

std::string NUVEscapedText(const NUVUnicodeString& text) { return NUVEscapedText(text.ConvertToChar()); }

std::string NUVEscapedLines(std::string_view utf8) {
  std::string out;
  Escape(utf8, Newlines::Kept, false, out);
  return out;
}

void NUVAppendQuotedText(std::string& out, std::string_view utf8) {
  out += '"';
  Escape(utf8, Newlines::Escaped, true, out);
  out += '"';
}

std::string NUVQuotedText(std::string_view utf8) {
  std::string out = "\"";
  Escape(utf8, Newlines::Escaped, true, out);
  out += '"';
  return out;
}
