// NUVCallOnExitTest.cpp
// Functions registered to run at process exit: ascending priority, newest first within a priority,
// each once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "NUVCallOnExit.h"

namespace {

// The functions write tags to stderr, which EXPECT_EXIT captures from a child process and matches
// with a pattern, so the order of the tags shows the order of the calls. Registering in the child
// keeps them out of the test program's own exit.
void SayLow() { std::fputs("[low]", stderr); }
void SayMiddle() { std::fputs("[middle]", stderr); }
void SayMiddleToo() { std::fputs("[middle-too]", stderr); }
void SayHigh() { std::fputs("[high]\n", stderr); }

// SayMiddleToo is registered after SayMiddle and so runs before it; registering SayMiddle again
// does not move it ahead.
TEST(NUVCallOnExitDeathTest, RunsEveryFunctionOnceAtExitInPriorityOrder) {
  EXPECT_EXIT(
      {
        NUVCallOnExit(SayHigh, 9);
        NUVCallOnExit(SayMiddle, 3);
        NUVCallOnExit(SayLow, -1);
        NUVCallOnExit(SayMiddleToo, 3);
        NUVCallOnExit(SayMiddle, 3);  // again: still once
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^\\[low\\]\\[middle-too\\]\\[middle\\]\\[high\\]\n$");
}

TEST(NUVCallOnExitDeathTest, RunsNothingBeforeExit) {
  EXPECT_EXIT(
      {
        NUVCallOnExit(SayHigh, 1);
        std::fputs("[main]", stderr);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "^\\[main\\]\\[high\\]\n$");
}

TEST(NUVCallOnExit, RefusesANullFunction) { EXPECT_EQ(NUVCallOnExit(nullptr, 0), E_FAIL); }

}  // namespace
