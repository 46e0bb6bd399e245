// NUVDLNameRegistry.cpp
// The registry's paths and lookups: every answer comes from the stores as last adopted (see
// NUVDLNameRegistryAdoption.cpp), brought up to date first.
#include "NUVDLNameRegistry.h"

#include "NUVDLNameRegistryState.h"
#include "NUVEnv.h"
#include "NUVRelease.h"

using namespace nuvregistry;

// ---- paths -------------------------------------------------------------------------------------

std::string NUVDLNameStorePath() {
  if (const char* s = NUVGetEnv("NUV_DLNAME_STORE"); s && *s) return s;
  return NUVHomeFolder() + "/dlnames";
}

std::string NUVDLNameReferenceStorePath() {
  const char* r = NUVGetEnv("NUVReferenceSettingPath");
  if (!r || !*r) return std::string();
  std::string folder = r;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/dlnames";
}

std::string NUVDLNameStoreProblem(HRESULT* code) {
  const HRESULT h = Ensure();
  if (code) *code = SUCCEEDED(h) ? S_OK : h;
  if (SUCCEEDED(h)) return std::string();
  return State().lastFailure;
}

std::string NUVDLNameLastFailure() { return State().lastFailure; }

// ---- reading -----------------------------------------------------------------------------------

HRESULT NUVGetDLNameList(const NUVUnicodeString*, const NUVUnicodeString*, unsigned int& count,
                         NUVUnicodeString**& names) {
  Observe("NUVGetDLNameList");
  count = 0;
  names = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  std::vector<NUVUnicodeString> all;
  all.reserve(r.workspace.table.Size() + r.reference.table.Size());
  auto a = r.workspace.table.All().begin(), ae = r.workspace.table.All().end();
  auto b = r.reference.table.All().begin(), be = r.reference.table.All().end();
  while (a != ae || b != be) {
    if (b == be || (a != ae && a->first < b->first)) all.push_back((a++)->first);
    else if (a == ae || b->first < a->first) all.push_back((b++)->first);
    else { all.push_back(a->first); ++a; ++b; }
  }
  HandOut(all, count, names);
  return Succeed();
}

HRESULT NUVGetDLNameCount(unsigned int& count) {
  Observe("NUVGetDLNameCount");
  count = 0;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  std::size_t all = r.workspace.table.Size();
  for (const auto& [name, d] : r.reference.table.All())
    if (!r.workspace.table.Find(name)) ++all;
  count = static_cast<unsigned int>(all);
  return Succeed();
}

HRESULT NUVGetDLNameSubList(const NUVUnicodeString* parent, unsigned int& count, NUVUnicodeString**& names) {
  Observe("NUVGetDLNameSubList");
  count = 0;
  names = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  NUVUnicodeString p = parent ? *parent : NUVUnicodeString();
  if (!p.IsEmpty() && !Lookup(r.workspace.table, r.reference.table, p))
    return Fail(E_FAIL, Quoted(p) + " is not a DLName");
  HandOut(ChildrenOf(r.workspace.table, r.reference.table, p), count, names);
  return Succeed();
}

namespace {
HRESULT Definition(const NUVUnicodeString& name, const NUVDLNameDefinition*& d, char* lock = nullptr) {
  d = nullptr;
  HRESULT h = Ensure();
  if (FAILED(h)) return h;
  const Registry& r = State();
  Found f = Lookup(r.workspace.table, r.reference.table, name);
  if (!f) return Fail(E_FAIL, name.IsEmpty() ? std::string("no DLName given") : Quoted(name) + " is not a DLName");
  d = f.def;
  if (lock) *lock = f.lock;
  return Succeed();
}
}  // namespace

HRESULT NUVGetDLName(const NUVUnicodeString& name, NUVUnicodeString*& folder) {
  Observe("NUVGetDLName");
  folder = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  folder = NUVNewString(d->Folder());
  return S_OK;
}

HRESULT NUVGetDLNameMulti(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                          NUVUnicodeString*& windowsFolder) {
  Observe("NUVGetDLNameMulti");
  unixFolder = windowsFolder = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  unixFolder = NUVNewString(d->unixFolder);
  windowsFolder = NUVNewString(d->windowsFolder);
  return S_OK;
}

