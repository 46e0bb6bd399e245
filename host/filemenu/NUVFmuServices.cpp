// NUVFmuServices.cpp
#include "NUVFmuServices.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NUVIDocId.h"
#include "NUVDocument.h"
#include "NUVDocumentTypes.h"
#include "NUVFmuSort.h"
#include "NUVFmuStateFile.h"
#include "NUVObjectModelerServices.h"

namespace {

// Turns document types into the rows and patterns of file dialogs, and remembers a current
// directory per environment. The type services start from the NUVDocumentTypes table, compare
// extensions without regard to letter case, and fill parallel lists in which the same index means
// the same row. The directory services share one state file object, created on first use, and
// differ only in the key they pass to it.
NUVFmuStateFile& StateFile() {
  static NUVFmuStateFile file("filemenu-state");
  return file;
}

// The prefix keeps these entries apart from other keys in the same file; environment "Part" gives
// "current-directory.Part".
std::string CurrentDirectoryKey(const NUVString& environment) { return "current-directory." + environment.Str(); }

bool ContainsIgnoringCase(const NUVListValNUVUnicodeString& list, const NUVUnicodeString& text) {
  NUVUnicodeString lower = text.Lowered();
  for (const auto& item : list)
    if (item.Lowered() == lower) return true;
  return false;
}

struct FilterRow {
  NUVUnicodeString label;
  NUVUnicodeString pattern;
};

}  // namespace

HRESULT NUVFmuServices::ListAvailableExtensions(NUVListValNUVUnicodeString& extensions, int) {
  extensions.RemoveAll();
  // Two types may share an extension, or spell it in different case; the first spelling met is the
  // one kept.
  for (const auto& type : NUVDocumentTypes::All())
    for (const auto& e : type.extensions)
      if (!ContainsIgnoringCase(extensions, e)) extensions.Append(e);
  return S_OK;
}

int NUVFmuServices::ComputeDefaultFilters(const NUVListValNUVUnicodeString& extensions,
                                          NUVListValNUVUnicodeString& labels, NUVListValNUVUnicodeString& patterns,
                                          int allFiles) {
  labels.RemoveAll();
  patterns.RemoveAll();
  // Each type once, with those of its extensions that were asked for, in the type's order.
  std::vector<const NUVDocumentType*> types;
  // This map is ordered by pointer, which says nothing about the request, so the types vector
  // records the order in which types were first met.
  std::map<const NUVDocumentType*, NUVListValNUVUnicodeString> chosen;
  NUVListValNUVUnicodeString unknown;
  for (const auto& e : extensions) {
    if (e.IsEmpty()) continue;
    const NUVDocumentType* type = NUVDocumentTypes::FindByExtension(e);
    if (!type) {
      // Extensions of no known type are also listed once, in the spelling that came first.
      if (!ContainsIgnoringCase(unknown, e)) unknown.Append(e);
      continue;
    }
    // This test must come before chosen[type] below, because operator[] creates the entry and the
    // type would then never be added to types.
    if (!chosen.count(type)) types.push_back(type);
    NUVListValNUVUnicodeString& list = chosen[type];
    // The type's own spelling is collected, not the caller's, so a request for "PRT" yields "prt"
    // when the type spells it that way.
    for (const auto& own : type->extensions)
      if (own.Lowered() == e.Lowered() && !list.Contains(own)) list.Append(own);
  }
  std::vector<FilterRow> rows;
  for (const NUVDocumentType* type : types) {
    // A temporary type holding only the requested extensions lets GetLabel and GetPattern build
    // the row. Walking type->extensions restores the type's order: a request for "step" then "stp"
    // on a type listing "stp", "step" gives "*.stp;*.step".
    NUVDocumentType shown{type->name, NUVListValNUVUnicodeString(), NUVListValNUVUnicodeString()};
    for (const auto& own : type->extensions)
      if (chosen[type].Contains(own)) shown.extensions.Append(own);
    rows.push_back({shown.GetLabel(), shown.GetPattern()});
  }
  for (const auto& e : unknown) {
    NUVUnicodeString pattern = NUVUnicodeString("*.") + e;
    rows.push_back({e + " file (" + pattern + ")", pattern});
  }
  // Sorting whole rows keeps each label with its pattern. "All Files" is appended to the output
  // separately, so it stays first whatever the other labels are.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const FilterRow& a, const FilterRow& b) { return SortAlphabetically(a.label, b.label) < 0; });
  if (allFiles == 1) {
    labels.Append("All Files (*.*)");
    patterns.Append("*.*");
  }
  for (const auto& row : rows) {
    labels.Append(row.label);
    patterns.Append(row.pattern);
  }
  return patterns.Size();
}

