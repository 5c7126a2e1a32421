/*
 * Checks the defaults of the run settings, the choice of trace stream and the way a fatal error
 * reports and ends. The tests share process-wide state without a fixture, so those that change it
 * put it back themselves.
 */
#include "vartok.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"

namespace vartok {
namespace {

TEST(VartokTest, GlobalsStartFromTheirDefaults) {
  globals.ReadMode = 2;
  globals.CorpusKind = 6;
  globals.TreeFreq = 4.0;
  ResetGlobals();
  EXPECT_EQ(globals.ReadMode, 1);
  EXPECT_EQ(globals.SortSymbols, 0);
  EXPECT_EQ(globals.CorpusKind, 3);
  EXPECT_EQ(globals.TreeFreq, 1.0);
  EXPECT_EQ(globals.UnknownThreshold, 0.0);
}

TEST(VartokTest, TraceOutputIsStandardOutputUnlessSet) {
  EXPECT_EQ(TraceOut(), stdout);
  SetTraceOut(stderr);
  EXPECT_EQ(TraceOut(), stderr);
  SetTraceOut(nullptr);
  EXPECT_EQ(TraceOut(), stdout);
}

TEST(VartokTest, AFatalHandlerRunsAfterTheMessage) {
  // Throwing is what keeps the test process alive: Fatal would still exit if the handler returned.
  SetFatalHandler([](int status) { throw std::runtime_error("status " + std::to_string(status)); });
  ::testing::internal::CaptureStderr();
  try {
    Fatal(stderr, "Err: %s\n", "stop");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "status 1");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: stop\n");
  SetFatalHandler(nullptr);
}

TEST(VartokDeathTest, FatalWritesOnItsStreamAndExitsWithStatusOne) {
  // The routing runs in the child process, and the anchored pattern also rejects extra text around
  // the message.
  EXPECT_EXIT((test::OnlyStdoutVisible(), Fatal(stdout, "Err: on %s\n", "stdout")),
              ::testing::ExitedWithCode(1), "^Err: on stdout\n$");
  EXPECT_EXIT((test::OnlyStderrVisible(), Fatal(stderr, "Err: on stderr\n")),
              ::testing::ExitedWithCode(1), "^Err: on stderr\n$");
}

}  // namespace
}  // namespace vartok
