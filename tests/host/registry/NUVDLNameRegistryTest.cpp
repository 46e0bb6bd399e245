// The DLName registry: definitions, the tree, folders, validation, locks, the reference level and
// savepoints, as the module and nuvhost see them through the service.
#include <cerrno>
#include <chrono>
#include <filesystem>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVRegistryTestHelpers.h"

using Registry = NUVRegistryTest;
using nuvtest::Exists;

// The store file has not been written yet, and that counts as an empty registry rather than an
// error. h starts at E_FAIL, so the first S_OK can only come from the call itself.
TEST_F(Registry, AnEmptyStoreHasNoDLNames) {
  HRESULT h = E_FAIL;
  EXPECT_TRUE(Names(&h).empty());
  EXPECT_EQ(h, S_OK);
  EXPECT_TRUE(SubNames("", &h).empty());
  EXPECT_EQ(h, S_OK);
}

TEST_F(Registry, DefinitionsPersistInTheStoreFile) {
  ASSERT_EQ(Add("PROJ"), S_OK);
  ASSERT_EQ(Add("ENGINE", "PROJ"), S_OK);
  // Describe gives Unix folder, Windows folder, parent and lock, joined by '|'. An empty parent
  // therefore shows as "||V", as for PROJ below.
  EXPECT_EQ(Describe("ENGINE"), Added("ENGINE") + "|PROJ|V");
  EXPECT_EQ(Describe("PROJ"), Added("PROJ") + "||V");
  std::string text = nuvtest::ReadFile(StorePath());
  // The store uses the backslash as its escape character, so a folder C:\f\ENGINE stands there
  // with each backslash doubled. The fields are separated by tabs: name, Unix folder, Windows
  // folder, parent, lock.
  const std::string fields = nuvtest::DLNameFoldersText(InHome("f/ENGINE"), "C:\\\\f\\\\ENGINE", "\t");
  EXPECT_NE(text.find("ENGINE\t" + fields + "\tPROJ\tV\n"), std::string::npos) << text;

  NUVOwnedString folder;
  ASSERT_EQ(NUVGetDLName(U("ENGINE"), folder.Out()), S_OK);
  // The single-folder getter hands out the running platform's folder, which is the one under the
  // workspace on either system.
  EXPECT_EQ(folder.Value().ConvertToChar(), InHome("f/ENGINE"));
  NUVOwnedString u, w;
  ASSERT_EQ(NUVGetDLNameMulti(U("PROJ"), u.Out(), w.Out()), S_OK);
  EXPECT_EQ(u.Value().ConvertToChar() + "|" + w.Value().ConvertToChar(), Added("PROJ"));
}

TEST_F(Registry, UnknownOrEmptyNamesAreNotFoundAndCaseMatters) {
  ASSERT_EQ(Add("DLNAME1"), S_OK);
  // Reading treats the empty name like an unknown one and gives E_FAIL, whereas creating with an
  // empty name gives NUV_E_INVALID_NAME.
  for (const char* name : {"", "dlname1", "DLNAME2"}) {
    NUVOwnedString f, u, w, p;
    // The value 'x' is no lock state. Finding it again after the call shows that a failed query
    // leaves the caller's variable alone.
    char lock = 'x';
    EXPECT_EQ(NUVGetDLName(U(name), f.Out()), E_FAIL) << name;
    EXPECT_FALSE(f.IsPresent()) << name;
    EXPECT_EQ(NUVGetDLNameMultiEx(U(name), u.Out(), w.Out(), p.Out()), E_FAIL) << name;
    EXPECT_EQ(NUVGetLockDLName(U(name), lock), E_FAIL) << name;
    EXPECT_EQ(lock, 'x') << name;
  }
  // With DLNAME1 already there, the lower-case spelling makes a second DLName instead of
  // redefining the first.
  ASSERT_EQ(Add("dlname1"), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"DLNAME1", "dlname1"}));
}

