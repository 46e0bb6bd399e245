// NUVDlgFile.cpp
#include "NUVDlgFile.h"
#include "NUVDlgStdFile.h"

#include "NUVApplication.h"
#include "NUVDlgRenderText.h"
#include "NUVFiles.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgFile, NUVDlgDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgStdFile, NUVDlgFile)

NUVDlgFile::~NUVDlgFile() = default;
NUVDlgStdFile::~NUVDlgStdFile() = default;

namespace {
NUVFileKind KindOf(const std::string& path) {
  NUVFileIdentity file;
  return SUCCEEDED(NUVGetFileIdentity(path, file)) ? file.kind : NUVFileKind::Missing;
}
bool IsDirectory(const std::string& path) { return KindOf(path) == NUVFileKind::Directory; }
bool IsRegularFile(const std::string& path) { return KindOf(path) == NUVFileKind::Regular; }
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

int NUVDlgFile::GetMode() const {
  NUVStyle style = GetStyle();
  if ((style & 0x10000000u) != 0) return 3;
  if ((style & 0x00800000u) != 0) return 2;
  return 1;
}

void NUVDlgFile::SetFilterStrings(const NUVUnicodeString* labels, const NUVUnicodeString* patterns, int count) {
  filterLabels_.clear();
  filterPatterns_.clear();
  for (int i = 0; i < count; ++i) {
    filterLabels_.push_back(labels ? labels[i] : NUVUnicodeString());
    filterPatterns_.push_back(patterns ? patterns[i] : NUVUnicodeString());
  }
  activeFilter_ = count > 0 ? 0 : -1;
  Changed();
}

void NUVDlgFile::SetActiveFilterIndex(int index) {
  activeFilter_ = (index >= 0 && index < GetFilterCount()) ? index : -1;
  Changed();
}

void NUVDlgFile::SetFilterPattern(const NUVUnicodeString& pattern) {
  filterPattern_ = pattern;
  Changed();
}

NUVUnicodeString NUVDlgFile::GetFilterLabel(int index) const {
  return index >= 0 && index < GetFilterCount() ? filterLabels_[static_cast<std::size_t>(index)] : NUVUnicodeString();
}

NUVUnicodeString NUVDlgFile::GetFilterPatternAt(int index) const {
  return index >= 0 && index < GetFilterCount() ? filterPatterns_[static_cast<std::size_t>(index)]
                                                : NUVUnicodeString();
}

void NUVDlgFile::SetDirectory(const NUVUnicodeString& folder) {
  directory_ = folder;
  Changed();
}

void NUVDlgFile::SetOKTitle(const NUVUnicodeString& title) {
  okTitle_ = title;
  Changed();
}

int NUVDlgFile::UserSetDirectory(const NUVUnicodeString& folder) {
  if (!IsAvailableToUser() || !IsDirectory(folder.ConvertToChar())) return 0;
  directory_ = folder;
  Changed();
  return 1;
}

int NUVDlgFile::UserSelectFilter(int index) {
  if (!IsAvailableToUser() || index < 0 || index >= GetFilterCount()) return 0;
  activeFilter_ = index;
  Changed();
  return 1;
}

int NUVDlgFile::UserChooseFile(const NUVUnicodeString& path) {
  if (!IsAvailableToUser() || path.IsEmpty()) return 0;
  std::string typed = path.ConvertToChar();
  if (typed[0] != '/') {
    std::string folder = directory_.IsEmpty() ? std::string(".") : directory_.ConvertToChar();
    typed = folder + (folder.back() == '/' ? "" : "/") + typed;
  }
  switch (GetMode()) {
    case 3:
      if (!IsDirectory(typed)) return 0;
      directory_ = NUVUnicodeString::FromUtf8(typed);
      break;
    case 2:
      if (IsDirectory(typed) || !IsDirectory(FolderOf(typed))) return 0;
      directory_ = NUVUnicodeString::FromUtf8(FolderOf(typed));
      break;
    default:
      if (!IsRegularFile(typed)) return 0;
      directory_ = NUVUnicodeString::FromUtf8(FolderOf(typed));
      break;
  }
  selection_ = NUVUnicodeString::FromUtf8(typed);
  Changed();
  return UserNotify(GetDiaOKNotification());
}

void NUVDlgFile::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDlgDialog::DescribeState(attributes, details);
  static const char* const modes[] = {"", "open", "save", "folder"};
  attributes.push_back(std::string("mode=") + modes[GetMode()]);
  attributes.push_back("directory=" + NUVDlgQuote(directory_));
  if (!selection_.IsEmpty()) attributes.push_back("selection=" + NUVDlgQuote(selection_));
  if (!okTitle_.IsEmpty()) attributes.push_back("ok-title=" + NUVDlgQuote(okTitle_));
  if (!filterPattern_.IsEmpty()) attributes.push_back("pattern=" + NUVDlgQuote(filterPattern_));
  for (int i = 0; i < GetFilterCount(); ++i)
    details.push_back(std::string(i == activeFilter_ ? "* " : "  ") + "filter " + std::to_string(i) + " " +
                      NUVDlgQuote(filterLabels_[static_cast<std::size_t>(i)]) + " " +
                      NUVDlgQuote(filterPatterns_[static_cast<std::size_t>(i)]));
}
