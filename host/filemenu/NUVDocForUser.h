// NUVDocForUser.h
// A document as a user command is about to store it: the document of the session and the storage it
// is to be given (a logical or a physical path), checked with NUVFmuDocGUI before the command goes on.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVUnicodeString.h"

class NUVDocument;

class NUVFILEMENUHOST_EXPORT NUVDocForUser {
public:
  // document: not owned, may be null (a name chosen without a document).
  explicit NUVDocForUser(NUVDocument* document);

  NUVDocument* GetDocument() const { return document_; }
  // The storage the document is to be given; mode 1: a name the user chose in Save As.
  void SetFinalStg(const NUVUnicodeString& path, int mode);
  const NUVUnicodeString& GetFinalStg() const { return finalStorage_; }
  int GetFinalStgMode() const { return finalStorageMode_; }

private:
  NUVDocument* document_;
  NUVUnicodeString finalStorage_;
  int finalStorageMode_ = 0;
};
