// NUVFmuFileDocEnv.cpp
#include "NUVFmuFileDocEnv.h"

#include "NUVInterfaceRef.h"
#include "NUVDictionary.h"
#include "NUVFiles.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuServices.h"
#include "NUVIDocId.h"
#include "NUVIFmuDocEnv.h"
#include "NUVIFmuFileDocEnvFactory.h"
#include "NUVLogicalPath.h"
#include "NUVDLNameRegistry.h"
#include "NUVRelease.h"
#include "NUVTie.h"

// ---- the environment ----------------------------------------------------------------------------

NUVFmuFileDocEnv::NUVFmuFileDocEnv() = default;
NUVFmuFileDocEnv::~NUVFmuFileDocEnv() = default;

// The function-local static runs the retrieval once, on the first call, and later calls answer the
// same pointer. The base's MetaObject is an argument of it, so the base's metaclass is obtained
// before this one, whatever order the files initialise in.
const NUVMetaClass* NUVFmuFileDocEnv::MetaObject() {
  static const NUVMetaClass* meta = fct_RetrieveMetaObject("NUVFmuFileDocEnv", NUVMetaClass::Implementation,
                                                           NUVFmuDocEnv::MetaObject(), "NUVNull", "System",
                                                           sizeof(NUVFmuFileDocEnv));
  return meta;
}

const NUVMetaClass* NUVFmuFileDocEnv::GetMetaObject() const { return MetaObject(); }

namespace {

// path as the system writes it: on Windows every '/' is its own separator '\\' (a DLName's Windows
// folder is written with backslashes, the path below it and a join may hold slashes); unchanged
// elsewhere.
NUVUnicodeString WithSystemSeparators(const NUVUnicodeString& path) {
#ifdef _WIN32
  // A copy of the units, so the caller's path keeps its slashes: "C:\data/a.prt" comes back as
  // "C:\data\a.prt".
  std::u16string units = path.Units();
  for (char16_t& unit : units)
    if (unit == u'/') unit = u'\\';
  return NUVUnicodeString(std::move(units));
#else
  return path;
#endif
}

}  // namespace

HRESULT NUVFmuFileDocEnv::PhysicalPath(const NUVUnicodeString& name, NUVUnicodeString& physical) {
  // Cleared before the first check, so each failure below leaves the answer empty instead of an
  // earlier path.
  physical = NUVUnicodeString();
  if (name.IsEmpty()) return E_INVALIDARG;
  // Only a scheme at index 0 makes the name logical; the same text further in leaves it a physical
  // path.
  if (name.SearchSubString(NUVUnicodeString(NUVLogicalPathScheme)) != 0) {
    // A physical path names a file only when it is absolute here: a relative one, or a Windows drive
    // or share path on this system, would be taken from the process's current folder.
    if (!NUVIsAbsolutePath(name)) return NUV_E_INVALID_NAME;
    physical = WithSystemSeparators(name);
    return S_OK;
  }
  NUVOwnedString path;
  NUVOwnedString dlname;
  HRESULT rc = NUVGetDLNameExp(name, path.Out(), dlname.Out(), 0);
  if (FAILED(rc)) return rc;
  // The registry can succeed and still give no path. Turning that into an error keeps the rule
  // that S_OK comes with a non-empty path, which GetDocIdFromName relies on when it looks the file
  // up.
  if (!path.IsPresentAndNotEmpty()) return NUV_E_PATH_NOT_FOUND;
  physical = WithSystemSeparators(path.Value());
  return S_OK;
}

HRESULT NUVFmuFileDocEnv::GetDocIdFromName(const NUVUnicodeString& name, const NUVUnicodeString& type,
                                           NUVIDocId*& id) {
  id = nullptr;
  NUVUnicodeString physical;
  HRESULT rc = PhysicalPath(name, physical);
  if (FAILED(rc)) return rc;
  NUVStat64 status;
  // Whatever made the status call fail is answered as a missing file; its own error code is
  // dropped.
  if (FAILED(NUVFileStat64(physical, status, 0))) return NUV_E_FILE_NOT_FOUND;
  if (status.mode & NUVStatDirectoryBit) return E_INVALIDARG;
  // The id is built on the resolved path, not on name, so a logical path and the physical path it
  // stands for give ids of the same file. A given type wins over the extension: "/data/a.prt" with
  // an empty type gives "prt", with type "asm" it gives "asm".
  id = new NUVIDocId(physical, type.IsEmpty() ? NUVFmuServices::GetFileExtension(physical) : type);
  return S_OK;
}

