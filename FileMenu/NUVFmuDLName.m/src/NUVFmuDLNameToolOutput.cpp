// NUVFmuDLNameToolOutput.cpp
#include "NUVFmuDLNameToolOutput.h"

// Passes text to the host's writers with their context, dropping it when the writer is null.
void NUVFmuDLNameToolOutput::operator()(const std::string& text) const {
  if (write_) write_(context_, text.c_str());
}

int NUVFmuDLNameToolOutput::Fail(int status, const std::string& message) const {
  if (error_) error_(context_, message.c_str());
  return status;
}
