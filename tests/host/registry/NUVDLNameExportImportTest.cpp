// Export and import of DLName definitions through files opened with NUVFOpen.
#include <cerrno>

#include "NUVDLNameStore.h"
#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVRegistryTestHelpers.h"

namespace {

// Entry i of names and entry i of statuses come from the same definition line, so the tests
// compare the two lists position by position.
struct ImportResult {
  HRESULT result = E_FAIL;
  std::vector<std::string> names;
  std::vector<int> statuses;
};

}  // namespace

class ExportImport : public NUVRegistryTest {
protected:
  // Returns the export's own result. A failed open is only recorded by EXPECT_EQ, so the export
  // and the close still run, and count holds whatever the export wrote to it.
  HRESULT Export(const std::string& path, unsigned int& count) {
    unsigned int fd = 0;
    EXPECT_EQ(NUVFOpen(U(path), "w", fd), S_OK);
    HRESULT h = NUVSysExportDLNames(fd, count);
    NUVFClose(fd);
    return h;
  }

  ImportResult Import(const std::string& path, char mode) {
    ImportResult r;
    unsigned int fd = 0;
    EXPECT_EQ(NUVFOpen(U(path), "r", fd), S_OK);
    NUVUnicodeString* names = nullptr;
    int* statuses = nullptr;
    unsigned int count = 0;
    // Both owners are declared before the call that fills names and statuses, and are destroyed
    // only on return, after the loop below has copied the values into r.
    NUVOwnedStringValues ownedNames(names);
    NUVOwnedInts ownedStatuses(statuses);
    r.result = NUVSysImportDLNames(mode, 16, fd, 0, names, statuses, count);
    NUVFClose(fd);
    for (unsigned int i = 0; i < count; ++i) {
      r.names.push_back(names[i].ConvertToChar());
      r.statuses.push_back(statuses[i]);
    }
    return r;
  }

  // The folder fields of a definition line: folder for this platform, other (escaped) for the other one;
  // and the two folders as Describe gives them (other unescaped).
  static std::string Fields(const std::string& folder, const std::string& other) {
    return nuvtest::DLNameFoldersText(folder, other, "\t");
  }
  static std::string Pair(const std::string& folder, const std::string& other) {
    return nuvtest::DLNameFoldersText(folder, other);
  }

  // A store at another path: what a second workspace sees.
  void UseOtherStore(const std::string& name) { ::setenv("NUV_DLNAME_STORE", InHome(name).c_str(), 1); }

  // An ASSERT that fails here leaves only this function, and the calling test runs on. The steps
  // make six definitions: five by Add and "windows only" at the end; setting ZROOT again changes
  // its folders and adds none.
  void MakeTree() {
    ASSERT_EQ(Add("ZROOT"), S_OK);
    ASSERT_EQ(Add("A ROOT"), S_OK);
    ASSERT_EQ(Add("child", "ZROOT"), S_OK);
    // Bytes that are not UTF-8 in the name, and in the folder where the system's names are bytes (Windows
    // names are UTF-16 text).
    ASSERT_EQ(Add("grand\xFF", "child", InHome(nuvtest::onWindows ? "f/caf\xC3\xA9" : "f/caf\xE9")), S_OK);
    // In byte order '#' sorts before 'A', so a plainly sorted export would put this name ahead of
    // its parent A ROOT. The leading '#' must also be escaped, or its line would read as a
    // comment.
    ASSERT_EQ(Add("#first", "A ROOT"), S_OK);
    // The second folder ends in a backslash with t and a backslash with n as plain text. Unless
    // the export escapes the backslashes, the import would turn them into a tab and a newline.
    const nuvtest::DLNameFolderPair z = nuvtest::DLNameFolders(InHome("f/Z"), "\\\\server\\share\\t\\n");
    ASSERT_EQ(NUVSetDLNameMulti(U("ZROOT"), U(z.unix), U(z.windows)), S_OK);
    ASSERT_EQ(NUVSetLockDLName(U("child"), 1), S_OK);
    NUVUnicodeString root("A ROOT");
    ASSERT_EQ(NUVSetDLNameMultiEx(U("windows only"), NUVUnicodeString(), U("C:\\w"), &root), S_OK);  // no Unix folder
  }
};