HRESULT NUVFmuGetDocIdFromName(NUVFmuDocEnv* environment, const NUVUnicodeString& name,
                               const NUVUnicodeString& type, NUVIDocId*& id) {
  id = nullptr;
  // The static_cast below checks nothing itself, so this class test has to come first.
  if (!NUVIsOfClass(environment, NUVFmuFileDocEnv::MetaObject())) return E_NOINTERFACE;
  return static_cast<NUVFmuFileDocEnv*>(environment)->GetDocIdFromName(name, type, id);
}

// ---- its factory ----------------------------------------------------------------------------------

NUVFmuFileDocEnvFactory::NUVFmuFileDocEnvFactory() = default;
NUVFmuFileDocEnvFactory::~NUVFmuFileDocEnvFactory() = default;

const NUVMetaClass* NUVFmuFileDocEnvFactory::MetaObject() {
  static const NUVMetaClass* meta = [] {
    NUVMetaClass* m =
        fct_RetrieveMetaObject("NUVFmuFileDocEnvFactory", NUVMetaClass::Extension, NUVExtensionAdapter::MetaObject(),
                               "NUVFmuDocEnvManager", "System", sizeof(NUVFmuFileDocEnvFactory));
    // The constructor is set inside the static's initialiser, so no caller gets this metaclass
    // from MetaObject without it.
    m->SetConstructor([]() -> NUVBaseUnknown* { return new NUVFmuFileDocEnvFactory; });
    return m;
  }();
  return meta;
}

const NUVMetaClass* NUVFmuFileDocEnvFactory::GetMetaObject() const { return MetaObject(); }

bool NUVFmuFileDocEnvFactory::HandlesEnvironment(const NUVUnicodeString& name) {
  // The qualified name is the text constant "File", not the environment class of the same name.
  return name == NUVUnicodeString(NUVFmu::NUVFmuFileDocEnv);
}

// The name is ignored and a "File" environment is made for any, so callers ask HandlesEnvironment
// first.
NUVIFmuDocEnv* NUVFmuFileDocEnvFactory::CreateEnvironment(const NUVUnicodeString&) {
  NUVIFmuDocEnv* environment = nullptr;
  NUVHandOut(new NUVFmuFileDocEnv, IID_NUVIFmuDocEnv, environment);
  return environment;
}

namespace {

NUVBaseUnknown* CreateTIENUVIFmuDocEnvNUVFmuFileDocEnv(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDocEnv<NUVFmuFileDocEnv>>(object, outer);
}

NUVBaseUnknown* CreateBOANUVIFmuFileDocEnvFactoryNUVFmuFileDocEnvFactory(NUVBaseUnknown* object,
                                                                         NUVBaseUnknown* outer) {
  return ToCreateBOA(object, outer, NUVFmuFileDocEnvFactory::MetaObject(), IID_NUVIFmuFileDocEnvFactory, nullptr);
}

// Initialising this constant is what fills the dictionary when the library loads; its value
// carries no information. Both MetaObject functions build their metaclass on demand, so the
// entries don't depend on another static having been set up earlier.
const bool registered = [] {
  NUVFillDictionary(NUVFmuFileDocEnv::MetaObject(), NUVIFmuDocEnv::MetaObject(),
                    CreateTIENUVIFmuDocEnvNUVFmuFileDocEnv, nullptr, 1);
  NUVFillDictionary(NUVFmuFileDocEnvFactory::MetaObject(), NUVIFmuFileDocEnvFactory::MetaObject(),
                    CreateBOANUVIFmuFileDocEnvFactoryNUVFmuFileDocEnvFactory, nullptr, 1);
  return true;
}();

}  // namespace