// Order is by character code and not by creation or alphabet: R1 comes before R2 though it was
// added later, and "C" comes before "a" because capitals have the lower codes. "deep" is missing
// from R1's list, since it is a grandchild.
TEST_F(Registry, SubListsAreDirectChildrenInNameOrder) {
  ASSERT_EQ(Add("R2"), S_OK);
  ASSERT_EQ(Add("R1"), S_OK);
  for (const char* n : {"b", "C", "a"}) ASSERT_EQ(Add(n, "R1"), S_OK) << n;
  ASSERT_EQ(Add("deep", "a"), S_OK);
  EXPECT_EQ(SubNames(""), (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(SubNames("R1"), (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_EQ(SubNames("a"), (std::vector<std::string>{"deep"}));
  EXPECT_TRUE(SubNames("R2").empty());
  HRESULT h = S_OK;
  SubNames("NOPE", &h);
  EXPECT_EQ(h, E_FAIL);
}

struct CreationCase {
  const char* what;
  std::string name;
  std::string folder;  // this platform's: relative to the workspace unless it starts with '/' or is "relative"
  std::string other;   // the other platform's
  std::string parent;
  // Used only when err is not 0. The cases without an injected error carry Open as a mere filler.
  NUVFaultOp fault;
  // The errno that the first call of the fault operation fails with, or 0 to let the real file
  // system answer.
  int err;
  HRESULT expected;
};

class RegistryCreation : public NUVRegistryTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(RegistryCreation, FailuresAreToldApartAndChangeNothing) {
  const CreationCase& c = GetParam();
  ASSERT_EQ(Add("PARENT"), S_OK);
  // A regular file that two cases run into: once as the folder itself ("a-file") and once as a
  // part of its path ("a-file/sub").
  MakeFile("a-file", "x");
  // Taken after PARENT is stored, so the comparison at the end covers the whole file byte by byte,
  // including its stamp. Even a rewrite with equal definitions would show.
  std::string before = nuvtest::ReadFile(StorePath());
  const nuvtest::DLNameFolderPair folders =
      nuvtest::DLNameFolders(c.folder[0] == '/' || c.folder == "relative" ? c.folder : InHome(c.folder), c.other);
  // Only the first matching operation fails. The reset right after the call keeps a fault that was
  // not used up from hitting the later checks.
  if (c.err) NUVFaultFailNth(c.fault, 1, c.err);
  NUVUnicodeString parent = U(c.parent);
  // An empty parent in the case becomes a null pointer, which asks for a root DLName.
  HRESULT h = NUVSetDLNameMultiEx(U(c.name), U(folders.unix), U(folders.windows), c.parent.empty() ? nullptr : &parent);
  NUVFaultReset();
  EXPECT_EQ(h, c.expected) << c.what;
  EXPECT_FALSE(NUVDLNameLastFailure().empty()) << c.what;
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), before) << c.what;
  EXPECT_EQ(Names(), std::vector<std::string>{"PARENT"}) << c.what;
}

// Path errors are told apart by cause: ENOENT from making the folder becomes NUV_E_PATH_NOT_FOUND,
// EACCES becomes NUV_E_ACCESS_DENIED, and a regular file in the way gives NUV_E_NAME_USED_BY_FILE.
// "own parent" names N before N exists and fails with E_FAIL, like an unknown parent. A control
// character is refused in either folder, also in the one that this platform does not use.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryCreation, ::testing::Values(
    CreationCase{"unknown parent", "N", "n", "C:\\n", "NOPE", NUVFaultOp::Open, 0, E_FAIL},
    CreationCase{"own parent", "N", "n", "C:\\n", "N", NUVFaultOp::Open, 0, E_FAIL},
    CreationCase{"missing part of the path", "N", "x/y", "C:\\n", "", NUVFaultOp::Mkdir, ENOENT, NUV_E_PATH_NOT_FOUND},
    CreationCase{"access denied", "N", "n", "C:\\n", "PARENT", NUVFaultOp::Mkdir, EACCES, NUV_E_ACCESS_DENIED},
    CreationCase{"a file in the way", "N", "a-file", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_NAME_USED_BY_FILE},
    CreationCase{"a file in the path", "N", "a-file/sub", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_NAME_USED_BY_FILE},
    CreationCase{"meta character", "N*", "n", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_INVALID_NAME},
    CreationCase{"empty name", "", "n", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_INVALID_NAME},
    CreationCase{"control character in a folder", "N", "n\nx", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_INVALID_NAME},
    CreationCase{"control character in the other folder", "N", "n", "C:\\\tn", "", NUVFaultOp::Open, 0,
                 NUV_E_INVALID_NAME},
    CreationCase{"relative folder", "N", "relative", "C:\\n", "", NUVFaultOp::Open, 0, NUV_E_INVALID_NAME}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

// On Linux a definition for Windows only, on Windows one for Unix only.
TEST_F(Registry, AnEmptyPlatformFolderIsADefinitionForTheOtherPlatformOnly) {
  ASSERT_EQ(Add("P"), S_OK);
  NUVUnicodeString parent("P");
  // DLNameFolders takes this platform's folder first. On Linux the first pair is Unix "" and
  // Windows C:\w; on Windows the two change places, so the empty folder is the running platform's
  // on both.
  const nuvtest::DLNameFolderPair w = nuvtest::DLNameFolders("", "C:\\w"), r = nuvtest::DLNameFolders("", "D:\\r");
  ASSERT_EQ(NUVSetDLNameMultiEx(U("WINONLY"), U(w.unix), U(w.windows), &parent), S_OK);
  ASSERT_EQ(NUVSetDLNameMulti(U("ROOTWIN"), U(r.unix), U(r.windows)), S_OK);
  const std::string winOnly = nuvtest::DLNameFoldersText("", "C:\\w") + "|P|V";
  EXPECT_EQ(Describe("WINONLY"), winOnly);
  EXPECT_EQ(Describe("ROOTWIN"), nuvtest::DLNameFoldersText("", "D:\\r") + "||V");
  {
    NUVOwnedString u, w, p;
    ASSERT_EQ(NUVGetDLNameMultiEx(U("ROOTWIN"), u.Out(), w.Out(), p.Out()), S_OK);
    EXPECT_TRUE(p.IsPresent());  // a root DLName's parent is present and empty
    EXPECT_EQ(p.Value().ConvertToChar(), "");
  }
  EXPECT_EQ(SubNames("P"), std::vector<std::string>{"WINONLY"});
  NUVOwnedString folder;
  ASSERT_EQ(NUVGetDLName(U("WINONLY"), folder.Out()), S_OK);
  // Success with a present but empty string means "defined, but no folder here". An unknown name
  // gives E_FAIL and no string at all, so callers can tell the two apart.
  EXPECT_TRUE(folder.IsPresent());
  EXPECT_EQ(folder.Value().ConvertToChar(), "");

  // Three spellings of the DLName itself, with nothing below it. The trailing slash adds no path
  // part, so it resolves to the empty folder like the others.
  for (const char* expression : {"WINONLY", "dlname://WINONLY", "WINONLY/"}) {
    NUVOwnedString path, name;
    ASSERT_EQ(NUVGetDLNameExp(U(expression), path.Out(), name.Out(), 0), S_OK) << expression;
    EXPECT_TRUE(path.IsPresent()) << expression;
    EXPECT_EQ(path.Value().ConvertToChar(), "") << expression;
  }
  // Below a DLName without folder there is no physical path, never one relative to the current folder.
  for (const char* expression : {"WINONLY/a.txt", "dlname://WINONLY/a.txt", "dlname://WINONLY/sub/a.txt"}) {
    NUVOwnedString path, name;
    // Joining the empty folder with "a.txt" would yield "/a.txt" or "a.txt", a path that has
    // nothing to do with the DLName. The call has to fail instead.
    EXPECT_EQ(NUVGetDLNameExp(U(expression), path.Out(), name.Out(), 0), E_FAIL) << expression;
    EXPECT_FALSE(path.IsPresent()) << expression;
  }
  // A relative folder of this platform is still refused, also when redefining.
  const nuvtest::DLNameFolderPair relative = nuvtest::DLNameFolders("relative", "C:\\w");
  EXPECT_EQ(NUVSetDLNameMultiEx(U("WINONLY"), U(relative.unix), U(relative.windows), &parent), NUV_E_INVALID_NAME);
  EXPECT_EQ(Describe("WINONLY"), winOnly);
  EXPECT_FALSE(Exists("relative"));
  // The definition survives the store: read again by a process that did not write it.
  nuvtest::WriteFile(StorePath(), nuvtest::ReadFile(StorePath()) + "# touched\n");
  EXPECT_EQ(Describe("WINONLY"), winOnly);
}

TEST_F(Registry, NameRules) {
  // Refused are a space at either end, control characters (DEL and the two-byte U+0085 included),
  // characters with a meaning in paths or patterns, and the two names that mean a folder itself or
  // its parent.
  const char* refused[] = {" A", "A ", "A\tB", "A\x7F", "A\"", "A*", "A/B", "A<", "A>", "A?", "A\\B", "\xC2\x85x", ".", ".."};
  for (const char* name : refused) EXPECT_EQ(Add(name), NUV_E_INVALID_NAME) << name;
  // The limits of those rules: a space inside a name is fine, only exactly "." and ".." are barred
  // and not "..." or ".hidden", and "#hash" is a name although '#' opens a comment line in the
  // store.
  const char* accepted[] = {"A B", "dlname1", "\xC3\x89T\xC3\x89", "#hash", "a:b|c", "bad\xFFname", "...", ".hidden", "a..b"};
  // A name that Windows cannot hold as a folder name ("a:b|c", bytes that are not UTF-8) gets another folder there.
  for (std::size_t i = 0; i < std::size(accepted); ++i)
    EXPECT_EQ(Add(accepted[i], "", nuvtest::onWindows ? InHome("f/n" + std::to_string(i)) : ""), S_OK) << accepted[i];
  EXPECT_EQ(Names().size(), std::size(accepted));
}

TEST_F(Registry, CreationAndRedefinitionMakeThePlatformsFolder) {
  // Neither "deep" nor "down" exists yet, so the registry has to make the missing folders above
  // the last one too.
  ASSERT_EQ(Add("A", "", InHome("deep/down/a")), S_OK);
  EXPECT_TRUE(Exists(InHome("deep/down/a")));
  // Add on a defined name redefines it. The new folder is made just as at the first definition.
  ASSERT_EQ(Add("A", "", InHome("moved/a")), S_OK);
  EXPECT_TRUE(Exists(InHome("moved/a")));
  EXPECT_EQ(Describe("A"), Added("A", InHome("moved/a")) + "||V");
}

TEST_F(Registry, RedefinitionKeepsTheLockAndSetMultiKeepsTheParent) {
  ASSERT_EQ(Add("P"), S_OK);
  ASSERT_EQ(Add("C", "P"), S_OK);
  ASSERT_EQ(NUVSetLockDLName(U("C"), 1), S_OK);
  // C is locked by now, and a locked DLName can be redefined only in administrator mode.
  Administrator(true);
  const nuvtest::DLNameFolderPair c2 = nuvtest::DLNameFolders(InHome("c2"), "D:\\c2");
  // This call has no parent argument, so an existing DLName stays where it is, here below P.
  ASSERT_EQ(NUVSetDLNameMulti(U("C"), U(c2.unix), U(c2.windows)), S_OK);
  EXPECT_EQ(Describe("C"), c2.unix + "|" + c2.windows + "|P|O");
  // A null parent is a statement and not an omission: the same folders with nullptr move C from P
  // to the root. The lock 'O' survives both calls.
  ASSERT_EQ(NUVSetDLNameMultiEx(U("C"), U(c2.unix), U(c2.windows), nullptr), S_OK);
  EXPECT_EQ(Describe("C"), c2.unix + "|" + c2.windows + "||O");
  const nuvtest::DLNameFolderPair n = nuvtest::DLNameFolders(InHome("n"), "D:\\n");
  // With no earlier definition there is no parent to keep, so the name starts as an unlocked root.
  ASSERT_EQ(NUVSetDLNameMulti(U("NEW"), U(n.unix), U(n.windows)), S_OK);
  EXPECT_EQ(Describe("NEW"), n.unix + "|" + n.windows + "||V");
}

TEST_F(Registry, ASetThatChangesNothingSucceedsWithoutWriting) {
  ASSERT_EQ(Add("P"), S_OK);
  ASSERT_EQ(Add("C", "P"), S_OK);
  ASSERT_EQ(NUVSetLockDLName(U("C"), 1), S_OK);
  NUVFileIdentity before, after;
  ASSERT_EQ(NUVGetFileIdentity(StorePath(), before), S_OK);
  const std::string text = nuvtest::ReadFile(StorePath());
  NUVUnicodeString parent("P");
  const nuvtest::DLNameFolderPair same = nuvtest::DLNameFolders(InHome("f/C"), "C:\\f\\C");
  // The arguments repeat exactly what Add gave C. Nothing would change, so the lock does not
  // matter: the answer is S_OK and not NUV_E_LOCKED, though C is locked and the mode is user mode.
  EXPECT_EQ(NUVSetDLNameMultiEx(U("C"), U(same.unix), U(same.windows), &parent), S_OK);  // locked, user mode
  ASSERT_EQ(NUVGetFileIdentity(StorePath(), after), S_OK);
  // A writer that replaces the file would change the inode, and one that writes in place would
  // change the time. Both are compared to catch either way.
  EXPECT_EQ(before.inode, after.inode);
  EXPECT_EQ(before.mtimeNs, after.mtimeNs);
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), text) << "a write would give the store a new stamp";
}

