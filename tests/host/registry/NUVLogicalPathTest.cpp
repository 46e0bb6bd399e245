// Logical paths of DLNames and of files in them, their printable form and path splitting.
#include "NUVLogicalPath.h"
#include "NUVRegistryTestHelpers.h"

// Checks how a folder or DLName and an optional file are composed into a logical path, how that
// path is shortened for display, and how a path is cut into head and tail. Whether a name counts
// as a DLName depends on the registry at the time of the call, so the tests add their names first.
// The helpers expect success and return plain strings; refusals are therefore tested by calling
// NUVMakeLogicalPath directly. The last test chains all three steps into a round trip.
class LogicalPath : public NUVRegistryTest {
protected:
  // A null file is passed on as a null pointer and "" as a present but empty string, so both forms
  // can be tested. f is a named variable because its address has to stay valid during the call.
  static std::string Make(const std::string& folder, const char* file) {
    NUVOwnedString out;
    NUVUnicodeString f = file ? U(file) : NUVUnicodeString();
    HRESULT h = NUVMakeLogicalPath(U(folder), file ? &f : nullptr, out.Out());
    EXPECT_GE(h, 0) << folder;
    EXPECT_TRUE(out.IsPresent()) << folder;
    return out.Value().ConvertToChar();
  }
  static std::string Printable(const std::string& path) {
    NUVOwnedString out;
    EXPECT_EQ(NUVGetPrintablePath(U(path), out.Out()), S_OK) << path;
    return out.Value().ConvertToChar();
  }
  // Both parts have to be present even when empty: "PROJ" gives a head of "", not a missing one.
  static std::pair<std::string, std::string> Split(const std::string& path) {
    NUVOwnedString head, tail;
    EXPECT_EQ(NUVSplitPath(U(path), head.Out(), tail.Out()), S_OK) << path;
    EXPECT_TRUE(head.IsPresent() && tail.IsPresent()) << path;
    return {head.Value().ConvertToChar(), tail.Value().ConvertToChar()};
  }
};

TEST_F(LogicalPath, DLNamesAndTheirFiles) {
  ASSERT_EQ(Add("PROJ"), S_OK);
  ASSERT_EQ(Add("SUB", "PROJ"), S_OK);
  struct Case { const char* dlname; const char* file; const char* logical; const char* printable; };
  // A null and an empty file both give the bare DLName without a trailing '/'. SUB is defined
  // under PROJ, yet its path names SUB alone.
  const Case cases[] = {
      {"PROJ", nullptr, "dlname://PROJ", "PROJ"},
      {"PROJ", "", "dlname://PROJ", "PROJ"},
      {"PROJ", "a.txt", "dlname://PROJ/a.txt", "PROJ/a.txt"},
      {"SUB", nullptr, "dlname://SUB", "SUB"},
      {"SUB", "part one.part", "dlname://SUB/part one.part", "SUB/part one.part"},
  };
  for (const Case& c : cases) {
    std::string logical = Make(c.dlname, c.file);
    EXPECT_EQ(logical, c.logical) << c.dlname << " " << (c.file ? c.file : "(null)");
    EXPECT_EQ(Printable(logical), c.printable) << logical;
  }
}

TEST_F(LogicalPath, PhysicalFoldersAreJoinedAndPrintUnchanged) {
  ASSERT_EQ(Add("PROJ"), S_OK);
  // A physical folder of this system: "/..." here, a drive or a share folder on Windows.
  const std::string proj = nuvtest::onWindows ? "C:\\data\\proj" : "/data/proj";
  // The joining character is '/' on both systems, so a Windows folder gives "C:\data\proj/a.txt".
  EXPECT_EQ(Make(proj, "a.txt"), proj + "/a.txt");
  const std::string separator = nuvtest::onWindows ? "\\" : "/";
  // A folder that already ends in its separator gets no second one: "/data/proj/" and "a.txt" give
  // "/data/proj/a.txt".
  EXPECT_EQ(Make(proj + separator, "a.txt"), proj + separator + "a.txt");
  EXPECT_EQ(Make(proj, nullptr), proj);
  if (nuvtest::onWindows) {
    EXPECT_EQ(Make("c:/data", "a.txt"), "c:/data/a.txt");
    EXPECT_EQ(Make("\\\\server\\share", "a.txt"), "\\\\server\\share/a.txt");
  }
  EXPECT_EQ(Printable("/data/proj/a.txt"), "/data/proj/a.txt");
  EXPECT_EQ(Printable("C:\\data\\a.txt"), "C:\\data\\a.txt");
  NUVOwnedString out;
  EXPECT_LT(NUVMakeLogicalPath(NUVUnicodeString(), nullptr, out.Out()), 0);
  EXPECT_FALSE(out.IsPresent());
}

