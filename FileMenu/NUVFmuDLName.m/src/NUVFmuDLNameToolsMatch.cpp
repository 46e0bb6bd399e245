// NUVFmuDLNameToolsMatch.cpp
#include "NUVFmuDLNameToolsMatch.h"

#include <cstring>

#include "NUVToken.h"

namespace {

const NUVUnicodeString kWildcards(u"*?");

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

  // Compile the split into segments: a floating token opens a segment, fixed tokens join the current
  // one (the leading fixed tokens form a segment of their own).
  for (int k = 1; k <= tokens_.Size(); ++k) {
    const auto width = static_cast<std::uint32_t>(gapWidths_[k]);
    const auto tokenLength = static_cast<std::uint32_t>(tokens_[k].GetLengthInChar());
    if (segments_.empty() || gapKinds_[k] == FloatingGap) {
      segments_.push_back({gapKinds_[k] == FloatingGap, width, 0, static_cast<std::uint32_t>(pieces_.size()), 0});
    } else {
      segments_.back().span += width;
    }
    Segment& segment = segments_.back();
    if (tokenLength > 0) {
      pieces_.push_back({segment.span, static_cast<std::uint32_t>(literals_.size()), tokenLength});
      literals_ += tokens_[k].Units();
      ++segment.pieceCount;
    }
    segment.span += tokenLength;
  }
}

bool NUVFmuDLNameToolsMatch::FitsAt(const Segment& segment, const char16_t* name, std::size_t start) const {
  const Piece* piece = pieces_.data() + segment.firstPiece;
  for (std::uint32_t i = 0; i < segment.pieceCount; ++i, ++piece) {
    const char16_t* at = name + start + piece->offset;
    const char16_t* token = literals_.data() + piece->start;
    // Most candidates fail on their first character: test it before comparing the rest.
    if (at[0] != token[0]) return false;
    if (piece->length <= 16) {  // short tokens, the usual case: no call
      for (std::uint32_t j = 1; j < piece->length; ++j)
        if (at[j] != token[j]) return false;
    } else if (std::memcmp(at + 1, token + 1, (piece->length - 1) * sizeof(char16_t)) != 0) {
      return false;
    }
  }
  return true;
}

// The leading segment must fit right after its '?'s, the last segment must end the name, and every
// floating segment in between is placed at its leftmost fit: the '*' that opens the next segment can
// absorb whatever an earlier placement leaves over, so the leftmost fit never loses a match. A segment
// tries at most one start per character of the name, each start costing at most the segment's span:
// time at most proportional to the pattern's length times the name's.
int NUVFmuDLNameToolsMatch::Match(const NUVUnicodeString& name) const {
  const std::size_t count = segments_.size();
  if (count == 0) return 1;
  const char16_t* x = name.Units().data();
  const std::size_t length = name.Units().size();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Segment& segment = segments_[i];
    const std::size_t earliest = pos + segment.skip;
    if (earliest + segment.span > length) return 1;
    const std::size_t latest = length - segment.span;
    if (!segment.floating) {  // only the leading segment is fixed
      if (!FitsAt(segment, x, earliest)) return 1;
      pos = earliest + segment.span;
      if (i + 1 == count) return pos == length ? 0 : 1;
      continue;
    }
    if (i + 1 == count) return FitsAt(segment, x, latest) ? 0 : 1;
    // A floating segment before the last one opens with a token that is not empty.
    const char16_t first = literals_[pieces_[segment.firstPiece].start];
    std::size_t start = earliest;
    for (;; ++start) {
      while (start <= latest && x[start] != first) ++start;
      if (start > latest) return 1;
      if (FitsAt(segment, x, start)) break;
    }
    pos = start + segment.span;
  }
  return 1;  // not reached: the last segment answers
}