TEST_F(Registry, AParentCycleIsRefused) {
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(Add("B", "A"), S_OK);
  ASSERT_EQ(Add("C", "B"), S_OK);
  // B is below A and C below B, so A below C would close the ring A, C, B, A. The check has to
  // follow the whole chain of parents, since C's direct parent is B and not A.
  EXPECT_EQ(Add("A", "C"), E_FAIL);
  EXPECT_EQ(Add("A", "A"), E_FAIL);
  EXPECT_EQ(Describe("A"), Added("A") + "||V");
  EXPECT_EQ(Add("C", "A"), S_OK);  // moving below another ancestor is fine
  EXPECT_EQ(SubNames("A"), (std::vector<std::string>{"B", "C"}));
}

TEST_F(Registry, RemovalRefusesSubDLNamesAndUnknownNames) {
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(Add("B", "A"), S_OK);
  // A still has B below it. The same call succeeds further down once B is gone, so a tree has to
  // be removed from its leaves upward.
  EXPECT_EQ(NUVRemoveDLName(U("A")), E_FAIL);
  EXPECT_EQ(NUVRemoveDLName(U("NOPE")), E_FAIL);
  EXPECT_EQ(NUVRemoveDLName(U("B")), S_OK);
  EXPECT_EQ(NUVRemoveDLName(U("A")), S_OK);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(Exists(InHome("f/A")));  // the folder stays
}

