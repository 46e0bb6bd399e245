// NUVTrace.cpp
#include "NUVTrace.h"

#include <cstdio>

// Turns a message into one bracketed line and writes it to a standard stream, or appends it to a
// file opened and closed for each message. A null output means STDOUT, and a size of 0 or less
// means no length limit.
NUVTrace::NUVTrace(const char* name, const char* output, int size)
    : name_(name ? name : ""), output_(output ? output : "STDOUT"), size_(size > 0 ? static_cast<std::size_t>(size) : 0) {}

NUVTrace::~NUVTrace() = default;

void NUVTrace::Write(std::string_view message) {
  bool cut = size_ && message.size() > size_;
  // Cut before escaping, so the limit counts the message's own bytes.
  if (cut) message = message.substr(0, size_);
  std::string line = "[" + name_ + "] ";
  for (char c : message) {
    if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else line += c;
  }
  if (cut) line += "...";
  line += '\n';
  if (output_ == "STDOUT" || output_ == "STDERR") {
    std::FILE* out = output_ == "STDOUT" ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
    return;
  }
  if (std::FILE* f = std::fopen(output_.c_str(), "ab")) {  // lines end in "\n" on every system
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}
