// NUVEFmuDocumentSelector.h
// The base of a document selector that answers NUVIFmuDocumentSelector itself (a BOA class) as an
// extension of a document environment, which it knows as its component. Every operation answers
// E_NOTIMPL until a selector overrides it.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVExtensionComponent.h"
#include "NUVIFmuDocumentSelector.h"

class NUVFILEMENUHOST_EXPORT NUVEFmuDocumentSelector : public NUVIFmuDocumentSelector {
public:
  NUVEFmuDocumentSelector();
  ~NUVEFmuDocumentSelector() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  // An interface the selector does not answer is asked of its environment.
  HRESULT QueryInterface(const NUVIID& iid, void** object) override;
  using NUVBaseUnknown::QueryInterface;
  // The document environment extended; null once it was destroyed.
  NUVBaseUnknown* GetImpl(int flag = 0) const override;
  void SetImpl(NUVBaseUnknown* component) override;

  HRESULT GetTitle(NUVUnicodeString& title) override;
  HRESULT GetLongHelp(NUVUnicodeString& help) override;
  HRESULT GetShortHelp(NUVUnicodeString& help) override;
  HRESULT GetIconName(NUVString& icon) override;
  HRESULT GetSelectorCode(int& code) override;
  HRESULT GetFileEnvironment(NUVFmuDocEnv*& environment) override;
  HRESULT CreateChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        int first, int second, NUVIFmuDocChooser*& chooser) override;

private:
  NUVExtensionComponent component_;
};
