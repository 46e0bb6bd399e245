// NUVDlgStdFile.h
// The host's standard file dialog (style 512), with the operations of the file dialog.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDlgFile.h"

class NUVTOOLKIT_EXPORT NUVDlgStdFile : public NUVDlgFile {
  NUV_TOOLKIT_CLASS(NUVDlgStdFile);

public:
  NUVDlgStdFile(NUVDialog* parent, const NUVString& key, NUVStyle style = OpenStyle) : NUVDlgFile(parent, key, style) {}
  ~NUVDlgStdFile() override;
};
