// NUVDlgFile.cpp
#include "NUVDlgFile.h"
#include "NUVDlgStdFile.h"

#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVDlgNotify.h"
#include "NUVDlgStyles.h"
#include "NUVDlgVisitor.h"
#include "NUVEnv.h"
#include "NUVFiles.h"

// Turns what the user types or picks in a file dialog into an absolute path, checks it against the
// disk and sends OK. The helpers split a path into root and rest, then resolve the rest part by
// part and join it with "/". The current directory is the base for relative input, so an accepted
// file or folder also moves the base for the next one. User actions check before they change
// anything; SetDirectory takes a folder without asking whether it exists.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgFile, NUVDlgDialog)
NUV_TOOLKIT_CLASS_IMPL(NUVDlgStdFile, NUVDlgFile)

NUVDlgFile::~NUVDlgFile() = default;

void NUVDlgFile::Accept(NUVDlgVisitor& visitor) { visitor.VisitFile(*this); }
NUVDlgStdFile::~NUVDlgStdFile() = default;

namespace {
// An empty path and a failed lookup both count as Missing, so neither of the two tests below holds
// for them.
NUVFileKind KindOf(const std::string& path) {
  NUVFileIdentity file;
  return !path.empty() && SUCCEEDED(NUVGetFileIdentity(path, file)) ? file.kind : NUVFileKind::Missing;
}
bool IsDirectory(const std::string& path) { return KindOf(path) == NUVFileKind::Directory; }
bool IsRegularFile(const std::string& path) { return KindOf(path) == NUVFileKind::Regular; }
// Windows paths have a drive or a share before their first folder and take "\\" as a separator too.
#ifdef _WIN32
constexpr bool windowsPaths = true;
#else
// A constant tested in plain conditions, so the code for both path forms is compiled on every
// platform.
constexpr bool windowsPaths = false;
#endif
bool IsSeparator(char c) { return c == '/' || (windowsPaths && c == '\\'); }
// The root an absolute path starts with, as this dialog writes it ("/", "C:/", "//server/share/"); empty
// for a relative path. length receives how many characters of path the root takes.
std::string RootOf(const std::string& path, std::size_t& length) {
  length = 0;
  if (!NUVIsAbsolutePath(NUVUnicodeString::FromUtf8(path))) return std::string();
  if (windowsPaths && path.size() >= 2 && path[1] == ':') {
    // "C:/data" gives the root "C:/" and length 3; a bare "C:" has only 2 characters to take but
    // still gets its slash.
    length = path.size() > 2 ? 3 : 2;
    return path.substr(0, 2) + "/";
  }
  if (windowsPaths && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t end = 2;
    // The first pass walks the server name and steps over its separator, the second stops at the
    // end of the share. "//srv/pub/a" ends at 9: the root is "//srv/pub/" with length 9, and the
    // separator after the share stays in the caller's rest.
    for (int part = 0; part < 2 && end < path.size(); ++part) {
      while (end < path.size() && !IsSeparator(path[end])) ++end;
      if (part == 0 && end < path.size()) ++end;
    }
    std::string root = path.substr(0, end);
    for (char& c : root)
      if (c == '\\') c = '/';
    length = end;
    return root + "/";
  }
  length = 1;
  return "/";
}
// The folder a file dialog starts in: the user's home folder when it is an absolute folder, else the root.
std::string StartFolder() {
  const char* home = NUVGetEnv("HOME");
  return home && NUVIsAbsolutePath(NUVUnicodeString::FromUtf8(home)) && IsDirectory(home) ? std::string(home)
                                                                                         : std::string("/");
}
// path made absolute: a relative one is taken in folder (absolute); "." and ".." components go, and never
// above the root.
std::string Absolute(const std::string& folder, const std::string& path) {
  std::size_t rootLength = 0;
  std::string root = RootOf(path, rootLength);
  std::string rest = path.substr(rootLength);
  // A relative path is appended to the folder's own rest, under the folder's root. "../b" in
  // "/home/a" makes the rest "home/a/../b", which resolves to "/home/b".
  if (root.empty()) {
    root = RootOf(folder, rootLength);
    rest = folder.substr(rootLength);
    rest += '/';
    rest += path;
    if (root.empty()) root.assign(1, '/');
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <= an empty rest or a trailing separator gives one more pass with an empty part. Empty
  // parts are dropped, so doubled and trailing separators disappear.
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string part = rest.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The root already ends in a slash, so separators go only between parts.
    if (i) result += '/';
    result += parts[i];
  }
  return result;
}
// The folder of an absolute path (its root for a path directly below the root).
std::string FolderOf(const std::string& path) {
  std::size_t rootLength = 0;
  const std::string root = RootOf(path, rootLength);
  // Steps back to just behind the last separator after the root. "/a/b" stops at 3 and gives "/a";
  // "/a" runs back to the root length 1 and gives "/".
  std::size_t slash = path.size();
  while (slash > rootLength && !IsSeparator(path[slash - 1])) --slash;
  if (slash <= rootLength) return root.empty() ? "." : root;
  return path.substr(0, slash - 1);
}
}  // namespace

