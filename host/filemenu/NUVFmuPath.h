// NUVFmuPath.h
// The file menu's reading of a path text: its folder, the file's name and its extension. The folder
// ends at the last "/" or "\"; the extension is what follows the last "." of the last component.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVUnicodeString.h"

class NUVFILEMENUHOST_EXPORT NUVFmuPath {
public:
  explicit NUVFmuPath(const NUVUnicodeString& path);

  // The folder part, without the separator before the file name; empty for a bare file name. A file
  // directly in a root keeps the root: "/a.txt" gives "/", "C:\a.txt" gives "C:\".
  NUVUnicodeString GetDocLocation() const;
  // The last component without its extension and its dot ("a.b.txt" gives "a.b").
  NUVUnicodeString GetDocName() const;
  // The extension without its dot, case kept; empty when the last component has no ".".
  NUVUnicodeString GetDocExtension() const;
  // The whole text in upper case.
  NUVUnicodeString GetUpperCasePath() const;

  const NUVUnicodeString& GetPath() const { return path_; }

  // Index of the last "/" or "\" of path, -1 when there is none.
  static int LastSeparator(const NUVUnicodeString& path);
  // The folder part of path up to the separator at index sep, as GetDocLocation gives it.
  static NUVUnicodeString FolderBefore(const NUVUnicodeString& path, int sep);

private:
  NUVUnicodeString path_;
  int separator_ = -1;   // last "/" or "\", -1 when none
  int dot_ = -1;         // last "." after the separator, -1 when none
};
