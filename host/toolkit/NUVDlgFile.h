// NUVDlgFile.h
// A file dialog over the machine's folders: style 512 opens a file, 0x800200 saves one (a name that
// does not exist yet is accepted), 0x10000200 chooses a folder. It shows without blocking; the user
// moves between folders, chooses a file type, and chooses a file or folder, which sends OK. The
// dialog starts in the user's home folder ($HOME, else "/"); its folder and selection are always
// absolute: a relative text is taken in the folder shown.
#pragma once
#include "NUVToolkitExport.h"
#include <vector>

#include "NUVDlgDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgFile : public NUVDlgDialog {
  NUV_TOOLKIT_CLASS(NUVDlgFile);

public:
  static constexpr NUVStyle OpenStyle = 512;
  static constexpr NUVStyle SaveStyle = 0x800200;
  static constexpr NUVStyle FolderStyle = 0x10000200;

  NUVDlgFile(NUVDialog* parent, const NUVString& key, NUVStyle style = OpenStyle);
  ~NUVDlgFile() override;

  // 1 open, 2 save, 3 folder (from the style).
  int GetMode() const;

  void SetFilterStrings(const NUVUnicodeString* labels, const NUVUnicodeString* patterns, int count);
  void SetActiveFilterIndex(int index);
  int GetActiveFilterIndex() const { return activeFilter_; }
  void SetFilterPattern(const NUVUnicodeString& pattern);
  const NUVUnicodeString& GetFilterPattern() const { return filterPattern_; }
  int GetFilterCount() const { return static_cast<int>(filterLabels_.size()); }
  NUVUnicodeString GetFilterLabel(int index) const;
  NUVUnicodeString GetFilterPatternAt(int index) const;

  // A relative folder is taken in the folder shown; an empty one is the starting folder.
  void SetDirectory(const NUVUnicodeString& folder);
  void GetDirectory(NUVUnicodeString& folder) const { folder = directory_; }
  NUVUnicodeString GetDirectory() const { return directory_; }
  void GetSelection(NUVUnicodeString& path) const { path = selection_; }
  NUVUnicodeString GetSelection() const { return selection_; }
  void SetOKTitle(const NUVUnicodeString& title);
  const NUVUnicodeString& GetOKTitle() const { return okTitle_; }

  // User actions (1 done, 0 refused).
  // Moves to an existing folder.
  int UserSetDirectory(const NUVUnicodeString& folder);
  int UserSelectFilter(int index);
  // Chooses path (a name alone is taken in the current folder) and presses OK. Refused: in an open
  // dialog a path that is not an existing file (a dialog that AcceptsNewName takes a new name in an
  // existing folder as well); in a folder dialog one that is not an existing folder; in a save
  // dialog a path whose folder does not exist or that is a folder. In a save dialog a file that
  // exists is replaced only when the person answers Yes to the question that names it (No is the
  // default); after No the dialog stays as it was.
  int UserChooseFile(const NUVUnicodeString& path);
  // Moves to an existing folder and presses OK, in every mode ("choose this folder"): the folder
  // becomes the directory, and in a folder dialog the selection too. Refused for a missing folder.
  int UserChooseFolder(const NUVUnicodeString& folder);

  void Accept(NUVDlgVisitor& visitor) override;

  // Whether an open dialog takes a name that names no file yet.
  virtual bool AcceptsNewName() const { return false; }

protected:
  void ClearSelection();
  // Asks whether the existing file path is to be replaced; true for Yes.
  bool ConfirmReplace(const std::string& path);

private:
  std::vector<NUVUnicodeString> filterLabels_;
  std::vector<NUVUnicodeString> filterPatterns_;
  int activeFilter_ = -1;
  NUVUnicodeString filterPattern_;
  NUVUnicodeString directory_;
  NUVUnicodeString selection_;
  NUVUnicodeString okTitle_;
};