NUVDlgFile::NUVDlgFile(NUVDialog* parent, const NUVString& key, NUVStyle style)
    : NUVDlgDialog(parent, key, style), directory_(NUVUnicodeString::FromUtf8(StartFolder())) {}

int NUVDlgFile::GetMode() const {
  NUVStyle style = GetStyle();
  // The folder bit is tested first, so a style with both bits set is a folder dialog.
  if ((style & 0x10000000u) != 0) return 3;
  if ((style & 0x00800000u) != 0) return 2;
  return 1;
}

void NUVDlgFile::SetFilterStrings(const NUVUnicodeString* labels, const NUVUnicodeString* patterns, int count) {
  filterLabels_.clear();
  filterPatterns_.clear();
  // Labels and patterns grow together, so one index serves both and GetFilterCount can measure the
  // labels alone. A null array gives empty strings.
  for (int i = 0; i < count; ++i) {
    filterLabels_.push_back(labels ? labels[i] : NUVUnicodeString());
    filterPatterns_.push_back(patterns ? patterns[i] : NUVUnicodeString());
  }
  activeFilter_ = count > 0 ? 0 : -1;
  Changed(NUVDlgProperty::Filters);
}

void NUVDlgFile::SetActiveFilterIndex(int index) {
  // An index out of range deselects the filter here, whereas UserSelectFilter refuses it and keeps
  // the current one.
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
  directory_ = NUVUnicodeString::FromUtf8(folder.IsEmpty() ? StartFolder()
                                                           : Absolute(directory_.ConvertToChar(), folder.ConvertToChar()));
  Changed(NUVDlgProperty::Directory);
}

void NUVDlgFile::SetOKTitle(const NUVUnicodeString& title) {
  okTitle_ = title;
  Changed(NUVDlgProperty::Buttons);
}

int NUVDlgFile::UserSetDirectory(const NUVUnicodeString& folder) {
  if (!IsAvailableToUser() || folder.IsEmpty()) return 0;
  std::string absolute = Absolute(directory_.ConvertToChar(), folder.ConvertToChar());
  if (!IsDirectory(absolute)) return 0;
  directory_ = NUVUnicodeString::FromUtf8(absolute);
  Changed(NUVDlgProperty::Directory);
  return 1;
}

int NUVDlgFile::UserChooseFolder(const NUVUnicodeString& folder) {
  if (!UserSetDirectory(folder)) return 0;
  // Outside folder mode the selection keeps its earlier value, so a handler of OK should read the
  // directory.
  if (GetMode() == 3) {
    selection_ = directory_;
    Changed(NUVDlgProperty::Selection);
  }
  return UserNotify(GetDiaOKNotification());
}

int NUVDlgFile::UserSelectFilter(int index) {
  if (!IsAvailableToUser() || index < 0 || index >= GetFilterCount()) return 0;
  activeFilter_ = index;
  Changed(NUVDlgProperty::Filters);
  return 1;
}

void NUVDlgFile::ClearSelection() {
  selection_ = NUVUnicodeString();
  Changed(NUVDlgProperty::Selection);
}

int NUVDlgStdFile::UserPressOK() {
  // Checked before clearing, so a refused press keeps the selection. An accepted one empties it
  // before OK is sent.
  if (!IsAvailableToUser()) return 0;
  ClearSelection();
  return NUVDlgFile::UserPressOK();
}

bool NUVDlgFile::ConfirmReplace(const std::string& path) {
  NUVCommandRef self(this);
  auto* question = new NUVDlgNotify(this, "ConfirmReplace", NUVDlgStyles::QuestionYesNoBox);
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  const int answer = question->DisplayBlocked(
      NUVUnicodeString::FromUtf8(name + " already exists.\nDo you want to replace it?"),
      NUVUnicodeString::FromUtf8("Confirm Replace"));
  question->RequestDelayedDestruction();
  return self.IsAlive() && answer == NUVDlgNotify::YesButton;
}

int NUVDlgFile::UserChooseFile(const NUVUnicodeString& path) {
  if (!IsAvailableToUser() || path.IsEmpty()) return 0;
  std::string typed = Absolute(directory_.ConvertToChar(), path.ConvertToChar());
  switch (GetMode()) {
    case 3:
      if (!IsDirectory(typed)) return 0;
      directory_ = NUVUnicodeString::FromUtf8(typed);
      break;
    case 2:
      if (IsDirectory(typed) || !IsDirectory(FolderOf(typed))) return 0;
      if (IsRegularFile(typed) && !ConfirmReplace(typed)) return 0;
      directory_ = NUVUnicodeString::FromUtf8(FolderOf(typed));
      break;
    default:
      if (!IsRegularFile(typed) && !(AcceptsNewName() && !IsDirectory(typed) && IsDirectory(FolderOf(typed))))
        return 0;
      directory_ = NUVUnicodeString::FromUtf8(FolderOf(typed));
      break;
  }
  selection_ = NUVUnicodeString::FromUtf8(typed);
  Changed(NUVDlgProperty::Directory);
  Changed(NUVDlgProperty::Selection);
  return UserNotify(GetDiaOKNotification());
}
