// NUVFmuDLNameFilterPatternTest.cpp
// A file-type pattern as the file dialog reads it: the files its listing shows and the extensions
// a Save As name may take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NUVFmuDLNameFilterPattern.h"

namespace {

struct PatternCase {
  const char* pattern;
  const char* file;
  bool listed;
  std::vector<std::string> extensions;
};

class FilterPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FilterPattern, ListsTheFilesOfItsTypesAndNamesTheirExtensions) {
  const PatternCase& c = GetParam();
  const NUVFmuDLNameFilterPattern pattern(c.pattern);
  EXPECT_EQ(pattern.Accepts(c.file), c.listed) << c.pattern << " / " << c.file;
  std::vector<std::string> extensions;
  for (const NUVUnicodeString& e : pattern.GetExtensions()) extensions.push_back(e.ConvertToChar());
  EXPECT_EQ(extensions, c.extensions) << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterPattern, ::testing::Values(
    PatternCase{"*.*", "readme", true, {}},
    PatternCase{"*", "readme", true, {}},
    PatternCase{"*.xy", "a.XY", true, {"xy"}},
    PatternCase{"*.xy", "a.xyz", false, {"xy"}},
    PatternCase{"*.xy", "xy", false, {"xy"}},
    PatternCase{"*.x;*.Y", "b.y", true, {"x", "Y"}},
    PatternCase{"*.*;*.x", "c.q", true, {"x"}},
    PatternCase{"part", "a.part", true, {"part"}},
    PatternCase{"", "a.x", false, {}}));

}  // namespace
