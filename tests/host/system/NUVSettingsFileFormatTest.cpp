// The settings file format: any value text reads back exactly as written, and a file stays readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "NUVFmuStateFile.h"
#include "NUVSettingFile.h"
#include "NUVSettingRepository.h"
#include "NUVTestSupport.h"

namespace {

// Round-trips settings through disk: Apply on one NUVSettingFile writes a list of changes, then
// Refresh and Find on another read them back, so memory of the writer cannot hide a loss. Further
// tests pin the exact text written, parse text typed by hand, and run NUVSettingRepository and
// NUVFmuStateFile against a file past the size limit. The last one checks when a state update
// touches the file. Paths lie under the workspace home.
class SettingsFileFormat : public NUVWorkspaceTest {};

TEST_F(SettingsFileFormat, EveryValueReadsBackExactly) {
  // Values that could be taken for syntax or lost in text: outer spaces, quotes, backslashes, line
  // ends, '=', '#', a lock prefix and bytes that are not UTF-8. The NUL value needs its length of
  // 8, or the string would stop after "nul". "\x7F" stands apart from "del" because 'd' and 'e'
  // are hex digits and would join the escape.
  const std::string values[] = {
      "", "plain", "  lead and trail  ", "\"quoted\"", "a \"b\" c", "back\\slash", "line\nbreak\r\n",
      "tab\there", "x = y # z", "[R] looks like a lock", std::string("nul\0byte", 8), "\x7F" "del",
      "caf\xC3\xA9", "not utf8 \xFF\xFE", "\\x41 stays",
  };
  std::string path = InHome("settings/Format.txt");
  std::vector<NUVSettingFile::Change> changes;
  for (std::size_t i = 0; i < std::size(values); ++i)
    changes.push_back({"key" + std::to_string(i), true, values[i], 0});
  // A change may carry a lock and no value; it reads back as an entry with lock 'R' and hasValue
  // false.
  changes.push_back({"locked", false, {}, 'R'});
  NUVSettingFile writer;
  ASSERT_EQ(writer.Apply(path, changes, "Format"), S_OK);

  NUVSettingFile reader;
  ASSERT_EQ(reader.Refresh(path), S_OK);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const NUVSettingFile::Entry* e = reader.Find("key" + std::to_string(i));
    ASSERT_NE(e, nullptr) << i;
    EXPECT_TRUE(e->hasValue) << i;
    EXPECT_EQ(e->value, values[i]) << i;
    EXPECT_EQ(e->lock, 0) << i;
  }
  const NUVSettingFile::Entry* locked = reader.Find("locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->lock, 'R');
  EXPECT_FALSE(locked->hasValue);
  // A key not in the file gives null, while the empty value of key0 gives an entry with hasValue
  // true.
  EXPECT_EQ(reader.Find("absent"), nullptr);
}

TEST_F(SettingsFileFormat, TheFileIsPlainTextOneSettingALine) {
  std::string path = InHome("settings/Plain.txt");
  NUVSettingFile f;
  // Changes to one key add up: the first "Fixed" sets the value, the second only the lock, and
  // both end in the single line "[R] Fixed = 1". Quotes appear where outer spaces would be lost ("
  // x"), not for inner ones ("a b.txt").
  ASSERT_EQ(f.Apply(path, {{"Path", true, "/home/me/a b.txt", 0}, {"Padded", true, " x", 0},
                           {"Empty", true, "", 0}, {"Fixed", true, "1", 0}, {"Fixed", false, {}, 'R'}},
                    "Settings of \"Plain\""),
            S_OK);
  EXPECT_EQ(nuvtest::ReadFile(path),
            "# Settings of \"Plain\"\nPath = /home/me/a b.txt\nPadded = \" x\"\nEmpty =\n[R] Fixed = 1\n");
}

TEST_F(SettingsFileFormat, HandWrittenFormsAreUnderstood) {
  // Blanks around key and value are dropped and inner ones kept, "\r\n" ends a line like "\n",
  // "[v]" leaves the lock at 0, the later of two equal keys wins, and the last line needs no
  // newline.
  std::string path = MakeFile("settings/Hand.txt",
                              "  spaced   =   value with  inner  \r\n"
                              "\tTabbed=1\n"
                              "[v]unlocked = 2\n"
                              "dup = first\n"
                              "dup = second\n"
                              "last = no newline");
  NUVSettingFile f;
  ASSERT_EQ(f.Refresh(path), S_OK);
  struct { const char* key; const char* value; } expected[] = {
      {"spaced", "value with  inner"}, {"Tabbed", "1"}, {"unlocked", "2"}, {"dup", "second"}, {"last", "no newline"}};
  for (auto& e : expected) {
    const NUVSettingFile::Entry* got = f.Find(e.key);
    ASSERT_NE(got, nullptr) << e.key;
    EXPECT_EQ(got->value, e.value) << e.key;
    EXPECT_EQ(got->lock, 0) << e.key;
  }
}

// A settings or state file too large to be read whole: refused, named, and left as it is.
struct OversizedFile {
  const char* what;
  // A function, because the parameters are built before the fixture exists and so before there is
  // a home to name.
  std::function<std::string(const std::string& home)> path;
  const char* line;                // a line that sets "k" to 5
  std::function<bool()> read;      // true when the value 5 of "k" is found
  std::function<HRESULT()> write;  // writes "k" and makes it durable
};

// The parameter interface is added beside the workspace base, so each kind of file is tried in a
// workspace of its own.
class SettingsFileTooLarge : public NUVWorkspaceTest, public ::testing::WithParamInterface<OversizedFile> {};

TEST_P(SettingsFileTooLarge, IsRefusedNamingItAndLeftAsItIs) {
  const OversizedFile& c = GetParam();
  const std::string path = c.path(Home());
  // The valid line goes in first and the file is then grown behind it, so a reader that took only
  // the start of the file would find 5 and fail the test.
  nuvtest::WriteFile(path, c.line);
  const std::uintmax_t size = 20u * 1024 * 1024;  // past the limit of 16 MB
  std::filesystem::resize_file(path, size);
  ::testing::internal::CaptureStderr();
  // The read and the write both run before the capture ends, so the message may come from either.
  const bool found = c.read();
  const HRESULT written = c.write();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(found);
  EXPECT_EQ(written, NUV_E_FILE_TOO_LARGE);
  // An unchanged size shows that the refused write neither cut the file short nor replaced it with
  // a small new one.
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_NE(said.find(path + " is larger than 16 MB"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTooLarge, ::testing::Values(
    OversizedFile{"settings",
                  [](const std::string& home) { return home + "/settings/Large.txt"; }, "k = 5\n",
                  [] {
                    // Starts at 0, so a read that fails and leaves v alone cannot pass for 5.
                    int v = 0;
                    return SUCCEEDED(NUVSettingRepository::GetRepository("Large")->ReadSetting("k", v)) && v == 5;
                  },
                  [] {
                    NUVSettingRepository* r = NUVSettingRepository::GetRepository("Large");
                    r->WriteSetting("k", 6);
                    return r->Commit();
                  }},
    OversizedFile{"state",
                  [](const std::string& home) { return home + "/large-state"; }, "k=5\n",
                  [] {
                    NUVUnicodeString v;
                    return NUVFmuStateFile("large-state").Read("k", v) && v == NUVUnicodeString("5");
                  },
                  [] { return NUVFmuStateFile("large-state").Update({{"k", NUVUnicodeString("6")}}); }}),
    [](const auto& info) { return std::string(info.param.what); });


// A state change that changes nothing (the values it already holds, a key it does not hold
// removed) leaves the file as it is, not rewritten or flushed; one that changes a value writes it.
TEST_F(SettingsFileFormat, AStateChangeThatChangesNothingLeavesTheFileAsItIs) {
  const std::string written = "# kept as written\nk=5\nother=x\n";
  const std::string path = MakeFile("still-state", written);
  using Changes = std::map<std::string, std::optional<NUVUnicodeString>>;
  // An empty optional asks for the key to be removed, a filled one for it to be set.
  const Changes none[] = {{{"k", NUVUnicodeString("5")}},
                          {{"absent", std::nullopt}},
                          {{"k", NUVUnicodeString("5")}, {"other", NUVUnicodeString("x")}}};
  for (const Changes& changes : none) {
    ASSERT_EQ(NUVFmuStateFile("still-state").Update(changes), S_OK);
    EXPECT_EQ(nuvtest::ReadFile(path), written) << changes.begin()->first;
  }
  ASSERT_EQ(NUVFmuStateFile("still-state").Update({{"k", NUVUnicodeString("6")}}), S_OK);
  // Only the change is checked on the raw text; the reads below show that "k" is now 6 and that
  // "other", not named in the update, kept its value.
  EXPECT_NE(nuvtest::ReadFile(path), written);
  NUVUnicodeString v;
  EXPECT_TRUE(NUVFmuStateFile("still-state").Read("k", v));
  EXPECT_EQ(v, NUVUnicodeString("6"));
  EXPECT_TRUE(NUVFmuStateFile("still-state").Read("other", v));
  EXPECT_EQ(v, NUVUnicodeString("x"));
}

}  // namespace
