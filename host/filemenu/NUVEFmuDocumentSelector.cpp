// NUVEFmuDocumentSelector.cpp
#include "NUVEFmuDocumentSelector.h"

// Gives a selector its metaclass and the link to the environment it extends, through which an
// interface request it does not answer is passed on. The operations are placeholders that fail
// with E_NOTIMPL: those that hand out an interface pointer set it to null first, the others leave
// the caller's variable as it was.
NUVEFmuDocumentSelector::NUVEFmuDocumentSelector() = default;
NUVEFmuDocumentSelector::~NUVEFmuDocumentSelector() = default;

const NUVMetaClass* NUVEFmuDocumentSelector::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveMetaObject("NUVEFmuDocumentSelector", NUVMetaClass::Implementation,
                                                           NUVIFmuDocumentSelector::MetaObject(), "NUVNull", "System",
                                                           sizeof(NUVEFmuDocumentSelector));
  return meta;
}

const NUVMetaClass* NUVEFmuDocumentSelector::GetMetaObject() const { return MetaObject(); }

// The inherited lookup is an argument, so it runs first; the environment is asked only after
// E_NOINTERFACE.
HRESULT NUVEFmuDocumentSelector::QueryInterface(const NUVIID& iid, void** object) {
  return component_.QueryInterface(NUVBaseUnknown::QueryInterface(iid, object), iid, object);
}

// The flag is ignored, and the pointer comes without a reference added for the caller.
NUVBaseUnknown* NUVEFmuDocumentSelector::GetImpl(int) const { return component_.Get(); }
void NUVEFmuDocumentSelector::SetImpl(NUVBaseUnknown* component) { component_.Set(component); }

HRESULT NUVEFmuDocumentSelector::GetTitle(NUVUnicodeString&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocumentSelector::GetLongHelp(NUVUnicodeString&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocumentSelector::GetShortHelp(NUVUnicodeString&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocumentSelector::GetIconName(NUVString&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocumentSelector::GetSelectorCode(int&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocumentSelector::GetFileEnvironment(NUVFmuDocEnv*& environment) {
  environment = nullptr;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocumentSelector::CreateChooser(NUVDialog*, const NUVString&, int, NUVIFmuLocationSource*, int, int,
                                               NUVIFmuDocChooser*& chooser) {
  chooser = nullptr;
  return E_NOTIMPL;
}
