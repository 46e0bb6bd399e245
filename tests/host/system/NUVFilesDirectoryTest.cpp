// NUVFilesDirectoryTest.cpp
// Reading a folder: each entry's path is the folder joined with its name, in the same text a path
// of those bytes gives, and the status of an entry is the one its path gives, whether it was the
// entry just read, an earlier one, or one asked for after the folder was closed; the fault seam
// fails those status reads as any other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVTestSupport.h"

namespace {

class FolderReading : public NUVWorkspaceTest {
protected:
  // A folder holding files of several sizes, a sub-folder, links to a file and to nothing, and a
  // name whose bytes are not UTF-8.
  std::string MakeSampleFolder(const std::string& relative) {
    const std::string folder = MakeFolder(relative);
    MakeFile(relative + "/empty.txt");
    MakeFile(relative + "/small.prt", std::string(100, 'x'));
    MakeFile(relative + "/large.asm", std::string(5000, 'y'));
    MakeFile(relative + "/\xff\xfe raw.bin", "zz");
    MakeFolder(relative + "/sub");
#ifndef _WIN32  // making a link on Windows needs a privilege, and Wine makes none that Windows calls see
    EXPECT_EQ(::symlink((folder + "/small.prt").c_str(), (folder + "/link").c_str()), 0);
    EXPECT_EQ(::symlink((folder + "/missing").c_str(), (folder + "/dangling").c_str()), 0);
#endif
    return folder;
  }
  // The links MakeSampleFolder makes: to a file, and to nothing.
#ifdef _WIN32
  static constexpr int kLinks = 0;
#else
  static constexpr int kLinks = 2;
#endif

  struct Answer {
    HRESULT rc;
    NUVStat64 status;
  };
  // What the path itself answers.
  static Answer ByPath(const NUVUnicodeString& path) {
    Answer a{};
    a.rc = NUVGetFileInfo(path.ConvertToChar().c_str(), a.status);
    return a;
  }
  static Answer ByEntryPath(const NUVUnicodeString& path) {
    Answer a{};
    a.rc = NUVFileStat64(path, a.status, 0);
    return a;
  }
  static void ExpectSame(const Answer& got, const Answer& want, const std::string& what) {
    EXPECT_EQ(got.rc, want.rc) << what;
    EXPECT_EQ(got.status.mode, want.status.mode) << what;
    EXPECT_EQ(got.status.size, want.status.size) << what;
    EXPECT_EQ(got.status.mtime, want.status.mtime) << what;
  }
};

TEST_F(FolderReading, EntriesHaveTheirPathsAndTheStatusTheirPathsGive) {
  const std::string folder = MakeSampleFolder("plain");
  for (const std::string& opened : {folder, folder + "/"}) {
    NUVDirectory* directory = nullptr;
    ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(opened.c_str()), directory), S_OK) << opened;
    NUVDirEntry entry;
    int end = 0;
    int seen = 0;
    while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) {
      const std::string name = entry.name.ConvertToChar();
      EXPECT_EQ(entry.path, NUVUnicodeString((folder + "/" + name).c_str())) << name;
      if (name == "." || name == "..") continue;
      ++seen;
      ExpectSame(ByEntryPath(entry.path), ByPath(entry.path), opened + " | " + name);
    }
    NUVCloseDirectory(directory);
    EXPECT_EQ(seen, 5 + kLinks) << opened;
  }
  EXPECT_EQ(ByEntryPath(NUVUnicodeString((folder + "/dangling").c_str())).rc, ByPath((folder + "/dangling").c_str()).rc);
  EXPECT_TRUE(FAILED(ByPath((folder + "/dangling").c_str()).rc));
}

TEST_F(FolderReading, AFolderWhoseNameIsNotUtf8KeepsItsBytesInEveryPath) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16: the counterpart, a name with a lone surrogate, Wine cannot make";
#endif
  const std::string folder = MakeSampleFolder("caf\xe9/\xc3");
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  NUVDirEntry entry;
  int end = 0;
  int files = 0;
  while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) {
    EXPECT_EQ(entry.path.ConvertToChar(), folder + "/" + entry.name.ConvertToChar());
    const Answer a = ByEntryPath(entry.path);
    ExpectSame(a, ByPath(entry.path), entry.name.ConvertToChar());
    files += SUCCEEDED(a.rc) && !(a.status.mode & NUVStatDirectoryBit);
  }
  NUVCloseDirectory(directory);
  EXPECT_EQ(files, 4 + kLinks / 2);   // four files and the link to one
}

