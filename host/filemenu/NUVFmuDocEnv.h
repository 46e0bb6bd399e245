// NUVFmuDocEnv.h
// The base of a document environment: the implementation behind NUVIFmuDocEnv. Until an environment
// overrides them, the dialog requests answer E_NOTIMPL with null outputs and the flag is 0.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVUnicodeString.h"

class NUVDialog;
class NUVDocument;
class NUVIFmuDialogBox;
class NUVIFmuDocChooser;
class NUVIFmuLocationSource;

class NUVFILEMENUHOST_EXPORT NUVFmuDocEnv : public NUVBaseUnknown {
public:
  NUVFmuDocEnv();
  ~NUVFmuDocEnv() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  virtual HRESULT GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                               NUVDocument* document);
  virtual HRESULT GetDocChooser(NUVDialog* parent, const NUVString& name, int style,
                                NUVIFmuLocationSource* locationSource, int first, int second,
                                NUVIFmuDocChooser*& chooser);
  virtual HRESULT GetFlag(int& flag);
  virtual HRESULT GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style, NUVDialog*& dialog);
};