TEST_F(LogicalPath, ANameThatIsNeitherADLNameNorAnAbsoluteFolderIsRefused) {
  ASSERT_EQ(Add("PROJ"), S_OK);
  ASSERT_EQ(Add("GONE"), S_OK);
  // Shows that GONE composes while it is defined, so the refusal below can only come from its
  // removal.
  ASSERT_EQ(Make("GONE", "a.txt"), "dlname://GONE/a.txt");
  // Another process removes GONE: this one composes no path in it, and none in the current folder.
  nuvtest::ProcessResult removed = nuvtest::RunNuvhost({"dlnames", "remove", "GONE"});
  ASSERT_EQ(removed.status, 0) << removed.err;
  // Nor does a folder of the other system name a folder here (a Windows drive or share folder on
  // Linux, a folder rooted without a drive on Windows): joined with a file it would be a path relative
  // to the current folder or drive.
  const std::vector<const char*> elsewhere =
      nuvtest::onWindows ? std::vector<const char*>{"/data", "/"}
                         : std::vector<const char*>{"C:", "C:\\data", "c:/data", "\\\\server\\share"};
  std::vector<const char*> refused = {"GONE", "proj", "relative/dir", "./x", "C:rel", "\\", "dlname://PROJ"};
  refused.insert(refused.end(), elsewhere.begin(), elsewhere.end());
  for (const char* folder : refused)
    for (const char* file : {"a.txt", static_cast<const char*>(nullptr)}) {
      NUVOwnedString out;
      NUVUnicodeString f = file ? U(file) : NUVUnicodeString();
      // Each name is tried with and without a file, as a bare relative name must not pass as a
      // folder either. The output has to stay absent on failure.
      EXPECT_EQ(NUVMakeLogicalPath(U(folder), file ? &f : nullptr, out.Out()), E_FAIL) << folder;
      EXPECT_FALSE(out.IsPresent()) << folder;
    }
  NUVOwnedString out;
  NUVUnicodeString f("a.txt");
  EXPECT_EQ(NUVMakeLogicalPath(NUVUnicodeString(), &f, out.Out()), E_FAIL);
  EXPECT_FALSE(out.IsPresent());
}

TEST_F(LogicalPath, SplittingAtTheLastSeparator) {
  struct Case { const char* path; const char* head; const char* tail; };
  const Case cases[] = {
      {"PROJ/a.txt", "PROJ", "a.txt"}, {"PROJ", "", "PROJ"}, {"PROJ/", "PROJ", ""},
      {"/data/x/a.txt", "/data/x", "a.txt"}, {"/a.txt", "/", "a.txt"}, {"C:\\d\\a.txt", "C:\\d", "a.txt"},
      {"a/b\\c", "a/b", "c"}, {"dlname://PROJ", "dlname://PROJ", ""}, {"dlname://PROJ/a.txt", "dlname://PROJ", "a.txt"},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.path), std::make_pair(std::string(c.head), std::string(c.tail))) << c.path;
}

TEST_F(LogicalPath, APrintableFilePathComposesBackToTheSameLogicalPath) {
  ASSERT_EQ(Add("PROJ"), S_OK);
  ASSERT_EQ(Add("SUB", "PROJ"), S_OK);
  for (const char* dlname : {"PROJ", "SUB"})
    for (const char* file : {"a.txt", "model.part", "no extension", "bad\xFF.csv"}) {
      std::string logical = Make(dlname, file);
      auto [head, tail] = Split(Printable(logical));
      EXPECT_EQ(head, dlname) << logical;
      EXPECT_EQ(Make(head, tail.c_str()), logical) << logical;
    }
}
