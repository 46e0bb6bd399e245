// Texts: UTF-16 units, lossless narrow form, case mapping, searching and numbers.
#include <gtest/gtest.h>

#include "NUVListValNUVUnicodeString.h"
#include "NUVToken.h"
#include "NUVUnicodeString.h"

TEST(NUVUnicodeString, NarrowFormRoundTripsAnyFileName) {
  // The malformed entries are a stray continuation byte, a cut-off sequence, an overlong slash and
  // an encoded surrogate. File names may hold any bytes, so each must come back unchanged, neither
  // replaced nor rejected.
  const std::string names[] = {
      "plain.txt", "caf\xC3\xA9.dat", "\xF0\x9F\x93\x81 folder", "bad\xFF\xFEname", "\x80lead", "trail\xC3",
      "overlong\xC0\xAF", "surrogate\xED\xA0\x80",
  };
  for (const auto& n : names) {
    NUVUnicodeString s = NUVUnicodeString::FromUtf8(n);
    EXPECT_EQ(s.ConvertToChar(), n) << n;
  }
  EXPECT_EQ(NUVUnicodeString("caf\xC3\xA9").GetLengthInChar(), 4);
  EXPECT_EQ(NUVUnicodeString("\xF0\x9F\x93\x81").GetLengthInChar(), 2);  // a surrogate pair
  // A byte that is no valid UTF-8 becomes one unit, 0xDC00 plus the byte, so 0xFF is held as
  // 0xDCFF and can be turned back.
  EXPECT_EQ(NUVUnicodeString("bad\xFF")[3], char16_t(0xDCFF));
  EXPECT_EQ(NUVUnicodeString(L"w\u00e9"), NUVUnicodeString("w\xC3\xA9"));
}

TEST(NUVUnicodeString, CompareAndOrderAreExactAndCaseSensitive) {
  NUVUnicodeString a("Abc"), b("abc");
  // Compare answers 1 for equal and 0 for different, unlike strcmp.
  EXPECT_EQ(a.Compare(a), 1);
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_TRUE(b > a);
}

TEST(NUVUnicodeString, CaseMappingKeepsTheLength) {
  NUVUnicodeString s("ABC \xC3\x89T\xC3\x89 \xCE\xA3\xD0\x96 \xC4\xB0");  // ÉTÉ ΣЖ İ
  NUVUnicodeString lower = s.Lowered();
  EXPECT_EQ(lower.GetLengthInChar(), s.GetLengthInChar());
  EXPECT_EQ(lower.SubString(0, 9).ConvertToChar(), "abc \xC3\xA9t\xC3\xA9 \xCF\x83");
  EXPECT_EQ(NUVUnicodeString("x\xF0\x9F\x93\x81").Lowered().ConvertToChar(), "x\xF0\x9F\x93\x81");
  EXPECT_EQ(NUVUnicodeString("mixed Case").Uppered().ConvertToChar(), "MIXED CASE");
}

TEST(NUVUnicodeString, SearchAndSubString) {
  NUVUnicodeString s("a*b?cab");
  EXPECT_EQ(s.SearchSubString("ab"), 5);
  EXPECT_EQ(s.SearchSubString("b", 3), 6);
  EXPECT_EQ(s.SearchSubString("zz"), -1);
  // An empty text is found at the start position itself, even at 7, the length of the string.
  EXPECT_EQ(s.SearchSubString("", 7), 7);
  // A count past the end is cut to what is there, and a start past the end gives an empty string.
  EXPECT_EQ(s.SubString(2, 100).ConvertToChar(), "b?cab");
  EXPECT_EQ(s.SubString(9, 1).ConvertToChar(), "");
  EXPECT_EQ(NUVUnicodeString("  a b  ").Trimmed().ConvertToChar(), "a b");
}

TEST(NUVUnicodeString, NumbersNeverWrap) {
  EXPECT_EQ(NUVUnicodeString().BuildFromNum(42).ConvertToChar(), "42");
  EXPECT_EQ(NUVUnicodeString().BuildFromNum(18446744073709551615ull).ConvertToChar(), "18446744073709551615");
  EXPECT_EQ(NUVUnicodeString().BuildFromNum(-5LL).ConvertToChar(), "-5");
}

TEST(NUVToken, YieldsNoEmptyTokensAndNullAtTheEnd) {
  // The text reads "a b"  "c"""d, so three quotes stand in a row before d; they count as one
  // separation, while the two spaces are a token.
  NUVToken t(NUVUnicodeString("\"a b\"  \"c\"\"\"d"));
  const char* expected[] = {"a b", "  ", "c", "d"};
  for (const char* e : expected) EXPECT_EQ(t.GetNextToken("\"").ConvertToChar(), e);
  EXPECT_TRUE(t.GetNextToken("\"").IsNull());
  t.Reset();
  EXPECT_EQ(t.GetNextToken("\"").ConvertToChar(), "a b");
}

TEST(NUVListValNUVUnicodeString, CountsFromOneAndSortsStably) {
  NUVListValNUVUnicodeString list;
  for (const char* s : {"b", "A", "a", "B"}) list.Append(s);
  // Positions start at 1, which leaves 0 free to mean not found.
  EXPECT_EQ(list.Locate("a"), 3);
  EXPECT_EQ(list.Locate("zz"), 0);
  // Ignoring case makes "A" equal to "a" and "b" equal to "B", so only a stable sort keeps each
  // pair in the order appended.
  list.QuickSort([](const NUVUnicodeString& x, const NUVUnicodeString& y) {
    NUVUnicodeString lx = x.Lowered(), ly = y.Lowered();
    return lx < ly ? -1 : (ly < lx ? 1 : 0);
  });
  EXPECT_EQ(list[1].ConvertToChar(), "A");
  EXPECT_EQ(list[2].ConvertToChar(), "a");
  EXPECT_EQ(list[3].ConvertToChar(), "b");
  EXPECT_EQ(list[4].ConvertToChar(), "B");
}
