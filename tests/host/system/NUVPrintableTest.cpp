// NUVPrintableTest.cpp
// Texts as reports print them: every control character and every byte that is not UTF-8 escaped,
// valid UTF-8 as it is, and nothing else changed.
#include <gtest/gtest.h>

#include <string>

#include "NUVPrintable.h"

namespace {

// Runs each table row through the three printers, which share one set of escapes and differ only
// in line feeds and double quotes. A row holds one input and the exact text expected from each
// printer, so a new case is just a new row.
struct EscapeCase {
  const char* what;
  std::string text;
  std::string escaped;  // NUVEscapedText
  // Only the line feed stays raw here: "a\nb\r\tc" keeps its break, while the carriage return and
  // tab are still escaped.
  std::string lines;    // NUVEscapedLines
  // The surrounding quotes are part of the expected text, and inner double quotes gain a
  // backslash.
  std::string quoted;   // NUVQuotedText
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what; }

class Printable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Printable, EscapesWhatATerminalOrALineWouldActOn) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(NUVEscapedText(c.text), c.escaped);
  // Bytes that are not UTF-8, such as E9, must survive FromUtf8 for this to match.
  EXPECT_EQ(NUVEscapedText(NUVUnicodeString::FromUtf8(c.text)), c.escaped);  // a name's bytes round-trip
  EXPECT_EQ(NUVEscapedLines(c.text), c.lines);
  EXPECT_EQ(NUVQuotedText(c.text), c.quoted);
}

// The NUL case passes its length, 3, because a plain literal would end at the first byte.
// "\xc3\x9c" is split from "ber" since b and e would be read as further hex digits.
INSTANTIATE_TEST_SUITE_P(Cases, Printable, ::testing::Values(
    EscapeCase{"plain", "gear.prt", "gear.prt", "gear.prt", "\"gear.prt\""},
    EscapeCase{"line ends and tabs", "a\nb\r\tc", "a\\nb\\r\\tc", "a\nb\\r\\tc", "\"a\\nb\\r\\tc\""},
    EscapeCase{"backslash and quote", "C:\\x \"q\"", "C:\\\\x \"q\"", "C:\\\\x \"q\"", "\"C:\\\\x \\\"q\\\"\""},
    EscapeCase{"escape sequence", "\x1b[2J", "\\x1B[2J", "\\x1B[2J", "\"\\x1B[2J\""},
    EscapeCase{"NUL, bell, DEL", std::string("\0\a\x7f", 3), "\\x00\\x07\\x7F", "\\x00\\x07\\x7F", "\"\\x00\\x07\\x7F\""},
    EscapeCase{"C1 controls", "\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\u0080\\u009B\\u009F\xc2\xa0",
               "\\u0080\\u009B\\u009F\xc2\xa0", "\"\\u0080\\u009B\\u009F\xc2\xa0\""},
    EscapeCase{"valid UTF-8", "\xc3\x9c" "ber \xe2\x82\xac \xf0\x9f\x94\xa9", "\xc3\x9c" "ber \xe2\x82\xac \xf0\x9f\x94\xa9",
               "\xc3\x9c" "ber \xe2\x82\xac \xf0\x9f\x94\xa9", "\"\xc3\x9c" "ber \xe2\x82\xac \xf0\x9f\x94\xa9\""},
    EscapeCase{"bytes that are not UTF-8", "caf\xe9 \x9b \xc0\xaf \xed\xa0\x80 \xe2\x82", "caf\\xE9 \\x9B \\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x82",
               "caf\\xE9 \\x9B \\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x82", "\"caf\\xE9 \\x9B \\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x82\""}));

}  // namespace
