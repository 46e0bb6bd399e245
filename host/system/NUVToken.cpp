// NUVToken.cpp
#include "NUVToken.h"

// Skips leading separators, then takes characters up to the next one; pos_ persists, so successive
// calls walk the text.
NUVUnicodeString NUVToken::GetNextToken(const NUVUnicodeString& separators) {
  const int n = text_.GetLengthInChar();
  auto isSep = [&](char16_t c) { return separators.SearchChar(c) >= 0; };
  while (pos_ < n && isSep(text_[pos_])) ++pos_;
  const int start = pos_;
  while (pos_ < n && !isSep(text_[pos_])) ++pos_;
  return text_.SubString(start, pos_ - start);
}
