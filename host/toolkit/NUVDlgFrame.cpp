// NUVDlgFrame.cpp
#include "NUVDlgFrame.h"
#include "NUVDlgVisitor.h"

// Sends a visitor to VisitFrame; the frame adds no behaviour here.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgFrame, NUVDialog)

NUVDlgFrame::~NUVDlgFrame() = default;

void NUVDlgFrame::Accept(NUVDlgVisitor& visitor) { visitor.VisitFrame(*this); }
