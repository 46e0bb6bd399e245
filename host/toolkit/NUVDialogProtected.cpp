// NUVDialogProtected.cpp
#include "NUVDialogProtected.h"

#include "NUVDialog.h"

// Merges stored placement values into the window's current rectangle, taking just the positive
// ones, and writes it back in one call, so observers get a single Layout change.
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
