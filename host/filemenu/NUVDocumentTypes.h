// NUVDocumentTypes.h
// The kinds of document the host's session knows: each has a name, the file extensions it is stored
// under, and the formats a document of that kind can be saved as.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <vector>

#include "NUVListValNUVUnicodeString.h"

struct NUVFILEMENUHOST_EXPORT NUVDocumentType {
  NUVUnicodeString name;                    // "Part"
  NUVListValNUVUnicodeString extensions;    // "prt": the first is the one new documents get
  NUVListValNUVUnicodeString saveAsFormats; // extensions, the type's own first

  // "Part (*.prt)", "Text (*.txt;*.text)"
  NUVUnicodeString GetLabel() const;
  // "*.prt", "*.txt;*.text"
  NUVUnicodeString GetPattern() const;
  const NUVUnicodeString& GetDefaultExtension() const { return extensions[1]; }
};

class NUVFILEMENUHOST_EXPORT NUVDocumentTypes {
public:
  // Every type, in the host's order.
  static const std::vector<NUVDocumentType>& All();
  // The type of that name (exact), null when none.
  static const NUVDocumentType* FindByName(const NUVUnicodeString& name);
  // The type stored under that extension (letter case ignored), null when none.
  static const NUVDocumentType* FindByExtension(const NUVUnicodeString& extension);
};
