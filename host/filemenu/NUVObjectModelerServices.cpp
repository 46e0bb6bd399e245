// NUVObjectModelerServices.cpp
#include "NUVObjectModelerServices.h"

#include "NUVDocument.h"
#include "NUVFmuPath.h"

NUVUnicodeString GetFileExtensionName(const NUVUnicodeString& name) {
  // As NUVFmuPath(name).GetDocExtension() reads it, without a copy of the name (a folder's listing
  // asks it of every file): the units after the last dot that follows the last separator.
  const std::u16string& units = name.Units();
  for (std::size_t i = units.size(); i-- > 0;) {
    if (units[i] == u'.') return name.SubString(static_cast<int>(i + 1), static_cast<int>(units.size() - i - 1));
    if (units[i] == u'/' || units[i] == u'\\') break;
  }
  return NUVUnicodeString();
}

HRESULT GetFileNamePosExtAndRem(const NUVUnicodeString& name, int& extensionPosition, int& extensionLength,
                                int& nameStart, int& nameLength) {
  int sep = NUVFmuPath::LastSeparator(name);
  int length = name.GetLengthInChar();
  int dot = -1;
  // Stopping at sep keeps a dot in a folder name from counting as the extension's.
  for (int i = length - 1; i > sep; --i) {
    if (name[i] == u'.') {
      dot = i;
      break;
    }
  }
  nameStart = sep + 1;
  if (dot < 0) {
    extensionPosition = -1;
    extensionLength = 0;
    nameLength = length - nameStart;
  } else {
    // For "dir/Part1.prt" sep is 3 and dot is 9, giving extension position 10 and length 3, name
    // start 4 and length 5. A trailing dot gives length 0, with the position just past the end.
    extensionPosition = dot + 1;
    extensionLength = length - dot - 1;
    nameLength = dot - nameStart;
  }
  return S_OK;
}

HRESULT GetUnicodeName(const NUVDocument* document, NUVUnicodeString& fullName, NUVUnicodeString& type) {
  fullName.Reset();
  type.Reset();
  if (!document) return E_INVALIDARG;
  fullName = document->IsSaved() ? document->StorageName() : document->GetName();
  type = document->GetExtension();
  return S_OK;
}

HRESULT ExploseUnicodeName(const NUVUnicodeString& fullName, NUVUnicodeString& name, NUVUnicodeString& folder) {
  name.Reset();
  folder.Reset();
  if (fullName.IsEmpty()) return E_INVALIDARG;
  int sep = NUVFmuPath::LastSeparator(fullName);
  name = fullName.SubString(sep + 1, fullName.GetLengthInChar() - sep - 1);
  folder = NUVFmuPath::FolderBefore(fullName, sep);
  return S_OK;
}
