// NUVFmuDLNameToolsMatchTest.cpp
// The search pattern matcher: the split of a pattern, the documented matches, agreement with the C
// library's glob on generated cases, and time that stays polynomial on hostile patterns.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fnmatch.h>
#endif

#include <random>
#include <string>
#include <vector>

#include "NUVFmuDLNameToolsMatch.h"

namespace {

bool Matches(const char* pattern, const std::string& name) {
  return NUVFmuDLNameToolsMatch(NUVUnicodeString(pattern)).Match(NUVUnicodeString(name.c_str())) == 0;
}

// The C library's glob without brackets and escapes, as a name is matched against a pattern.
bool Glob(const std::string& pattern, const std::string& name) {
#ifndef _WIN32
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE) == 0;
#else
  // The C library of Windows has no fnmatch: the same language ('*', '?', every other character
  // itself) by the textbook table, whether pattern[i..] matches name[j..].
  const std::size_t m = pattern.size(), n = name.size();
  std::vector<std::vector<char>> rest(m + 1, std::vector<char>(n + 1, 0));
  rest[m][n] = 1;
  for (std::size_t i = m; i-- > 0;)
    for (std::size_t j = n + 1; j-- > 0;) {
      if (pattern[i] == '*') rest[i][j] = rest[i + 1][j] || (j < n && rest[i][j + 1]);
      else rest[i][j] = j < n && (pattern[i] == '?' || pattern[i] == name[j]) && rest[i + 1][j + 1];
    }
  return rest[0][0] != 0;
#endif
}

struct Gap {
  std::string token;
  int kind;
  int width;
};

std::vector<Gap> SplitOf(const char* pattern) {
  NUVFmuDLNameToolsMatch m{NUVUnicodeString(pattern)};
  std::vector<Gap> gaps;
  for (int k = 1; k <= m.GetTokens().Size(); ++k)
    gaps.push_back({m.GetTokens()[k].ConvertToChar(), m.GetGapKinds()[k], m.GetGapWidths()[k]});
  EXPECT_EQ(m.GetGapKinds().Size(), m.GetTokens().Size()) << pattern;
  EXPECT_EQ(m.GetGapWidths().Size(), m.GetTokens().Size()) << pattern;
  return gaps;
}

constexpr int F = NUVFmuDLNameToolsMatch::FloatingGap;
constexpr int X = NUVFmuDLNameToolsMatch::FixedGap;

struct SplitCase {
  const char* pattern;
  std::vector<Gap> gaps;
};

TEST(NUVFmuDLNameToolsMatch, SplitsThePatternIntoTokensGapKindsAndWidths) {
  const std::vector<SplitCase> cases = {
      {"abc", {{"abc", X, 0}}},
      {"*.txt", {{".txt", F, 0}}},
      {"a*", {{"a", X, 0}, {"", F, 0}}},
      {"a?c", {{"a", X, 0}, {"c", X, 1}}},
      {"*", {{"", F, 0}}},
      {"?", {{"", X, 1}}},
      {"*?a", {{"a", F, 1}}},
      {"", {}},
      {"??x*?*y?", {{"x", X, 2}, {"y", F, 1}, {"", X, 1}}},
      {"ab*ab", {{"ab", X, 0}, {"ab", F, 0}}},
  };
  for (const SplitCase& c : cases) {
    std::vector<Gap> got = SplitOf(c.pattern);
    ASSERT_EQ(got.size(), c.gaps.size()) << "pattern '" << c.pattern << "'";
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].token, c.gaps[i].token) << "pattern '" << c.pattern << "' token " << i + 1;
      EXPECT_EQ(got[i].kind, c.gaps[i].kind) << "pattern '" << c.pattern << "' token " << i + 1;
      EXPECT_EQ(got[i].width, c.gaps[i].width) << "pattern '" << c.pattern << "' token " << i + 1;
    }
  }
}

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// The documented behaviour of the pattern language.
const std::vector<MatchCase> kDocumentedCases = {
    {"*", "", true},          {"*", "anything.at all", true}, {"?", "a", true},       {"?", "", false},
    {"?", "ab", false},       {"??", "ab", true},             {"??", "a", false},     {"??", "abc", false},
    {"abc", "abc", true},     {"abc", "abcd", false},         {"abc", "xabc", false}, {"*.txt", "a.txt", true},
    {"*.txt", ".txt", true},  {"*.txt", "a.txt.bak", false},  {"*.txt", "x.txt.txt", true},
    {"a*", "a", true},        {"a*", "abc", true},            {"a*", "ba", false},    {"*a*", "bab", true},
    {"*a*", "a", true},       {"*a*", "bcd", false},          {"a?c", "abc", true},   {"a?c", "aac", true},
    {"a?c", "ac", false},     {"a?c", "abbc", false},         {"?a", "aa", true},     {"?a", "ba", true},
    {"*?a", "aa", true},      {"*?a", "a", false},            {"a?a", "aaa", true},   {"*?*", "x", true},
    {"*?*", "xyz", true},     {"*?*", "", false},             {"A*", "abc", false},   {"A*", "Abc", true},
    {"", "", false},          {"", "abc", false},
};

