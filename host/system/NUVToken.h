// NUVToken.h
// Cuts a text into tokens at any of a set of separator characters.
#pragma once
#include "NUVSystemExport.h"
#include "NUVUnicodeString.h"

class NUVSYSTEM_EXPORT NUVToken {
public:
  explicit NUVToken(const NUVUnicodeString& text, const NUVUnicodeString& separators = NUVUnicodeString())
      : text_(text), separators_(separators) {}

  // The next maximal run of characters outside the separators; adjacent separators give no empty
  // token. The empty (null) text when none is left.
  NUVUnicodeString GetNextToken(const NUVUnicodeString& separators);
  NUVUnicodeString GetNextToken() { return GetNextToken(separators_); }
  // Starts again at the beginning of the text.
  void Reset() { pos_ = 0; }

private:
  NUVUnicodeString text_;
  NUVUnicodeString separators_;
  int pos_ = 0;
};
