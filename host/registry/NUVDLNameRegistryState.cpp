// NUVDLNameRegistryState.cpp
// The registry's state in this process, how its failures are told, and the view the callers see: the
// reference level over the workspace.
#include "NUVDLNameRegistryState.h"

#include <set>

#include "NUVRelease.h"
#include "NUVSettingRepository.h"

namespace nuvregistry {

Registry& State() {
  // Never destroyed: a process that ends does not free a store's definitions one by one (a store of
  // 100,000 DLNames took longer to free than to change).
  static Registry* registry = new Registry;
  return *registry;
}

std::string Quoted(const NUVUnicodeString& s) {
  std::string quoted(1, '"');
  quoted += NUVDLNameEscapeField(s);
  quoted += '"';
  return quoted;
}

HRESULT Fail(HRESULT code, std::string why) {
  State().lastFailure = std::move(why);
  return code;
}

HRESULT Succeed() {
  State().lastFailure.clear();
  return S_OK;
}

const char* Describe(HRESULT h) {
  switch (h) {
    case NUV_E_PATH_NOT_FOUND: return "a part of the path does not exist";
    case NUV_E_ACCESS_DENIED: return "access denied";
    case NUV_E_DISK_FULL: return "disk full";
    case NUV_E_NAME_USED_BY_FILE: return "a file is in the way";
    case NUV_E_INVALID_NAME: return "invalid path name";
    case NUV_E_WRITE_FAULT: return "write error";
    case E_OUTOFMEMORY: return "out of memory";
    default: return "failed";
  }
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}


// What path names when it is no regular file, for messages.
const char* KindName(NUVFileKind kind) {
  switch (kind) {
    case NUVFileKind::Directory: return "a folder";
    case NUVFileKind::Pipe: return "a named pipe";
    case NUVFileKind::Socket: return "a socket";
    case NUVFileKind::Device: return "a device";
    default: return "not a regular file";
  }
}


bool IsAdministrator() {
  char mode = 'u';
  NUVSettingRepository::GetMode(mode);
  return mode != 'u' && mode != 'U';
}

// A locked reference definition wins; else the workspace's; else an unlocked reference definition.
Found Lookup(const NUVDLNameTable& ws, const NUVDLNameTable& ref, const NUVUnicodeString& name) {
  const NUVDLNameDefinition* r = ref.IsEmpty() ? nullptr : ref.Find(name);
  if (r && r->lock == 'O') return {r, true, 'R'};
  if (const NUVDLNameDefinition* w = ws.Find(name)) return {w, false, w->lock == 'O' ? 'O' : 'V'};
  if (r) return {r, true, 'V'};
  return {};
}

std::vector<NUVUnicodeString> ChildrenOf(const NUVDLNameTable& ws, const NUVDLNameTable& ref,
                                         const NUVUnicodeString& parent) {
  std::vector<NUVUnicodeString> out;
  const NUVDLNameTable::Names* a = ws.Children(parent);
  const NUVDLNameTable::Names* b = ref.IsEmpty() ? nullptr : ref.Children(parent);
  if (!b) {
    if (a) out.assign(a->begin(), a->end());
    if (ref.IsEmpty()) return out;
  } else {
    std::set<NUVUnicodeString> both(b->begin(), b->end());
    if (a) both.insert(a->begin(), a->end());
    out.assign(both.begin(), both.end());
  }
  std::vector<NUVUnicodeString> kept;
  kept.reserve(out.size());
  for (auto& c : out) {
    Found f = Lookup(ws, ref, c);
    if (f && f.def->parent == parent) kept.push_back(std::move(c));
  }
  return kept;
}

namespace {

// The test seam (see NUVDLNameSetCallObserver).
struct Seam {
  NUVDLNameCallObserver observer = nullptr;
  void* data = nullptr;
  unsigned long long namesHandedOut = 0;
};

Seam& TheSeam() {
  static Seam seam;
  return seam;
}

}  // namespace

void HandOut(const std::vector<NUVUnicodeString>& list, unsigned int& count, NUVUnicodeString**& names) {
  count = static_cast<unsigned int>(list.size());
  TheSeam().namesHandedOut += count;
  names = NUVNewStringArray(count);
  for (unsigned int i = 0; i < count; ++i) names[i] = NUVNewString(list[i]);
}

void Observe(const char* call) {
  const Seam& seam = TheSeam();
  if (seam.observer) seam.observer(call, seam.data);
}

}  // namespace nuvregistry

// ---- test seam ---------------------------------------------------------------------------------

void NUVDLNameSetCallObserver(NUVDLNameCallObserver observer, void* data) {
  nuvregistry::TheSeam().observer = observer;
  nuvregistry::TheSeam().data = data;
}

unsigned long long NUVDLNameNamesHandedOut() { return nuvregistry::TheSeam().namesHandedOut; }
