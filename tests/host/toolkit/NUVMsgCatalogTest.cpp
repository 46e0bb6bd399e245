// NUVMsgCatalogTest.cpp
// Message catalogs: texts by catalog and key, parameters, defaults, the search path and damaged lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "NUVFiles.h"
#include "NUVMsgCatalog.h"
#include "NUVResourceFiles.h"
#include "NUVTestSupport.h"

namespace {

// Checks message lookup by writing small catalog files into a temporary workspace and asking for
// texts by catalog name and key. Build passes each request to NUVMsgCatalog::BuildMessage, which
// answers with the catalog's text or the caller's default, with parameters filled in. The tests
// vary where the file lies, what it holds and when it changes. Many use "d" as the default, so
// that answer means the key was not found. The last test needs no workspace and compares the built
// resource folder with the source tree.
class MsgCatalog : public NUVWorkspaceTest {
protected:
  // This is the first folder searched unless a test sets NUV_RESOURCE_PATH itself, so catalogs
  // written here are found without further setup.
  std::string Resources() const { return InHome("resources"); }
  void WriteCatalog(const std::string& folder, const std::string& name, const std::string& content) const {
    nuvtest::WriteFile(folder + "/" + name + ".catalog", content);
  }
  // BuildMessage takes a pointer and a count. The vector is passed by value, so its array lives
  // through the call, and an empty one is passed as null with count 0.
  static std::string Build(const char* catalog, const char* key, std::vector<NUVUnicodeString> params,
                           const char* defaultText) {
    return NUVMsgCatalog::BuildMessage(catalog, key, params.empty() ? nullptr : params.data(),
                                       static_cast<int>(params.size()), defaultText)
        .ConvertToChar();
  }
};

struct LookupCase {
  const char* name;
  const char* catalog;
  const char* key;
  std::vector<const char*> params;
  const char* defaultText;
  const char* expected;
};

TEST_F(MsgCatalog, AnswersTheCatalogTextOrTheDefaultExactly) {
  // C++ escaping hides what the file holds: "first\\nsecond" is a backslash and an n on disk,
  // which the reader turns into a newline. The last line holds C:\qtemp\\x, where the unknown \q
  // stays and the double backslash becomes one.
  WriteCatalog(Resources(), "NUVTestCatalog",
               "# messages of the test catalog\n"
               "\n"
               "Plain.Text = Root DLNames\n"
               "Unit.Title = \" Kb\"\n"
               "Two.Lines = first\\nsecond\n"
               "Param.Text = The selected DLName, /P01, does not exist in /P02.\n"
               "Tabbed.Text\t=\tvalue with trailing blanks   \r\n"
               "Empty.Text =\n"
               "Back.Slash = C:\\qtemp\\\\x\n");
  // A default gets its parameters filled in but its escapes are left alone, as the "missing key"
  // case shows. Replacement is a single pass: with "/P02" and "x" as parameters, "/P01" becomes
  // "/P02" and is not turned into "x". Only the two-digit form from 01 up counts, so "/P1" and
  // "/P00" stay.
  const LookupCase cases[] = {
      {"plain key", "NUVTestCatalog", "Plain.Text", {}, "default", "Root DLNames"},
      {"quoted text keeps its blank", "NUVTestCatalog", "Unit.Title", {}, "x", " Kb"},
      {"newline escape", "NUVTestCatalog", "Two.Lines", {}, "", "first\nsecond"},
      {"two parameters", "NUVTestCatalog", "Param.Text", {"A", "B"}, "",
       "The selected DLName, A, does not exist in B."},
      {"parameter beyond count stays", "NUVTestCatalog", "Param.Text", {"A"}, "",
       "The selected DLName, A, does not exist in /P02."},
      {"blanks and CR trimmed", "NUVTestCatalog", "Tabbed.Text", {}, "", "value with trailing blanks"},
      {"empty text is found", "NUVTestCatalog", "Empty.Text", {}, "default", ""},
      {"unknown escape kept", "NUVTestCatalog", "Back.Slash", {}, "", "C:\\qtemp\\x"},
      {"missing key", "NUVTestCatalog", "No.Such.Key", {}, " Kb\\n kept", " Kb\\n kept"},
      {"missing catalog", "NUVNoSuchCatalog", "Plain.Text", {}, "Root DLNames!", "Root DLNames!"},
      {"keys are case-sensitive", "NUVTestCatalog", "plain.text", {}, "dflt", "dflt"},
      {"parameter in the default", "NUVNoSuchCatalog", "K", {"T"}, "The DLName, /P01, /P1 /P00.",
       "The DLName, T, /P1 /P00."},
      {"parameter text is not expanded again", "NUVNoSuchCatalog", "K", {"/P02", "x"}, "/P01", "/P02"},
  };
  for (const LookupCase& c : cases) {
    std::vector<NUVUnicodeString> params(c.params.begin(), c.params.end());
    EXPECT_EQ(Build(c.catalog, c.key, params, c.defaultText), c.expected) << c.name;
  }
}

TEST_F(MsgCatalog, SkipsMalformedLinesAndNamesFileAndLine) {
  WriteCatalog(Resources(), "NUVDamaged",
               "Good.First = one\n"
               "no equals sign here\n"
               " = no key\n"
               "two words = bad key\n"
               "Open.Quote = \"never closed\n"
               "After.Quote = \"closed\" junk\n"
               "Good.Last = two\n");
  // Capturing starts before the first lookup because that is when the file is read and the skipped
  // lines are reported.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Build("NUVDamaged", "Good.First", {}, "d"), "one");
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Build("NUVDamaged", "Good.Last", {}, "d"), "two");
  // A key on a skipped line is treated as missing, so the default comes back and not a partial
  // text.
  EXPECT_EQ(Build("NUVDamaged", "Open.Quote", {}, "d"), "d");
  EXPECT_EQ(Build("NUVDamaged", "After.Quote", {}, "d"), "d");
  std::string file = Resources() + "/NUVDamaged.catalog";
  for (int line : {2, 3, 4, 5, 6})
    EXPECT_NE(trace.find(file + ":" + std::to_string(line) + ": malformed line skipped"), std::string::npos)
        << "line " << line << " in:\n" << trace;
  for (int line : {1, 7})
    EXPECT_EQ(trace.find(file + ":" + std::to_string(line) + ":"), std::string::npos) << "line " << line;
}

