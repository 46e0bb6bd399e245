// scripts/run as a user starts it: quiet while the build succeeds, then nuvhost with the arguments;
// when the build fails, the build's own output (the compiler's error) on standard error and a
// failing exit status. The script runs from a copy in a scratch project whose cmake is a stand-in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "NUVTestSupport.h"

namespace {

class RunScript : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = nuvtest::MakeTempFolder("runscript");
    nuvtest::WriteFile(root_ + "/scripts/run", nuvtest::ReadFile(NUV_SOURCE_DIR "/scripts/run"));
    nuvtest::WriteFile(root_ + "/scripts/setup", "exit 0\n");
    nuvtest::WriteFile(root_ + "/build/bin/nuvhost", "#!/bin/sh\necho \"nuvhost ran with: $*\"\n");
    ASSERT_EQ(::chmod((root_ + "/build/bin/nuvhost").c_str(), 0755), 0);
  }
  void TearDown() override { nuvtest::RemoveTree(root_); }

  // A stand-in cmake: configure and build print a line each; the step named by failing fails after
  // printing what a compiler would.
  nuvtest::ProcessResult Run(const std::string& failing) {
    const std::string fake = "#!/bin/sh\n"
                             "case \"$*\" in *--build*) step=build;; *) step=configure;; esac\n"
                             "echo \"-- $step output\"\n"
                             "if [ \"$step\" = \"" + failing + "\" ]; then\n"
                             "  echo \"widget.cpp:3:7: error: expected ';' ($step)\"; echo \"ninja: stopped\" >&2; exit 1\n"
                             "fi\n";
    nuvtest::WriteFile(root_ + "/fakebin/cmake", fake);
    EXPECT_EQ(::chmod((root_ + "/fakebin/cmake").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    return nuvtest::RunProgram("/bin/bash", {root_ + "/scripts/run", "--help", "x"}, "",
                               {"PATH=" + root_ + "/fakebin:" + (path ? path : "/usr/bin:/bin")});
  }
  std::string root_;
};

TEST_F(RunScript, QuietOnSuccessAndShowsTheBuildsOutputOnFailure) {
  nuvtest::ProcessResult ok = Run("none");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "nuvhost ran with: --help x\n");
  EXPECT_EQ(ok.err, "");

  for (const std::string step : {"configure", "build"}) {
    SCOPED_TRACE(step);
    nuvtest::ProcessResult r = Run(step);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "") << "nuvhost does not start";
    EXPECT_NE(r.err.find("widget.cpp:3:7: error: expected ';' (" + step + ")\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ninja: stopped\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("run: the build failed"), std::string::npos) << r.err;
    EXPECT_NE(nuvtest::ReadFile(root_ + "/build/run-build.log").find("error: expected ';'"), std::string::npos);
  }
}

}  // namespace
