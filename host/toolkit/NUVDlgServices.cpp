// NUVDlgServices.cpp
// The standard dialogs' file-name helpers and the window placement from settings.
#include "NUVDlgServices.h"

#include "NUVDialog.h"
#include "NUVDialogProtected.h"

NUVUnicodeString NUVDlgServices::GetFileExtensionName(const NUVUnicodeString& path) {
  int start = 0;
  for (int i = path.GetLengthInChar() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') {
      start = i + 1;
      break;
    }
  NUVUnicodeString name = path.SubString(start, path.GetLengthInChar() - start);
  int dot = name.SearchLastChar(u'.');
  if (dot < 0) return NUVUnicodeString();
  return name.SubString(dot + 1, name.GetLengthInChar() - dot - 1);
}

void NUVDialogProtected::SetRectDimensionsWithSettingsPriority(NUVDialog* window, int x, int y, int height,
                                                               int width) {
  if (!window) return;
  NUVRect rect;
  window->GetRectDimensions(rect);
  if (x > 0) rect.x = x;
  if (y > 0) rect.y = y;
  if (height > 0) rect.dy = height;
  if (width > 0) rect.dx = width;
  window->SetRectDimensions(rect);
}
