// NUVEFmuDocChooser.h
// The base of a document chooser that answers NUVIFmuDocChooser itself (a BOA class). It keeps the
// options set on it; every other operation answers E_NOTIMPL until a chooser overrides it.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVFmuDocChooserOptions.h"
#include "NUVIFmuDocChooser.h"

class NUVFILEMENUHOST_EXPORT NUVEFmuDocChooser : public NUVIFmuDocChooser {
public:
  NUVEFmuDocChooser();
  ~NUVEFmuDocChooser() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  HRESULT GetDocumentCount(int& count) override;
  HRESULT GetDocumentIds(NUVRawCollPV& ids) override;
  // Keeps a copy of the options.
  HRESULT SetOptions(const NUVFmuDocChooserOptions& options) override;
  // Copies the options kept.
  HRESULT GetOptions(NUVFmuDocChooserOptions& options) override;
  HRESULT SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) override;
  HRESULT SetActiveFilter(int row) override;
  HRESULT GetActiveFilter(int& row) override;
  HRESULT SetTitle(const NUVUnicodeString& title) override;
  HRESULT GetVisibility(unsigned int& visibility) override;
  HRESULT SetVisibility(unsigned int visibility) override;
  HRESULT GetDialog(NUVDialog*& dialog) override;
  HRESULT GetOKNotification(NUVNotification*& notification) override;
  HRESULT GetCancelNotification(NUVNotification*& notification) override;
  HRESULT GetDialogWindow(NUVDialog*& dialog) override;
  HRESULT SetDirectory(const NUVUnicodeString& folder) override;

protected:
  const NUVFmuDocChooserOptions& Options() const { return options_; }

private:
  NUVFmuDocChooserOptions options_;
};
