// The settings file format: any value text reads back exactly as written, and a file stays readable.
#include <gtest/gtest.h>

#include "NUVSettingFile.h"
#include "NUVTestSupport.h"

namespace {

// These tests check the settings file format from three sides: values written by one object and
// parsed by another, the exact text that ends up on disk, and lines in a looser layout than the
// writer's. Apply takes a list of changes and Refresh loads a path, after which Find gives an
// entry or null.
class SettingsFileFormat : public NUVWorkspaceTest {};

TEST_F(SettingsFileFormat, EveryValueReadsBackExactly) {
  // The explicit length 8 keeps the bytes after the NUL, which a plain literal would lose. "\x7F"
  // stands apart from "del" because d and e are hex digits and would become part of the escape.
  const std::string values[] = {
      "", "plain", "  lead and trail  ", "\"quoted\"", "a \"b\" c", "back\\slash", "line\nbreak\r\n",
      "tab\there", "x = y # z", "[R] looks like a lock", std::string("nul\0byte", 8), "\x7F" "del",
      "caf\xC3\xA9", "not utf8 \xFF\xFE", "\\x41 stays",
  };
  std::string path = InHome("settings/Format.txt");
  std::vector<NUVSettingFile::Change> changes;
  for (std::size_t i = 0; i < std::size(values); ++i)
    changes.push_back({"key" + std::to_string(i), true, values[i], 0});
  changes.push_back({"locked", false, {}, 'R'});
  NUVSettingFile writer;
  ASSERT_EQ(writer.Apply(path, changes, "Format"), S_OK);

  // A second object has to parse the file, so nothing can come from what the writer still holds in
  // memory.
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
  EXPECT_EQ(reader.Find("absent"), nullptr);
}

TEST_F(SettingsFileFormat, TheFileIsPlainTextOneSettingALine) {
  std::string path = InHome("settings/Plain.txt");
  NUVSettingFile f;
  // Fixed is changed twice in one call: the second change carries a lock and no value, and must
  // keep the value 1 set just before it.
  ASSERT_EQ(f.Apply(path, {{"Path", true, "/home/me/a b.txt", 0}, {"Padded", true, " x", 0},
                           {"Empty", true, "", 0}, {"Fixed", true, "1", 0}, {"Fixed", false, {}, 'R'}},
                    "Settings of \"Plain\""),
            S_OK);
  // Quotes appear where a bare value would lose something, as with the leading blank of " x"; the
  // inner blank of the path needs none.
  EXPECT_EQ(nuvtest::ReadFile(path),
            "# Settings of \"Plain\"\nPath = /home/me/a b.txt\nPadded = \" x\"\nEmpty =\n[R] Fixed = 1\n");
}

TEST_F(SettingsFileFormat, HandWrittenFormsAreUnderstood) {
  std::string path = MakeFile("settings/Hand.txt",
                              "  spaced   =   value with  inner  \r\n"
                              "\tTabbed=1\n"
                              "[v]unlocked = 2\n"
                              "dup = first\n"
                              "dup = second\n"
                              "last = no newline");
  NUVSettingFile f;
  ASSERT_EQ(f.Refresh(path), S_OK);
  // Blanks around key and value and the carriage return are dropped, while the two inner blanks
  // stay. Of the two dup lines the later one counts.
  struct { const char* key; const char* value; } expected[] = {
      {"spaced", "value with  inner"}, {"Tabbed", "1"}, {"unlocked", "2"}, {"dup", "second"}, {"last", "no newline"}};
  for (auto& e : expected) {
    const NUVSettingFile::Entry* got = f.Find(e.key);
    ASSERT_NE(got, nullptr) << e.key;
    EXPECT_EQ(got->value, e.value) << e.key;
    EXPECT_EQ(got->lock, 0) << e.key;
  }
}

}  // namespace
