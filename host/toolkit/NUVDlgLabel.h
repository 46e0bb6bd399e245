// NUVDlgLabel.h
// A caption: its title (set, or from the resources) is what it shows.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgLabel : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgLabel);

public:
  NUVDlgLabel(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgLabel() override;
  void Accept(NUVDlgVisitor& visitor) override;
};