TEST_F(FolderReading, EarlierEntriesAndClosedFoldersAnswerForTheirPaths) {
  const std::string folder = MakeSampleFolder("a");
  const std::string other = MakeFolder("b");
  MakeFile("b/small.prt", std::string(3000, 'q'));   // the same name, another size
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  std::map<std::string, NUVUnicodeString> paths;
  NUVDirEntry entry;
  int end = 0;
  while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) {
    paths[entry.name.ConvertToChar()] = entry.path;
    // Every entry read so far, and the file of the same name elsewhere, answer for their own path.
    for (const auto& [name, path] : paths) ExpectSame(ByEntryPath(path), ByPath(path), "earlier " + name);
    const NUVUnicodeString elsewhere((other + "/" + entry.name.ConvertToChar()).c_str());
    ExpectSame(ByEntryPath(elsewhere), ByPath(elsewhere), "elsewhere " + entry.name.ConvertToChar());
  }
  const NUVUnicodeString last = entry.path;
  NUVCloseDirectory(directory);
  EXPECT_EQ(directory, nullptr);
  ASSERT_EQ(std::remove((folder + "/large.asm").c_str()), 0);
  for (const auto& [name, path] : paths) ExpectSame(ByEntryPath(path), ByPath(path), "after closing " + name);
  EXPECT_TRUE(FAILED(ByEntryPath(NUVUnicodeString((folder + "/large.asm").c_str())).rc));
  ExpectSame(ByEntryPath(last), ByPath(last), "the last entry after closing");
}

TEST_F(FolderReading, TheFaultSeamFailsTheStatusOfTheEntryJustRead) {
  const std::string folder = MakeSampleFolder("seam");
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  NUVDirEntry entry;
  int end = 0;
  int failed = 0, read = 0;
  NUVFaultFailNth(NUVFaultOp::Stat, 2, EACCES);
  while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) {
    if (entry.name == NUVUnicodeString(".") || entry.name == NUVUnicodeString("..")) continue;
    NUVStat64 status;
    const HRESULT rc = NUVFileStat64(entry.path, status, 0);
    if (FAILED(rc)) {
      EXPECT_EQ(rc, NUVHResultFromErrno(EACCES)) << entry.name.ConvertToChar();
      EXPECT_EQ(read, 1) << "the second status read fails";
      ++failed;
    }
    ++read;
  }
  NUVFaultReset();
  NUVCloseDirectory(directory);
  EXPECT_EQ(failed, 1);
}

// The statuses of a folder's entries in one call: each the status its path gives, a missing name
// its failure, read by several workers for a large folder, and failed by the fault seam in the
// order of the names.
TEST_F(FolderReading, StatusesOfManyEntriesInOneCallAreThoseTheirPathsGive) {
  const std::string folder = MakeSampleFolder("many");
  for (int i = 0; i < 3000; ++i) MakeFile("many/f" + std::to_string(i), std::string(static_cast<std::size_t>(i % 7), 'x'));
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  std::vector<NUVUnicodeString> names;
  NUVDirEntry entry;
  int end = 0;
  while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && end == 0) names.push_back(entry.name);
  names.push_back("gone");  // no such entry
  std::vector<NUVStat64> statuses(names.size());
  std::vector<HRESULT> results(names.size(), E_FAIL);
  NUVFaultFailNth(NUVFaultOp::Stat, 5, EACCES);
  ASSERT_EQ(NUVReadDirectoryStatuses(directory, names.data(), names.size(), statuses.data(), results.data()), S_OK);
  NUVCloseDirectory(directory);
  NUVFaultReset();
  ASSERT_EQ(names.size(), 3000u + 5u + kLinks + 2u + 1u);  // the files, the sample, "." and "..", "gone"
  for (std::size_t i = 0; i < names.size(); ++i) {
    const NUVUnicodeString path = NUVUnicodeString((folder + "/").c_str()) + names[i];
    if (i == 4) {
      EXPECT_EQ(results[i], NUVHResultFromErrno(EACCES)) << "the fifth status read fails";
      continue;
    }
    ExpectSame(Answer{results[i], statuses[i]}, ByPath(path), names[i].ConvertToChar());
  }
  EXPECT_TRUE(FAILED(results.back()));
  EXPECT_EQ(NUVReadDirectoryStatuses(nullptr, names.data(), 1, statuses.data(), results.data()), E_POINTER);
}

