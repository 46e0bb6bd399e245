// NUVDocumentSession.cpp
#include "NUVDocumentSession.h"

#include <algorithm>

#include "NUVFmuPath.h"

// Owns the open documents as raw pointers in opening order, and creates, finds, renames and
// deletes them. Opening and saving only change these records; no file is read or written here.
// OpenDocument and SaveDocumentAs both go through FindByStorageName to keep two documents from
// sharing one storage name. A document pointer is good until CloseDocument, CloseAll or the
// session's destructor deletes the object.
NUVDocumentSession& NUVDocumentSession::GetSession() {
  static NUVDocumentSession session;
  return session;
}

NUVDocumentSession::~NUVDocumentSession() { CloseAll(); }

HRESULT NUVDocumentSession::NewDocument(const NUVUnicodeString& typeName, NUVDocument*& document, bool embedded) {
  document = nullptr;
  const NUVDocumentType* type = NUVDocumentTypes::FindByName(typeName);
  if (!type) return E_INVALIDARG;
  // The name is not taken by another document of the session.
  NUVUnicodeString name;
  bool taken = true;
  // The counter serves all types and never goes back: a first "Part1.prt" makes the next new
  // document, of whatever type, start at 2. A number is skipped when an open document, perhaps one
  // opened from a file, already shows that name.
  while (taken) {
    NUVUnicodeString number;
    number.BuildFromNum(++newDocumentCounter_);
    name = type->name + number + "." + type->GetDefaultExtension();
    taken = std::any_of(documents_.begin(), documents_.end(), [&](const NUVDocument* d) { return d->GetName() == name; });
  }
  document = new NUVDocument(*type, name, NUVUnicodeString(), embedded);
  documents_.push_back(document);
  return S_OK;
}

HRESULT NUVDocumentSession::OpenDocument(const NUVUnicodeString& storageName, NUVDocument*& document) {
  document = nullptr;
  if (storageName.IsEmpty()) return E_INVALIDARG;
  // This comes before the extension lookup, so an open document is found again even if its storage
  // name has an extension of no known type.
  if (NUVDocument* open = FindByStorageName(storageName)) {
    document = open;
    return S_OK;
  }
  const NUVDocumentType* type = NUVDocumentTypes::FindByExtension(NUVFmuPath(storageName).GetDocExtension());
  if (!type) return NUV_E_BAD_FORMAT;
  // The session name can stay empty because GetName uses the storage name whenever there is one.
  document = new NUVDocument(*type, NUVUnicodeString(), storageName, false);
  documents_.push_back(document);
  return S_OK;
}

HRESULT NUVDocumentSession::SaveDocumentAs(NUVDocument* document, const NUVUnicodeString& storageName) {
  if (!Contains(document) || storageName.IsEmpty()) return E_INVALIDARG;
  NUVDocument* holder = FindByStorageName(storageName);
  // Saving a document under the name it already has finds the document itself and passes.
  if (holder && holder != document) return NUV_E_ALREADY_EXISTS;
  document->storageName_ = storageName;
  return S_OK;
}

HRESULT NUVDocumentSession::CloseDocument(NUVDocument* document) {
  auto it = std::find(documents_.begin(), documents_.end(), document);
  if (it == documents_.end()) return E_FAIL;
  // Later documents move down one place, so indexes for GetDocument shift after a close.
  documents_.erase(it);
  delete document;
  return S_OK;
}

void NUVDocumentSession::CloseAll() {
  std::vector<NUVDocument*> documents;
  // The member list is emptied before the deletes, so it never holds pointers to deleted
  // documents.
  documents.swap(documents_);
  for (NUVDocument* d : documents) delete d;
}

NUVDocument* NUVDocumentSession::FindByStorageName(const NUVUnicodeString& storageName) const {
  if (storageName.IsEmpty()) return nullptr;
  for (NUVDocument* d : documents_)
    if (d->StorageName() == storageName) return d;
  return nullptr;
}

bool NUVDocumentSession::Contains(const NUVDocument* document) const {
  return document && std::find(documents_.begin(), documents_.end(), document) != documents_.end();
}

NUVDocument* NUVDocumentSession::GetDocument(int index) const {
  // The negative check must precede the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= GetDocumentCount()) return nullptr;
  return documents_[static_cast<std::size_t>(index)];
}
