// NUVEFmuDocChooser.cpp
#include "NUVEFmuDocChooser.h"

// Gives choosers a starting point in which the options are the only working state: SetOptions
// stores them, and GetOptions and the protected Options read them back. The other chooser
// operations refuse with E_NOTIMPL, and those with a number or pointer output first give it a
// fixed value. A derived chooser overrides what it supports.
NUVEFmuDocChooser::NUVEFmuDocChooser() = default;
NUVEFmuDocChooser::~NUVEFmuDocChooser() = default;

const NUVMetaClass* NUVEFmuDocChooser::MetaObject() {
  // The static makes the metaclass be retrieved once. Passing the interface's MetaObject() as an
  // argument means the parent metaclass is obtained first.
  static const NUVMetaClass* meta =
      fct_RetrieveMetaObject("NUVEFmuDocChooser", NUVMetaClass::Implementation, NUVIFmuDocChooser::MetaObject(),
                             "NUVNull", "System", sizeof(NUVEFmuDocChooser));
  return meta;
}

const NUVMetaClass* NUVEFmuDocChooser::GetMetaObject() const { return MetaObject(); }

HRESULT NUVEFmuDocChooser::GetDocumentCount(int& count) {
  // Set before the refusal, so a caller that ignores the result does not read an uninitialised
  // number.
  count = 0;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::GetDocumentIds(NUVRawCollPV&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocChooser::SetOptions(const NUVFmuDocChooserOptions& options) {
  // Assigned by value: the caller's object may go away afterwards, and of a derived options class
  // only the base part is kept.
  options_ = options;
  return S_OK;
}
HRESULT NUVEFmuDocChooser::GetOptions(NUVFmuDocChooserOptions& options) {
  options = options_;
  return S_OK;
}
HRESULT NUVEFmuDocChooser::SetFilters(const NUVUnicodeString*, const NUVString*, int) { return E_NOTIMPL; }
HRESULT NUVEFmuDocChooser::SetActiveFilter(int) { return E_NOTIMPL; }
HRESULT NUVEFmuDocChooser::GetActiveFilter(int& row) {
  row = 0;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::SetTitle(const NUVUnicodeString&) { return E_NOTIMPL; }
HRESULT NUVEFmuDocChooser::GetVisibility(unsigned int& visibility) {
  visibility = 4;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::SetVisibility(unsigned int) { return E_NOTIMPL; }
HRESULT NUVEFmuDocChooser::GetDialog(NUVDialog*& dialog) {
  dialog = nullptr;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::GetOKNotification(NUVNotification*& notification) {
  notification = nullptr;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::GetCancelNotification(NUVNotification*& notification) {
  notification = nullptr;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::GetDialogWindow(NUVDialog*& dialog) {
  dialog = nullptr;
  return E_NOTIMPL;
}
HRESULT NUVEFmuDocChooser::SetDirectory(const NUVUnicodeString&) { return E_NOTIMPL; }
