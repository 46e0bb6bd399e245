// NUVDLNameRegistryImportExport.cpp
// The definitions written to an export file and read from an import file.
#include "NUVDLNameRegistryState.h"

#include <cstring>

#include "NUVRelease.h"

using namespace nuvregistry;

// ---- export and import -------------------------------------------------------------------------

HRESULT NUVSysExportDLNames(unsigned int descriptor, unsigned int& count) {
  Observe("NUVSysExportDLNames");
  count = 0;
  if (FAILED(Ensure())) return E_FAIL;
  const Registry& r = State();
  const NUVDLNameTable& ws = r.workspace.table;
  const NUVDLNameTable& ref = r.reference.table;

  // Every root with its sub-DLNames below it, depth first; then what no root reaches (a damaged store).
  std::vector<NUVUnicodeString> order;
  std::unordered_set<NUVUnicodeString> seen;
  std::vector<NUVUnicodeString> stack;
  std::vector<NUVUnicodeString> roots = ChildrenOf(ws, ref, NUVUnicodeString());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    NUVUnicodeString n = std::move(stack.back());
    stack.pop_back();
    if (!seen.insert(n).second) continue;
    order.push_back(n);
    std::vector<NUVUnicodeString> kids = ChildrenOf(ws, ref, n);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  auto addRest = [&](const NUVDLNameTable& t) {
    for (const auto& [name, d] : t.All())
      if (!seen.count(name) && Lookup(ws, ref, name).def == &d && seen.insert(name).second) order.push_back(name);
  };
  addRest(ws);
  addRest(ref);

  auto write = [&](const std::string& line) -> HRESULT {
    HRESULT h = NUVFWrite(descriptor, line.data(), line.size());
    if (SUCCEEDED(h)) return S_OK;
    if (h == NUV_E_DISK_FULL) return Fail(112, "disk full");
    return Fail(h, std::string("cannot write the export file: ") + Describe(h));
  };
  HRESULT h = write(std::string(NUVDLNameExportHeader) + "\n");
  if (h != S_OK) return h;
  for (const auto& name : order) {
    Found f = Lookup(ws, ref, name);
    h = write(NUVDLNameFormatLine(*f.def, f.lock) + "\n");
    if (h != S_OK) return h;
    ++count;
  }
  return Succeed();
}

namespace {
// The number of bytes NUVFGets read into buffer, NUL bytes of the line included. buffer was filled with
// '\n' before the read, and the read stops after the first newline: the first '\n' is either the line's
// own newline (the terminating NUL follows it) or the first byte after the terminating NUL.
std::size_t ReadLength(const char* buffer, std::size_t size) {
  const void* found = std::memchr(buffer, '\n', size);
  if (!found) return size - 1;  // a full buffer without newline
  const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
  if (at + 1 < size && buffer[at + 1] == '\0') return at + 1;
  return at == 0 ? 0 : at - 1;
}
}  // namespace

HRESULT NUVSysImportDLNames(char mode, int, unsigned int descriptor, int, NUVUnicodeString*& names, int*& statuses,
                            unsigned int& count) {
  Observe("NUVSysImportDLNames");
  names = nullptr;
  statuses = nullptr;
  count = 0;

  std::vector<std::string> lines;
  std::string line;
  char buffer[4096];
  HRESULT read = S_OK;
  std::uint64_t total = 0;  // bytes read: no more than a store may hold is read
  for (;;) {
    std::memset(buffer, '\n', sizeof buffer);
    if ((read = NUVFGets(buffer, sizeof buffer, descriptor)) != S_OK) break;
    const std::size_t length = ReadLength(buffer, sizeof buffer);
    if ((total += length) > kStoreSizeLimit) {
      read = NUV_E_FILE_TOO_LARGE;
      break;
    }
    line.append(buffer, length);
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (read == E_INVALIDARG) return Fail(E_INVALIDARG, "the import file is not open");
  if (read == NUV_E_FILE_TOO_LARGE)
    return Fail(NUV_E_FILE_TOO_LARGE, "the import file is larger than 256 MB, more than a store holds; nothing is imported");
  if (!line.empty()) lines.push_back(std::move(line));
  // Editors may begin a UTF-8 file with a byte-order mark: it is no part of the first name.
  if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF")) lines.front().erase(0, 3);

  struct Entry {
    NUVUnicodeString name;
    int status = 0;
    bool parsed = false;
    bool decided = false;
    NUVDLNameDefinition d;
  };
  std::vector<Entry> entries;
  for (auto& l : lines) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (NUVDLNameIsNoDefinitionLine(l)) continue;
    Entry e;
    std::string why;
    if (!NUVDLNameParseFields(l, 3, true, e.d, why)) {
      e.name = NUVUnicodeString::FromUtf8(l);
      e.status = NUV_E_BAD_FORMAT;
    } else if (FAILED(NUVDLNameCheckName(e.d.name, &why))) {
      // A name that breaks the name rules is refused as NUVSetDLNameMultiEx refuses it, under the
      // name field as the file writes it.
      e.name = NUVUnicodeString::FromUtf8(l.substr(0, l.find('\t')));
      e.status = NUV_E_INVALID_NAME;
    } else {
      e.parsed = true;
      e.name = e.d.name;
    }
    entries.push_back(std::move(e));
  }
  std::vector<std::string>().swap(lines);  // read: the entries hold what they said

  const bool overwrite = mode != 'u';
  const bool admin = mode != 'u' && mode != 'U';
  HRESULT h = S_OK;
  bool any = false;
  for (const auto& e : entries) any = any || e.parsed;
  if (any) {
    h = Transact(true, [&](Change& c) {
      c.admin = admin;
      for (auto& e : entries) {
        if (!e.parsed) continue;
        e.decided = true;
        Found f = c.Get(e.d.name);
        if (f && !overwrite) { e.status = 1; continue; }
        HRESULT one = CheckFolders(e.d.unixFolder, e.d.windowsFolder);
        if (SUCCEEDED(one)) one = Define(c, std::move(e.d), LockFrom::Given);  // the entry keeps its name alone
        e.status = FAILED(one) ? one : (f ? 1 : 0);
      }
      return S_OK;
    });
    if (FAILED(h)) {
      for (auto& e : entries)
        if (e.parsed && (!e.decided || e.status == 0 || (e.status == 1 && overwrite))) e.status = h;
    }
  }

  count = static_cast<unsigned int>(entries.size());
  names = NUVNewStringValueArray(count);
  statuses = NUVNewIntArray(count);
  for (unsigned int i = 0; i < count; ++i) {
    names[i] = entries[i].name;
    statuses[i] = entries[i].status;
  }
  if (FAILED(h)) return h;
  return Succeed();
}

