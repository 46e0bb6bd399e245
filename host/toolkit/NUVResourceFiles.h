// NUVResourceFiles.h
// Finds and reads the toolkit's resource files and message catalogs: plain text files named after a
// class or catalog ("NUVFmuDLNameList.resources", "NUVFmuDLNameList.catalog"), one "key = text" a
// line. The folders searched, in order: each folder of $NUV_RESOURCE_PATH (separated by ':', by ';'
// on Windows), then the folder "resources" beside the toolkit library (where the module's resources
// are installed, and where a build tree holds its copy of the source tree's). The first folder
// holding the file supplies it whole.
#pragma once
#include "NUVToolkitExport.h"
#include <string>
#include <vector>

#include "NUVUnicodeString.h"

class NUVTOOLKIT_EXPORT NUVResourceFiles {
public:
  // File-name extensions of the two kinds of file.
  static constexpr const char* ResourceExtension = ".resources";
  static constexpr const char* CatalogExtension = ".catalog";

  // The folders searched, in search order (only existing folders are useful; none is checked here).
  static std::vector<std::string> SearchFolders();
  // The full path of the file that supplies fileName (with its extension); empty when none does.
  static std::string Locate(const std::string& fileName);
  // True and the text of key when the file supplying fileName holds key; false otherwise (text kept).
  static bool Find(const std::string& fileName, const std::string& key, NUVUnicodeString& text);
  // Every key of the file supplying fileName, in file order (empty when no file supplies it).
  static std::vector<std::string> Keys(const std::string& fileName);
  // Forgets every file read so far (files are also read again when they change on disk).
  static void Flush();

  // Replaces "/P01" to "/P99" by parameters[0..count-1]; a marker beyond count stays as it is.
  static NUVUnicodeString ReplaceParameters(const NUVUnicodeString& text, const NUVUnicodeString* parameters,
                                            int count);
};
