// NUVTrace.h
// A named trace channel of the host: each message becomes one line "[NAME] message" on the channel's
// output ("STDOUT", "STDERR", or a file that lines are appended to).
#pragma once
#include "NUVSystemExport.h"
#include <string>
#include <string_view>

class NUVSYSTEM_EXPORT NUVTrace {
public:
  // size: the longest message in bytes; a longer one is cut there and ends with "...".
  NUVTrace(const char* name, const char* output, int size);
  ~NUVTrace();
  NUVTrace(const NUVTrace&) = delete;
  NUVTrace& operator=(const NUVTrace&) = delete;

  const std::string& GetName() const { return name_; }
  const std::string& GetOutput() const { return output_; }

  // Writes one message as a line, flushed at once. Line ends inside the message are written as "\n".
  void Write(std::string_view message);

private:
  std::string name_;
  std::string output_;
  std::size_t size_;
};
