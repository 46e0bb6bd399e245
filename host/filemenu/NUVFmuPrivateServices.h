// NUVFmuPrivateServices.h
// File-menu services meant for the document environments: the compatibility gate that chooses
// between an older and a newer behaviour, the twin-document test of Save As, the paths last
// selected in a file dialog, and the environment lookup.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVFmuPathList.h"
#include "NUVUnicodeString.h"

class NUVDocument;

class NUVFILEMENUHOST_EXPORT NUVFmuPrivateServices {
public:
  // True when the session's compatibility reaches level, so the newer behaviour applies. By default
  // every gate answers true. Configured, first match wins: SetCompatibilityGate, then
  // SetCompatibilityLevel, then NUV_COMPAT_LEVEL_<level>=1|0, then NUV_COMPAT_LEVEL=<n> (gates up to
  // n answer true, higher ones false), then the same two as "compatibility.<level>" and
  // "compatibility.level" in $NUV_HOME/filemenu.conf.
  static bool IsNormalOrRecordGE(int level);
  // For tests and the host's options: answer 1 (true) or 0 (false) for one gate; -1 forgets it.
  static void SetCompatibilityGate(int level, int answer);
  // For tests and the host's options: the session's level; -1 forgets it.
  static void SetCompatibilityLevel(int level);
  // Forgets every SetCompatibilityGate and SetCompatibilityLevel.
  static void ResetCompatibility();

  // True when another document of the session is already stored under path, which Save As would
  // then give to a second document; twin is that document (null when the answer is false). Saving a
  // document again under its own storage is not a twin.
  static bool IsTwinDocPresentInSession(const NUVDocument* document, const NUVUnicodeString& path,
                                        NUVDocument*& twin);

  // The value of an environment variable; empty when it is undefined.
  static NUVUnicodeString NUVFmuGetEnv(const char* name);

  // The logical paths that the last confirmed file dialog handed back, in order; kept in
  // $NUV_HOME/last-selected-paths.
  static NUVFmuPathList _sLastSelectedPath;
};
