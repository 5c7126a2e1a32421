/*
 * Runs one round of the node filter on a five-node treebank, from creating the flags through
 * marking and updating to clearing, and ends with positions outside the range.
 */
#include "FrequencyFilters.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vartok {
namespace {

TEST(FrequencyFiltersTest, NodesStayActiveOnlyWhileMarkedForTheNextRound) {
  test::ResetToolkitState();
  globals.NumOfTBNodes = 5;
  testing::internal::CaptureStderr();
  CreateActivityArrays();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "There are 5 nodes in tree-bank\n");
  EXPECT_EQ(HowManyActive(), 5);
  UpdateNextActivityT(2);
  UpdateNextActivity(4, 1);
  // This changes a current flag only. The next marks are on nodes 2 and 4, so the update below
  // reports 2.
  UpdateCurrentActivity(1, 0);
  EXPECT_EQ(Q_NodeActive(1), 0);
  testing::internal::CaptureStderr();
  UpdateCurrFromNext();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Num of active nodes 2\n");
  std::vector<int> active;
  for (int k = 1; k <= 5; ++k) active.push_back(Q_NodeActive(k));
  EXPECT_EQ(active, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_EQ(Next_Activity[2], 0);  // cleared for the next round
  UpdateNextActivityT(3);
  InitializeNextActivity();
  EXPECT_EQ(Next_Activity[3], 0);
  // Positions 0 and 6 lie just outside 1..5: a query answers 0 there, while an update ends the
  // process.
  EXPECT_EQ(Q_NodeActive(0), 0);
  EXPECT_EQ(Q_NodeActive(6), 0);
  for (int bad : {0, 6, -1}) {
    EXPECT_EXIT((test::OnlyStderrVisible(), UpdateNextActivity(bad, 1)),
                ::testing::ExitedWithCode(1),
                "^Err: activity update " + std::to_string(bad) + "\n$");
  }
  test::ResetToolkitState();
}

}  // namespace
}  // namespace vartok