// Several folders' entries in one call: each answer goes to its own folder's request.
TEST_F(FolderReading, StatusesOfSeveralFoldersInOneCallGoToTheirOwnRequests) {
  const std::string first = MakeFolder("one");
  const std::string second = MakeFolder("two");
  MakeFile("one/same.txt", std::string(10, 'x'));
  MakeFile("two/same.txt", std::string(2000, 'y'));
  MakeFile("two/other.txt", "z");
  NUVDirectory* one = nullptr;
  NUVDirectory* two = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(first.c_str()), one), S_OK);
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(second.c_str()), two), S_OK);
  const NUVUnicodeString oneNames[] = {"same.txt"};
  const NUVUnicodeString twoNames[] = {"same.txt", "other.txt", "gone"};
  NUVStat64 oneStatuses[1], twoStatuses[3];
  HRESULT oneResults[1] = {E_FAIL}, twoResults[3] = {E_FAIL, E_FAIL, S_OK};
  const NUVDirectoryStatuses requests[] = {{one, oneNames, 1, oneStatuses, oneResults},
                                           {two, twoNames, 3, twoStatuses, twoResults}};
  NUVFaultFailNth(NUVFaultOp::Stat, 3, EACCES);  // the third entry of the call: two's other.txt
  ASSERT_EQ(NUVReadDirectoriesStatuses(requests, 2), S_OK);
  NUVFaultReset();
  NUVCloseDirectory(one);
  NUVCloseDirectory(two);
  EXPECT_EQ(oneResults[0], S_OK);
  EXPECT_EQ(oneStatuses[0].size, 10u);
  EXPECT_EQ(twoResults[0], S_OK);
  EXPECT_EQ(twoStatuses[0].size, 2000u);
  EXPECT_EQ(twoResults[1], NUVHResultFromErrno(EACCES));
  EXPECT_TRUE(FAILED(twoResults[2]));
}

// Folders opened in one call answer each as it answers opened alone: its names, or its failure (a
// missing folder, a file, no name), and the fault seam fails the n-th open in the order given.
TEST_F(FolderReading, SeveralFoldersOpenedInOneCallAnswerAsEachOpenedAlone) {
  const std::string one = MakeSampleFolder("one");
  const std::string file = MakeFile("a-file.txt", "x");
  const std::string three = MakeFolder("three");
  MakeFile("three/only.txt");
  const NUVUnicodeString folders[] = {one.c_str(), InHome("missing").c_str(), "", file.c_str(), three.c_str(),
                                      three.c_str()};
  constexpr std::size_t kCount = std::size(folders);
  // Alone: what each folder answers and lists.
  HRESULT alone[kCount];
  std::vector<std::vector<std::string>> listed(kCount);
  const auto names = [](NUVDirectory* directory) {
    std::vector<std::string> all;
    NUVDirEntry entry;
    int end = 0;
    while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && !end) all.push_back(entry.path.ConvertToChar());
    return all;
  };
  for (std::size_t i = 0; i < kCount; ++i) {
    NUVDirectory* directory = nullptr;
    alone[i] = NUVOpenDirectory(folders[i], directory);
    EXPECT_EQ(SUCCEEDED(alone[i]), directory != nullptr) << i;
    if (directory) listed[i] = names(directory);
    NUVCloseDirectory(directory);
  }
  EXPECT_EQ(alone[0], S_OK);
  EXPECT_TRUE(FAILED(alone[1]) && FAILED(alone[2]) && FAILED(alone[3]));
  EXPECT_EQ(listed[0].size(), 7u + kLinks);  // the sample's entries, "." and ".."

  // At once, the fifth open (the second "three"; the empty name is no open) failing.
  NUVDirectory* directories[kCount];
  HRESULT results[kCount];
  NUVFaultFailNth(NUVFaultOp::Open, 5, EACCES);
  ASSERT_EQ(NUVOpenDirectories(folders, kCount, directories, results), S_OK);
  NUVFaultReset();
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i == 5) {
      EXPECT_EQ(results[i], NUVHResultFromErrno(EACCES));
      EXPECT_EQ(directories[i], nullptr);
      continue;
    }
    EXPECT_EQ(results[i], alone[i]) << i;
    EXPECT_EQ(directories[i] != nullptr, SUCCEEDED(alone[i])) << i;
    if (!directories[i]) continue;
    std::vector<std::string> got = names(directories[i]);
    std::sort(got.begin(), got.end());
    std::sort(listed[i].begin(), listed[i].end());
    EXPECT_EQ(got, listed[i]) << i;
    NUVCloseDirectory(directories[i]);
  }
}

