// Settings repositories: typed values, pending writes until Commit, persistence across processes, the
// reference level's values and locks, and the administrator's changes to it.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../filemenu/NUVFmuChildProcess.h"
#include "NUVFaultSeam.h"
#include "NUVSettingInfo.h"
#include "NUVSettingRepository.h"
#include "NUVTestSupport.h"

namespace {

// Steps of another program using the same workspace, run in another process.
NUV_CHILD_STEP(CommitTypedSettings) {
  (void)args;
  NUVSettingRepository* r = NUVSettingRepository::GetRepository("SymbolicLinks");
  // S_OK is zero, so the chain stops at the first write that is refused. Exit code 1 then means a
  // refused write and 2 a failed commit.
  if (r->WriteSetting("Text", NUVUnicodeString(u"caf\u00e9 \"x\"")) || r->WriteSetting("Count", 42) ||
      r->WriteSetting("Flag", true) || r->WriteSetting("Byte", static_cast<unsigned char>(7)))
    return 1;
  return r->Commit() == S_OK ? 0 : 2;
}

NUV_CHILD_STEP(CommitTheirsAndMine) {
  (void)args;
  NUVSettingRepository* other = NUVSettingRepository::GetRepository("SymbolicLinks");
  other->Rollback();   // what the parent had pending is not the other's
  other->WriteSetting("Theirs", 3);
  // The parent has already committed Mine as 1, so this replaces a value on disk, while Theirs is
  // a new key.
  other->WriteSetting("Mine", 10);
  return other->Commit() == S_OK ? 0 : 1;
}

// Exits with the value of args[0] as the other process reads it.
NUV_CHILD_STEP(ReadIntSetting) {
  int v = 0;
  // Dropping pending writes first makes the value come from the files and not from something the
  // parent had not committed.
  NUVSettingRepository::GetRepository("SymbolicLinks")->Rollback();
  NUVSettingRepository::GetRepository("SymbolicLinks")->ReadSetting(args.at(0).c_str(), v);
  // A setting that cannot be read leaves 0. POSIX passes on just the low 8 bits of an exit status,
  // so tests need small values other than 0, such as 2.
  return v;
}

class SettingsTest : public NUVWorkspaceTest {
protected:
  NUVSettingRepository* Repo(const char* name = "SymbolicLinks") {
    // The 1 lets a name without a file yield a repository. With 0 the same call gives null and
    // NUV_E_FILE_NOT_FOUND.
    return NUVSettingRepository::GetRepository(name, NUVSettingRepository::UserLevel, 1, nullptr);
  }
  std::string UserFile(const char* name = "SymbolicLinks") { return InHome(std::string("settings/") + name + ".txt"); }

  // A reference folder kept by the site administrator, with the given settings file.
  std::string UseReference(const std::string& content, const char* name = "SymbolicLinks") {
    // The folder is named through the environment, so a test calls this before it expects
    // reference values or locks to count.
    std::string folder = MakeFolder("site");
    ::setenv("NUVReferenceSettingPath", folder.c_str(), 1);
    // Empty content sets up the folder without a settings file, which lets a test add the file
    // later or have a commit create it.
    if (!content.empty()) nuvtest::WriteFile(folder + "/settings/" + name + ".txt", content);
    return folder;
  }
};

TEST_F(SettingsTest, OneRepositoryPerNameForTheWholeProcess) {
  NUVSettingRepository* r = Repo();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Repo(), r);
  EXPECT_NE(Repo("Other"), r);
  EXPECT_EQ(r->GetName(), "SymbolicLinks");

  HRESULT rc = S_OK;
  // With 0 as third argument a name is accepted when its file exists: NeverWritten has none, while
  // OnDisk below is found as soon as its file is written.
  EXPECT_EQ(NUVSettingRepository::GetRepository("NeverWritten", 0, 0, &rc), nullptr);
  EXPECT_EQ(rc, NUV_E_FILE_NOT_FOUND);
  nuvtest::WriteFile(UserFile("OnDisk"), "a = 1\n");
  EXPECT_NE(NUVSettingRepository::GetRepository("OnDisk", 0, 0, &rc), nullptr);
  EXPECT_EQ(rc, S_OK);
}

