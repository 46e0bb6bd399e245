// NUVFmuDLNameToolsMatch.cpp
#include "NUVFmuDLNameToolsMatch.h"

#include <string_view>

#include "NUVToken.h"

namespace {

const NUVUnicodeString kWildcards(u"*?");

bool HoldsAt(std::u16string_view x, std::size_t at, std::u16string_view token) {
  return x.compare(at, token.size(), token) == 0;
}

}  // namespace

NUVFmuDLNameToolsMatch::NUVFmuDLNameToolsMatch(const NUVUnicodeString& pattern) : pattern_(pattern) {
  const int length = pattern_.GetLengthInChar();
  if (length == 0) return;  // no tokens: the matcher matches nothing
  NUVToken reader(pattern_, kWildcards);
  int p = 0;  // end of the previous token in the pattern
  for (;;) {
    NUVUnicodeString token = reader.GetNextToken();
    const int t = token.GetLengthInChar();
    int s = t == 0 ? length : pattern_.SearchSubString(token, p);
    if (s < 0) s = length;  // cannot happen: a token is a run of the pattern past p
    int stars = 0, questions = 0;
    for (int i = p; i < s; ++i) {
      if (pattern_[i] == u'*') ++stars;
      else if (pattern_[i] == u'?') ++questions;
    }
    tokens_.Append(token);
    gapKinds_.Append(stars > 0 ? FloatingGap : FixedGap);
    gapWidths_.Append(questions);
    p = s + t;
    if (p >= length) break;
  }
}

// The tokens fall into segments: the fixed tokens at the start of the pattern, then runs made of one
// floating token and the fixed tokens that follow it. A segment has a fixed length and only '?' as
// wildcards inside, so it either fits at a position or not. The leading segment must fit at the start
// of the name, the last floating segment at its end, and every floating segment in between is placed
// at its leftmost fit: a later '*' can absorb whatever an earlier placement leaves over, so the
// leftmost fit never loses a match. Each segment tries at most one start per character of the name.
int NUVFmuDLNameToolsMatch::Match(const NUVUnicodeString& name) const {
  const int count = tokens_.Size();
  if (count == 0) return 1;
  const std::u16string_view x(name.Units());
  const std::size_t length = x.size();
  auto tokenAt = [this](int k) { return std::u16string_view(tokens_[k].Units()); };
  auto width = [this](int k) { return static_cast<std::size_t>(gapWidths_[k]); };

  std::size_t pos = 0;
  int k = 1;
  while (k <= count && gapKinds_[k] != FloatingGap) {
    const std::u16string_view token = tokenAt(k);
    const std::size_t at = pos + width(k);
    if (at + token.size() > length || !HoldsAt(x, at, token)) return 1;
    pos = at + token.size();
    ++k;
  }
  if (k > count) return pos == length ? 0 : 1;

  while (k <= count) {
    int next = k + 1;  // first token of the following segment
    std::size_t span = tokenAt(k).size();
    for (; next <= count && gapKinds_[next] != FloatingGap; ++next) span += width(next) + tokenAt(next).size();
    auto fitsAt = [&](std::size_t start) {
      std::size_t at = start;
      for (int j = k; j < next; ++j) {
        if (j > k) at += width(j);
        const std::u16string_view token = tokenAt(j);
        if (!HoldsAt(x, at, token)) return false;
        at += token.size();
      }
      return true;
    };
    const std::size_t earliest = pos + width(k);
    if (earliest + span > length) return 1;
    if (next > count) return fitsAt(length - span) ? 0 : 1;  // the last segment ends the name

    const std::u16string_view first = tokenAt(k);  // never empty: only the last token may be
    const std::size_t latest = length - span;
    std::size_t start = earliest;
    for (;;) {
      start = x.find(first, start);
      if (start == std::u16string_view::npos || start > latest) return 1;
      if (fitsAt(start)) break;
      ++start;
    }
    pos = start + span;
    k = next;
  }
  return 1;  // not reached: the last segment answers
}
