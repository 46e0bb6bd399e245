// NUVFmuFilePreviewFrame.cpp
// The file dialog's preview of the selected file.
#include "NUVFmuFilePreviewFrame.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
  return path;
}

// True when bytes read as UTF-8 text: no NUL, no control character but tab, newline, carriage
// return and form feed, and only a sequence cut by the read limit may be incomplete.
bool LooksLikeText(const std::string& bytes, bool cut) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || c == 0xC0 || c == 0xC1) return false;
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return cut;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The preview of what is no regular file: its kind.
NUVUnicodeString KindText(unsigned int mode) {
  if (S_ISFIFO(mode)) return NUVMsgCatalog::BuildMessage(kCatalog, "Pipe", nullptr, 0, "Named pipe");
  if (S_ISSOCK(mode)) return NUVMsgCatalog::BuildMessage(kCatalog, "Socket", nullptr, 0, "Socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NUVMsgCatalog::BuildMessage(kCatalog, "Device", nullptr, 0, "Device");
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
  NUVStat64 status;
  HRESULT rc = physical.IsEmpty() ? E_INVALIDARG : NUVFileStat64(physical, status, 0);
  std::string bytes;
  bool cut = false;
  if (SUCCEEDED(rc) && (status.mode & NUVStatDirectoryBit)) {
    lines_.push_back(NUVMsgCatalog::BuildMessage(kCatalog, "Folder", nullptr, 0, "Folder"));
    Changed();
    return S_OK;
  }
  // Only a regular file is read: opening a named pipe would wait for a writer, a device may never
  // end. The others show their kind. The file is opened without waiting and checked again once
  // open, in case another kind took its name in between.
  if (SUCCEEDED(rc) && !S_ISREG(status.mode)) {
    lines_.push_back(KindText(status.mode));
    Changed();
    return S_OK;
  }
  if (SUCCEEDED(rc)) {
    const int fd = NUVSysOpen(physical.ConvertToChar().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    struct stat opened {};
    if (fd < 0) {
      rc = NUV_E_ACCESS_DENIED;
    } else if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      lines_.push_back(KindText(static_cast<unsigned int>(opened.st_mode)));
      Changed();
      return S_OK;
    } else {
      bytes.resize(kReadLimit);
      std::size_t got = 0;
      while (got < kReadLimit) {
        const ssize_t n = ::read(fd, bytes.data() + got, kReadLimit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) rc = NUV_E_ACCESS_DENIED;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      ::close(fd);
      bytes.resize(got);
      cut = status.size > bytes.size();
    }
  }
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
    lines_.push_back(SizeText(status.size));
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
