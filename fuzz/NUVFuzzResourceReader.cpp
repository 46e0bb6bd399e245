// NUVFuzzResourceReader.cpp
// The resource file and message catalog readers on any file content: reading, finding every key and
// building every message with parameters never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "NUVMsgCatalog.h"
#include "NUVResourceFiles.h"

namespace {

// A private resource folder, searched first.
const std::string& Folder() {
  static const std::string folder = [] {
    char templ[] = "/tmp/nuvfuzz-resources-XXXXXX";
    const char* made = ::mkdtemp(templ);
    std::string f = made ? made : "/tmp";
    ::setenv("NUV_RESOURCE_PATH", f.c_str(), 1);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string folder = Folder();
  const NUVUnicodeString parameters[] = {NUVUnicodeString("one"), NUVUnicodeString("two"), NUVUnicodeString("")};
  for (const char* extension : {NUVResourceFiles::ResourceExtension, NUVResourceFiles::CatalogExtension}) {
    const std::string name = std::string("Fuzz") + extension;
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");  // no safe write: no flush per input
    if (!file) return 0;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    NUVResourceFiles::Flush();
    for (const std::string& key : NUVResourceFiles::Keys(name)) {
      NUVUnicodeString text;
      if (!NUVResourceFiles::Find(name, key, text)) __builtin_trap();  // every key listed is found
      NUVResourceFiles::ReplaceParameters(text, parameters, 3);
      NUVMsgCatalog::BuildMessage("Fuzz", key.c_str(), parameters, 2, "default");
    }
  }
  return 0;
}
