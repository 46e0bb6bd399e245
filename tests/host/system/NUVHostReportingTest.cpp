// The host's trace channels, check-failure report and session recorder.
#include <cstdlib>

#include <gtest/gtest.h>

#include "NUVRecord.h"
#include "NUVSysCheckFailure.h"
#include "NUVTestSupport.h"
#include "NUVTrace.h"

namespace {

TEST(NUVTrace, AChannelWritesNothingUntilToldAndThenOneLinePerMessage) {
  // Capture starts before the channel is built, so anything written by opening it would be seen.
  testing::internal::CaptureStdout();
  NUVTrace trace("FMUDLNAME", "STDOUT", 1024);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // Reading the captured text ended the first capture, so the messages need a new one.
  testing::internal::CaptureStdout();
  trace.Write("store loaded");
  trace.Write("two\nlines");
  // The newline inside the message comes out as a backslash and an n, which keeps each message on
  // one line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[FMUDLNAME] store loaded\n[FMUDLNAME] two\\nlines\n");
  EXPECT_EQ(trace.GetName(), "FMUDLNAME");
  EXPECT_EQ(trace.GetOutput(), "STDOUT");
}

TEST(NUVTrace, LongMessagesAreCutAtTheChannelSize) {
  // With size 4 the eight letters are cut to "abcd" and the dots are added beyond the limit. A
  // message of exactly 4 characters is not cut and gets no dots.
  NUVTrace trace("T", "STDERR", 4);
  testing::internal::CaptureStderr();
  trace.Write("abcdefgh");
  trace.Write("abcd");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[T] abcd...\n[T] abcd\n");
}

TEST(NUVTrace, AFileOutputIsAppendedTo) {
  std::string folder = nuvtest::MakeTempFolder("trace");
  std::string file = folder + "/trace.log";
  nuvtest::WriteFile(file, "earlier\n");
  NUVTrace trace("REG", file.c_str(), 1024);
  trace.Write("one");
  trace.Write("two");
  // The channel is still open here, so each message must have reached the file by the time Write
  // returns.
  EXPECT_EQ(nuvtest::ReadFile(file), "earlier\n[REG] one\n[REG] two\n");
  nuvtest::RemoveTree(folder);
}

TEST(NUVSysCheckFailure, ReportsAndAnswersZeroUnlessATestAsksOtherwise) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(NUVSysCheckFailure("ExpressionCheck:pDocId != NULL", "FileMenu/x", 89), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ExpressionCheck:pDocId != NULL"), std::string::npos) << err;
  EXPECT_NE(err.find("FileMenu/x:89"), std::string::npos) << err;

  // The answer set here holds for later failures until the reset. Reports are collected whatever
  // the answer is.
  NUVSysCheckFailureSetAnswer(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(NUVSysCheckFailure("second", "f", 2), 1);
  testing::internal::GetCapturedStderr();
  // Stops the test on a wrong count, because the lines below index the list. The count includes
  // every report since the last reset, so the list must be empty when the test starts.
  ASSERT_EQ(NUVSysCheckFailureReports().size(), 2u);
  EXPECT_EQ(NUVSysCheckFailureReports()[0].expression, "ExpressionCheck:pDocId != NULL");
  EXPECT_EQ(NUVSysCheckFailureReports()[0].file, "FileMenu/x");
  EXPECT_EQ(NUVSysCheckFailureReports()[0].line, 89);
  EXPECT_EQ(NUVSysCheckFailureReports()[1].expression, "second");

  // The reset clears the reports and the answer together: the third failure is answered 0 again
  // although 1 was set before.
  NUVSysCheckFailureReset();
  EXPECT_TRUE(NUVSysCheckFailureReports().empty());
  testing::internal::CaptureStderr();
  EXPECT_EQ(NUVSysCheckFailure("third", "f", 3), 0);
  testing::internal::GetCapturedStderr();
}

TEST(NUVRecord, TheHostRecordsNothingByDefault) {
  ::unsetenv("NUV_RECORD");
  EXPECT_EQ(NUVRecord::GetMain(), nullptr);
  struct { NUVRecord::Mode mode; int capture, replay; } cases[] = {
      {NUVRecord::Capture, 1, 0}, {NUVRecord::Replay, 0, 1}};
  for (auto& c : cases) {
    NUVRecord::SetMainMode(c.mode);
    NUVRecord* r = NUVRecord::GetMain();
    ASSERT_NE(r, nullptr) << c.mode;
    EXPECT_EQ(r->IsCapture(), c.capture) << c.mode;
    EXPECT_EQ(r->IsReplay(), c.replay) << c.mode;
  }
  // The mode belongs to the whole process, so it is put back to None; otherwise the recorder would
  // stay on for the tests that follow.
  NUVRecord::SetMainMode(NUVRecord::None);
  EXPECT_EQ(NUVRecord::GetMain(), nullptr);
}

TEST(NUVRecord, TheEnvironmentSetsTheRecorderForAWholeProcess) {
  ::setenv("NUV_RECORD", "replay", 1);
  // The variable was set while the process was already running, so it has to be looked up no
  // earlier than this call, not at program start.
  NUVRecord* r = NUVRecord::GetMain();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->IsReplay(), 1);
  EXPECT_EQ(r->IsCapture(), 0);
  ::unsetenv("NUV_RECORD");
}

}  // namespace
