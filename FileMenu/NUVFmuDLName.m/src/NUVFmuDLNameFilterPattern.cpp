// NUVFmuDLNameFilterPattern.cpp
#include "NUVFmuDLNameFilterPattern.h"

#include "NUVObjectModelerServices.h"
#include "NUVToken.h"

namespace {

// The text without the characters of drop.
NUVUnicodeString Without(const NUVUnicodeString& text, const NUVUnicodeString& drop) {
  NUVUnicodeString kept;
  for (int i = 0; i < text.GetLengthInChar(); ++i)
    if (drop.SearchChar(text[i]) < 0) kept.Append(text[i]);
  return kept;
}

// The extension of a name as the listing compares it, lower case; false when it has none.
bool ListingExtension(const NUVUnicodeString& name, NUVUnicodeString& extension) {
  int position = -1, length = 0, nameStart = 0, nameLength = 0;
  GetFileNamePosExtAndRem(name, position, length, nameStart, nameLength);
  if (position < 0) return false;
  extension = name.SubString(position, length).Lowered();
  return true;
}

}  // namespace

NUVFmuDLNameFilterPattern::NUVFmuDLNameFilterPattern(const NUVUnicodeString& pattern) {
  const NUVUnicodeString stripped = Without(pattern, "*");
  NUVToken token(stripped);
  for (NUVUnicodeString t = token.GetNextToken(";"); !t.IsEmpty(); t = token.GetNextToken(";")) {
    typeTokens_.push_back(t.Lowered());
    const NUVUnicodeString extension = Without(t, ".");
    if (!extension.IsEmpty()) extensions_.Append(extension);
  }
  if (typeTokens_.empty() && !pattern.IsEmpty() && stripped.Trimmed().IsEmpty()) typeTokens_.emplace_back();
}

bool NUVFmuDLNameFilterPattern::Accepts(const NUVUnicodeString& name) const {
  for (const NUVUnicodeString& token : typeTokens_) {
    if (token.GetLengthInChar() <= 1) return true;
    NUVUnicodeString extension;
    if (!ListingExtension(name, extension)) return false;
    // A leading "." goes only when there is one: "part" stays "part".
    const NUVUnicodeString wanted = token[0] == u'.' ? token.SubString(1, token.GetLengthInChar() - 1) : token;
    if (extension.Compare(wanted)) return true;
  }
  return false;
}
