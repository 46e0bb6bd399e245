// NUVFmuDLNameToolOutput.cpp
#include "NUVFmuDLNameToolOutput.h"

void NUVFmuDLNameToolOutput::operator()(const std::string& text) const {
  if (write_) write_(context_, text.c_str());
}
