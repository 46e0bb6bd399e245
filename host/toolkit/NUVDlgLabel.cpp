// NUVDlgLabel.cpp
#include "NUVDlgLabel.h"
#include "NUVDlgVisitor.h"

// Sends a visitor to VisitLabel; the label adds no behaviour here.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgLabel, NUVDialog)

NUVDlgLabel::~NUVDlgLabel() = default;

void NUVDlgLabel::Accept(NUVDlgVisitor& visitor) { visitor.VisitLabel(*this); }
