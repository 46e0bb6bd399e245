// NUVFmuDevelFlags.cpp
#include "NUVFmuDevelFlags.h"

#include "NUVFmuConfiguration.h"

namespace {
// Resolves a development switch from a process-wide override, then the environment, then the file.
// A negative override means none is set.
int& NewUIOverride() {
  static int value = -1;
  return value;
}
}  // namespace

bool NUVFmuDevelFlags::IsDLNameNewUI() {
  if (NewUIOverride() >= 0) return NewUIOverride() != 0;
  bool on = false;
  // An environment value that is not a switch returns false, so the file is still consulted.
  if (NUVFmuConfiguration::EnvironmentSwitch("NUV_DLNAME_NEW_UI", on)) return on;
  if (NUVFmuConfiguration::FileSwitch("dlname.new-ui", on)) return on;
  return false;
}

void NUVFmuDevelFlags::SetDLNameNewUI(int on) { NewUIOverride() = on < 0 ? -1 : (on != 0 ? 1 : 0); }
