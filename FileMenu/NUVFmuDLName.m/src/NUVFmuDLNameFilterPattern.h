// NUVFmuDLNameFilterPattern.h
// A file-type pattern of the file dialog ("*.prt", "*.prt;*.asm", "*.*"), read once: which files
// the listing shows for it, and which extensions a Save As name may carry under it.
#pragma once
#include <vector>

#include "NUVListValNUVUnicodeString.h"
#include "NUVUnicodeString.h"

class NUVFmuDLNameFilterPattern {
public:
  explicit NUVFmuDLNameFilterPattern(const NUVUnicodeString& pattern);

  // Listing: true when a token of the pattern stands for any file ("*", "*.*") or names the
  // extension of name, compared in lower case. An empty pattern accepts no file.
  bool Accepts(const NUVUnicodeString& name) const;
  // Save As: the extensions the pattern names, "*" and "." removed, case kept, in its order
  // ("*.prt;*.asm": prt, asm); none for "*.*".
  const NUVListValNUVUnicodeString& GetExtensions() const { return extensions_; }

private:
  // The ";"-separated tokens with "*" removed, lower case (".prt"); a token of at most one
  // character stands for any file. A pattern of stars only gives one empty token.
  std::vector<NUVUnicodeString> typeTokens_;
  NUVListValNUVUnicodeString extensions_;
};
