// NUVDlgServices.h
// Helpers of the host's standard dialogs for the names that file dialogs hand back.
#pragma once
#include "NUVUnicodeString.h"

class NUVDlgServices {
public:
  // The extension of the path's last component, without its dot, letter case kept; empty when that
  // component has no ".".
  static NUVUnicodeString GetFileExtensionName(const NUVUnicodeString& path);
};