TEST(NUVFmuDLNameToolsMatch, AnswersTheDocumentedCases) {
  for (const MatchCase& c : kDocumentedCases)
    EXPECT_EQ(Matches(c.pattern, c.name), c.matches) << "pattern '" << c.pattern << "' name '" << c.name << "'";
}

TEST(NUVFmuDLNameToolsMatch, MatchesWholeCharactersOfAnyScript) {
  // One '?' is one character of the wide text, also outside ASCII.
  EXPECT_TRUE(Matches("caf?", "caf\xC3\xA9"));
  EXPECT_TRUE(Matches("*\xC3\xA9t\xC3\xA9*", "un \xC3\xA9t\xC3\xA9 chaud"));
  EXPECT_FALSE(Matches("*\xC3\x89T\xC3\x89*", "un \xC3\xA9t\xC3\xA9 chaud"));
}

// The matching step exactly as the pattern language defines it, by recursion over the tokens; used
// to check that the matcher's own algorithm gives the same answers.
bool DefinedStep(const NUVFmuDLNameToolsMatch& m, const std::u16string& x, int k) {
  const int n = m.GetTokens().Size();
  if (k < 1 || k > n) return false;
  const std::u16string& token = m.GetTokens()[k].Units();
  const std::size_t l = x.size(), t = token.size(), q = static_cast<std::size_t>(m.GetGapWidths()[k]);
  const bool floating = m.GetGapKinds()[k] == F;
  if (l < q + t) return false;
  if (t == 0) return floating || l == q;
  for (std::size_t i = q; i + t <= l; ++i) {
    if (x.compare(i, t, token) == 0) {
      const std::size_t e = i + t;
      if (k == n ? e == l : DefinedStep(m, x.substr(e), k + 1)) return true;
    }
    if (!floating) break;
  }
  return false;
}

