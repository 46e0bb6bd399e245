// NUVDocument.h
// A document open in the host's session: its type, its name in the session, where it is stored once
// saved, and whether it lives embedded in another document. Documents belong to the session
// (NUVDocumentSession), which opens, saves and closes them.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVDocumentTypes.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVIDocId;

class NUVFILEMENUHOST_EXPORT NUVDocument {
public:
  NUVDocument(const NUVDocument&) = delete;
  NUVDocument& operator=(const NUVDocument&) = delete;

  const NUVDocumentType& GetType() const { return *type_; }
  // The name the session shows: the stored file's name, or "Part1.prt" for a new document.
  NUVUnicodeString GetName() const;
  // The extension of its file ("prt"): the stored file's when the type knows it, else the type's own.
  NUVUnicodeString GetExtension() const;
  // True once the document has a storage: opened from a file or saved to one.
  bool IsSaved() const { return !storageName_.IsEmpty(); }
  // Where the document is stored (a logical or physical path); empty while it was never saved.
  const NUVUnicodeString& StorageName() const { return storageName_; }
  // True for a document that lives inside another one and has no file of its own.
  bool IsEmbedded() const { return embedded_; }
  // A new id of this document (released by the caller with Release()).
  HRESULT GetDocId(NUVIDocId*& id) const;

private:
  friend class NUVDocumentSession;
  NUVDocument(const NUVDocumentType& type, const NUVUnicodeString& sessionName, const NUVUnicodeString& storageName,
              bool embedded);
  ~NUVDocument() = default;

  const NUVDocumentType* type_;
  NUVUnicodeString sessionName_;
  NUVUnicodeString storageName_;
  bool embedded_ = false;
};