// Names read alone are the names the entries give, the fault seam leaving out the entry it fails;
// the status of a path asked after them is the path's own.
TEST_F(FolderReading, NamesReadAloneAreTheEntriesNames) {
  const std::string folder = MakeSampleFolder("sample");
  std::vector<std::string> entries, names;
  {
    NUVDirectoryHolder directory{NUVUnicodeString(folder.c_str())};
    NUVDirEntry entry;
    while (directory.Next(entry)) entries.push_back(entry.name.ConvertToChar());
  }
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  NUVFaultFailNth(NUVFaultOp::ReadDir, 2, EIO);
  NUVUnicodeString name;
  int end = 0;
  while (SUCCEEDED(NUVReadDirectoryName(directory, name, end)) && !end) names.push_back(name.ConvertToChar());
  NUVFaultReset();
  EXPECT_EQ(end, 1);
  NUVCloseDirectory(directory);
  ASSERT_EQ(names.size() + 1, entries.size());
  std::vector<std::string> without = entries;
  without.erase(without.begin() + 1);  // the second entry, failed
  EXPECT_EQ(names, without);
  const NUVUnicodeString large = NUVUnicodeString((folder + "/large.asm").c_str());
  ExpectSame(ByEntryPath(large), ByPath(large), "large.asm");
  EXPECT_EQ(NUVReadDirectoryName(nullptr, name, end), E_POINTER);
}

// What the listing tells of an entry's type agrees with its status, links followed: a folder is a
// folder, a file no folder, and a link is left for its status to answer.
TEST_F(FolderReading, ListedTypesAgreeWithTheStatuses) {
  const std::string folder = MakeSampleFolder("typed");
  NUVDirectory* directory = nullptr;
  ASSERT_EQ(NUVOpenDirectory(NUVUnicodeString(folder.c_str()), directory), S_OK);
  std::map<std::string, NUVEntryType> types;
  std::vector<std::pair<NUVUnicodeString, NUVEntryType>> listed;
  NUVUnicodeString name;
  NUVEntryType type = NUVEntryType::Unknown;
  int end = 0;
  while (SUCCEEDED(NUVReadDirectoryName(directory, name, type, end)) && !end) {
    types[name.ConvertToChar()] = type;
    listed.emplace_back(name, type);
  }
  EXPECT_EQ(end, 1);
  NUVCloseDirectory(directory);
  // The files made and the sub-folder are typed by the listing (the file systems used here type them).
  EXPECT_EQ(types.at("sub"), NUVEntryType::Folder);
  for (const char* file : {"empty.txt", "small.prt", "large.asm"}) EXPECT_EQ(types.at(file), NUVEntryType::NotFolder) << file;
#ifndef _WIN32
  EXPECT_EQ(types.at("link"), NUVEntryType::Unknown);
  EXPECT_EQ(types.at("dangling"), NUVEntryType::Unknown);
#endif
  for (const auto& [entry, told] : listed) {
    if (told == NUVEntryType::Unknown) continue;
    NUVUnicodeString path((folder + "/").c_str());
    path += entry;
    const Answer status = ByEntryPath(path);
    ASSERT_EQ(status.rc, S_OK) << entry.ConvertToChar();
    EXPECT_EQ((status.status.mode & NUVStatDirectoryBit) != 0, told == NUVEntryType::Folder) << entry.ConvertToChar();
  }
  EXPECT_EQ(NUVReadDirectoryName(nullptr, name, type, end), E_POINTER);
}

