// NUVDlgServices.h
// File-name helpers of the host's standard dialogs.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVUnicodeString.h"

class NUVTOOLKIT_EXPORT NUVDlgServices {
public:
  // The extension of the last path component: the text after its last ".", case kept, without the
  // dot; empty when there is none.
  static NUVUnicodeString GetFileExtensionName(const NUVUnicodeString& path);
};
