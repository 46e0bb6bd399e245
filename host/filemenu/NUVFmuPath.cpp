// NUVFmuPath.cpp
#include "NUVFmuPath.h"

// Cuts a path text into folder, name and extension without looking at the disk. The constructor
// finds the last separator and the last dot behind it once, and the getters slice path_ at those
// two positions.
int NUVFmuPath::LastSeparator(const NUVUnicodeString& path) {
  for (int i = path.GetLengthInChar() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return i;
  return -1;
}

NUVUnicodeString NUVFmuPath::FolderBefore(const NUVUnicodeString& path, int sep) {
  if (sep < 0) return NUVUnicodeString();
  // A root ("/", "\") or a drive's root ("C:\") keeps its separator: it is the folder itself.
  if (sep == 0 || (sep == 2 && path[1] == u':')) return path.SubString(0, sep + 1);
  return path.SubString(0, sep);
}

NUVFmuPath::NUVFmuPath(const NUVUnicodeString& path) : path_(path), separator_(LastSeparator(path)) {
  // Stops at the separator, so a dot in a folder name does not count: "/a.b/c" leaves dot_ at -1.
  for (int i = path_.GetLengthInChar() - 1; i > separator_; --i) {
    if (path_[i] == u'.') {
      dot_ = i;
      break;
    }
  }
}

NUVUnicodeString NUVFmuPath::GetDocLocation() const { return FolderBefore(path_, separator_); }

NUVUnicodeString NUVFmuPath::GetDocName() const {
  int start = separator_ + 1;
  // A leading dot counts too: ".profile" gives an empty name and the extension "profile".
  int end = dot_ >= 0 ? dot_ : path_.GetLengthInChar();
  return path_.SubString(start, end - start);
}

NUVUnicodeString NUVFmuPath::GetDocExtension() const {
  if (dot_ < 0) return NUVUnicodeString();
  return path_.SubString(dot_ + 1, path_.GetLengthInChar() - dot_ - 1);
}

NUVUnicodeString NUVFmuPath::GetUpperCasePath() const { return path_.Uppered(); }
