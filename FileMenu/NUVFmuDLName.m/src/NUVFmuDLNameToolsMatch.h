// NUVFmuDLNameToolsMatch.h
// Decides whether a name matches a search pattern of '*' and '?' wildcards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "NUVListValNUVUnicodeString.h"
#include "NUVRawCollint.h"
#include "NUVUnicodeString.h"

// '*' stands for any run of characters (none included), '?' for exactly one; every other character
// stands for itself, compared exactly. The whole name must match; an empty pattern matches nothing.
// Ignoring case is the caller's business: it lowercases the pattern, and each name beforehand or
// through MatchLowered.
// The pattern is compiled once, at construction, for the many names one search matches it against.
class NUVFmuDLNameToolsMatch {
public:
  explicit NUVFmuDLNameToolsMatch(const NUVUnicodeString& pattern);

  // 0 when name matches the whole pattern, 1 when it does not. Time at most proportional to the
  // pattern's length times the name's.
  int Match(const NUVUnicodeString& name) const;
  // The same answer as Match(name.Lowered()), without the lowered copy: for the search that ignores
  // case, with a pattern the caller lowered.
  int MatchLowered(const NUVUnicodeString& name) const;

  const NUVUnicodeString& GetPattern() const { return pattern_; }
  // The split of the pattern, 1-based, one entry per token.
  const NUVListValNUVUnicodeString& GetTokens() const { return tokens_; }
  const NUVRawCollint& GetGapKinds() const { return gapKinds_; }
  const NUVRawCollint& GetGapWidths() const { return gapWidths_; }

  static constexpr int FloatingGap = 2;  // a '*' before the token
  static constexpr int FixedGap = 1;     // only '?'s (or nothing) before the token

private:
  NUVUnicodeString pattern_;
  NUVListValNUVUnicodeString tokens_;   // literal runs, in order; the last one may be empty
  NUVRawCollint gapKinds_;              // FloatingGap or FixedGap
  NUVRawCollint gapWidths_;             // number of '?' before the token

  // The split compiled for matching: segments of one floating token (or the leading fixed tokens)
  // and the fixed tokens that follow it, each of a fixed span. Derived from the fields above only.
  struct Piece {
    std::uint32_t offset;  // from the segment's start in the name
    std::uint32_t start;   // of the token's characters in literals_
    std::uint32_t length;
  };
  struct Segment {
    bool floating;         // may start anywhere from skip characters on; else exactly there
    std::uint32_t skip;    // '?'s before the segment's first token
    std::uint32_t span;    // characters the segment covers from its first token on
    std::uint32_t firstPiece;
    std::uint32_t pieceCount;
    // A floating segment is looked for by its two rarest literal characters (one when it has one),
    // at their offsets from the segment's start: only the starts where both are found are tried.
    char16_t probe[2];
    std::uint32_t probeOffset[2];
    bool twoProbes;
    bool probesSuffice;    // the probes are all its literal characters: where they are found, it fits
  };
  bool FitsAt(const Segment& segment, const char16_t* name, std::size_t start) const;
  std::size_t Find(const Segment& segment, const char16_t* name, std::size_t earliest, std::size_t latest) const;
  int MatchUnits(const char16_t* name, std::size_t length) const;
  int MatchLoweredCopy(const char16_t* name, std::size_t length) const;
  std::u16string literals_;
  std::vector<Piece> pieces_;
  std::vector<Segment> segments_;
  std::size_t leastLength_ = 0;  // the characters every matching name has at least
  // A quick refusal before the segments are tried: the first and the last four characters of a name
  // of at least leastLength_ (at least 4) where the pattern fixes them, as masks and values of their
  // 64 bits; none when leastLength_ is below 4.
  bool quickCheck_ = false;
  std::uint64_t headMask_ = 0, headValue_ = 0, tailMask_ = 0, tailValue_ = 0;
};
