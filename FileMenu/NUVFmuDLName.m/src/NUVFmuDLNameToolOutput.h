// NUVFmuDLNameToolOutput.h
// Where a tool of the module's entry table writes its output: the host's writer and its context.
#pragma once

#include <string>

#include "NUVFmuDLNameHostEntry.h"

class NUVFmuDLNameToolOutput {
public:
  // write may be null: the tool then runs without output.
  NUVFmuDLNameToolOutput(NUVFmuDLNameHostWrite write, void* context) : write_(write), context_(context) {}

  // Hands text, UTF-8, to the host.
  void operator()(const std::string& text) const;

private:
  NUVFmuDLNameHostWrite write_;
  void* context_;
};
