// NUVDlgFrame.h
// A container widget: its children sit in its grid or are attached to its sides.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgFrame : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgFrame);

public:
  NUVDlgFrame(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgFrame() override;
  void Accept(NUVDlgVisitor& visitor) override;
};
