// NUVDlgRenderText.cpp
#include "NUVDlgRenderText.h"

std::string NUVDlgQuote(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string NUVDlgQuote(const NUVUnicodeString& text) { return NUVDlgQuote(text.ConvertToChar()); }