TEST_F(SettingsTest, RepositoryNamesThatAreNoPlainFileNameAreRefused) {
  for (const char* name : {"", "../escape", "a/b", ".hidden", "with space", "back\\slash"}) {
    HRESULT rc = S_OK;
    EXPECT_EQ(NUVSettingRepository::GetRepository(name, 0, 1, &rc), nullptr) << name;
    EXPECT_EQ(rc, E_INVALIDARG) << name;
  }
  EXPECT_EQ(NUVSettingRepository::GetRepository(nullptr), nullptr);
  // From the settings folder, "../escape" would lead to this path, one level up.
  EXPECT_FALSE(nuvtest::Exists(InHome("escape.txt")));
}

TEST_F(SettingsTest, AWriteStaysPendingUntilCommitAndRollbackDropsIt) {
  NUVSettingRepository* r = Repo();
  const char* key = "NUVFmuSearchOrderFile";
  // A commit with nothing pending succeeds.
  ASSERT_EQ(r->Commit(0), S_OK);
  NUVString path("unchanged");
  EXPECT_EQ(r->ReadSetting(key, path), NUV_E_SETTING_NOT_FOUND);
  EXPECT_EQ(path, NUVString("unchanged"));

  ASSERT_EQ(r->WriteSetting(key, NUVString("/home/me/order.txt"), 0), S_OK);
  EXPECT_TRUE(r->HasPendingChanges());
  EXPECT_EQ(r->ReadSetting(key, path), S_OK);   // this process sees its own write
  EXPECT_EQ(path, NUVString("/home/me/order.txt"));
  EXPECT_FALSE(nuvtest::Exists(UserFile()));     // but nothing is on disk yet

  ASSERT_EQ(r->Rollback(), S_OK);
  // The read above left order.txt in path, so the preset is put back; otherwise the check could
  // not tell whether the failed read touched it.
  path = NUVString("unchanged");
  EXPECT_EQ(r->ReadSetting(key, path), NUV_E_SETTING_NOT_FOUND);
  EXPECT_EQ(path, NUVString("unchanged"));
  EXPECT_FALSE(nuvtest::Exists(UserFile()));

  ASSERT_EQ(r->WriteSetting(key, NUVString("/home/me/kept.txt"), 0), S_OK);
  ASSERT_EQ(r->Commit(0), S_OK);
  EXPECT_FALSE(r->HasPendingChanges());
  // The whole line is searched for, line break included, so a longer value that merely starts the
  // same way would not pass.
  EXPECT_NE(nuvtest::ReadFile(UserFile()).find("NUVFmuSearchOrderFile = /home/me/kept.txt\n"), std::string::npos);
  ASSERT_EQ(r->Rollback(), S_OK);   // nothing pending: the committed value stays
  EXPECT_EQ(r->ReadSetting(key, path), S_OK);
  EXPECT_EQ(path, NUVString("/home/me/kept.txt"));
}

TEST_F(SettingsTest, CommittedSettingsReachTheNextProcess) {
  // The child commits before this process first asks for the repository, so the values can arrive
  // through the file alone. The text mixes a non-ASCII letter with quotes to test both encoding
  // and quoting on the way.
  ASSERT_EQ(RunInChildProcess(CommitTypedSettings), 0);
  NUVSettingRepository* r = Repo();
  NUVUnicodeString text;
  int count = 0;
  bool flag = false;
  unsigned char byte = 0;
  EXPECT_EQ(r->ReadSetting("Text", text), S_OK);
  EXPECT_EQ(text, NUVUnicodeString(u"caf\u00e9 \"x\""));
  EXPECT_EQ(r->ReadSetting("Count", count), S_OK);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(r->ReadSetting("Flag", flag), S_OK);
  EXPECT_TRUE(flag);
  EXPECT_EQ(r->ReadSetting("Byte", byte), S_OK);
  EXPECT_EQ(byte, 7);
}

