// NUVIFmuDocumentSelector.h
// An entry of the host's document-selector lists: its texts and icon, and the chooser it opens.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVUnicodeString.h"

class NUVDialog;
class NUVFmuDocEnv;
class NUVIFmuDocChooser;
class NUVIFmuLocationSource;

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuDocumentSelector;

class NUVFILEMENUHOST_EXPORT NUVIFmuDocumentSelector : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuDocumentSelector; }
  static const char* ClassName() { return "NUVIFmuDocumentSelector"; }
  static const NUVMetaClass* MetaObject();

  // 1 to 3. The texts shown for the selector.
  virtual HRESULT GetTitle(NUVUnicodeString& title) = 0;
  virtual HRESULT GetLongHelp(NUVUnicodeString& help) = 0;
  virtual HRESULT GetShortHelp(NUVUnicodeString& help) = 0;
  // 4. The icon's name.
  virtual HRESULT GetIconName(NUVString& icon) = 0;
  // 5. The selector's code.
  virtual HRESULT GetSelectorCode(int& code) = 0;
  // 6. The document environment behind the selector (one reference for the caller).
  virtual HRESULT GetFileEnvironment(NUVFmuDocEnv*& environment) = 0;
  // 7. A document chooser; the caller owns the reference.
  virtual HRESULT CreateChooser(NUVDialog* parent, const NUVString& name, int style,
                                NUVIFmuLocationSource* locationSource, int first, int second,
                                NUVIFmuDocChooser*& chooser) = 0;
};
