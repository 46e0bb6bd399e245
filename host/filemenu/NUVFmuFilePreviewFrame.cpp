// NUVFmuFilePreviewFrame.cpp
// The file dialog's preview of the selected file.
#include "NUVFmuFilePreviewFrame.h"

#include <string>

#include "NUVDLNameRegistry.h"
#include "NUVDlgRenderText.h"
#include "NUVFiles.h"
#include "NUVLogicalPath.h"
#include "NUVMsgCatalog.h"
#include "NUVObjectModelerServices.h"
#include "NUVRelease.h"

NUV_TOOLKIT_CLASS_IMPL(NUVFmuFilePreviewFrame, NUVDlgFrame)

namespace {

constexpr const char* kCatalog = "NUVFmuFilePreviewFrame";
constexpr std::size_t kReadLimit = 4096;

// The physical path of what path names: a DLName expression resolves through the registry, any other
// path stays as it is.
NUVUnicodeString PhysicalPath(const NUVUnicodeString& path) {
  NUVOwnedString physical, name;
  if (SUCCEEDED(NUVGetDLNameExp(path, physical.Out(), name.Out(), 0)) && physical.IsPresentAndNotEmpty())
    return physical.Value();
  return NUVIsAbsolutePath(path) ? path : NUVUnicodeString();  // never a file of the current folder
}

// True when bytes read as UTF-8 text: no NUL, no control character but tab, newline, carriage
// return and form feed, and only a sequence cut by the read limit may be incomplete.
bool LooksLikeText(const std::string& bytes, bool cut) {
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) return false;
  }
  return NUVIsUtf8(bytes, cut ? NUVUtf8End::MayBeCut : NUVUtf8End::Whole);
}

// The preview of what is no regular file: its kind.
NUVUnicodeString KindText(NUVFileKind kind) {
  if (kind == NUVFileKind::Pipe) return NUVMsgCatalog::BuildMessage(kCatalog, "Pipe", nullptr, 0, "Named pipe");
  if (kind == NUVFileKind::Socket) return NUVMsgCatalog::BuildMessage(kCatalog, "Socket", nullptr, 0, "Socket");
  if (kind == NUVFileKind::Device) return NUVMsgCatalog::BuildMessage(kCatalog, "Device", nullptr, 0, "Device");
  return NUVMsgCatalog::BuildMessage(kCatalog, "Special", nullptr, 0, "Special file");
}

NUVUnicodeString SizeText(std::uint64_t bytes) {
  NUVUnicodeString n;
  n.BuildFromNum(static_cast<unsigned long long>(bytes));
  NUVUnicodeString parameters[] = {n};
  return NUVMsgCatalog::BuildMessage(kCatalog, "Size", parameters, 1, bytes == 1 ? "1 byte" : n + " bytes");
}

}  // namespace

NUVFmuFilePreviewFrame::NUVFmuFilePreviewFrame(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgFrame(parent, key, style) {}

NUVFmuFilePreviewFrame::~NUVFmuFilePreviewFrame() = default;

void NUVFmuFilePreviewFrame::Clean() {
  path_.Reset();
  lines_.clear();
  Changed();
}

HRESULT NUVFmuFilePreviewFrame::UpdatePixelIconViewer(const NUVUnicodeString& path) {
  path_ = path;
  lines_.clear();
  NUVUnicodeString physical = PhysicalPath(path);
  // Only a regular file is read: the others show their kind.
  std::string bytes;
  NUVFileKind kind = NUVFileKind::Missing;
  std::uint64_t size = 0;
  HRESULT rc = physical.IsEmpty() ? E_INVALIDARG : NUVReadFileHead(physical.ConvertToChar(), kReadLimit, bytes, kind, size);
  if (SUCCEEDED(rc) && kind == NUVFileKind::Directory) {
    lines_.push_back(NUVMsgCatalog::BuildMessage(kCatalog, "Folder", nullptr, 0, "Folder"));
    Changed();
    return S_OK;
  }
  if (SUCCEEDED(rc) && kind != NUVFileKind::Regular) {
    lines_.push_back(KindText(kind));
    Changed();
    return S_OK;
  }
  const bool cut = size > bytes.size();
  if (FAILED(rc)) {
    lines_.push_back(NUVMsgCatalog::BuildMessage(kCatalog, "Unreadable", nullptr, 0, "No preview: the file cannot be read."));
    Changed();
    return rc;
  }
  NUVUnicodeString extension = GetFileExtensionName(physical);
  if (!bytes.empty() && LooksLikeText(bytes, cut)) {
    std::size_t start = 0;
    while (start < bytes.size() && static_cast<int>(lines_.size()) < MaxLines) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      NUVUnicodeString text = NUVUnicodeString::FromUtf8(line);
      if (text.GetLengthInChar() > MaxLineLength) text = text.SubString(0, MaxLineLength);
      lines_.push_back(text);
      start = end + 1;
    }
  } else {
    NUVUnicodeString type =
        extension.IsEmpty() ? NUVMsgCatalog::BuildMessage(kCatalog, "File", nullptr, 0, "File")
                            : extension.Uppered() + NUVMsgCatalog::BuildMessage(kCatalog, "FileOfType", nullptr, 0, " file");
    lines_.push_back(type);
    lines_.push_back(SizeText(size));
  }
  Changed();
  return S_OK;
}

void NUVFmuFilePreviewFrame::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDlgFrame::DescribeState(attributes, details);
  if (path_.IsEmpty()) {
    attributes.push_back("empty");
    return;
  }
  attributes.push_back("preview=" + NUVDlgQuote(path_));
  for (const NUVUnicodeString& line : lines_) details.push_back(NUVDlgQuote(line));
}
