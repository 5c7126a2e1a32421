/*
 * Compares the full rule listing of a small grammar with the expected text, and checks that kinds
 * outside 1..4 end the process.
 */
#include "Miscillanous.h"

#include <gtest/gtest.h>

#include "chart/Chart.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

TEST(MiscillanousTest, CompileRuleNumsListsEveryRuleByKind) {
  test::ResetToolkitState();
  {
    // Numbers restart at 0 for each kind, the repeated S NP VP is listed once, and the VP with no
    // right side is kind 4.
    test::TestGrammar grammar(
        "S NP VP ; john_ runs_ ; S NP VP ; NP john_ ; VP runs_ ; S VP ; VP ; NP runs_ ; #");
    ASSERT_TRUE(grammar.ok());
    test::TraceCapture trace;
    CompileRuleNums();
    EXPECT_EQ(trace.Text(),
              "0  3  NP  john_\n1  3  VP  runs_\n2  3  NP  runs_\n"
              "0  1  S  VP\n"
              "0  2  S  NP  VP\n"
              "0  4  VP  \n");
  }
  test::ResetToolkitState();
  RuleStruct rule{0, 0, -1};
  EXPECT_EXIT((test::OnlyStdoutVisible(), PrintOut(0, &rule, 6)), ::testing::ExitedWithCode(1),
              "^Unknown rule soort\n$");
  EXPECT_EXIT((test::OnlyStdoutVisible(), PrintOut_Rules(0)), ::testing::ExitedWithCode(1),
              "^Unknown rule soort\n$");
}

}  // namespace
}  // namespace vartok
