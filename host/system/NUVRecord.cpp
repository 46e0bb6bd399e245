// NUVRecord.cpp
#include "NUVRecord.h"

#include <cstring>

#include "NUVEnv.h"

// Holds one recorder for the process, its mode taken from NUV_RECORD on first use; GetMain hides
// it while the mode is None.
NUVRecord& NUVRecord::Instance() {
  static NUVRecord main;
  if (!main.configured_) {
    main.configured_ = true;
    const char* v = NUVGetEnv("NUV_RECORD");
    if (v && std::strcmp(v, "capture") == 0) main.mode_ = Capture;
    else if (v && std::strcmp(v, "replay") == 0) main.mode_ = Replay;
  }
  return main;
}

NUVRecord* NUVRecord::GetMain() {
  NUVRecord& r = Instance();
  return r.mode_ == None ? nullptr : &r;
}

// Instance() reads the environment first, so a later GetMain cannot overwrite this mode.
void NUVRecord::SetMainMode(Mode mode) { Instance().mode_ = mode; }

void NUVRecord::ResetMain() {
  NUVRecord& r = Instance();
  r.mode_ = None;
  r.configured_ = false;
}
