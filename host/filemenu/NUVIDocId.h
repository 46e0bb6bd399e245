// NUVIDocId.h
// The identity of a document as the file menu hands it to commands: where it is stored (or, for a
// document never saved, its name in the session) and its type's extension. Reference counted: the
// receiver of an id releases it with Release().
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVUnicodeString.h"

class NUVFILEMENUHOST_EXPORT NUVIDocId : public NUVBaseUnknown {
public:
  NUVIDocId(const NUVUnicodeString& location, const NUVUnicodeString& type);

  // The storage name, or the session name of a document that was never saved.
  const NUVUnicodeString& GetLocation() const { return location_; }
  // The extension of the document's type ("prt").
  const NUVUnicodeString& GetType() const { return type_; }

  const NUVMetaClass* GetMetaObject() const override;
  static const NUVMetaClass* MetaObject();

protected:
  ~NUVIDocId() override;

private:
  NUVUnicodeString location_;
  NUVUnicodeString type_;
};