TEST_F(ExportImport, AnExportReadsBackToTheSameDefinitions) {
  MakeTree();
  const std::string before = Snapshot();
  unsigned int count = 0;
  ASSERT_EQ(Export(InHome("out.txt"), count), S_OK);
  EXPECT_EQ(count, 6u);

  // Parents come before their sub-DLNames.
  std::string text = nuvtest::ReadFile(InHome("out.txt"));
  // The newline before and the tab after tie the match to the first field of a line, so a name
  // standing in another definition's parent field is not found.
  auto at = [&](const std::string& name) { return text.find("\n" + name + "\t"); };
  EXPECT_LT(at("ZROOT"), at("child"));
  EXPECT_LT(at("child"), at("grand\\xFF"));
  EXPECT_LT(at("A ROOT"), at("\\x23first"));

  // The snapshot was taken from the first store. The check that no names are visible now proves
  // that the comparison at the end reads what the import wrote, not the old definitions.
  UseOtherStore("other-store");
  ASSERT_TRUE(Names().empty());
  ImportResult r = Import(InHome("out.txt"), 'a');
  EXPECT_EQ(r.result, S_OK);
  EXPECT_EQ(r.statuses, std::vector<int>(6, 0));
  EXPECT_EQ(Snapshot(), before);
}

// Ten lines give seven entries: the comment, the empty line and the line of blanks are skipped
// without a status.
TEST_F(ExportImport, ImportGivesOneEntryPerDefinitionLineAndGoesOnAfterBadOnes) {
  ASSERT_EQ(Add("EXISTS", "", InHome("exists-old")), S_OK);
  // Backslashes are escaped twice, once for C++ and once for the file: "C:\\\\new" here is C:\\new
  // in the file and C:\new once imported.
  const std::string file = MakeFile("in.txt",
      "# a comment\n"
      "\n"
      "NEW\t" + Fields(InHome("new"), "C:\\\\new") + "\r\n"
      "only two\tfields\n"
      "BAD*\t" + InHome("bad") + "\tC:\\\\bad\n"
      "ORPHAN\t" + InHome("orphan") + "\tC:\\\\o\tNOPARENT\n"
      "EXISTS\t" + InHome("exists-new") + "\tC:\\\\e\n"
      "SUB\t" + Fields(InHome("new/sub"), "C:\\\\new\\\\sub") + "\tNEW\tO\n"
      "   \n"
      "RELATIVE\t" + Fields("relative/folder", "C:\\\\r") + "\n");
  ImportResult r = Import(file, 'u');
  // A line that does not parse is named by its raw text, a bad name by its name field.
  EXPECT_EQ(r.names, (std::vector<std::string>{"NEW", "only two\tfields", "BAD*", "ORPHAN", "EXISTS", "SUB", "RELATIVE"}));
  // 0 is a new definition and 1 a name that was already there, even when user mode keeps the old
  // one. ORPHAN fails because its parent is not defined, while SUB succeeds because NEW was stored
  // by an earlier line of the same file.
  EXPECT_EQ(r.statuses, (std::vector<int>{0, NUV_E_BAD_FORMAT, NUV_E_INVALID_NAME, E_FAIL, 1, 0, NUV_E_INVALID_NAME}));
  // The line of NEW ends in "\r\n", and the carriage return must not become part of its last
  // field. Without the parent and lock fields, the parent is empty and the lock is V.
  EXPECT_EQ(Describe("NEW"), Pair(InHome("new"), "C:\\new") + "||V");
  EXPECT_EQ(Describe("SUB"), Pair(InHome("new/sub"), "C:\\new\\sub") + "|NEW|O");
  EXPECT_TRUE(nuvtest::Exists(InHome("new/sub")));
  EXPECT_EQ(Describe("EXISTS"), Pair(InHome("exists-old"), "C:\\f\\EXISTS") + "||V");  // user mode: not overwritten
  EXPECT_EQ(Describe("ORPHAN"), "");
}