std::string RandomText(std::mt19937& rng, const std::string& alphabet, int maxLength) {
  std::uniform_int_distribution<int> len(0, maxLength);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string s;
  for (int n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
  return s;
}

TEST(NUVFmuDLNameToolsMatch, AgreesWithTheCLibraryGlobOnGeneratedCases) {
  std::mt19937 rng(20261222);
  const std::string patternAlphabet = "ab.*?**\\";
  const std::string nameAlphabet = "ab.\\";
  int compared = 0, matched = 0;
  for (int p = 0; p < 6000; ++p) {
    std::string pattern = RandomText(rng, patternAlphabet, 9);
    if (pattern.empty()) continue;
    const NUVFmuDLNameToolsMatch m{NUVUnicodeString(pattern.c_str())};
    for (int i = 0; i < 12; ++i) {
      std::string name = RandomText(rng, nameAlphabet, 10);
      const bool glob = Glob(pattern, name);
      const NUVUnicodeString wide(name.c_str());
      const bool ours = m.Match(wide) == 0;
      ASSERT_EQ(ours, glob) << "pattern '" << pattern << "' name '" << name << "'";
      ASSERT_EQ(ours, DefinedStep(m, wide.Units(), 1)) << "pattern '" << pattern << "' name '" << name << "'";
      ++compared;
      matched += ours;
    }
  }
  // The alphabets are small so that both answers occur often.
  EXPECT_GT(matched, compared / 20) << matched << " of " << compared;
  EXPECT_LT(matched, compared - compared / 20) << matched << " of " << compared;
}

TEST(NUVFmuDLNameToolsMatch, AgreesWithTheCLibraryGlobOnNamesBuiltToMatch) {
  // Names made from the pattern itself (each '*' replaced by a random run, each '?' by a character),
  // some then changed by one character, so long patterns get matches and near misses alike.
  std::mt19937 rng(7);
  const std::string alphabet = "abc";
  for (int p = 0; p < 3000; ++p) {
    std::string pattern = RandomText(rng, "abc*?*", 16);
    if (pattern.empty()) continue;
    std::string name;
    for (char c : pattern) {
      if (c == '*') name += RandomText(rng, alphabet, 4);
      else if (c == '?') name += alphabet[rng() % alphabet.size()];
      else name += c;
    }
    if (!name.empty() && p % 2) name[std::uniform_int_distribution<std::size_t>(0, name.size() - 1)(rng)] = 'c';
    const bool glob = Glob(pattern, name);
    ASSERT_EQ(Matches(pattern.c_str(), name), glob) << "pattern '" << pattern << "' name '" << name << "'";
  }
}

TEST(NUVFmuDLNameToolsMatch, AgreesWithTheCLibraryGlobOnLongNames) {
  // Names of up to 80 characters from a small alphabet, so that a segment is looked for over many
  // starts, eight at a time and the last ones again, and names just shorter or longer than the
  // pattern's least length; patterns with fixed heads and tails, '?'s and several '*'s.
  std::mt19937 rng(31);
  const std::string alphabet = "abc.";
  int matched = 0, compared = 0;
  for (int p = 0; p < 4000; ++p) {
    std::string pattern = RandomText(rng, "abc.*?**", 12);
    if (pattern.empty()) continue;
    const NUVFmuDLNameToolsMatch m{NUVUnicodeString(pattern.c_str())};
    for (int i = 0; i < 8; ++i) {
      std::string name;
      if (i % 2) {
        for (char c : pattern) {
          if (c == '*') name += RandomText(rng, alphabet, 20);
          else if (c == '?') name += alphabet[rng() % alphabet.size()];
          else name += c;
        }
        if (!name.empty() && i % 4 == 3) name[rng() % name.size()] = 'c';
      } else {
        name = RandomText(rng, alphabet, 80);
      }
      const bool glob = Glob(pattern, name);
      ASSERT_EQ(m.Match(NUVUnicodeString(name.c_str())) == 0, glob)
          << "pattern '" << pattern << "' name '" << name << "'";
      ++compared;
      matched += glob;
    }
  }
  EXPECT_GT(matched, compared / 10) << matched << " of " << compared;
}

struct LoweredCase {
  const char* pattern;  // as the user typed it; lowered as the search lowers it
  std::string name;
  bool matches;
};

// Both sides lowered as ToLower does: ASCII and other scripts, in names shorter than eight
// characters, longer, mixed within eight, and longer than any buffer on the stack.
const std::vector<LoweredCase> kLoweredCases = {
    {"*.TXT", "README.TXT", true},
    {"*.txt", "readme.TxT", true},
    {"part*", "PART_12_v03.PRT", true},
    {"part*", "PAR", false},
    {"*.xyz", "ABC.XYZ", true},
    {"zabz*", "ZABZ", true},
    {"*[@]z", "A[@]Z", true},
    {"*a*b*c*", "XAXBXC", true},
    {"*a*b*c*", "XAXCXB", false},
    {"caf?", "CAF\xC3\x89", true},
    {"*\xC3\xA9T\xC3\xA9*", "UN \xC3\x89T\xC3\x89 CHAUD", true},
    {"*\xC3\xA9t\xC3\xA9*", "un \xC3\xA9t\xC3\xA9 chaud", true},
    {"*\xC3\xA9t\xC3\xA9*", "UN ETE CHAUD", false},
    {"\xC3\xA9??????????x", "\xC3\x89" "ABCDEFGHIJX", true},
    {"*[@]*", "A[@]Z", true},
    {"*z", std::string(300, 'A') + "Z", true},
    {"a*", std::string(300, 'A') + "\xC3\x89", true},
    {"*\xC3\xA9", std::string(300, 'A') + "\xC3\x89", true},
    {"*b", std::string(300, 'A'), false},
    {"", "", false},
};

TEST(NUVFmuDLNameToolsMatch, MatchLoweredAnswersAsTheLoweredName) {
  for (const LoweredCase& c : kLoweredCases) {
    const NUVUnicodeString pattern = NUVUnicodeString(c.pattern).Lowered();
    const NUVFmuDLNameToolsMatch m(pattern);
    const NUVUnicodeString name(c.name.c_str());
    EXPECT_EQ(m.MatchLowered(name) == 0, c.matches) << "pattern '" << c.pattern << "' name '" << c.name << "'";
    EXPECT_EQ(m.MatchLowered(name), m.Match(name.Lowered())) << "pattern '" << c.pattern << "' name '" << c.name << "'";
  }
}

TEST(NUVFmuDLNameToolsMatch, MatchLoweredAgreesWithMatchOnTheLoweredNameOnGeneratedCases) {
  // Capitals, small letters and letters of other scripts (with their capitals) in every mix.
  std::mt19937 rng(5);
  const std::vector<std::u16string> units = {u"a", u"A", u"b", u"B", u".", u"\u00e9", u"\u00c9", u"\u0434", u"\u0414",
                                             u"\u212a", u"k", u"K", u"z", u"Z", u"@", u"[", u"`", u"{"};
  const auto text = [&](int most) {
    std::u16string s;
    for (int n = static_cast<int>(rng() % static_cast<unsigned>(most + 1)); n > 0; --n)
      s += units[rng() % units.size()];
    return s;
  };
  for (int p = 0; p < 3000; ++p) {
    std::u16string pattern = text(8);
    for (int stars = static_cast<int>(rng() % 3); stars > 0; --stars)
      pattern.insert(rng() % (pattern.size() + 1), 1, rng() % 3 ? u'*' : u'?');
    const NUVFmuDLNameToolsMatch m(NUVUnicodeString(pattern).Lowered());
    for (int i = 0; i < 6; ++i) {
      const NUVUnicodeString name(text(i < 3 ? 12 : 40));
      ASSERT_EQ(m.MatchLowered(name), m.Match(name.Lowered()))
          << "pattern '" << NUVUnicodeString(pattern).ConvertToChar() << "' name '" << name.ConvertToChar() << "'";
    }
  }
}

TEST(NUVFmuDLNameToolsMatch, AgreesWithTheCLibraryGlobOnEveryDocumentedCase) {
  for (const MatchCase& c : kDocumentedCases) {
    if (!*c.pattern) continue;  // the C library's empty pattern matches the empty name; ours nothing
    const bool glob = Glob(c.pattern, c.name);
    EXPECT_EQ(Matches(c.pattern, c.name), glob) << "pattern '" << c.pattern << "' name '" << c.name << "'";
  }
}

TEST(NUVFmuDLNameToolsMatch, HostilePatternsFinishInPolynomialTime) {
  // A backtracking matcher tries every way to spread the name over the stars: far more than 2^60
  // ways here. These finish at once.
  std::string stars;
  for (int i = 0; i < 20; ++i) stars += "a*";
  const std::string as(1000, 'a');
  struct Case { std::string pattern; std::string name; bool matches; };
  const std::vector<Case> cases = {
      {stars + "b", as, false},
      {stars + "a", as, true},
      {stars + "?b", as, false},
      {"*" + stars + "b*", as + "c", false},
      {"*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?b", as, false},
      {stars + "b", as + "b", true},
      {"*aab*aab*aab*aab*aab*aab*aab*aab*aac", std::string(400, 'a') + "b" + std::string(400, 'a'), false},
  };
  for (int repeat = 0; repeat < 20; ++repeat)
    for (const Case& c : cases)
      ASSERT_EQ(Matches(c.pattern.c_str(), c.name), c.matches) << "pattern '" << c.pattern << "'";
}

}  // namespace
