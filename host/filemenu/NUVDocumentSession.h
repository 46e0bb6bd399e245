// NUVDocumentSession.h
// The documents open in the host's session: new documents, documents opened from their storage,
// saving under a new storage name, closing, and finding a document by where it is stored.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <memory>
#include <vector>

#include "NUVDocument.h"

class NUVFILEMENUHOST_EXPORT NUVDocumentSession {
public:
  // The session of this process.
  static NUVDocumentSession& GetSession();

  // A new, never saved document of the type of that name ("Part"), named after its type and a number
  // ("Part1.prt"); E_INVALIDARG for an unknown type. An embedded document lives inside another one.
  HRESULT NewDocument(const NUVUnicodeString& typeName, NUVDocument*& document, bool embedded = false);
  // The document stored under storageName, its type found from the extension. A storage already open
  // gives the same document again. E_INVALIDARG for an empty name, NUV_E_BAD_FORMAT for an extension
  // of no document type.
  HRESULT OpenDocument(const NUVUnicodeString& storageName, NUVDocument*& document);
  // Records that document is now stored under storageName. Refused (NUV_E_ALREADY_EXISTS) when
  // another open document is stored there, E_INVALIDARG for an empty name or a document of another
  // session.
  HRESULT SaveDocumentAs(NUVDocument* document, const NUVUnicodeString& storageName);
  // Closes and deletes the document; E_FAIL when it is not open in this session.
  HRESULT CloseDocument(NUVDocument* document);
  void CloseAll();

  // The open document stored under storageName (exact comparison), null when none.
  NUVDocument* FindByStorageName(const NUVUnicodeString& storageName) const;
  bool Contains(const NUVDocument* document) const;
  int GetDocumentCount() const { return static_cast<int>(documents_.size()); }
  // 0-based, in opening order; null outside the range.
  NUVDocument* GetDocument(int index) const;

  NUVDocumentSession() = default;
  ~NUVDocumentSession();
  NUVDocumentSession(const NUVDocumentSession&) = delete;
  NUVDocumentSession& operator=(const NUVDocumentSession&) = delete;

private:
  std::vector<NUVDocument*> documents_;   // owned
  int newDocumentCounter_ = 0;
};
