// NUVTestMain.cpp
// Every test program starts here: HOME, XDG_DATA_HOME and a first NUV_HOME point into the build tree
// before anything of the host is used.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "NUVTestSupport.h"

int main(int argc, char** argv) {
  std::string root = nuvtest::MakeTempFolder("process");
  std::filesystem::create_directories(root + "/home/.local/share");
  ::setenv("HOME", (root + "/home").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "/home/.local/share").c_str(), 1);
  ::setenv("NUV_HOME", (root + "/nuv").c_str(), 1);
  ::setenv("NUV_DLNAME_STORE", (root + "/nuv/dlnames").c_str(), 1);
  ::setenv("NUV_RESOURCE_PATH", (root + "/resources").c_str(), 1);
  ::setenv("TZ", "UTC", 0);
  ::testing::InitGoogleTest(&argc, argv);
  nuvtest::KeepStartEnvironment();
  int status = RUN_ALL_TESTS();
  nuvtest::RemoveTree(root);
  return status;
}
