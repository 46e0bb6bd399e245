// NUVDlgLabel.cpp
#include "NUVDlgLabel.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgLabel, NUVDialog)

NUVDlgLabel::~NUVDlgLabel() = default;
