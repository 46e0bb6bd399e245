// NUVDlgFile.cpp
#include "NUVDlgFile.h"
#include "NUVDlgStdFile.h"

#include <sys/stat.h>

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgFile, NUVDlgDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgStdFile, NUVDlgFile)

NUVDlgFile::~NUVDlgFile() = default;

void NUVDlgFile::Accept(NUVDlgVisitor& visitor) { visitor.VisitFile(*this); }
NUVDlgStdFile::~NUVDlgStdFile() = default;

namespace {
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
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
  Changed(NUVDlgProperty::Filters);
}

void NUVDlgFile::SetActiveFilterIndex(int index) {
  activeFilter_ = (index >= 0 && index < GetFilterCount()) ? index : -1;
  Changed(NUVDlgProperty::Filters);
}

void NUVDlgFile::SetFilterPattern(const NUVUnicodeString& pattern) {
  filterPattern_ = pattern;
  Changed(NUVDlgProperty::Filters);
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
  Changed(NUVDlgProperty::Directory);
}

void NUVDlgFile::SetOKTitle(const NUVUnicodeString& title) {
  okTitle_ = title;
  Changed(NUVDlgProperty::Buttons);
}

int NUVDlgFile::UserSetDirectory(const NUVUnicodeString& folder) {
  if (!IsAvailableToUser() || !IsDirectory(folder.ConvertToChar())) return 0;
  directory_ = folder;
  Changed(NUVDlgProperty::Directory);
  return 1;
}

int NUVDlgFile::UserSelectFilter(int index) {
  if (!IsAvailableToUser() || index < 0 || index >= GetFilterCount()) return 0;
  activeFilter_ = index;
  Changed(NUVDlgProperty::Filters);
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
  Changed(NUVDlgProperty::Directory);
  Changed(NUVDlgProperty::Selection);
  return UserNotify(GetDiaOKNotification());
}