TEST_F(Registry, RenameMovesTheSubDLNamesAndRefusesANameInUse) {
  ASSERT_EQ(Add("A"), S_OK);
  ASSERT_EQ(Add("B", "A"), S_OK);
  ASSERT_EQ(Add("C", "A"), S_OK);
  ASSERT_EQ(Add("X"), S_OK);
  // The lock is set to show that it travels with the rename: Z reads 'O' afterwards. It also makes
  // administrator mode necessary for the renames that follow.
  ASSERT_EQ(NUVSetLockDLName(U("A"), 1), S_OK);
  Administrator(true);
  EXPECT_EQ(NUVRenameDLName(U("A"), U("X")), NUV_E_ALREADY_EXISTS);
  // A name counts as in use wherever it stands in the tree, even directly below the DLName being
  // renamed.
  EXPECT_EQ(NUVRenameDLName(U("A"), U("B")), NUV_E_ALREADY_EXISTS);
  EXPECT_EQ(NUVRenameDLName(U("A"), U("a/b")), NUV_E_INVALID_NAME);
  EXPECT_EQ(NUVRenameDLName(U("A"), U("..")), NUV_E_INVALID_NAME);
  EXPECT_EQ(NUVRenameDLName(U("NOPE"), U("Y")), E_FAIL);
  ASSERT_EQ(NUVRenameDLName(U("A"), U("Z")), S_OK);
  EXPECT_EQ(Describe("A"), "");
  // Only the name changes. The folders stay those that A was given, so Z still points to f/A.
  EXPECT_EQ(Describe("Z"), Added("A") + "||O");
  EXPECT_EQ(SubNames("Z"), (std::vector<std::string>{"B", "C"}));
  // The children store their parent by name, so the rename has to rewrite the parent field of B
  // and C as well.
  EXPECT_EQ(Describe("B"), Added("B") + "|Z|V");
  EXPECT_EQ(SubNames(""), (std::vector<std::string>{"X", "Z"}));
}

// Every change of a DLName L locked 'O' (P is a root; for "rename the parent" L is below P).
struct LockedChange {
  const char* what;
  // A plain function pointer, so that the test can compare it with RenameP. The functions stand
  // outside the fixture and get the workspace path as an argument instead.
  HRESULT (*run)(const std::string& home);
};

// L is a root in this case, so the null parent changes nothing and only the folder differs.
HRESULT RedefineL(const std::string& home) {
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(home + "/elsewhere", "C:\\f\\L");
  return NUVSetDLNameMultiEx(NUVUnicodeString("L"), NUVUnicodeString(folders.unix.c_str()),
                             NUVUnicodeString(folders.windows.c_str()), nullptr);
}
// The folders are the ones Add gave L, which leaves the parent as the only difference. The refusal
// is then owed to the move alone.
HRESULT ReparentL(const std::string& home) {
  NUVUnicodeString parent("P");
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(home + "/f/L", "C:\\f\\L");
  return NUVSetDLNameMultiEx(NUVUnicodeString("L"), NUVUnicodeString(folders.unix.c_str()),
                             NUVUnicodeString(folders.windows.c_str()), &parent);
}
HRESULT RemoveL(const std::string&) { return NUVRemoveDLName(NUVUnicodeString("L")); }
HRESULT RenameL(const std::string&) { return NUVRenameDLName(NUVUnicodeString("L"), NUVUnicodeString("L2")); }
// Renaming P would rewrite the parent field of L, so a lock on L also holds the name of the DLName
// above it.
HRESULT RenameP(const std::string&) { return NUVRenameDLName(NUVUnicodeString("P"), NUVUnicodeString("P2")); }
// Locking is open to a user, but taking the lock off again needs an administrator.
HRESULT UnlockL(const std::string&) { return NUVSetLockDLName(NUVUnicodeString("L"), 0); }

class RegistryLocked : public NUVRegistryTest, public ::testing::WithParamInterface<LockedChange> {};