TEST_F(SettingsTest, ACommitKeepsWhatAnotherProcessCommittedMeanwhile) {
  NUVSettingRepository* r = Repo();
  ASSERT_EQ(r->WriteSetting("Mine", 1), S_OK);
  ASSERT_EQ(r->Commit(), S_OK);
  // The order matters: Mine is committed as 1, MineAgain waits, and then the child writes Theirs =
  // 3 and Mine = 10.
  ASSERT_EQ(r->WriteSetting("MineAgain", 2), S_OK);   // pending here while the other process commits
  ASSERT_EQ(RunInChildProcess(CommitTheirsAndMine), 0);
  int v = 0;
  EXPECT_EQ(r->ReadSetting("Theirs", v), S_OK) << "a change on disk is read again";
  EXPECT_EQ(v, 3);
  // Commit has to merge its pending keys into the file as it is now. Writing back everything this
  // process knew would return Mine from 10 to 1 or lose Theirs.
  ASSERT_EQ(r->Commit(), S_OK);
  for (auto [key, expected] : {std::pair{"Mine", 10}, {"MineAgain", 2}, {"Theirs", 3}}) {
    v = 0;
    EXPECT_EQ(r->ReadSetting(key, v), S_OK) << key;
    EXPECT_EQ(v, expected) << key;
  }
  // Another process reads MineAgain, which proves that the value is on disk and not just visible
  // here.
  EXPECT_EQ(RunInChildProcess(ReadIntSetting, {"MineAgain"}), 2);
}

