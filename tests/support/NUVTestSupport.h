// NUVTestSupport.h
// The test fixture: every test gets a fresh workspace folder as NUV_HOME, with the DLName store, the
// resource path, HOME and XDG_DATA_HOME inside the build tree, and a clean fault seam.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nuvtest {

// Runs after every test's own tear-down, before the workspace is removed (most recent first).
void AddTearDownHook(std::function<void()> hook);

// Takes the environment as it is now as the one every test starts with (the test program's main does
// this once it has set its own variables).
void KeepStartEnvironment();
// Puts back what one test may have changed for the whole process: the environment, the fault seam, the
// registry's call observer, the compatibility gates, the development flags, the recorder, the
// check-failure reports, the settings and preference repositories, the environment settings not committed, the open documents. Runs after
// every test (the workspace fixture's tear-down, and a listener for tests without it), so that a test
// program passes run whole as well as one test a process.
void RestoreProcessState();

// Creates a fresh temporary folder below the build tree's test root: an absolute path of the running
// system, with "/" separators ("Z:/..." with its drive on Windows).
std::string MakeTempFolder(const std::string& prefix);
void RemoveTree(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Sets the file's modification time to seconds since the epoch.
void SetModifiedTime(const std::string& path, std::time_t seconds);

// The tests run on Windows: there a DLName's Windows folder is the one the registry uses.
#ifdef _WIN32
inline constexpr bool onWindows = true;
#else
inline constexpr bool onWindows = false;
#endif

// path as the running system writes it: with "\\" separators on Windows, unchanged elsewhere.
inline std::string NativePath(std::string path) {
  if (onWindows)
    for (char& c : path)
      if (c == '/') c = '\\';
  return path;
}

// A DLName's two folders, named by the platform they serve.
struct DLNameFolderPair {
  std::string unix;
  std::string windows;
};
// The folders to define a DLName with: `folder` (a real folder of the test) in the running platform's
// slot (unix on Linux, windows on Windows), `other` in the other slot.
inline DLNameFolderPair DLNameFolders(const std::string& folder, const std::string& other = "") {
  if (onWindows) return {other, folder};
  return {folder, other};
}

// The folders of DLNameFolders(folder, other) as the registry hands them out, Unix folder first
// ("unix|windows"), and as the DLName lists show them, Windows folder first ("windows|unix").
// Defines name (under parent when not empty) with DLNameFolders(folder, other); the registry's result
// (an HRESULT: this header is also read beside <windows.h>, which has a result type of its own).
std::int32_t DefineDLName(const std::string& name, const std::string& folder, const std::string& other,
                     const std::string& parent = "");
// The names of every DLName the registry holds, in its order.
std::vector<std::string> DLNameNames();

inline std::string DLNameFoldersText(const std::string& folder, const std::string& other, const std::string& separator = "|") {
  const DLNameFolderPair pair = DLNameFolders(folder, other);
  return pair.unix + separator + pair.windows;
}
inline std::string DLNameColumnsText(const std::string& folder, const std::string& other, const std::string& separator = "|") {
  const DLNameFolderPair pair = DLNameFolders(folder, other);
  return pair.windows + separator + pair.unix;
}

struct ProcessResult {
  int status = -1;      // exit status, or 128 + signal
  std::string out;
  std::string err;
};
// Runs a program of the build (bin folder) with arguments, the given standard input and extra
// environment assignments ("NAME=value"), in the current environment otherwise.
#ifndef _WIN32
// In a child process just forked: runs program with args in its place (exit status 127 when it
// cannot be run).
[[noreturn]] void ExecProgram(const std::string& program, const std::vector<std::string>& args);
#endif
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", const std::vector<std::string>& env = {});
inline ProcessResult RunNuvhost(const std::vector<std::string>& args, const std::string& input = "",
                                const std::vector<std::string>& env = {}) {
  return RunProgram(NUV_BIN_DIR "/nuvhost", args, input, env);
}

}  // namespace nuvtest

class NUVWorkspaceTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The workspace folder (NUV_HOME) and the store file (NUV_DLNAME_STORE).
  const std::string& Home() const { return home_; }
  const std::string& StorePath() const { return store_; }
  // A path inside the workspace folder; MakeFolder creates it with its parents.
  std::string InHome(const std::string& relative) const { return home_ + "/" + relative; }
  std::string MakeFolder(const std::string& relative) const;
  std::string MakeFile(const std::string& relative, const std::string& content = "") const;

private:
  std::string home_;
  std::string store_;
};
