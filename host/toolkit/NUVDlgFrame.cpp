// NUVDlgFrame.cpp
#include "NUVDlgFrame.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgFrame, NUVDialog)

NUVDlgFrame::~NUVDlgFrame() = default;
