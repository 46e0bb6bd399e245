// NUVFmuFileDocEnv.h
// The host's "File" document environment: documents stored in physical folders. Other environments
// hand it the paths their dialogs produce to have document ids made: a logical path
// ("dlname://D/F") is resolved to its physical file through the DLName registry, a physical path is
// taken as it is, and an id names the real file found there.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvFactory.h"
#include "NUVUnicodeString.h"

class NUVIDocId;

class NUVFILEMENUHOST_EXPORT NUVFmuFileDocEnv : public NUVFmuDocEnv {
public:
  NUVFmuFileDocEnv();
  ~NUVFmuFileDocEnv() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  // The document-id lookup: a new id (released by the caller) of the file that name (a logical or a
  // physical path) stands for, of type type (the file's extension when type is empty). id is null
  // unless the answer is S_OK: E_INVALIDARG for an empty name; the registry's error for a logical
  // path it cannot resolve (E_FAIL for an unknown DLName); NUV_E_FILE_NOT_FOUND when no file is there;
  // E_INVALIDARG when the path names a folder.
  HRESULT GetDocIdFromName(const NUVUnicodeString& name, const NUVUnicodeString& type, NUVIDocId*& id);

  // The physical path a logical or physical path stands for (a logical path through the registry),
  // in the system's separators ('\\' on Windows); the registry's error when it cannot resolve it, E_INVALIDARG for an empty path.
  static HRESULT PhysicalPath(const NUVUnicodeString& name, NUVUnicodeString& physical);
};

// The document-id lookup of whatever environment GetEnvironment("File") answered: the "File"
// environment's GetDocIdFromName; E_NOINTERFACE with a null id for another environment or none.
NUVFILEMENUHOST_EXPORT HRESULT NUVFmuGetDocIdFromName(NUVFmuDocEnv* environment, const NUVUnicodeString& name,
                               const NUVUnicodeString& type, NUVIDocId*& id);

// The factory of the "File" environment: an extension of the document-environment manager, entered
// in the dictionary when the file-menu library is loaded.
class NUVFILEMENUHOST_EXPORT NUVFmuFileDocEnvFactory : public NUVFmuDocEnvFactory {
public:
  NUVFmuFileDocEnvFactory();
  ~NUVFmuFileDocEnvFactory() override;

  static const NUVMetaClass* MetaObject();
  const NUVMetaClass* GetMetaObject() const override;

  // True for exactly "File".
  bool HandlesEnvironment(const NUVUnicodeString& name) override;
  NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& name) override;
};
