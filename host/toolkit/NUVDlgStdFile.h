// NUVDlgStdFile.h
// The host's standard file dialog (style 512), with the operations of the file dialog. Whatever its
// style, it takes an existing file or a new name in an existing folder, and OK pressed without a
// choice gives an empty selection.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDlgFile.h"

class NUVTOOLKIT_EXPORT NUVDlgStdFile : public NUVDlgFile {
  NUV_TOOLKIT_CLASS(NUVDlgStdFile);

public:
  NUVDlgStdFile(NUVDialog* parent, const NUVString& key, NUVStyle style = OpenStyle) : NUVDlgFile(parent, key, style) {}
  ~NUVDlgStdFile() override;

  // OK without choosing a file: the selection is empty.
  int UserPressOK() override;

protected:
  bool AcceptsNewName() const override { return true; }
};
