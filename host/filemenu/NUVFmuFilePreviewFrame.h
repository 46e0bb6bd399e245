// NUVFmuFilePreviewFrame.h
// The file dialog's preview: a frame that shows something of the selected file, its first lines
// when it holds text, otherwise its type and size.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <vector>

#include "NUVDlgFrame.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVFILEMENUHOST_EXPORT NUVFmuFilePreviewFrame : public NUVDlgFrame {
  NUV_TOOLKIT_CLASS(NUVFmuFilePreviewFrame);

public:
  // The most lines, and characters a line, that the preview shows of a text file.
  static constexpr int MaxLines = 8;
  static constexpr int MaxLineLength = 80;

  NUVFmuFilePreviewFrame(NUVDialog* parent, const NUVString& key, NUVStyle style = 0);
  ~NUVFmuFilePreviewFrame() override;

  // Shows the file that path names: a logical path or DLName expression (resolved through the
  // DLName registry) or a physical path. S_OK when the file could be read; otherwise the preview
  // says that it cannot show the file and the answer is the failure.
  HRESULT UpdatePixelIconViewer(const NUVUnicodeString& path);
  // Shows nothing any more.
  void Clean();

  // The path last shown (as given), empty after Clean; the lines shown.
  const NUVUnicodeString& GetPreviewPath() const { return path_; }
  const std::vector<NUVUnicodeString>& GetPreviewLines() const { return lines_; }

  void DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const override;
  std::vector<NUVUnicodeString> GetOwnLines() const override { return lines_; }

private:
  NUVUnicodeString path_;
  std::vector<NUVUnicodeString> lines_;
};
