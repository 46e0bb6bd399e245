// NUVRecord.h
// The host's session recorder, which captures a session's input or replays a captured one. By default
// the host records nothing and GetMain answers null. NUV_RECORD="capture" or "replay" sets a recorder
// for a whole process (read at the first GetMain); SetMainMode sets it from a program or a test.
#pragma once
#include "NUVSystemExport.h"

class NUVSYSTEM_EXPORT NUVRecord {
public:
  enum Mode { None = 0, Capture = 1, Replay = 2 };

  // The host's recorder, null when there is none.
  static NUVRecord* GetMain();
  // Capture or Replay makes the host's recorder work in that mode; None removes it.
  static void SetMainMode(Mode mode);
  // Back to the start of a process: the next GetMain reads NUV_RECORD again.
  static void ResetMain();

  int IsCapture() const { return mode_ == Capture ? 1 : 0; }
  int IsReplay() const { return mode_ == Replay ? 1 : 0; }

private:
  NUVRecord() = default;
  static NUVRecord& Instance();
  Mode mode_ = None;
  bool configured_ = false;
};
