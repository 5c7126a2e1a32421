/*
 * Checks the activity lookup with no array, inside the array and just past its end, then the null
 * tables after a reset.
 */
#include "OptimizeLexicals.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vartok {
namespace {

TEST(OptimizeLexicalsTest, WithoutAnActivityArrayEverySubtreeIsActive) {
  test::ResetToolkitState();
  EXPECT_EQ(CheckSubtreeActivity(0), 1);
  EXPECT_EQ(CheckSubtreeActivity(12345), 1);
  int activity[3] = {1, 0, 1};
  // The global now points at a local array, so it must not be read after this test returns.
  SubtreeArrayActivity = activity;
  SubtreeArraySize = 3;
  EXPECT_EQ(CheckSubtreeActivity(1), 0);
  EXPECT_EQ(CheckSubtreeActivity(2), 1);
  EXPECT_EQ(CheckSubtreeActivity(3), 1);  // beyond the array: active
  InitializeSubtreeActivity();
  Init_ArrayOfAllSubtreeWords();
  EXPECT_EQ(ArrayOfSubTreeListPerWord, nullptr);
  EXPECT_EQ(ArrayOfListLengthPerWord, nullptr);
  test::ResetToolkitState();
}

}  // namespace
}  // namespace vartok