TEST_F(ExportImport, ANameOrFolderRefusalHasTheCodeOfTheSameDefinitionGivenToSetDLNameMultiEx) {
  // folder is this platform's, other the other platform's (on Linux the Unix and the Windows folder).
  struct Case { const char* what; std::string name, folder, other, parent; HRESULT expected; std::string entry; };
  const std::string home = Home();
  // The fields are in the escaped form of the file, and entry is the name as the import reports
  // it, still escaped: A\x01B is refused for the control byte it unescapes to, but is listed as
  // written.
  const Case cases[] = {
      {"meta character", "BAD*", home + "/bad", "C:\\\\bad", "", NUV_E_INVALID_NAME, "BAD*"},
      {"leading blank", " LEAD", home + "/lead", "C:\\\\lead", "", NUV_E_INVALID_NAME, " LEAD"},
      {"escaped control character", "A\\x01B", home + "/ab", "C:\\\\ab", "", NUV_E_INVALID_NAME, "A\\x01B"},
      {"escaped backslash", "A\\\\B", home + "/ab", "C:\\\\ab", "", NUV_E_INVALID_NAME, "A\\\\B"},
      {"control character in this platform's folder", "GOOD", home + "/g\\x01", "C:\\\\g", "", NUV_E_INVALID_NAME, "GOOD"},
      {"control character in the other platform's folder", "GOOD", home + "/g", "C:\\t\\\\g", "", NUV_E_INVALID_NAME, "GOOD"},
      {"relative folder of this platform", "GOOD", "relative/g", "C:\\\\g", "", NUV_E_INVALID_NAME, "GOOD"},
      {"parent that cannot be a DLName", "GOOD", home + "/g", "C:\\\\g", "NO*PE", E_FAIL, "GOOD"},
  };
  for (const Case& c : cases) {
    const nuvtest::DLNameFolderPair fields = nuvtest::DLNameFolders(c.folder, c.other);
    ImportResult r =
        Import(MakeFile("in.txt", c.name + "\t" + fields.unix + "\t" + fields.windows + "\t" + c.parent + "\n"), 'a');
    EXPECT_EQ(r.names, std::vector<std::string>{c.entry}) << c.what;
    EXPECT_EQ(r.statuses, std::vector<int>{c.expected}) << c.what;

    // Unescaping the same fields here gives the direct call the values the import works with, so
    // both routes must end in the same code.
    NUVUnicodeString name, unixFolder, windowsFolder, parent;
    ASSERT_TRUE(NUVDLNameUnescapeField(c.name, name) && NUVDLNameUnescapeField(fields.unix, unixFolder) &&
                NUVDLNameUnescapeField(fields.windows, windowsFolder) && NUVDLNameUnescapeField(c.parent, parent))
        << c.what;
    EXPECT_EQ(NUVSetDLNameMultiEx(name, unixFolder, windowsFolder, c.parent.empty() ? nullptr : &parent), c.expected)
        << c.what;
    // Several cases share the name GOOD, so a definition left behind by either route would disturb
    // the next case.
    EXPECT_TRUE(Names().empty()) << c.what;
  }
}

TEST_F(ExportImport, ALineWithANulByteIsRefusedAloneAndLongLinesStayWhole) {
  const std::string longFolder = "D:\\\\" + std::string(5000, 'w');  // longer than one read
  const std::string nulLine = std::string("NULA\t") + InHome("na") + "\tC:\\\\na" + '\0';
  // The length 4 is needed because a string built from the bare literal would stop at the NUL
  // after X. The last line has no newline and must still be read.
  const std::string file = MakeFile("in.txt", nulLine + "\n"
                                              "NULB\t" + InHome("nb") + "\tC:\\\\nb\t\tV\n" +
                                              std::string("X\0Y\t", 4) + InHome("xy") + "\tC:\\\\xy\n"
                                              "LONG\t" + Fields(InHome("long"), longFolder) + "\n"
                                              "LAST\t" + InHome("last") + "\tC:\\\\last");
  ImportResult r = Import(file, 'a');
  // A refused line is reported whole, with its NUL byte.
  EXPECT_EQ(r.names, (std::vector<std::string>{nulLine, "NULB", std::string("X\0Y\t", 4) + InHome("xy") + "\tC:\\\\xy",
                                                "LONG", "LAST"}));
  EXPECT_EQ(r.statuses, (std::vector<int>{NUV_E_BAD_FORMAT, 0, NUV_E_BAD_FORMAT, 0, 0}));
  EXPECT_EQ(Describe("NULB"), InHome("nb") + "|C:\\nb||V");
  EXPECT_EQ(Describe("LONG"), Pair(InHome("long"), "D:\\" + std::string(5000, 'w')) + "||V");
  EXPECT_EQ(Describe("LAST"), InHome("last") + "|C:\\last||V");
  EXPECT_EQ(Names(), (std::vector<std::string>{"LAST", "LONG", "NULB"}));
}