// Folders opened in two halves: two openings started one after the other answer their own folders,
// whichever is finished first, and an opening with nothing to open is none.
TEST_F(FolderReading, OpeningsStartedTogetherAnswerTheirOwnFolders) {
  const std::string first = MakeFolder("one");
  MakeFile("one/a.txt");
  const std::string second = MakeFolder("two");
  MakeFile("two/b.txt");
  MakeFile("two/c.txt");
  const NUVUnicodeString oneFolders[] = {first.c_str(), InHome("missing").c_str()};
  const NUVUnicodeString twoFolders[] = {second.c_str()};
  NUVDirectory* oneDirectories[2];
  NUVDirectory* twoDirectories[1];
  HRESULT oneResults[2], twoResults[1];
  NUVDirectoriesOpening* oneOpening = nullptr;
  NUVDirectoriesOpening* twoOpening = nullptr;
  ASSERT_EQ(NUVStartOpenDirectories(oneFolders, 2, oneDirectories, oneResults, oneOpening), S_OK);
  ASSERT_EQ(NUVStartOpenDirectories(twoFolders, 1, twoDirectories, twoResults, twoOpening), S_OK);
  ASSERT_NE(oneOpening, nullptr);
  ASSERT_NE(twoOpening, nullptr);
  EXPECT_EQ(NUVFinishOpenDirectories(twoOpening), S_OK);
  EXPECT_EQ(twoOpening, nullptr);
  EXPECT_EQ(NUVFinishOpenDirectories(oneOpening), S_OK);
  const auto names = [](NUVDirectory* directory) {
    std::vector<std::string> all;
    NUVDirEntry entry;
    int end = 0;
    while (SUCCEEDED(NUVReadDirectory(directory, entry, end, 0)) && !end)
      if (entry.name != "." && entry.name != "..") all.push_back(entry.name.ConvertToChar());
    std::sort(all.begin(), all.end());
    return all;
  };
  EXPECT_EQ(oneResults[0], S_OK);
  ASSERT_NE(oneDirectories[0], nullptr);
  EXPECT_EQ(names(oneDirectories[0]), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(FAILED(oneResults[1]));
  EXPECT_EQ(oneDirectories[1], nullptr);
  EXPECT_EQ(twoResults[0], S_OK);
  ASSERT_NE(twoDirectories[0], nullptr);
  EXPECT_EQ(names(twoDirectories[0]), (std::vector<std::string>{"b.txt", "c.txt"}));
  NUVCloseDirectory(oneDirectories[0]);
  NUVCloseDirectory(twoDirectories[0]);

  const NUVUnicodeString none[] = {""};
  NUVDirectory* noDirectory[1];
  HRESULT noResult[1];
  NUVDirectoriesOpening* nothing = nullptr;
  EXPECT_EQ(NUVStartOpenDirectories(none, 1, noDirectory, noResult, nothing), S_OK);
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(noResult[0], NUV_E_PATH_NOT_FOUND);
  EXPECT_EQ(NUVFinishOpenDirectories(nothing), S_OK);
}

// Statuses read in two halves: two reads started one after the other answer their own requests,
// whichever is finished first, and a read with nothing to read is none.
TEST_F(FolderReading, StatusReadsStartedTogetherAnswerTheirOwnRequests) {
  const std::string first = MakeFolder("one");
  const std::string second = MakeFolder("two");
  MakeFile("one/same.txt", std::string(10, 'x'));
  MakeFile("two/same.txt", std::string(2000, 'y'));
  NUVDirectoryHolder one{NUVUnicodeString(first.c_str())};
  NUVDirectoryHolder two{NUVUnicodeString(second.c_str())};
  ASSERT_TRUE(one && two);
  const NUVUnicodeString names[] = {"same.txt", "gone"};
  NUVStat64 oneStatuses[2], twoStatuses[2];
  HRESULT oneResults[2] = {E_FAIL, S_OK}, twoResults[2] = {E_FAIL, S_OK};
  const NUVDirectoryStatuses oneRequest{one.Get(), names, 2, oneStatuses, oneResults};
  const NUVDirectoryStatuses twoRequest{two.Get(), names, 2, twoStatuses, twoResults};
  NUVDirectoriesStatusesRead* oneRead = nullptr;
  NUVDirectoriesStatusesRead* twoRead = nullptr;
  NUVFaultFailNth(NUVFaultOp::Stat, 3, EACCES);  // the third status asked: two's same.txt
  ASSERT_EQ(NUVStartDirectoriesStatuses(&oneRequest, 1, oneRead), S_OK);
  ASSERT_EQ(NUVStartDirectoriesStatuses(&twoRequest, 1, twoRead), S_OK);
  NUVFaultReset();
  ASSERT_NE(oneRead, nullptr);
  ASSERT_NE(twoRead, nullptr);
  EXPECT_EQ(NUVFinishDirectoriesStatuses(twoRead), S_OK);
  EXPECT_EQ(twoRead, nullptr);
  EXPECT_EQ(NUVFinishDirectoriesStatuses(oneRead), S_OK);
  EXPECT_EQ(oneResults[0], S_OK);
  EXPECT_EQ(oneStatuses[0].size, 10u);
  EXPECT_TRUE(FAILED(oneResults[1]));
  EXPECT_EQ(twoResults[0], NUVHResultFromErrno(EACCES));
  EXPECT_TRUE(FAILED(twoResults[1]));

  NUVDirectoriesStatusesRead* none = nullptr;
  EXPECT_EQ(NUVStartDirectoriesStatuses(&oneRequest, 0, none), S_OK);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(NUVFinishDirectoriesStatuses(none), S_OK);
}

// A folder is opened only while it is the folder listed: another folder put under its name is
// refused and keeps its files.
TEST_F(FolderReading, AFolderPutInThePlaceOfTheListedOneIsRefused) {
  const std::string folder = MakeFolder("listed");
  NUVFileIdentity listed;
  ASSERT_EQ(NUVGetFileIdentity(folder, listed), S_OK);
  ASSERT_EQ(std::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
  MakeFile("listed/a.txt", "another folder's");
  NUVFolderHolder opened;
  EXPECT_EQ(opened.Open(folder.c_str(), &listed), NUV_E_FOLDER_CHANGED);
  EXPECT_EQ(opened.Get(), nullptr);
  EXPECT_EQ(nuvtest::ReadFile(folder + "/a.txt"), "another folder's");
  EXPECT_EQ(opened.Open((folder + ".moved").c_str(), &listed), S_OK);  // the listed folder, under its new name
}

// A held folder's files are removed and renamed in that folder, whatever its name names meanwhile:
// the folder renamed while held takes its files' removal and renaming with it, and a folder made
// under its old name is not touched. (Windows refuses to rename a folder held without delete
// sharing; Wine renames it but keeps telling the old name: there the files are changed in place.)
TEST_F(FolderReading, AHeldFolderRemovesAndRenamesItsOwnFiles) {
  const std::string folder = MakeFolder("listed");
  MakeFile("listed/a.txt", "a");
  MakeFile("listed/b.txt", "b");
  NUVFileIdentity listed;
  ASSERT_EQ(NUVGetFileIdentity(folder, listed), S_OK);
  NUVFolderHolder held;
  ASSERT_EQ(held.Open(folder.c_str(), &listed), S_OK);
#ifdef _WIN32
  const bool moved = false;
#else
  const bool moved = std::rename(folder.c_str(), (folder + ".moved").c_str()) == 0;
  ASSERT_TRUE(moved);
#endif
  const std::string own = moved ? folder + ".moved" : folder;
  if (moved) MakeFile("listed/a.txt", "another folder's");
  EXPECT_EQ(NUVDeleteFileIn(held.Get(), "a.txt"), S_OK);
  EXPECT_EQ(NUVRenameFileIn(held.Get(), "b.txt", "c.txt"), S_OK);
  EXPECT_FALSE(nuvtest::Exists(own + "/a.txt"));
  EXPECT_FALSE(nuvtest::Exists(own + "/b.txt"));
  EXPECT_EQ(nuvtest::ReadFile(own + "/c.txt"), "b");
  if (moved) {
    EXPECT_EQ(nuvtest::ReadFile(folder + "/a.txt"), "another folder's");
  }
  MakeFile(moved ? "listed.moved/d.txt" : "listed/d.txt", "d");
  EXPECT_EQ(NUVRenameFileIn(held.Get(), "c.txt", "d.txt"), NUV_E_ALREADY_EXISTS);
  EXPECT_EQ(nuvtest::ReadFile(own + "/d.txt"), "d");
  for (const char* name : {"", ".", "..", "sub/x.txt"}) EXPECT_EQ(NUVDeleteFileIn(held.Get(), name), E_INVALIDARG) << name;
}

}  // namespace
