// NUVDocument.cpp
#include "NUVDocument.h"

#include "NUVIDocId.h"
#include "NUVFmuPath.h"

// Derives a document's name, extension and id from its session name and storage name. A non-empty
// storage name takes precedence, so the answers can change once the session records a save.
NUVDocument::NUVDocument(const NUVDocumentType& type, const NUVUnicodeString& sessionName,
                         const NUVUnicodeString& storageName, bool embedded)
    : type_(&type), sessionName_(sessionName), storageName_(storageName), embedded_(embedded) {}

NUVUnicodeString NUVDocument::GetName() const {
  if (storageName_.IsEmpty()) return sessionName_;
  return storageName_.SubString(NUVFmuPath::LastSeparator(storageName_) + 1, storageName_.GetLengthInChar());
}

NUVUnicodeString NUVDocument::GetExtension() const {
  NUVUnicodeString stored = NUVFmuPath(GetName()).GetDocExtension();
  // Case is ignored in the match but the stored spelling is returned: "PRT" stays "PRT" for a type
  // that lists "prt".
  for (const auto& e : type_->extensions)
    if (e.Lowered() == stored.Lowered()) return stored;
  return type_->GetDefaultExtension();
}

HRESULT NUVDocument::GetDocId(NUVIDocId*& id) const {
  // A document never saved has no location, so its session name stands in.
  id = new NUVIDocId(storageName_.IsEmpty() ? sessionName_ : storageName_, GetExtension());
  return S_OK;
}
