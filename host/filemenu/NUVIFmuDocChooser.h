// NUVIFmuDocChooser.h
// A document chooser: a file dialog a host command shows to have the user pick documents, read back
// as document ids.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVRawCollPV.h"
#include "NUVTie.h"
#include "NUVUnicodeString.h"

class NUVDialog;
class NUVFmuDocChooserOptions;
class NUVNotification;

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuDocChooser;

class NUVFILEMENUHOST_EXPORT NUVIFmuDocChooser : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuDocChooser; }
  static const char* ClassName() { return "NUVIFmuDocChooser"; }
  static const NUVMetaClass* MetaObject();

  // 1. The number of documents chosen.
  virtual HRESULT GetDocumentCount(int& count) = 0;
  // 2. Appends one document id per chosen document.
  virtual HRESULT GetDocumentIds(NUVRawCollPV& ids) = 0;
  // 3, 4. The chooser's options.
  virtual HRESULT SetOptions(const NUVFmuDocChooserOptions& options) = 0;
  virtual HRESULT GetOptions(NUVFmuDocChooserOptions& options) = 0;
  // 5 to 7. The file types: count labels with their patterns; the selected one.
  virtual HRESULT SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) = 0;
  virtual HRESULT SetActiveFilter(int row) = 0;
  virtual HRESULT GetActiveFilter(int& row) = 0;
  // 8. The window title.
  virtual HRESULT SetTitle(const NUVUnicodeString& title) = 0;
  // 9, 10. 2 shown, 4 hidden.
  virtual HRESULT GetVisibility(unsigned int& visibility) = 0;
  virtual HRESULT SetVisibility(unsigned int visibility) = 0;
  // 11. The dialog wrapped.
  virtual HRESULT GetDialog(NUVDialog*& dialog) = 0;
  // 12, 13. The notifications sent on OK and on Cancel.
  virtual HRESULT GetOKNotification(NUVNotification*& notification) = 0;
  virtual HRESULT GetCancelNotification(NUVNotification*& notification) = 0;
  // 14. The dialog window.
  virtual HRESULT GetDialogWindow(NUVDialog*& dialog) = 0;
  // 15. The folder to show.
  virtual HRESULT SetDirectory(const NUVUnicodeString& folder) = 0;
};
