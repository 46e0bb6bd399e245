// NUVFuzzMatcher.cpp
// The search pattern matcher against a plain reference matcher: for any pattern and name both agree,
// with case and ignoring it.
// The first byte splits the input into pattern and name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "NUVFmuDLNameToolsMatch.h"

namespace {

// '*' any run, '?' one unit, anything else itself; the whole name; an empty pattern matches nothing.
bool Reference(const std::u16string& p, const std::u16string& n) {
  if (p.empty()) return false;
  std::vector<char> row(n.size() + 1, 0), next(n.size() + 1, 0);
  row[0] = 1;
  for (std::size_t j = 1; j <= n.size(); ++j) row[j] = 0;
  for (char16_t c : p) {
    next.assign(n.size() + 1, 0);
    if (c == u'*') {
      char any = 0;
      for (std::size_t j = 0; j <= n.size(); ++j) next[j] = any = static_cast<char>(any | row[j]);
    } else {
      for (std::size_t j = 1; j <= n.size(); ++j) next[j] = row[j - 1] && (c == u'?' || c == n[j - 1]);
    }
    row.swap(next);
  }
  return row[n.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t split = 1 + data[0] % size;
  const std::string pattern(reinterpret_cast<const char*>(data) + 1, split - 1);
  const std::string name(reinterpret_cast<const char*>(data) + split, size - split);
  const NUVUnicodeString p = NUVUnicodeString::FromUtf8(pattern), n = NUVUnicodeString::FromUtf8(name);
  const NUVFmuDLNameToolsMatch matcher(p);
  const bool matched = matcher.Match(n) == 0;
  if (matched != Reference(p.Units(), n.Units())) __builtin_trap();
  // Ignoring case: the pattern lowered, the name lowered by the matcher itself.
  const NUVUnicodeString lowered = p.Lowered();
  const bool matchedLowered = NUVFmuDLNameToolsMatch(lowered).MatchLowered(n) == 0;
  if (matchedLowered != Reference(lowered.Units(), n.Lowered().Units())) __builtin_trap();
  return 0;
}
