// NUVFmuDLNameSearchOrderFile.cpp
#include "NUVFmuDLNameSearchOrderFile.h"

#include <cstring>
#include <vector>

#include "NUVFiles.h"

namespace {

// Converts DLName definitions to and from text lines of fields separated by ";": a name, a Windows
// folder, a Unix folder and, when read, an optional parent. ReadLine fetches a line and ParseLine
// classifies it and fills the fields. Nothing is escaped, so callers of FormatLine need CanBeField
// first. The extra byte here holds the terminator.
constexpr int kBufferBytes = NUVFmuDLNameSearchOrderFile::MaxLineBytes + 1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Taken as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for control characters.
bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

}  // namespace

// Name "A" with folders "C:/a" and "/a" gives "A;C:/a;/a;" and a line feed.
std::string NUVFmuDLNameSearchOrderFile::FormatLine(const NUVUnicodeString& name, const NUVUnicodeString& windowsFolder,
                                                    const NUVUnicodeString& unixFolder) {
  std::string line;
  for (const NUVUnicodeString* field : {&name, &windowsFolder, &unixFolder}) {
    line += field->ConvertToChar();
    line += ';';
  }
  line += '\n';
  return line;
}

bool NUVFmuDLNameSearchOrderFile::CanBeField(const NUVUnicodeString& text) {
  return text.SearchChar(u';') < 0 && text.SearchChar(u'\n') < 0 && text.SearchChar(u'\r') < 0;
}

bool NUVFmuDLNameSearchOrderFile::ReadLine(unsigned int descriptor, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool read = false;
  char buffer[kBufferBytes];
  while (NUVFEof(descriptor) == 1) {
    // The buffer is filled with a byte that is not NUL first: the last NUL after the read is the
    // terminator, so a NUL byte inside the line does not shorten it.
    std::memset(buffer, 'x', sizeof buffer);
    if (FAILED(NUVFGets(buffer, kBufferBytes, descriptor))) break;
    int length = kBufferBytes - 1;
    while (length >= 0 && buffer[length] != '\0') --length;
    if (length < 0) break;
    // A line longer than the buffer arrives in pieces and is joined here, so the next call starts
    // at a new line.
    line.append(buffer, static_cast<std::size_t>(length));
    read = true;
    if (!line.empty() && line.back() == '\n') break;
  }
  if (!read) return false;
  // Measured before the line ending is removed, so that ending counts towards the limit.
  tooLong = line.size() > static_cast<std::size_t>(MaxLineBytes);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

NUVFmuDLNameSearchOrderFile::Line NUVFmuDLNameSearchOrderFile::ParseLine(const std::string& text) {
  Line line;
  bool blank = true;
  for (char c : text) {
    if (IsControl(static_cast<unsigned char>(c))) {
      line.kind = LineKind::NotText;
      return line;
    }
    if (!IsBlank(c)) blank = false;
  }
  // Also returns for an empty text, which the call to back() below relies on.
  if (blank) return line;

  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ';') fields.emplace_back();
    else fields.back() += c;
  }
  // The ";" that ends the last field leaves an empty one behind it.
  if (text.back() == ';') fields.pop_back();

  if (fields.empty() || fields[0].empty()) {
    line.kind = LineKind::NoName;
    return line;
  }
  // "A;B;C" and "A;B;C;" both count 3 fields, and "A;B;C;D" counts 4. Empty folders pass: "A;;;"
  // is a definition.
  if (fields.size() < 3 || fields.size() > 4) {
    line.kind = LineKind::WrongFields;
    return line;
  }
  line.kind = LineKind::Definition;
  line.name = NUVUnicodeString::FromUtf8(fields[0]);
  line.windowsFolder = NUVUnicodeString::FromUtf8(fields[1]);
  line.unixFolder = NUVUnicodeString::FromUtf8(fields[2]);
  if (fields.size() == 4) line.parent = NUVUnicodeString::FromUtf8(fields[3]);
  return line;
}