NUVUnicodeString NUVFmuServices::GetExtensionFromFilter(const NUVUnicodeString& pattern) {
  int semicolon = pattern.SearchChar(u';');
  // Only the first alternative counts: "*.stp;*.step" is cut at the semicolon to "*.stp", and the
  // tail after its last dot is "stp".
  NUVUnicodeString first = (semicolon < 0 ? pattern : pattern.SubString(0, semicolon)).Trimmed();
  // The characters after the pattern's last "." (or the whole pattern without one), "*" removed.
  int dot = first.SearchLastChar(u'.');
  NUVUnicodeString tail = dot < 0 ? first : first.SubString(dot + 1, first.GetLengthInChar() - dot - 1);
  NUVUnicodeString extension;
  for (char16_t c : tail.Units()) {
    if (c == u'?') return NUVUnicodeString();   // stands for several extensions
    if (c != u'*') extension.Append(c);
  }
  // For "*.p*" the loop leaves "p", a fragment rather than an extension, so the answer is empty.
  // For "*.*" the tail is "*" and extension is already empty.
  if (tail.SearchChar(u'*') >= 0 && !extension.IsEmpty()) return NUVUnicodeString();  // "*.p*"
  return extension;
}

NUVUnicodeString NUVFmuServices::GetFileExtension(const NUVUnicodeString& name) { return GetFileExtensionName(name); }

HRESULT NUVFmuServices::GetDocNameAndPath(const NUVIDocId* id, NUVUnicodeString& name, NUVUnicodeString& folder) {
  name.Reset();
  folder.Reset();
  if (!id) return E_INVALIDARG;
  return ExploseUnicodeName(id->GetLocation(), name, folder);
}

HRESULT NUVFmuServices::GetExpTypMngrFormats(const NUVDocument* document, NUVListValNUVUnicodeString& labels,
                                             NUVListValNUVUnicodeString& formats) {
  labels.RemoveAll();
  formats.RemoveAll();
  if (!document) return E_INVALIDARG;
  GetExpTypMngrFormats(document->GetType(), labels, formats);
  return S_OK;
}

void NUVFmuServices::GetExpTypMngrFormats(const NUVDocumentType& documentType, NUVListValNUVUnicodeString& labels,
                                          NUVListValNUVUnicodeString& formats) {
  labels.RemoveAll();
  formats.RemoveAll();
  for (const auto& format : documentType.saveAsFormats) {
    // Label and format are appended together or not at all, which keeps the two lists the same
    // length.
    if (formats.Contains(format)) continue;
    const NUVDocumentType* type = NUVDocumentTypes::FindByExtension(format);
    NUVUnicodeString pattern = NUVUnicodeString("*.") + format;
    labels.Append(type ? type->name + " (" + pattern + ")" : format + " file (" + pattern + ")");
    formats.Append(format);
  }
}

HRESULT NUVFmuServices::GetSaveAsFormats(const NUVDocument* document, const NUVListValNUVUnicodeString& formats,
                                         NUVListValNUVUnicodeString& patterns) {
  patterns.RemoveAll();
  if (!document) return E_INVALIDARG;
  GetSaveAsFormats(document->GetType(), formats, patterns);
  return S_OK;
}

void NUVFmuServices::GetSaveAsFormats(const NUVDocumentType& documentType, const NUVListValNUVUnicodeString& formats,
                                      NUVListValNUVUnicodeString& patterns) {
  patterns.RemoveAll();
  const NUVListValNUVUnicodeString& allowed = documentType.saveAsFormats;
  for (const auto& format : formats) {
    // Case is ignored when matching, but the pattern keeps the caller's spelling: "PRT" gives
    // "*.PRT", and a later "prt" adds nothing.
    if (!ContainsIgnoringCase(allowed, format)) continue;
    NUVUnicodeString pattern = NUVUnicodeString("*.") + format;
    if (!ContainsIgnoringCase(patterns, pattern)) patterns.Append(pattern);
  }
}

NUVUnicodeString NUVFmuServices::GetFmuCurrentDLName(const NUVString& environment) {
  NUVUnicodeString value;
  if (environment.IsEmpty()) return value;
  // Read empties value when the key is absent, so its result need not be checked here.
  StateFile().Read(CurrentDirectoryKey(environment), value);
  return value;
}

HRESULT NUVFmuServices::SetFmuCurrentDirectory(const NUVUnicodeString& directory, const NUVString& environment) {
  if (environment.IsEmpty()) return E_INVALIDARG;
  // An absent optional tells Update to erase the key, so an empty directory leaves no entry behind
  // instead of storing an empty text.
  std::optional<NUVUnicodeString> value;
  if (!directory.IsEmpty()) value = directory;
  return StateFile().Update({{CurrentDirectoryKey(environment), value}});
}
