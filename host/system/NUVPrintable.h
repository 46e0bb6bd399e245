// NUVPrintable.h
// Texts as reports and the console print them: a name read from a disk or a file may hold any
// character, and none of them may move the terminal's cursor, change its state or start a line of
// its own. One scheme, the same as the DLName store's fields, reversible:
//   \\ a backslash, \t a tab, \n a newline, \r a carriage return,
//   \xHH any other control character U+0000-U+001F and U+007F (HH its code, upper-case hex),
//   \xHH a byte that is not part of valid UTF-8 (HH 80 to FF: a file name's byte that is not UTF-8),
//   \uHHHH a control character U+0080-U+009F.
// Everything else, valid UTF-8 included, is written as it is.
#pragma once
#include "NUVSystemExport.h"
#include <string>
#include <string_view>

#include "NUVUnicodeString.h"

// utf8 with the escapes above: one line, whatever it holds.
NUVSYSTEM_EXPORT std::string NUVEscapedText(std::string_view utf8);
NUVSYSTEM_EXPORT std::string NUVEscapedText(const NUVUnicodeString& text);
// The same, but a newline stays a newline: for a text meant to span lines (a message box's text),
// which still moves no cursor and changes no terminal state.
NUVSYSTEM_EXPORT std::string NUVEscapedLines(std::string_view utf8);
// utf8 between double quotes, escaped as above and a quote written \".
NUVSYSTEM_EXPORT std::string NUVQuotedText(std::string_view utf8);
// Appends to out what NUVQuotedText(utf8) answers, making no string of its own.
NUVSYSTEM_EXPORT void NUVAppendQuotedText(std::string& out, std::string_view utf8);