TEST_F(ExportImport, AnExistingDLNameIsOverwrittenUnlessTheModeIsExactlyLowerU) {
  for (char mode : {'u', 'U', 'a', 'A', '\0'}) {
    // Defines EXISTS with the old folder again, since the round before may have overwritten it.
    ASSERT_EQ(Add("EXISTS", "", InHome("old")), S_OK);
    const std::string file = MakeFile("in.txt", "EXISTS\t" + Fields(InHome("new"), "C:\\\\new") + "\n");
    ImportResult r = Import(file, mode);
    // The status is 1 whether the definition was kept or overwritten; only Describe shows which
    // happened.
    EXPECT_EQ(r.statuses, std::vector<int>{1}) << int(mode);
    EXPECT_EQ(Describe("EXISTS"), mode == 'u' ? Pair(InHome("old"), "C:\\f\\EXISTS") + "||V" : Pair(InHome("new"), "C:\\new") + "||V")
        << int(mode);
  }
}

TEST_F(ExportImport, AFileWithoutDefinitionsGivesNoEntry) {
  for (const char* text : {"", "# only a comment\n\n  \n"}) {
    ImportResult r = Import(MakeFile("empty.txt", text), 'a');
    EXPECT_TRUE(r.names.empty()) << text;
    EXPECT_EQ(r.result, S_OK) << text;
  }
}

// The fault lies in the store, yet both lines still get an entry, with the store's error as
// status, and the damaged file is left as it was.
TEST_F(ExportImport, ImportIntoADamagedStoreRefusesEveryEntry) {
  nuvtest::WriteFile(StorePath(), "garbage line\n");
  ImportResult r = Import(MakeFile("in.txt", "A\t/tmp\t\nB\t/tmp\t\n"), 'a');
  EXPECT_EQ(r.result, NUV_E_BAD_FORMAT);
  EXPECT_EQ(r.statuses, (std::vector<int>{NUV_E_BAD_FORMAT, NUV_E_BAD_FORMAT}));
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), "garbage line\n");
}

TEST_F(ExportImport, ExportResults) {
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(Add("B"), S_OK);
  unsigned int count = 99;

  // count covers definitions written, not the header: with the third write failing, only A counts.
  // A full disk is returned as 112, and the EIO case below must give some other nonzero value.
  NUVFaultFailNth(NUVFaultOp::Write, 3, ENOSPC);  // header, A, then B fails
  EXPECT_EQ(Export(InHome("full.txt"), count), 112);
  EXPECT_EQ(count, 1u);

  // The header itself fails here, so count must fall from 1 back to 0.
  NUVFaultFailNth(NUVFaultOp::Write, 1, EIO);
  HRESULT h = Export(InHome("io.txt"), count);
  EXPECT_NE(h, 0);
  EXPECT_NE(h, 112);
  EXPECT_EQ(count, 0u);
  // Clears the fault, so that the next export can fail only because of the damaged store. That
  // gives E_FAIL, where an import into a damaged store gives NUV_E_BAD_FORMAT.
  NUVFaultReset();

  nuvtest::WriteFile(StorePath(), "A\tbroken\n");
  EXPECT_EQ(Export(InHome("damaged.txt"), count), E_FAIL);
  EXPECT_EQ(count, 0u);
}

TEST_F(ExportImport, AnExportOfAnEmptyStoreWritesNoDefinition) {
  // Starts at 7 so that the 0 expected below must have been written by the export.
  unsigned int count = 7;
  EXPECT_EQ(Export(InHome("none.txt"), count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(Import(InHome("none.txt"), 'a').names.empty());
}