HRESULT NUVGetDLNameMultiEx(const NUVUnicodeString& name, NUVUnicodeString*& unixFolder,
                            NUVUnicodeString*& windowsFolder, NUVUnicodeString*& parent) {
  Observe("NUVGetDLNameMultiEx");
  unixFolder = windowsFolder = parent = nullptr;
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(name, d);
  if (FAILED(h)) return h;
  unixFolder = NUVNewString(d->unixFolder);
  windowsFolder = NUVNewString(d->windowsFolder);
  parent = NUVNewString(d->parent);
  return S_OK;
}

HRESULT NUVGetLockDLName(const NUVUnicodeString& name, char& lock) {
  Observe("NUVGetLockDLName");
  const NUVDLNameDefinition* d = nullptr;
  char found = 'V';
  HRESULT h = Definition(name, d, &found);
  if (FAILED(h)) return h;
  lock = found;
  return S_OK;
}

HRESULT NUVGetDLNameExp(const NUVUnicodeString& expression, NUVUnicodeString*& path, NUVUnicodeString*& name, int) {
  Observe("NUVGetDLNameExp");
  path = name = nullptr;
  NUVUnicodeString e = expression;
  const NUVUnicodeString scheme("dlname://");
  if (e.SearchSubString(scheme) == 0) e = e.SubString(scheme.GetLengthInChar(), e.GetLengthInChar());
  int cut = -1;
  for (int i = 0; i < e.GetLengthInChar(); ++i)
    if (e[i] == u'/' || e[i] == u'\\') { cut = i; break; }
  NUVUnicodeString dlname = cut < 0 ? e : e.SubString(0, cut);
  NUVUnicodeString rest = cut < 0 ? NUVUnicodeString() : e.SubString(cut + 1, e.GetLengthInChar());
  const NUVDLNameDefinition* d = nullptr;
  HRESULT h = Definition(dlname, d);
  if (FAILED(h)) return h;
  const NUVUnicodeString& folder = d->Folder();
  if (folder.IsEmpty() && !rest.IsEmpty())  // never a path relative to the current folder
    return Fail(E_FAIL, Quoted(dlname) + " has no folder on this platform");
  // A path below a DLName stays in its folder: no component may climb out of it.
  for (int start = 0; start <= rest.GetLengthInChar();) {
    int end = start;
    while (end < rest.GetLengthInChar() && rest[end] != u'/' && rest[end] != u'\\') ++end;
    const NUVUnicodeString part = rest.SubString(start, end - start);
    if (part == NUVUnicodeString(".") || part == NUVUnicodeString(".."))
      return Fail(NUV_E_INVALID_NAME, "the path " + Quoted(rest) + " below " + Quoted(dlname) +
                                          " holds \"" + part.ConvertToChar() + "\": a path below a DLName stays in its folder");
    start = end + 1;
  }
  NUVUnicodeString full;
  NUVMakePath(folder, rest, full);
  path = NUVNewString(full);
  name = NUVNewString(dlname);
  return S_OK;
}

HRESULT NUVDLNameSnapshot(std::vector<NUVDLNameView>& all) {
  Observe("NUVDLNameSnapshot");
  all.clear();
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  HRESULT h = NUVGetDLNameList(nullptr, nullptr, count, names);  // brings the state up to date once
  if (FAILED(h)) return h;
  const Registry& r = State();
  all.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    Found f = Lookup(r.workspace.table, r.reference.table, *names[i]);
    if (!f) continue;
    all.push_back({f.def->name, f.def->unixFolder, f.def->windowsFolder, f.def->parent, f.lock});
  }
  return Succeed();
}

bool NUVDLNameIsKnown(const NUVUnicodeString& name) {
  Observe("NUVDLNameIsKnown");
  if (name.IsEmpty() || FAILED(Ensure())) return false;
  const Registry& r = State();
  return static_cast<bool>(Lookup(r.workspace.table, r.reference.table, name));
}
