// NUVIFmuDialogBox.h
// A file dialog box as a document environment hands it out: set up title, filters, folder and file
// name, show it, learn of OK or Cancel through its notifications, read the result, destroy it.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVTie.h"
#include "NUVUnicodeString.h"

class NUVDialog;
class NUVFmuDocEnv;
class NUVIDocId;
class NUVNotification;

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuDialogBox;

class NUVFILEMENUHOST_EXPORT NUVIFmuDialogBox : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuDialogBox; }
  static const char* ClassName() { return "NUVIFmuDialogBox"; }
  static const NUVMetaClass* MetaObject();

  // 1. The document environment that gives the chosen files' document ids (one reference for the caller).
  virtual NUVFmuDocEnv* GetDocEnvironment() = 0;
  // 2. The logical paths of the chosen files into the caller's array of count texts.
  virtual HRESULT GetSelectedPaths(NUVUnicodeString* paths, int count) = 0;
  // 3. The logical path of the first chosen file.
  virtual void GetSelectedPath(NUVUnicodeString& path) = 0;
  // 4. The number of chosen files.
  virtual int GetSelectionCount() = 0;
  // 5. The document ids of the chosen files into the id slots that refs[0..count-1] point to.
  virtual HRESULT GetSelectedDocIds(NUVIDocId*** refs, int count) = 0;
  // 6. The document id of the first chosen file.
  virtual void GetSelectedDocId(NUVIDocId*& id) = 0;
  // 7. The extension of the selected file type.
  virtual NUVUnicodeString GetSelectedExtension() = 0;
  // 8. The selected file type.
  virtual NUVUnicodeString GetSelectedFileType() = 0;
  // 9. The file types: count labels with their patterns.
  virtual void SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) = 0;
  // 10. Selects a file type by row.
  virtual void SetActiveFilter(int row) = 0;
  // 11. The selected file type's row.
  virtual int GetActiveFilter() = 0;
  // 12. The folder to show, by path.
  virtual void SetDirectory(const NUVUnicodeString& path) = 0;
  // 13. The logical path of the folder shown.
  virtual void GetDirectory(NUVUnicodeString& path) = 0;
  // 14. The proposed file name.
  virtual void SetFileName(const NUVUnicodeString& name) = 0;
  // 15. 1 when the user asked to open read-only.
  virtual int IsReadOnlyRequested() = 0;
  // 16. The dialog box's status.
  virtual HRESULT GetStatus() = 0;
  // 17. The window title.
  virtual void SetTitle(const NUVUnicodeString& title) = 0;
  // 18. 2 shown, 4 hidden.
  virtual unsigned int GetVisibility() = 0;
  // 19. Shows (2) or hides (4) the dialog box.
  virtual void SetVisibility(unsigned int visibility) = 0;
  // 20. The dialog window itself.
  virtual NUVDialog* GetDialog() = 0;
  // 21. The notification sent on OK.
  virtual NUVNotification* GetOKNotification() = 0;
  // 22. The notification sent on Cancel.
  virtual NUVNotification* GetCancelNotification() = 0;
  // 23. Destroys the dialog box (after the current event).
  virtual void DestroyDialog() = 0;
};

// The TIE adapter of NUVIFmuDialogBox for an implementation class with the same operations. Once the
// implementation was destroyed, every operation does nothing and answers an empty result.
template <class Impl>
class TIENUVIFmuDialogBox : public NUVTieAdapter<NUVIFmuDialogBox, Impl> {
public:
  using NUVTieAdapter<NUVIFmuDialogBox, Impl>::NUVTieAdapter;

  NUVFmuDocEnv* GetDocEnvironment() override {
    return this->Run(static_cast<NUVFmuDocEnv*>(nullptr), [&](Impl& i) { return i.GetDocEnvironment(); });
  }
  HRESULT GetSelectedPaths(NUVUnicodeString* paths, int count) override {
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetSelectedPaths(paths, count); });
  }
  void GetSelectedPath(NUVUnicodeString& path) override {
    this->Run([&](Impl& i) { i.GetSelectedPath(path); });
  }
  int GetSelectionCount() override {
    return this->Run(0, [&](Impl& i) { return i.GetSelectionCount(); });
  }
  HRESULT GetSelectedDocIds(NUVIDocId*** refs, int count) override {
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetSelectedDocIds(refs, count); });
  }
  void GetSelectedDocId(NUVIDocId*& id) override {
    this->Run([&](Impl& i) { i.GetSelectedDocId(id); });
  }
  NUVUnicodeString GetSelectedExtension() override {
    return this->Run(NUVUnicodeString(), [&](Impl& i) { return i.GetSelectedExtension(); });
  }
  NUVUnicodeString GetSelectedFileType() override {
    return this->Run(NUVUnicodeString(), [&](Impl& i) { return i.GetSelectedFileType(); });
  }
  void SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) override {
    this->Run([&](Impl& i) { i.SetFilters(labels, patterns, count); });
  }
  void SetActiveFilter(int row) override {
    this->Run([&](Impl& i) { i.SetActiveFilter(row); });
  }
  int GetActiveFilter() override {
    return this->Run(0, [&](Impl& i) { return i.GetActiveFilter(); });
  }
  void SetDirectory(const NUVUnicodeString& path) override {
    this->Run([&](Impl& i) { i.SetDirectory(path); });
  }
  void GetDirectory(NUVUnicodeString& path) override {
    this->Run([&](Impl& i) { i.GetDirectory(path); });
  }
  void SetFileName(const NUVUnicodeString& name) override {
    this->Run([&](Impl& i) { i.SetFileName(name); });
  }
  int IsReadOnlyRequested() override {
    return this->Run(0, [&](Impl& i) { return i.IsReadOnlyRequested(); });
  }
  HRESULT GetStatus() override {
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetStatus(); });
  }
  void SetTitle(const NUVUnicodeString& title) override {
    this->Run([&](Impl& i) { i.SetTitle(title); });
  }
  unsigned int GetVisibility() override {
    return this->Run(4u, [&](Impl& i) { return i.GetVisibility(); });
  }
  void SetVisibility(unsigned int visibility) override {
    this->Run([&](Impl& i) { i.SetVisibility(visibility); });
  }
  NUVDialog* GetDialog() override {
    return this->Run(static_cast<NUVDialog*>(nullptr), [&](Impl& i) { return i.GetDialog(); });
  }
  NUVNotification* GetOKNotification() override {
    return this->Run(static_cast<NUVNotification*>(nullptr), [&](Impl& i) { return i.GetOKNotification(); });
  }
  NUVNotification* GetCancelNotification() override {
    return this->Run(static_cast<NUVNotification*>(nullptr), [&](Impl& i) { return i.GetCancelNotification(); });
  }
  void DestroyDialog() override {
    this->Run([&](Impl& i) { i.DestroyDialog(); });
  }
};