TEST_P(RegistryLocked, UserModeIsRefusedAndAnAdministratorMayChange) {
  const LockedChange& c = GetParam();
  ASSERT_EQ(Add("P"), S_OK);
  // L goes below P only for the rename of the parent. In the other cases it is a root, which gives
  // ReparentL something to change.
  ASSERT_EQ(Add("L", c.run == RenameP ? "P" : ""), S_OK);
  ASSERT_EQ(NUVSetLockDLName(U("L"), 1), S_OK);  // a user may lock
  ASSERT_EQ(Lock("L"), 'O');
  std::string before = Snapshot();
  EXPECT_EQ(c.run(Home()), NUV_E_LOCKED) << c.what;
  EXPECT_EQ(Snapshot(), before) << c.what;
  Administrator(true);
  // The identical call now succeeds, which proves that the lock and not a bad argument caused the
  // refusal above. The snapshot then has to differ, so a success that did nothing would be caught.
  EXPECT_EQ(c.run(Home()), S_OK) << c.what;
  EXPECT_NE(Snapshot(), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Changes, RegistryLocked, ::testing::Values(
    LockedChange{"redefine", RedefineL}, LockedChange{"reparent", ReparentL}, LockedChange{"remove", RemoveL},
    LockedChange{"rename", RenameL}, LockedChange{"rename the parent", RenameP}, LockedChange{"unlock", UnlockL}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

class RegistryReference : public NUVRegistryTest {
protected:
  // The base set-up has to come first, because the site folder and both stores are placed in its
  // workspace.
  void SetUp() override {
    NUVRegistryTest::SetUp();
    std::string ref = MakeFolder("site");
    nuvtest::WriteFile(ref + "/dlnames", "# site definitions\n"
                                         "SITE\t/srv/site\tS:\\\\site\t\tO\n"
                                         "SITESUB\t/srv/site/sub\tS:\\\\site\\\\sub\tSITE\tR\n"
                                         "OPEN\t/srv/open\tS:\\\\open\t\tV\n");
    // The workspace defines SITE too, unlocked and with another folder, so that the tests can see
    // which level wins. The store has no header line, and it is accepted without one.
    nuvtest::WriteFile(StorePath(), "SITE\t" + nuvtest::DLNameFoldersText(InHome("mine"), "C:\\\\mine", "\t") + "\t\tV\n");
    ::setenv("NUVReferenceSettingPath", ref.c_str(), 1);
  }
};

TEST_F(RegistryReference, ALockedReferenceDefinitionWinsAndReadsR) {
  EXPECT_EQ(Names(), (std::vector<std::string>{"OPEN", "SITE", "SITESUB"}));
  // SITE is locked 'O' in the site's store but reads 'R' here, which marks a lock that comes from
  // the reference level. The workspace's own SITE, with its folder "mine", is hidden by it.
  EXPECT_EQ(Describe("SITE"), "/srv/site|S:\\site||R");
  EXPECT_EQ(Describe("SITESUB"), "/srv/site/sub|S:\\site\\sub|SITE|R");
  EXPECT_EQ(Describe("OPEN"), "/srv/open|S:\\open||V");
  EXPECT_EQ(SubNames(""), (std::vector<std::string>{"OPEN", "SITE"}));
  EXPECT_EQ(SubNames("SITE"), (std::vector<std::string>{"SITESUB"}));
}

TEST_F(RegistryReference, ALockedReferenceDefinitionRefusesEveryChangeInEveryMode) {
  // Administrator mode lifts a workspace lock but not one from the reference level, so both passes
  // expect the same answers.
  for (bool admin : {false, true}) {
    Administrator(admin);
    std::string before = Snapshot();
    EXPECT_EQ(Add("SITE", "", InHome("other")), NUV_E_LOCKED) << admin;
    const nuvtest::DLNameFolderPair x = nuvtest::DLNameFolders(InHome("x"), "x");
    EXPECT_EQ(NUVSetDLNameMulti(U("SITESUB"), U(x.unix), U(x.windows)), NUV_E_LOCKED) << admin;
    EXPECT_EQ(NUVRemoveDLName(U("SITESUB")), NUV_E_LOCKED) << admin;
    EXPECT_EQ(NUVRenameDLName(U("SITE"), U("S2")), NUV_E_LOCKED) << admin;
    EXPECT_EQ(NUVSetLockDLName(U("SITE"), 0), NUV_E_LOCKED) << admin;
    // Locking what is locked already is refused too; it does not pass as a change without effect.
    EXPECT_EQ(NUVSetLockDLName(U("SITE"), 1), NUV_E_LOCKED) << admin;
    EXPECT_EQ(Snapshot(), before) << admin;
  }
}

TEST_F(RegistryReference, AnUnlockedReferenceDefinitionMayBeRedefinedButNotRemoved) {
  // OPEN is defined only by the site here, so the workspace has nothing of its own to remove. The
  // code is NUV_E_ACCESS_DENIED rather than NUV_E_LOCKED, because OPEN carries no lock.
  EXPECT_EQ(NUVRemoveDLName(U("OPEN")), NUV_E_ACCESS_DENIED);
  // This writes a definition of OPEN into the workspace, which takes precedence because the site's
  // is unlocked. The site's store stays as it is, so its definition can show again after the
  // removal.
  ASSERT_EQ(Add("OPEN", "", InHome("open")), S_OK);
  EXPECT_EQ(Describe("OPEN"), Added("OPEN", InHome("open")) + "||V");
  ASSERT_EQ(NUVRemoveDLName(U("OPEN")), S_OK);  // the workspace's own definition goes, the site's shows again
  EXPECT_EQ(Describe("OPEN"), "/srv/open|S:\\open||V");
  ASSERT_EQ(Add("MINE", "SITE"), S_OK);  // the workspace may add below a site DLName
  EXPECT_EQ(SubNames("SITE"), (std::vector<std::string>{"MINE", "SITESUB"}));
}

TEST_F(RegistryReference, ASiteSubDLNameKeepsItsWorkspaceParentFromBeingRenamed) {
  ASSERT_EQ(Add("WS"), S_OK);
  // PINNED is a locked site definition whose parent WS exists only in the workspace.
  nuvtest::WriteFile(InHome("site/dlnames"), nuvtest::ReadFile(InHome("site/dlnames")) + "PINNED\t/srv/p\t\tWS\tO\n");
  EXPECT_EQ(SubNames("WS"), std::vector<std::string>{"PINNED"});
  Administrator(true);
  // The rename would have to change PINNED's parent field, which the reference level locks even
  // for an administrator. Removing WS fails for the other reason, that it still has a DLName below
  // it.
  EXPECT_EQ(NUVRenameDLName(U("WS"), U("WS2")), NUV_E_LOCKED);
  EXPECT_EQ(NUVRemoveDLName(U("WS")), E_FAIL);
  EXPECT_EQ(Describe("PINNED"), "/srv/p||WS|R");
}

TEST_F(RegistryReference, ADamagedReferenceStoreIsRefusedNamingIt) {
  // Two fields where a definition has five, on the first line, hence ":1:" in the message.
  nuvtest::WriteFile(InHome("site/dlnames"), "SITE\t/srv/site\n");
  HRESULT h = S_OK;
  Names(&h);
  EXPECT_EQ(h, NUV_E_BAD_FORMAT);
  EXPECT_NE(NUVDLNameStoreProblem().find(InHome("site/dlnames") + ":1:"), std::string::npos) << NUVDLNameStoreProblem();
  // Changes are refused as well, even for a name that the damaged store does not mention and
  // although the workspace's own store is sound.
  EXPECT_EQ(Add("NEW"), NUV_E_BAD_FORMAT);
}

TEST_F(Registry, RollbackRestoresTheChangesSinceTheLastCommit) {
  for (const char* n : {"KEEP", "REDEF", "OLD", "LOCKME", "GONE"}) ASSERT_EQ(Add(n), S_OK);
  ASSERT_EQ(Add("SUB", "OLD"), S_OK);
  // The commit sets the point that the next rollback returns to. Each change below touches a
  // different DLName, so every kind of change has its own trace to undo.
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string committed = Snapshot();

  ASSERT_EQ(Add("NEW"), S_OK);
  ASSERT_EQ(Add("REDEF", "KEEP", InHome("redef2")), S_OK);
  ASSERT_EQ(NUVRenameDLName(U("OLD"), U("RENAMED")), S_OK);
  ASSERT_EQ(NUVSetLockDLName(U("LOCKME"), 1), S_OK);
  ASSERT_EQ(NUVRemoveDLName(U("GONE")), S_OK);
  // NEW is changed a second time, now below a name that exists only since the rename. Rollback has
  // to go back to the state at the commit, where NEW did not exist, and not just one step.
  ASSERT_EQ(Add("NEW", "RENAMED"), S_OK);
  ASSERT_NE(Snapshot(), committed);

  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(Snapshot(), committed);
  EXPECT_EQ(nuvtest::ReadFile(StorePath()).find("RENAMED"), std::string::npos);  // written through

  // A commit keeps what came before it; the next rollback undoes only what follows.
  ASSERT_EQ(Add("AFTER"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string second = Snapshot();
  ASSERT_EQ(NUVRemoveDLName(U("KEEP")), S_OK);
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(Snapshot(), second);
  // Nothing has changed since the last rollback, so another one succeeds without effect and does
  // not reach behind the commit.
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(Snapshot(), second);
}

TEST_F(Registry, RollbackKeepsWhatAnotherProcessChanged) {
  ASSERT_EQ(Add("MINE"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  ASSERT_EQ(NUVRemoveDLName(U("MINE")), S_OK);
#ifndef _WIN32
  pid_t pid = ::fork();
  // The child reports through its exit code alone. _exit ends it here, without running the rest of
  // the test or the exit handlers it inherited from the parent.
  if (pid == 0) _exit(SUCCEEDED(Add("THEIRS")) ? 0 : 1);
  // Not 0, so a failing waitpid cannot pass for a child that succeeded.
  int status = -1;
  ::waitpid(pid, &status, 0);
  ASSERT_EQ(status, 0);
#else
  // No fork on Windows: the other process is nuvhost.
  const nuvtest::DLNameFolderPair theirs = nuvtest::DLNameFolders(InHome("f/THEIRS"), "C:\\f\\THEIRS");
  const nuvtest::ProcessResult other = nuvtest::RunNuvhost({"dlnames", "add", "THEIRS", theirs.unix, theirs.windows});
  ASSERT_EQ(other.status, 0) << other.err;
#endif
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  // Rollback brings MINE back by undoing this process's own change on the current store. Writing
  // back the text from the commit would have lost THEIRS.
  EXPECT_EQ(Names(), (std::vector<std::string>{"MINE", "THEIRS"}));
}

TEST_F(Registry, AChangeByAnotherProcessIsSeenAtTheNextRead) {
  ASSERT_EQ(Add("A"), S_OK);
  // This read leaves the registry holding the old content, so the next one has to notice that the
  // file is different.
  ASSERT_EQ(Names(), std::vector<std::string>{"A"});
  nuvtest::WriteFile(StorePath(), "# edited\nA\t/a\t\t\tV\nB\t/b\tC:\\\\b\tA\tO\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Describe("B"), "/b|C:\\b|A|O");
}

TEST_F(Registry, AStoreRewrittenWithTheSameFileIdentityIsStillReadAgain) {
  ASSERT_EQ(Add("AAAA"), S_OK);
  if (nuvtest::onWindows) {
    // The time set below keeps whole seconds only there: the store gets such a time, just ahead of now, and
    // is read once, so that the registry holds that identity.
    const auto ahead = std::chrono::ceil<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) +
                       std::chrono::seconds(1);
    std::filesystem::last_write_time(std::filesystem::u8path(StorePath()), ahead);
    ASSERT_EQ(Names(), std::vector<std::string>{"AAAA"});
  }
  NUVFileIdentity st;
  ASSERT_EQ(NUVGetFileIdentity(StorePath(), st), S_OK);
  const auto modified = std::filesystem::last_write_time(std::filesystem::u8path(StorePath()));
  // Another writer, within the same time stamp tick: same inode, same size, same time.
  std::string text = nuvtest::ReadFile(StorePath());
  // The folder contains the name as well, so every occurrence is replaced. Old and new text are
  // equally long, which keeps the file size, and the loop ends because "BBBB" brings no new match.
  for (std::size_t at; (at = text.find("AAAA")) != std::string::npos;) text.replace(at, 4, "BBBB");
  std::size_t stamp = text.find("# stamp ");
  ASSERT_NE(stamp, std::string::npos) << text;
  // "# stamp " is 8 characters long, so this is the first character of the stamp itself. A '0'
  // becomes '1' and anything else becomes '0', which changes the stamp in every case and keeps its
  // length.
  text[stamp + 8] = text[stamp + 8] == '0' ? '1' : '0';
  nuvtest::WriteFile(StorePath(), text);
  // Has to follow the write, which sets a new time of its own.
  std::filesystem::last_write_time(std::filesystem::u8path(StorePath()), modified);
  NUVFileIdentity again;
  ASSERT_EQ(NUVGetFileIdentity(StorePath(), again), S_OK);
  // These are preconditions of the test: if inode, size or time differed, the registry could
  // notice the change by them, and the last check would prove nothing about the content.
  ASSERT_EQ(again.inode, st.inode);
  ASSERT_EQ(again.size, st.size);
  ASSERT_EQ(again.mtimeNs, st.mtimeNs);
  EXPECT_EQ(Names(), std::vector<std::string>{"BBBB"});
}

TEST_F(Registry, ANameWithBytesThatAreNotUtf8SurvivesTheStore) {
  const std::string name = "caf\xE9-\xFF";  // Latin-1 bytes from a file name
  // Where the system's names are bytes, the folder holds them too (Windows names are UTF-16 text).
  const std::string folder = InHome(nuvtest::onWindows ? "dir-\xC3\xA9" : "dir-\xE9");
  ASSERT_EQ(Add(name, "", folder), S_OK);
  EXPECT_TRUE(Exists(folder));
  std::string text = nuvtest::ReadFile(StorePath());
  // Bytes that are not UTF-8 are written as escapes: the single byte E9 becomes the four
  // characters \xE9.
  EXPECT_NE(text.find("caf\\xE9-\\xFF\t"), std::string::npos) << text;
  EXPECT_EQ(NUVUnicodeString::FromUtf8(text).ConvertToChar(), text);  // the store stays UTF-8 text
  // Read back by a fresh process.
  nuvtest::WriteFile(StorePath(), text + "# touched\n");
  ASSERT_EQ(Names(), std::vector<std::string>{name});
  EXPECT_EQ(Describe(name), Added(name, folder) + "||V");
}

struct DamagedStore {
  const char* what;
  // A std::string and not a char pointer, because one case holds a NUL byte in the middle.
  std::string text;
  int line;
};

class RegistryDamaged : public NUVRegistryTest, public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(RegistryDamaged, IsRefusedWholeNamingFileAndLineAndNeverRewritten) {
  const DamagedStore& c = GetParam();
  nuvtest::WriteFile(StorePath(), c.text);
  HRESULT h = S_OK;
  EXPECT_TRUE(Names(&h).empty()) << c.what;
  EXPECT_EQ(h, NUV_E_BAD_FORMAT) << c.what;
  std::string problem = NUVDLNameStoreProblem();
  EXPECT_NE(problem.find(StorePath() + ":" + std::to_string(c.line) + ":"), std::string::npos) << c.what << ": " << problem;
  // A change has to read the store first and stops at the same error. Going on would write a new
  // file without the lines that could not be read.
  EXPECT_EQ(Add("NEW"), NUV_E_BAD_FORMAT) << c.what;
  EXPECT_EQ(NUVRemoveDLName(U("A")), NUV_E_BAD_FORMAT) << c.what;
  EXPECT_EQ(NUVSetLockDLName(U("A"), 1), NUV_E_BAD_FORMAT) << c.what;
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), c.text) << c.what;
  EXPECT_EQ(Describe("A"), "") << c.what;
}

// One bad line spoils the whole store, even when the lines before it are good. Names are compared
// after decoding: \x41 is "A", so that line defines A a second time. The NUL case gives its
// length, 9 characters for the first line plus the NUL and the line end, 11 in all, because the
// literal would otherwise end at the NUL. 'R' is refused here although a reference store may hold
// it.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryDamaged, ::testing::Values(
    DamagedStore{"too few fields", "A\t/a\t\t\tV\nB\t/b\tV\n", 2},
    DamagedStore{"too many fields", "A\t/a\t\t\tV\tX\n", 1},
    DamagedStore{"bad lock", "# c\n\nA\t/a\t\t\tX\n", 3},
    DamagedStore{"reference lock in the workspace", "A\t/a\t\t\tR\n", 1},
    DamagedStore{"not UTF-8", "A\t/a\t\t\tV\nB\xFF\t/b\t\t\tV\n", 2},
    DamagedStore{"NUL byte", std::string("A\t/a\t\t\tV\n\0\n", 11), 2},
    DamagedStore{"bad escape", "A\t/a\\q\t\t\tV\n", 1},
    DamagedStore{"invalid name", "A\t/a\t\t\tV\nB*\t/b\t\t\tV\n", 2},
    DamagedStore{"defined twice", "A\t/a\t\t\tV\nB\t/b\t\t\tV\nA\t/c\t\t\tV\n", 3},
    DamagedStore{"defined twice, once escaped", "B\t/b\t\t\tV\nA\t/a\t\t\tV\n\\x41\t/c\t\t\tV\n", 3},
    DamagedStore{"relative folder", nuvtest::onWindows ? "A\t\tC:\\\\a\t\tV\nB\t\tb/c\t\tV\n" : "A\t/a\t\t\tV\nB\tb/c\t\t\tV\n", 2},
    DamagedStore{"dot name", "A\t/a\t\t\tV\n..\t/b\t\t\tV\n", 2},
    DamagedStore{"comment not UTF-8", "A\t/a\t\t\tV\n# caf\xE9\n", 2}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

TEST_F(Registry, CommentsOfAHandEditedStoreAreKeptByEveryChange) {
  nuvtest::WriteFile(StorePath(), "# the team's DLNames\n\n# parts first\nA\t/a\t\t\tV\n# B is kept for the archive\n"
                                  "B\t/b\t\t\tV\n# end of list\n");
  ASSERT_EQ(Add("C"), S_OK);
  ASSERT_EQ(NUVRemoveDLName(U("B")), S_OK);
  const std::string text = nuvtest::ReadFile(StorePath());
  // The first text shows two rules: the comments stay directly above A, and the blank line between
  // them is not kept. The comment about B outlives B itself.
  for (const char* comment : {"# the team's DLNames\n# parts first\nA\t", "# B is kept for the archive\n",
                              "# end of list\n"})
    EXPECT_NE(text.find(comment), std::string::npos) << comment << " in\n" << text;
  EXPECT_LT(text.find("# parts first"), text.find("A\t/a"));
  // The line break in front limits the search to a definition line, so the comment that mentions B
  // does not match.
  EXPECT_EQ(text.find("\nB\t"), std::string::npos);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(Registry, AParseableStoreWithACycleOrAnUnknownParentLoadsAsItIs) {
  // A and B are each other's parent, and C names a parent that is not defined. Each line is well
  // formed, which is all that loading demands.
  nuvtest::WriteFile(StorePath(), "A\t/a\t\tB\tV\nB\t/b\t\tA\tV\nC\t/c\t\tMISSING\tV\nR\t/r\t\t\tV\n");
  testing::internal::CaptureStderr();
  std::vector<std::string> all = Names();
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(all, (std::vector<std::string>{"A", "B", "C", "R"}));
  // Only a DLName with an empty parent field is a root. C is not moved up because its parent is
  // missing; it appears in the full list alone.
  EXPECT_EQ(SubNames(""), std::vector<std::string>{"R"});
  EXPECT_EQ(SubNames("A"), std::vector<std::string>{"B"});
  EXPECT_EQ(Describe("C"), "/c||MISSING|V");
  EXPECT_NE(trace.find("MISSING"), std::string::npos) << trace;
  EXPECT_NE(trace.find("cycle"), std::string::npos) << trace;
  // Still usable: the damaged part can be mended.
  EXPECT_EQ(Add("A", "", InHome("a")), S_OK);
  EXPECT_EQ(SubNames(""), (std::vector<std::string>{"A", "R"}));
}

TEST_F(Registry, DLNameExpressionsResolveToThePlatformsFolder) {
  ASSERT_EQ(Add("D"), S_OK);
  struct Case { const char* expression; std::string path; };
  const Case cases[] = {{"D", InHome("f/D")}, {"D/sub/a.txt", InHome("f/D/sub/a.txt")},
                        {"dlname://D", InHome("f/D")}, {"dlname://D/a.txt", InHome("f/D/a.txt")}};
  for (const Case& c : cases) {
    NUVOwnedString path, text;
    ASSERT_EQ(NUVGetDLNameExp(U(c.expression), path.Out(), text.Out(), 0), S_OK) << c.expression;
    EXPECT_EQ(path.Value().ConvertToChar(), c.path) << c.expression;
  }
  // In turn: an empty expression, an undefined name, a name in the wrong case, and an absolute
  // path, which is not handed back as it is.
  for (const char* bad : {"", "E", "d", "/abs/path"}) {
    NUVOwnedString path, text;
    EXPECT_EQ(NUVGetDLNameExp(U(bad), path.Out(), text.Out(), 0), E_FAIL) << bad;
    EXPECT_FALSE(path.IsPresent()) << bad;
  }
}

namespace {
NUVDLNameCreation Creation(const std::string& name, const std::string& unixFolder, const std::string& parent = "") {
  const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(unixFolder, "C:\\f\\" + name);
  return {NUVUnicodeString::FromUtf8(name), NUVUnicodeString::FromUtf8(folders.unix),
          NUVUnicodeString::FromUtf8(folders.windows), NUVUnicodeString::FromUtf8(parent), S_OK};
}
}  // namespace

TEST_F(Registry, ABatchOfCreationsGivesEachEntryWhatItsOwnCreationWouldGive) {
  ASSERT_EQ(Add("OLD"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  // The order matters: B can name A as its parent only because A comes earlier.
  std::vector<NUVDLNameCreation> batch = {
      Creation("A", InHome("f/A")),
      Creation("B", InHome("f/B"), "A"),            // below an earlier entry of the batch
      Creation("A", InHome("f/A2")),                // given twice
      Creation("OLD", InHome("f/OLD2")),            // defined before
      Creation("BAD*", InHome("f/BAD")),            // a bad name
      Creation("C", InHome("f/C"), "NOPE"),         // an unknown parent
      Creation("D", nuvtest::onWindows ? "d" : "rel/d"),   // a relative folder
  };
  // The call succeeds although five of the seven entries are refused. Its own result speaks for
  // the batch as a whole, and each entry's result has to be looked at separately.
  ASSERT_EQ(NUVCreateDLNamesMultiEx(batch), S_OK);
  std::vector<HRESULT> results;
  for (const NUVDLNameCreation& e : batch) results.push_back(e.result);
  // Unlike Add, a batch entry never redefines: a name that exists already, from before or from an
  // earlier entry, gives NUV_E_ALREADY_EXISTS.
  EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_OK, NUV_E_ALREADY_EXISTS, NUV_E_ALREADY_EXISTS, NUV_E_INVALID_NAME,
                                           E_FAIL, NUV_E_INVALID_NAME}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "OLD"}));
  EXPECT_EQ(Describe("B"), Added("B") + "|A|V");
  EXPECT_EQ(Describe("OLD"), Added("OLD") + "||V");
  EXPECT_TRUE(Exists(InHome("f/B")));
  // A refused entry leaves no folder behind, and the first A keeps the folder it was given.
  EXPECT_FALSE(Exists(InHome("f/A2")));
  EXPECT_FALSE(Exists(InHome("f/C")));
  // Rollback takes the whole batch back.
  ASSERT_EQ(NUVRollbackDLName(), S_OK);
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD"});
}

TEST_F(Registry, ABatchThatCannotBeWrittenChangesNothingAndEveryCreationCarriesTheFailure) {
  ASSERT_EQ(Add("OLD"), S_OK);
  ASSERT_EQ(NUVCommitDLName(), S_OK);
  const std::string before = Snapshot();
  std::vector<NUVDLNameCreation> batch = {Creation("A", InHome("f/A")), Creation("OLD", InHome("f/OLD2")),
                                          Creation("B", InHome("f/B"), "A")};
  // The failure comes while the store is being written out, after the entries have been judged, so
  // A and B had been found good by then.
  NUVFaultFailNth(NUVFaultOp::Flush, 1, EIO);
  const HRESULT h = NUVCreateDLNamesMultiEx(batch);
  NUVFaultReset();
  EXPECT_TRUE(FAILED(h)) << h;
  // A and B would have been created, so they take over the failure of the write. OLD was refused
  // for its own reason and keeps that code.
  EXPECT_EQ(batch[0].result, h);
  EXPECT_EQ(batch[1].result, NUV_E_ALREADY_EXISTS);
  EXPECT_EQ(batch[2].result, h);
  EXPECT_EQ(Snapshot(), before);
  // A failed batch leaves no folders either, not even for the entries that were good.
  EXPECT_FALSE(Exists(InHome("f/A")));
  EXPECT_FALSE(Exists(InHome("f/B")));
}

// A hand-edited store whose parents climb from T0 through a tail of T names into a cycle of C names.
struct DamagedClimb {
  int tail;
  int cycle;
};

class RegistryDamagedClimb : public NUVRegistryTest, public ::testing::WithParamInterface<DamagedClimb> {};

TEST_P(RegistryDamagedClimb, EndsAndFindsEveryNameOfTheClimb) {
  const DamagedClimb& c = GetParam();
  auto t = [](int i) { return "T" + std::to_string(i); };
  auto cy = [](int i) { return "C" + std::to_string(i); };
  std::string text;
  // Each tail name has the next one as parent, and the last one leads into C0. With a tail of 1
  // and a cycle of 3 the climb runs T0, C0, C1, C2 and back to C0.
  for (int i = 0; i < c.tail; ++i) text += t(i) + "\t/t\t\t" + (i + 1 < c.tail ? t(i + 1) : cy(0)) + "\tV\n";
  // The remainder closes the ring: the last name gets C0 as parent. In a cycle of 1, C0 is its own
  // parent.
  for (int i = 0; i < c.cycle; ++i) text += cy(i) + "\t/c\t\t" + cy((i + 1) % c.cycle) + "\tV\n";
  nuvtest::WriteFile(StorePath(), text);
  const std::string start = c.tail ? t(0) : cy(0);
  testing::internal::CaptureStderr();
  // With a tail, the climb never comes back to T0, so waiting for the start to turn up again would
  // not end it. The walk has to notice a repeat anywhere on its way.
  EXPECT_EQ(Add("NEW", start), S_OK);  // the climb from start ends, and NEW is not on it
  testing::internal::GetCapturedStderr();
  // Every name on the climb from start is refused below start (but the one already there, which keeps
  // its parent and is only redefined).
  for (int i = 0; i < c.tail; ++i) EXPECT_EQ(Add(t(i), start), E_FAIL) << t(i);
  for (int i = 0; i < c.cycle; ++i) {
    // Without a tail the start is C0, and the last name of the cycle has C0 as parent already.
    // That is the exception named above; for a cycle of 1 it is C0 itself. With a tail, no name on
    // the climb has T0 as parent, so none is skipped.
    if (c.tail == 0 && i == c.cycle - 1) continue;
    EXPECT_EQ(Add(cy(i), start), E_FAIL) << cy(i);
  }
  // The refused moves have left NEW where it was.
  EXPECT_EQ(Describe("NEW"), Added("NEW") + "|" + start + "|V");
}

// The shapes range from a name that is its own parent, over a plain ring, to tails shorter and
// longer than the cycle. The generated names use only letters, digits and underscores, since
// GoogleTest accepts no other characters there.
INSTANTIATE_TEST_SUITE_P(Shapes, RegistryDamagedClimb, ::testing::Values(
    DamagedClimb{0, 1}, DamagedClimb{0, 2}, DamagedClimb{1, 3}, DamagedClimb{3, 5}, DamagedClimb{6, 7},
    DamagedClimb{2, 16}, DamagedClimb{9, 4}),
    [](const auto& info) { return "tail" + std::to_string(info.param.tail) + "_cycle" + std::to_string(info.param.cycle); });
