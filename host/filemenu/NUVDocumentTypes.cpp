// NUVDocumentTypes.cpp
#include "NUVDocumentTypes.h"

namespace {

// Keeps one table of document kinds and answers lookups in it by name or by extension, along with
// the label and wildcard text of a kind. The table is built on the first call of All and lives
// until the process ends, so the pointers the lookups return stay valid and are not the caller's
// to delete.
NUVListValNUVUnicodeString Texts(std::initializer_list<const char*> items) {
  NUVListValNUVUnicodeString list;
  for (const char* item : items) list.Append(NUVUnicodeString(item));
  return list;
}

NUVUnicodeString Patterns(const NUVListValNUVUnicodeString& extensions) {
  NUVUnicodeString text;
  // The list counts from 1. For "stp" and "step" the result is "*.stp;*.step".
  for (int i = 1; i <= extensions.Size(); ++i) {
    if (i > 1) text.Append(u';');
    text += NUVUnicodeString("*.") + extensions[i];
  }
  return text;
}

}  // namespace

NUVUnicodeString NUVDocumentType::GetLabel() const { return name + " (" + Patterns(extensions) + ")"; }

NUVUnicodeString NUVDocumentType::GetPattern() const { return Patterns(extensions); }

const std::vector<NUVDocumentType>& NUVDocumentTypes::All() {
  static const std::vector<NUVDocumentType> types = {
      {"Part", Texts({"prt"}), Texts({"prt", "stp", "stl"})},
      {"Product", Texts({"asm"}), Texts({"asm", "stp"})},
      {"Drawing", Texts({"drw"}), Texts({"drw", "pdf"})},
      {"Exchange", Texts({"stp", "step"}), Texts({"stp"})},
      {"Mesh", Texts({"stl"}), Texts({"stl"})},
      {"Document", Texts({"pdf"}), Texts({"pdf"})},
      {"Text", Texts({"txt"}), Texts({"txt"})},
  };
  return types;
}

const NUVDocumentType* NUVDocumentTypes::FindByName(const NUVUnicodeString& name) {
  for (const auto& type : All())
    if (type.name == name) return &type;
  return nullptr;
}

const NUVDocumentType* NUVDocumentTypes::FindByExtension(const NUVUnicodeString& extension) {
  if (extension.IsEmpty()) return nullptr;
  NUVUnicodeString lower = extension.Lowered();
  // Only the storage extensions are compared, not the save formats: "STP" finds Exchange, although
  // Part can also be saved as stp.
  for (const auto& type : All())
    for (const auto& e : type.extensions)
      if (e.Lowered() == lower) return &type;
  return nullptr;
}
