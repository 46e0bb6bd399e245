// NUVFmuDLNameTextFiles.cpp
#include "NUVFmuDLNameTextFiles.h"

#include "NUVDlgFile.h"

// Sets a file dialog's text filter, and tells absolute paths by their first characters alone.
void NUVFmuDLNameSetTextFileFilter(NUVDlgFile* dialog) {
  const NUVUnicodeString label("txt");
  const NUVUnicodeString pattern("*.txt");
  dialog->SetFilterStrings(&label, &pattern, 1);
  dialog->SetActiveFilterIndex(0);
  dialog->SetFilterPattern(pattern);
}

bool NUVFmuDLNameIsAbsolutePath(const NUVUnicodeString& path) {
  if (path.IsEmpty()) return false;
  if (path[0] == u'/' || path[0] == u'\\') return true;
  // "C:\" passes; "C:" is too short and "C:a" lacks the separator.
  return path.GetLengthInChar() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}
