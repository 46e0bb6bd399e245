// NUVFmuDLNameToolOutput.h
// Where a tool of the module's entry table writes: its results and its error messages, through the
// host's writers and their context.
#pragma once

#include <string>

#include "NUVFmuDLNameHostEntry.h"

class NUVFmuDLNameToolOutput {
public:
  // write and error may be null: the tool then runs without that output.
  NUVFmuDLNameToolOutput(NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error, void* context)
      : write_(write), error_(error), context_(context) {}

  // Hands a result, UTF-8 text, to the host.
  void operator()(const std::string& text) const;
  // Hands one error message, a line, to the host; answers status, for "return out.Fail(2, ...)".
  int Fail(int status, const std::string& message) const;

private:
  NUVFmuDLNameHostWrite write_;
  NUVFmuDLNameHostWrite error_;
  void* context_;
};
