// NUVFmuDLNameToolsMatch.cpp
#include "NUVFmuDLNameToolsMatch.h"

#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "NUVToken.h"

#if defined(__GNUC__)
#define NUV_MATCH_INLINE inline __attribute__((always_inline))
#define NUV_MATCH_NOINLINE __attribute__((noinline))
#else
#define NUV_MATCH_INLINE inline
#define NUV_MATCH_NOINLINE
#endif

namespace {

const NUVUnicodeString kWildcards(u"*?");
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
const char16_t kNoName[4] = {0, 0, 0, 0};  // read in place of a name too short for the quick refusal

// How often a character occurs in names, roughly: letters as in English text (per mille), capitals
// less often than small letters, digits and the separators of file names often, anything else
// seldom. The characters a floating segment is looked for by are its least frequent ones.
int Commonness(char16_t c) {
  static constexpr unsigned char kLetters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2, 8,  40, 24,
                                                 67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
  if (c >= u'a' && c <= u'z') return kLetters[c - u'a'];
  if (c >= u'A' && c <= u'Z') return kLetters[c - u'A'] / 4;
  if (c >= u'0' && c <= u'9') return 40;
  switch (c) {
    case u'.': return 60;
    case u'_': case u' ': return 40;
    case u'-': return 30;
    default: return 1;
  }
}

inline std::uint64_t Load4(const char16_t* at) {
  std::uint64_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Whether the count units at a and b are the same: four at a time, the last four overlapping.
inline bool SameUnits(const char16_t* a, const char16_t* b, std::uint32_t count) {
  if (count < 4) {
    for (std::uint32_t i = 0; i < count; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  for (std::uint32_t i = 0; i + 4 < count; i += 4)
    if (Load4(a + i) != Load4(b + i)) return false;
  return Load4(a + count - 4) == Load4(b + count - 4);
}

// One unit lowered as NUVUnicodeString::ToLower does.
inline char16_t LowerUnit(char16_t c) {
  if (c >= 0x80) return NUVToLowerUnit(c);
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// The four units at in, lowered, as Load4 reads them: ASCII all four at once.
inline std::uint64_t LoweredFour(const char16_t* in) {
  const std::uint64_t v = Load4(in);
  if ((v & 0xFF80FF80FF80FF80u) == 0) {
    // Each unit below 0x80: bit 7 of unit + 0x3F is set from 'A' on, that of unit + 0x25 after 'Z'.
    const std::uint64_t capitals = (v + 0x003F003F003F003Fu) & ~(v + 0x0025002500250025u) & 0x0080008000800080u;
    return v | (capitals >> 2);
  }
  char16_t lowered[4];
  for (int i = 0; i < 4; ++i) lowered[i] = LowerUnit(in[i]);
  return Load4(lowered);
}

// out[0, count) = in[0, count) lowered unit by unit as NUVUnicodeString::ToLower does: runs of ASCII
// eight at a time (the last eight again over those already done), any other unit by the host's own
// mapping.
void LowerInto(const char16_t* in, std::size_t count, char16_t* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i beforeA = _mm_set1_epi16(u'A' - 1), afterZ = _mm_set1_epi16(u'Z' + 1);
  const __m128i toSmall = _mm_set1_epi16(u'a' - u'A'), zero = _mm_setzero_si128();
  if (count >= 8) {
    for (;;) {
      if (i + 8 > count) {
        if (i == count) return;
        i = count - 8;
      }
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, notAscii), zero)) != 0xFFFF) {
        for (std::size_t j = i; j < i + 8; ++j) out[j] = LowerUnit(in[j]);
      } else {
        const __m128i capital = _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmplt_epi16(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(v, _mm_and_si128(capital, toSmall)));
      }
      i += 8;
    }
  }
#endif
  for (; i < count; ++i) out[i] = LowerUnit(in[i]);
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

  // Compile the split into segments: a floating token opens a segment, fixed tokens join the current
  // one (the leading fixed tokens form a segment of their own).
  for (int k = 1; k <= tokens_.Size(); ++k) {
    const auto width = static_cast<std::uint32_t>(gapWidths_[k]);
    const auto tokenLength = static_cast<std::uint32_t>(tokens_[k].GetLengthInChar());
    if (segments_.empty() || gapKinds_[k] == FloatingGap) {
      segments_.push_back({gapKinds_[k] == FloatingGap, width, 0, static_cast<std::uint32_t>(pieces_.size()), 0,
                           {0, 0}, {0, 0}, false, false});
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

  // The probes of each segment: its least frequent literal character, then the least frequent one
  // at another offset (the earliest on ties).
  for (Segment& segment : segments_) {
    leastLength_ += segment.skip + segment.span;
    int best[2] = {1 << 30, 1 << 30};
    std::uint32_t literals = 0;
    for (std::uint32_t i = 0; i < segment.pieceCount; ++i) {
      const Piece& piece = pieces_[segment.firstPiece + i];
      literals += piece.length;
      for (std::uint32_t j = 0; j < piece.length; ++j) {
        const char16_t c = literals_[piece.start + j];
        const int commonness = Commonness(c);
        if (commonness < best[0]) {
          best[1] = best[0];
          segment.probe[1] = segment.probe[0];
          segment.probeOffset[1] = segment.probeOffset[0];
          best[0] = commonness;
          segment.probe[0] = c;
          segment.probeOffset[0] = piece.offset + j;
        } else if (commonness < best[1]) {
          best[1] = commonness;
          segment.probe[1] = c;
          segment.probeOffset[1] = piece.offset + j;
        }
      }
    }
    segment.twoProbes = best[1] < (1 << 30);
    segment.probesSuffice = literals <= 2;
  }

  // The quick refusal: the fixed characters among the first four (of the leading fixed segment) and
  // the last four (of the last floating segment) of every name of leastLength_ characters or more.
  if (leastLength_ >= 4) {
    quickCheck_ = true;
    // origin: where the segment's first token lies, counted from the window's first character; the
    // mask and the value are read as Load4 reads the name, in the processor's own order
    const auto fix = [this](std::uint64_t& mask, std::uint64_t& value, const Segment& segment, long long origin) {
      char16_t masks[4] = {0, 0, 0, 0}, values[4] = {0, 0, 0, 0};
      for (std::uint32_t i = 0; i < segment.pieceCount; ++i) {
        const Piece& piece = pieces_[segment.firstPiece + i];
        for (std::uint32_t j = 0; j < piece.length; ++j) {
          const long long at = origin + piece.offset + j;
          if (at < 0 || at >= 4) continue;
          masks[at] = 0xFFFF;
          values[at] = literals_[piece.start + j];
        }
      }
      mask = Load4(masks);
      value = Load4(values);
    };
    const Segment& first = segments_.front();
    if (!first.floating) fix(headMask_, headValue_, first, first.skip);
    const Segment& last = segments_.back();
    if (last.floating) fix(tailMask_, tailValue_, last, 4 - static_cast<long long>(last.span));
  }
}

NUV_MATCH_INLINE bool NUVFmuDLNameToolsMatch::FitsAt(const Segment& segment, const char16_t* name,
                                                     std::size_t start) const {
  const Piece* piece = pieces_.data() + segment.firstPiece;
  for (std::uint32_t i = 0; i < segment.pieceCount; ++i, ++piece)
    if (!SameUnits(name + start + piece->offset, literals_.data() + piece->start, piece->length)) return false;
  return true;
}

// The leftmost start from earliest to latest where the floating segment fits, kNotFound when there is
// none. Each start is looked at once, and only those where the probes are found are tried in full:
// eight starts at a time where the processor compares eight characters at once, the last eight
// overlapping those already seen. The segment's literal characters at every start up to latest lie
// inside the name, and so do those read for eight starts from any start up to latest - 7.
NUV_MATCH_INLINE std::size_t NUVFmuDLNameToolsMatch::Find(const Segment& segment, const char16_t* name,
                                                          std::size_t earliest, std::size_t latest) const {
  const char16_t first = segment.probe[0], second = segment.probe[1];
  const std::uint32_t firstAt = segment.probeOffset[0], secondAt = segment.probeOffset[1];
  std::size_t start = earliest;
#if defined(__SSE2__)
  if (latest >= 7) {
    const __m128i firstWide = _mm_set1_epi16(static_cast<short>(first));
    const __m128i secondWide = _mm_set1_epi16(static_cast<short>(second));
    while (start <= latest) {
      std::size_t base = start;
      unsigned seen = 0;  // starts from base already looked at
      if (latest - start < 7) {
        base = latest - 7;
        seen = static_cast<unsigned>(start - base);
      }
      const auto* firstUnits = reinterpret_cast<const __m128i*>(name + base + firstAt);
      __m128i found = _mm_cmpeq_epi16(_mm_loadu_si128(firstUnits), firstWide);
      if (segment.twoProbes) {
        const auto* secondUnits = reinterpret_cast<const __m128i*>(name + base + secondAt);
        found = _mm_and_si128(found, _mm_cmpeq_epi16(_mm_loadu_si128(secondUnits), secondWide));
      }
      // Two bits per character compared; the even one of each start not yet seen.
      unsigned starts = static_cast<unsigned>(_mm_movemask_epi8(found)) & (0x5555u << (2 * seen));
      while (starts) {
        const std::size_t at = base + (static_cast<unsigned>(std::countr_zero(starts)) >> 1);
        if (segment.probesSuffice || FitsAt(segment, name, at)) return at;
        starts &= starts - 1;
      }
      start = base + 8;
    }
    return kNotFound;
  }
#endif
  for (; start <= latest; ++start)
    if (name[start + firstAt] == first && (!segment.twoProbes || name[start + secondAt] == second) &&
        (segment.probesSuffice || FitsAt(segment, name, start)))
      return start;
  return kNotFound;
}

int NUVFmuDLNameToolsMatch::Match(const NUVUnicodeString& name) const {
  const std::u16string& units = name.Units();
  return MatchUnits(units.data(), units.size());
}

int NUVFmuDLNameToolsMatch::MatchLowered(const NUVUnicodeString& name) const {
  const std::u16string& units = name.Units();
  const std::size_t length = units.size();  // lowering keeps the length
  if (segments_.empty()) return 1;
  if (quickCheck_) {
    // The quick refusal on the lowered first and last four units, before the name is lowered whole;
    // one branch, as in MatchUnits.
    const bool longEnough = length >= leastLength_;
    const char16_t* head = longEnough ? units.data() : kNoName;
    const char16_t* tail = longEnough ? units.data() + length - 4 : kNoName;
    const std::uint64_t differ =
        ((LoweredFour(head) ^ headValue_) & headMask_) | ((LoweredFour(tail) ^ tailValue_) & tailMask_);
    if (!longEnough | (differ != 0)) return 1;
  } else if (length < leastLength_) {
    return 1;
  }
  return MatchLoweredCopy(units.data(), length);
}

// Apart from MatchLowered, so that the names refused at once need no room for a copy.
NUV_MATCH_NOINLINE int NUVFmuDLNameToolsMatch::MatchLoweredCopy(const char16_t* name, std::size_t length) const {
  char16_t local[256];
  std::u16string large;
  char16_t* lowered = local;
  if (length > std::size(local)) {
    large.resize(length);
    lowered = large.data();
  }
  LowerInto(name, length, lowered);
  return MatchUnits(lowered, length);
}

// The leading segment must fit right after its '?'s and the last segment must end the name: both
// are tried first, each at its one place. Every floating segment in between is then placed at its
// leftmost fit, between the leading segment's end and the last segment's '?'s: the '*' that opens
// the next segment can absorb whatever an earlier placement leaves over, so the leftmost fit never
// loses a match. A segment tries at most one start per character of the name, each start costing at
// most the segment's span: time at most proportional to the pattern's length times the name's.
NUV_MATCH_INLINE int NUVFmuDLNameToolsMatch::MatchUnits(const char16_t* x, std::size_t length) const {
  const std::size_t count = segments_.size();
  if (count == 0) return 1;
  if (quickCheck_) {
    // One branch for the three refusals, well predicted when most names are refused; a name too
    // short, refused by its length, is not read (four zero characters are, in its place).
    const bool longEnough = length >= leastLength_;
    const char16_t* head = longEnough ? x : kNoName;
    const char16_t* tail = longEnough ? x + length - 4 : kNoName;
    const std::uint64_t differ =
        ((Load4(head) ^ headValue_) & headMask_) | ((Load4(tail) ^ tailValue_) & tailMask_);
    if (!longEnough | (differ != 0)) return 1;
  } else if (length < leastLength_) {
    return 1;
  }
  std::size_t pos = 0, i = 0;
  if (!segments_[0].floating) {  // only the leading segment is fixed
    const Segment& leading = segments_[0];
    if (!FitsAt(leading, x, leading.skip)) return 1;
    pos = leading.skip + leading.span;
    if (count == 1) return pos == length ? 0 : 1;
    i = 1;
  }
  // From here on the last segment is floating; the length check keeps every place inside the name.
  const Segment& last = segments_[count - 1];
  const std::size_t lastStart = length - last.span;
  if (!FitsAt(last, x, lastStart)) return 1;
  const std::size_t end = lastStart - last.skip;  // where the segments in between must end by
  for (; i + 1 < count; ++i) {
    const Segment& segment = segments_[i];
    const std::size_t earliest = pos + segment.skip;
    if (earliest + segment.span > end) return 1;
    const std::size_t start = Find(segment, x, earliest, end - segment.span);
    if (start == kNotFound) return 1;
    pos = start + segment.span;
  }
  return pos <= end ? 0 : 1;
}