TEST_F(MsgCatalog, SearchesThePathFoldersInOrderAndTheFirstFileWins) {
  std::string first = MakeFolder("first"), second = MakeFolder("second");
  // The path below has this separator twice in a row, which makes an empty entry between the
  // folders. The search has to get past it to reach the second folder.
  const std::string separator(1, NUVPathListSeparator);
  ::setenv("NUV_RESOURCE_PATH", (first + separator + separator + second).c_str(), 1);
  WriteCatalog(second, "NUVOrder", "Only.Second = from second\nBoth = second\n");
  EXPECT_EQ(Build("NUVOrder", "Only.Second", {}, "d"), "from second");
  EXPECT_EQ(Build("NUVOrder", "Both", {}, "d"), "second");
  // The catalog has already been read from the second folder, and a file that appears earlier on
  // the path still takes over at the next lookup.
  WriteCatalog(first, "NUVOrder", "Both = first\n");
  EXPECT_EQ(Build("NUVOrder", "Both", {}, "d"), "first");
  EXPECT_EQ(Build("NUVOrder", "Only.Second", {}, "d"), "d") << "the first file found supplies the whole catalog";
}

TEST_F(MsgCatalog, ACatalogNameNeverReachesOutsideTheResourceFolders) {
  std::string inner = MakeFolder("resources/inner");
  // Both files exist and hold the key, so getting the default shows that the name itself is
  // refused, not that the file is absent. A name with a slash fails even for a subfolder of the
  // resources.
  WriteCatalog(inner, "NUVInner", "Key = from a subfolder\n");
  WriteCatalog(Home(), "NUVOutside", "Key = from outside\n");
  for (const char* catalog : {"inner/NUVInner", "../NUVOutside", "/etc/passwd"})
    EXPECT_EQ(Build(catalog, "Key", {}, "default"), "default") << catalog;
}

TEST_F(MsgCatalog, ReadsAChangedFileAgain) {
  WriteCatalog(Resources(), "NUVChanging", "Key = old\n");
  EXPECT_EQ(Build("NUVChanging", "Key", {}, "d"), "old");
  // The new text also differs in length, so the file's size changes even if both writes fall
  // within one timestamp step.
  WriteCatalog(Resources(), "NUVChanging", "Key = the new text\n");
  EXPECT_EQ(Build("NUVChanging", "Key", {}, "d"), "the new text");
}

TEST_F(MsgCatalog, FallsBackToTheResourcesBesideTheLibrary) {
  std::vector<std::string> folders = NUVResourceFiles::SearchFolders();
  ASSERT_EQ(folders.size(), 2u) << "no folder of the source tree is searched";
  EXPECT_EQ(folders[0], Resources());
#ifdef _WIN32
  // Windows names the library's folder with its drive ("Z:" under Wine): the same folder, by identity.
  NUVFileIdentity found, built;
  ASSERT_EQ(NUVGetFileIdentity(folders[1], found), S_OK);
  ASSERT_EQ(NUVGetFileIdentity(std::string(NUV_BIN_DIR) + "/resources", built), S_OK);
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(found, built) << folders[1];
  // Looks for the path inside the folder name instead of comparing the whole, since a drive may
  // stand in front.
  EXPECT_NE(folders[1].find(NUV_BIN_DIR "/resources"), std::string::npos) << folders[1];
#else
  EXPECT_EQ(folders[1], std::string(NUV_BIN_DIR) + "/resources");
#endif

  // This folder belongs to the build and is shared between runs, so the process id keeps test
  // programs running at the same time from using one file.
  std::string beside = folders[1] + "/NUVTestBesideLibrary" + std::to_string(::getpid()) + ".catalog";
  nuvtest::WriteFile(beside, "Key = beside the library\n");
  std::string catalog = "NUVTestBesideLibrary" + std::to_string(::getpid());
  EXPECT_EQ(Build(catalog.c_str(), "Key", {}, "d"), "beside the library");
  // Removing the file cleans up the build folder, and the lookup after it shows that a text once
  // read is not served when its file is gone.
  std::remove(beside.c_str());
  EXPECT_EQ(Build(catalog.c_str(), "Key", {}, "d"), "d");
}

TEST(BuildResources, BesideTheLibraryAreTheSourceTreesResourcesAsTheyStand) {
  int files = 0;
  // Goes from source to build only: each source file must have an identical copy beside the
  // library, while extra files there are not noticed.
  for (const auto& entry : std::filesystem::directory_iterator(NUV_SOURCE_DIR "/FileMenu/resources")) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(nuvtest::ReadFile(std::string(NUV_BIN_DIR) + "/resources/" + name), nuvtest::ReadFile(entry.path().string()))
        << name;
    ++files;
  }
  // Without this count an empty source folder would pass with nothing compared.
  EXPECT_GT(files, 0);
}

}  // namespace
