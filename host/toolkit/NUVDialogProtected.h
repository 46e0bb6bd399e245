// NUVDialogProtected.h
// Window placement that gives stored settings priority over the window's own rectangle.
#pragma once
#include "NUVToolkitExport.h"

class NUVDialog;

class NUVTOOLKIT_EXPORT NUVDialogProtected {
public:
  // Sets the window's rectangle from stored values; a value of 0 or less (a setting that could not
  // be read) keeps the window's own value for that coordinate or size.
  static void SetRectDimensionsWithSettingsPriority(NUVDialog* window, int x, int y, int height, int width);
};
