// NUVFmuDLNameSearchOrderFile.h
// The search-order file of the configuration dialog: one DLName a line with its Windows and Unix
// folders and, in a file edited by hand, its parent, each field followed by ";". Writes and reads
// whole lines through the host's file calls.
#pragma once
#include <string>
#include <string_view>

#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVFmuDLNameSearchOrderFile {
public:
  // The longest line, its end included, that the file may hold (the reader's 260-byte buffer less
  // its terminator).
  static constexpr int MaxLineBytes = 259;
  // The UTF-8 byte-order mark some editors begin a file with: skipped before the first line, never
  // written.
  static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

  // One definition line as the writer writes it: every field followed by ";", empty ones too, so
  // each reads back into its own column; then a newline.
  static std::string FormatLine(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder,
                                const NUVUnicodeString& unixFolder);
  // True when text can be written as a field: it holds neither ";" nor a line end.
  static bool CanBeField(const NUVUnicodeString& text);

  // Reads the next whole line of an open file, in pieces of the read buffer, without its end ("\n",
  // "\r\n"). false when no line is left. tooLong: the line, its end included, is longer than
  // MaxLineBytes (it is read whole all the same, so the next line starts after it).
  static bool ReadLine(unsigned int descriptor, std::string& line, bool& tooLong);

  // What a line read from the file holds.
  enum class LineKind {
    Empty,        // nothing but blanks: skipped without a word
    Definition,   // name (not empty), Windows folder, Unix folder and parent (empty: a root)
    NotText,      // a NUL byte or another control character
    NoName,       // the first field is empty
    WrongFields,  // fewer than three fields or more than four
  };
  struct Line {
    LineKind kind = LineKind::Empty;
    NUVUnicodeString name;
    NUVUnicodeString windowsFolder;
    NUVUnicodeString unixFolder;
    NUVUnicodeString parent;
  };
  // Takes the fields of a line by position: each ";" ends one field, and text after the last ";"
  // is a field of its own.
  static Line ParseLine(const std::string& line);
};