struct TypedRead {
  // The raw text placed after "key = " in the file, so an empty string tests a key with nothing
  // behind the equals sign.
  const char* stored;
  const char* as;     // "int", "byte", "bool"
  HRESULT rc;
  int value;          // expected when rc is S_OK; otherwise the preset 99 stays
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter, instead of
// dumping the bytes of the struct.
void PrintTo(const TypedRead& c, std::ostream* os) { *os << '"' << c.stored << "\" as " << c.as; }

// Joins the workspace and file helpers of SettingsTest with a parameter, so each case runs as a
// test of its own.
class SettingsTypedRead : public SettingsTest, public ::testing::WithParamInterface<TypedRead> {};

TEST_P(SettingsTypedRead, TheStoredTextIsReadAsTheAskedTypeOrNotAtAll) {
  const TypedRead& c = GetParam();
  nuvtest::WriteFile(UserFile(), std::string("key = ") + c.stored + "\n");
  NUVSettingRepository* r = Repo();
  HRESULT rc = S_OK;
  // 99 is no expected value of any case, so finding it afterwards means that nothing was stored.
  int got = 99;
  if (std::string(c.as) == "int") {
    rc = r->ReadSetting("key", got);
  } else if (std::string(c.as) == "byte") {
    unsigned char b = 99;
    rc = r->ReadSetting("key", b);
    // The byte is copied even after a failed read, so a read that changed it before failing would
    // show up as something other than 99.
    got = b;
  } else {
    bool b = true;
    rc = r->ReadSetting("key", b);
    // A bool cannot hold the marker 99, so a failed read is mapped to it here.
    got = rc == S_OK ? b : 99;
  }
  EXPECT_EQ(rc, c.rc) << c.stored << " as " << c.as;
  // For example "255" as byte gives S_OK and 255, while "256" gives NUV_E_BAD_FORMAT and leaves
  // 99: a value out of range is refused, not cut to 0.
  EXPECT_EQ(got, c.rc == S_OK ? c.value : 99) << c.stored << " as " << c.as;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsTypedRead, ::testing::Values(
    TypedRead{"12", "int", S_OK, 12}, TypedRead{"-5", "int", S_OK, -5},
    TypedRead{"abc", "int", NUV_E_BAD_FORMAT, 0}, TypedRead{"", "int", NUV_E_BAD_FORMAT, 0},
    TypedRead{"1 2", "int", NUV_E_BAD_FORMAT, 0}, TypedRead{"99999999999", "int", NUV_E_BAD_FORMAT, 0},
    TypedRead{"2", "byte", S_OK, 2}, TypedRead{"255", "byte", S_OK, 255},
    TypedRead{"256", "byte", NUV_E_BAD_FORMAT, 0}, TypedRead{"-1", "byte", NUV_E_BAD_FORMAT, 0},
    TypedRead{"TRUE", "bool", S_OK, 1}, TypedRead{"0", "bool", S_OK, 0},
    TypedRead{"yes", "bool", NUV_E_BAD_FORMAT, 0}));

TEST_F(SettingsTest, KeysAndFlagsTheFileCannotHoldAreRefused) {
  NUVSettingRepository* r = Repo();
  // Each key would read back as something else: outer blanks are trimmed, "a=b" would split at its
  // equals sign, "[R]" looks like a lock, "#x" like a comment, and a line break would end the
  // setting.
  for (const char* key : {"", " lead", "trail ", "a=b", "[R]", "#x", "line\nend"})
    EXPECT_EQ(r->WriteSetting(key, 1), E_INVALIDARG) << "[" << key << "]";
  EXPECT_EQ(r->WriteSetting(nullptr, 1), E_INVALIDARG);
  // The last argument of WriteSetting and the argument of Commit accept 0 here and refuse 1.
  EXPECT_EQ(r->WriteSetting("ok", 1, 1), E_INVALIDARG);
  EXPECT_EQ(r->Commit(1), E_INVALIDARG);
  // This must come before the valid write below, as it shows that none of the refused writes left
  // anything pending.
  EXPECT_FALSE(r->HasPendingChanges());
  EXPECT_EQ(r->WriteSetting("with inner blank", 1), S_OK);
}

TEST_F(SettingsTest, AMalformedLineIsSkippedReportedAndKept) {
  std::string garbage = "this line has no equals sign";
  nuvtest::WriteFile(UserFile(), "# my notes\nbefore = 1\n" + garbage + "\n[Q] odd = 2\nafter = \"open\n");
  NUVSettingRepository* r = Repo();
  // Capturing starts before the first read, because that is where the messages about the bad lines
  // are expected.
  testing::internal::CaptureStderr();
  int v = 0;
  EXPECT_EQ(r->ReadSetting("before", v), S_OK);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(v, 1);
  // A message names the file and the line, counted from 1 with the comment line included.
  EXPECT_NE(err.find(UserFile() + ":3:"), std::string::npos) << err;
  EXPECT_NE(err.find(UserFile() + ":4:"), std::string::npos) << err;
  EXPECT_NE(err.find(UserFile() + ":5:"), std::string::npos) << err;
  EXPECT_EQ(r->ReadSetting("odd", v), NUV_E_SETTING_NOT_FOUND);
  EXPECT_EQ(r->ReadSetting("after", v), NUV_E_SETTING_NOT_FOUND);

  ASSERT_EQ(r->WriteSetting("before", 5), S_OK);
  ASSERT_EQ(r->Commit(), S_OK);
  // A commit changes the value of its own key and carries the lines it could not parse through
  // unchanged, so a typing mistake does not cost the user that line.
  EXPECT_EQ(nuvtest::ReadFile(UserFile()),
            "# my notes\nbefore = 5\n" + garbage + "\n[Q] odd = 2\nafter = \"open\n");
}

TEST_F(SettingsTest, AFailedCommitKeepsTheChangesPendingAndTheFileAsItWas) {
  NUVSettingRepository* r = Repo();
  ASSERT_EQ(r->WriteSetting("k", 1), S_OK);
  ASSERT_EQ(r->Commit(), S_OK);
  std::string before = nuvtest::ReadFile(UserFile());

  ASSERT_EQ(r->WriteSetting("k", 2), S_OK);
  // The rename is made to fail, a late step of the save, when the new content has been prepared
  // but does not yet stand under the file's name.
  NUVFaultFailNth(NUVFaultOp::Rename, 1, ENOSPC);
  EXPECT_TRUE(FAILED(r->Commit()));
  EXPECT_TRUE(r->HasPendingChanges());
  EXPECT_EQ(nuvtest::ReadFile(UserFile()), before);

  NUVFaultReset();
  ASSERT_EQ(r->Commit(), S_OK);
  // The second Commit had no new WriteSetting before it, so the 2 must come from the change kept
  // pending.
  EXPECT_EQ(RunInChildProcess(ReadIntSetting, {"k"}), 2);
}

TEST_F(SettingsTest, AnUnreadableFileIsNeverOverwritten) {
  nuvtest::WriteFile(UserFile(), "k = 1\n");
  NUVSettingRepository* r = Repo();
  ASSERT_EQ(r->WriteSetting("other", 1), S_OK);
  NUVFaultFailNth(NUVFaultOp::Open, 2, EIO);   // the first open takes the file's lock, the second reads it
  // The commit must stop when it cannot read the old content. Going on as if the file were empty
  // would leave just the new key and lose k = 1.
  EXPECT_TRUE(FAILED(r->Commit()));
  NUVFaultReset();
  EXPECT_EQ(nuvtest::ReadFile(UserFile()), "k = 1\n");
}

// The reference level: values and locks kept by the site administrator.

struct ReferenceCase {
  const char* name;
  // An empty string means that no reference file is written, though the reference folder is still
  // set.
  const char* reference;   // reference file content
  // An empty string means that the user has no file at all.
  const char* user;        // user file content
  HRESULT readRc;
  int value;               // when readRc is S_OK
  char lock;               // GetLock into a '0' preset
  // Result of writing the setting at user level, after the reads have been checked.
  HRESULT writeRc;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class SettingsReference : public SettingsTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(SettingsReference, LockedSettingsReadTheReferenceAndRefuseWrites) {
  const ReferenceCase& c = GetParam();
  UseReference(c.reference);
  if (*c.user) nuvtest::WriteFile(UserFile(), c.user);
  NUVSettingRepository* r = Repo();
  int v = -1;
  EXPECT_EQ(r->ReadSetting("opt", v), c.readRc) << c.name;
  // The preset -1 must survive when no value is found, as with a lock that has no value.
  EXPECT_EQ(v, c.readRc == S_OK ? c.value : -1) << c.name;

  NUVSettingInfo info;
  ASSERT_EQ(r->GetInfo("opt", info), S_OK);
  EXPECT_EQ(info.GetRepositoryName(), NUVString("SymbolicLinks"));
  EXPECT_EQ(info.GetSettingName(), NUVString("opt"));
  // GetLock leaves the preset '0' alone when the setting is unlocked, and reports a lock as 'R'
  // even where the file has a lower-case letter.
  char lock = '0';
  info.GetLock(lock);
  EXPECT_EQ(lock, c.lock) << c.name;
  EXPECT_EQ(info.IsLocked(), c.lock == 'R') << c.name;

  // The write comes last because a repository sees its own pending values: an accepted 7 would
  // otherwise turn up in the read above.
  EXPECT_EQ(r->WriteSetting("opt", 7), c.writeRc) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsReference, ::testing::Values(
    ReferenceCase{"reference value is the default", "opt = 1\n", "", S_OK, 1, '0', S_OK},
    ReferenceCase{"user value wins when unlocked", "opt = 1\n", "opt = 0\n", S_OK, 0, '0', S_OK},
    ReferenceCase{"explicitly unlocked", "[V] opt = 1\n", "opt = 0\n", S_OK, 0, '0', S_OK},
    ReferenceCase{"locked: reference value wins", "[R] opt = 1\n", "opt = 0\n", S_OK, 1, 'R', NUV_E_LOCKED},
    ReferenceCase{"lower-case lock letter", "[r] opt = 1\n", "opt = 0\n", S_OK, 1, 'R', NUV_E_LOCKED},
    ReferenceCase{"lock without a value", "[R] opt\n", "opt = 0\n", NUV_E_SETTING_NOT_FOUND, 0, 'R',
                  NUV_E_LOCKED},
    ReferenceCase{"lock of another setting", "[R] other = 1\n", "opt = 0\n", S_OK, 0, '0', S_OK},
    ReferenceCase{"no reference file", "", "opt = 3\n", S_OK, 3, '0', S_OK}));

TEST_F(SettingsTest, WithoutAReferenceFolderNothingIsLocked) {
  nuvtest::WriteFile(InHome("site/settings/SymbolicLinks.txt"), "[R] opt = 1\n");   // not named anywhere
  NUVSettingInfo info;
  ASSERT_EQ(Repo()->GetInfo("opt", info), S_OK);
  char lock = '0';
  // S_FALSE tells that there is no lock without being an error, and the caller's variable stays as
  // it was.
  EXPECT_EQ(info.GetLock(lock), S_FALSE);
  EXPECT_EQ(lock, '0');
  HRESULT rc = S_OK;
  // Even with 1 as third argument the reference level cannot be opened while no reference folder
  // is named.
  EXPECT_EQ(NUVSettingRepository::GetRepository("SymbolicLinks", NUVSettingRepository::ReferenceLevel, 1, &rc),
            nullptr);
  EXPECT_EQ(rc, E_FAIL);
}

TEST_F(SettingsTest, ASettingLockedBeforeCommitIsDroppedAndTheOthersAreWritten) {
  std::string site = UseReference("");
  NUVSettingRepository* r = Repo();
  // Both writes are accepted because nothing is locked yet; the lock arrives between them and the
  // commit.
  ASSERT_EQ(r->WriteSetting("opt", 0), S_OK);
  ASSERT_EQ(r->WriteSetting("free", 4), S_OK);
  nuvtest::WriteFile(site + "/settings/SymbolicLinks.txt", "[R] opt = 1\n");   // the administrator locks it
  // NUV_E_LOCKED here does not mean that nothing was written: free reaches the file, opt is given
  // up, and no change stays pending. A commit that fails on the disk, by contrast, keeps its
  // changes for another try.
  EXPECT_EQ(r->Commit(), NUV_E_LOCKED);
  EXPECT_FALSE(r->HasPendingChanges());
  std::string written = nuvtest::ReadFile(UserFile());
  EXPECT_EQ(written.find("opt"), std::string::npos) << written;
  EXPECT_NE(written.find("free = 4"), std::string::npos) << written;
}

TEST_F(SettingsTest, OnlyAnAdministratorChangesTheReferenceLevel) {
  std::string site = UseReference("");
  NUVSettingRepository* ref = NUVSettingRepository::GetRepository("SymbolicLinks", NUVSettingRepository::ReferenceLevel);
  ASSERT_NE(ref, nullptr);
  // The level is part of a repository's identity: the same name gives one object for the user and
  // another for the reference.
  EXPECT_NE(ref, Repo());
  EXPECT_EQ(ref->WriteSetting("opt", 1), NUV_E_ACCESS_DENIED);
  EXPECT_EQ(ref->SetLock("opt", 'R'), NUV_E_ACCESS_DENIED);
  EXPECT_EQ(Repo()->SetLock("opt", 'R'), NUV_E_ACCESS_DENIED);   // locks live at the reference level
  EXPECT_FALSE(ref->HasPendingChanges());

  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  EXPECT_EQ(ref->SetLock("opt", 'X'), E_INVALIDARG);
  // The same ref object that refused this write above now accepts it, so the mode counts at the
  // time of the call and not when the repository was obtained.
  ASSERT_EQ(ref->WriteSetting("opt", 1), S_OK);
  ASSERT_EQ(ref->SetLock("opt", 'R'), S_OK);
  ASSERT_EQ(ref->SetLock("bare", 'R'), S_OK);
  ASSERT_EQ(ref->Commit(), S_OK);
  // A lock on a setting without a value is written as the bare key, with no equals sign.
  EXPECT_EQ(nuvtest::ReadFile(site + "/settings/SymbolicLinks.txt"),
            "# Reference settings of \"SymbolicLinks\"\n[R] opt = 1\n[R] bare\n");

  ::setenv("NUV_SETTINGS_MODE", "u", 1);
  char lock = '0';
  NUVSettingInfo info;
  ASSERT_EQ(Repo()->GetInfo("opt", info), S_OK);
  info.GetLock(lock);
  EXPECT_EQ(lock, 'R');
  // The user's repository was already in use before the administrator's commit, yet it must
  // respect the new lock.
  EXPECT_EQ(Repo()->WriteSetting("opt", 0), NUV_E_LOCKED);

  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  ASSERT_EQ(ref->SetLock("opt", 'v'), S_OK);
  ASSERT_EQ(ref->SetLock("bare", 'V'), S_OK);
  ASSERT_EQ(ref->Commit(), S_OK);
  // Unlocking opt leaves its value as a plain line. Unlocking bare leaves neither lock nor value,
  // so its line disappears.
  EXPECT_EQ(nuvtest::ReadFile(site + "/settings/SymbolicLinks.txt"), "# Reference settings of \"SymbolicLinks\"\nopt = 1\n");
  ::setenv("NUV_SETTINGS_MODE", "u", 1);
  ASSERT_EQ(Repo()->GetInfo("opt", info), S_OK);
  lock = '0';
  info.GetLock(lock);
  EXPECT_EQ(lock, '0');
  EXPECT_EQ(Repo()->WriteSetting("opt", 0), S_OK);
}

TEST(NUVSettingRepositoryMode, UserUnlessTheEnvironmentSaysOtherwise) {
  ::unsetenv("NUV_SETTINGS_MODE");
  char mode = 0;
  ASSERT_EQ(NUVSettingRepository::GetMode(mode), S_OK);
  EXPECT_EQ(mode, 'u');
  ::setenv("NUV_SETTINGS_MODE", "admin", 1);
  // The longer word "admin" gives the same mode 'a' as the single letter.
  ASSERT_EQ(NUVSettingRepository::GetMode(mode), S_OK);
  EXPECT_EQ(mode, 'a');
}

}  // namespace
