// Paths and file names as the file menu reads them: folder, name, extension, and where they lie.
#include <gtest/gtest.h>

#include "NUVDlgServices.h"
#include "NUVFmuPath.h"
#include "NUVFmuServices.h"
#include "NUVObjectModelerServices.h"

namespace {

// Checks how a path is split into folder, bare name and extension. The rows of the table go
// through the path class and through three separate extension helpers, which must all agree. The
// last separator of either kind is found first and only a dot behind it counts, so a dotted folder
// lends no extension to its file. The later tests cover upper case, putting a path together again,
// and two functions that answer in positions or keep the extension with the name.
struct PathCase {
  const char* path;
  const char* location;
  const char* name;
  const char* extension;
};

class FmuPathParts : public ::testing::TestWithParam<PathCase> {};

}  // namespace

// For mixed\dir/last\a.b.txt the last separator is the backslash before a, which leaves
// mixed\dir/last as the folder; the last dot then parts a.b from txt.
TEST_P(FmuPathParts, SplitsAtTheLastSeparatorAndTheLastDot) {
  const PathCase& c = GetParam();
  NUVFmuPath path(c.path);
  EXPECT_EQ(path.GetDocLocation().ConvertToChar(), c.location) << c.path;
  EXPECT_EQ(path.GetDocName().ConvertToChar(), c.name) << c.path;
  EXPECT_EQ(path.GetDocExtension().ConvertToChar(), c.extension) << c.path;
  // The object modeler's helpers read the same extension.
  EXPECT_EQ(GetFileExtensionName(c.path).ConvertToChar(), c.extension) << c.path;
  EXPECT_EQ(NUVDlgServices::GetFileExtensionName(c.path).ConvertToChar(), c.extension) << c.path;
  EXPECT_EQ(NUVFmuServices::GetFileExtension(c.path).ConvertToChar(), c.extension) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Cases, FmuPathParts, ::testing::Values(
    PathCase{"bracket.prt", "", "bracket", "prt"},             // no folder
    PathCase{"readme", "", "readme", ""},                      // no extension
    PathCase{"PROJ/sub/Bracket.PrT", "PROJ/sub", "Bracket", "PrT"},  // case kept
    PathCase{"C:\\data\\plan.drw", "C:\\data", "plan", "drw"}, // backslash
    PathCase{"mixed\\dir/last\\a.b.txt", "mixed\\dir/last", "a.b", "txt"},
    PathCase{"folder.d/readme", "folder.d", "readme", ""},     // a dot in the folder is not an extension
    PathCase{"folder.d\\readme", "folder.d", "readme", ""},
    PathCase{"/a.prt", "/", "a", "prt"},                       // a root keeps its separator
    PathCase{"C:\\a.prt", "C:\\", "a", "prt"},
    PathCase{"name.", "", "name", ""},
    PathCase{"PROJ/", "PROJ", "", ""},
    PathCase{"", "", "", ""}));

TEST(FmuPath, UpperCasePathIsTheWholeTextInUpperCase) {
  EXPECT_EQ(NUVFmuPath("Proj/bracket.prt").GetUpperCasePath().ConvertToChar(), "PROJ/BRACKET.PRT");
  // The accented letter takes two bytes in UTF-8, so this fails if only ASCII letters are raised.
  EXPECT_EQ(NUVFmuPath("\xC3\xA9t\xC3\xA9.txt").GetUpperCasePath().ConvertToChar(), "\xC3\x89T\xC3\x89.TXT");
}

TEST(FmuPath, APrintablePathComposesBackFromItsParts) {
  for (const char* printable : {"PROJ/bracket.prt", "SUB/plan.v2.drw"}) {
    NUVFmuPath path(printable);
    // Splitting drops one separator and one dot, and both are put back here. This holds for paths
    // with an extension and a plain folder; "/a.prt" keeps its root separator and would come back
    // as "//a.prt".
    NUVUnicodeString composed = path.GetDocLocation() + "/" + path.GetDocName() + "." + path.GetDocExtension();
    EXPECT_EQ(composed.ConvertToChar(), printable);
  }
}

// In dir.x/a.b.txt the extension starts at index 10 and the bare name at 6 with length 3. A
// trailing dot gives the position just past the end, 9 for "trailing.", with length 0, which
// differs from the -1 for no dot.
TEST(GetFileNamePosExtAndRem, GivesTheExtensionAndTheNameOfTheLastComponent) {
  struct Case { const char* name; int extPos; int extLen; const char* bareName; };
  const Case cases[] = {
      {"a.prt", 2, 3, "a"},
      {"dir.x/a.b.txt", 10, 3, "a.b"},
      {"dir.x\\readme", -1, 0, "readme"},   // no extension: position -1
      {"readme", -1, 0, "readme"},
      {"trailing.", 9, 0, "trailing"},
      {"", -1, 0, ""},
  };
  for (const Case& c : cases) {
    // No row expects 99, so an output that was not written shows up.
    int pos = 99, len = 99, start = 99, nameLen = 99;
    EXPECT_EQ(GetFileNamePosExtAndRem(c.name, pos, len, start, nameLen), S_OK) << c.name;
    EXPECT_EQ(pos, c.extPos) << c.name;
    EXPECT_EQ(len, c.extLen) << c.name;
    EXPECT_EQ(NUVUnicodeString(c.name).SubString(start, nameLen).ConvertToChar(), c.bareName) << c.name;
    // A position of -1 cannot be cut from the text. For "trailing." the cut at 9 is empty, as is
    // the extension.
    if (pos >= 0) {
      EXPECT_EQ(NUVUnicodeString(c.name).SubString(pos, len), GetFileExtensionName(c.name)) << c.name;
    }
  }
}

TEST(ExploseUnicodeName, SplitsAFullNameIntoFileNameAndFolder) {
  struct Case { const char* full; const char* name; const char* folder; };
  const Case cases[] = {
      {"dlname://PROJ/bracket.prt", "bracket.prt", "dlname://PROJ"},
      {"/home/user/plan.drw", "plan.drw", "/home/user"},
      {"D:\\work\\a.txt", "a.txt", "D:\\work"},
      {"/a.prt", "a.prt", "/"},
      {"Part1.prt", "Part1.prt", ""},
  };
  for (const Case& c : cases) {
    // The old text shows that both outputs are replaced, even when the folder is empty as for
    // Part1.prt.
    NUVUnicodeString name("stale"), folder("stale");
    EXPECT_EQ(ExploseUnicodeName(c.full, name, folder), S_OK) << c.full;
    EXPECT_EQ(name.ConvertToChar(), c.name) << c.full;
    EXPECT_EQ(folder.ConvertToChar(), c.folder) << c.full;
  }
  NUVUnicodeString name("stale"), folder("stale");
  // An empty full name is an error, and it still clears both outputs.
  EXPECT_EQ(ExploseUnicodeName("", name, folder), E_INVALIDARG);
  EXPECT_TRUE(name.IsEmpty() && folder.IsEmpty());
}
