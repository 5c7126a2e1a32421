/*
 * Checks the probability list through the walks in both directions, from its ends and from the
 * middle, and then the two equality helpers. The list is global, so the fixture resets it around
 * each test.
 */
#include "ProbList.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace vartok {
namespace {

class ProbListTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }

  static std::vector<double> Walk(int direction) {
    std::vector<double> seen;
    MapOnProbabilities([&](const ProbEntry* entry) { seen.push_back(entry->prob); }, direction);
    return seen;
  }
};

TEST_F(ProbListTest, EntriesKeepTheirOrderBothWays) {
  EXPECT_TRUE(Walk(1).empty());  // no list yet
  EnterProb(-1.0);
  // A single entry is both ends of the list.
  EXPECT_EQ(Probabilities->oldest, Probabilities->newest);
  EnterProb(-2.0);
  EnterProb(-3.0);
  EXPECT_EQ(Walk(1), (std::vector<double>{-1.0, -2.0, -3.0}));
  EXPECT_EQ(Walk(0), (std::vector<double>{-3.0, -2.0, -1.0}));
  EXPECT_TRUE(Walk(2).empty());
  EXPECT_TRUE(Walk(-1).empty());

  std::vector<double> from_middle;
  // Both walks start at the middle entry and visit it first, so -2 appears twice in the combined
  // result.
  ProbPtrMapF(Probabilities->oldest->newer, [&](ProbEntry* e) { from_middle.push_back(e->prob); });
  ProbPtrMapB(Probabilities->oldest->newer, [&](ProbEntry* e) { from_middle.push_back(e->prob); });
  EXPECT_EQ(from_middle, (std::vector<double>{-2.0, -3.0, -2.0, -1.0}));

  // The new header starts empty, so the three earlier entries no longer show up in a walk.
  CrProbs();
  EXPECT_TRUE(Walk(1).empty());
  EnterProb(-4.0);
  EXPECT_EQ(Walk(0), (std::vector<double>{-4.0}));

  // These two entries are linked to each other but never entered in the list.
  ProbEntry* lone = FillProb(-5.0);
  EXPECT_EQ(lone->newer, nullptr);
  EXPECT_EQ(lone->older, nullptr);
  ProbEntry* next = ProbEnStack(-6.0, lone);
  EXPECT_EQ(lone->newer, next);
  EXPECT_EQ(next->older, lone);
}

TEST_F(ProbListTest, EqualityTests) {
  int result = 9;
  EXPECT_EQ(EqProbs(-0.5, -0.5, &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(EqProbs(-0.5, -0.25, &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(EqSyms("NP", "NP", &result), 1);
  EXPECT_EQ(EqSyms("NP", "np", &result), 0);
  // The null result pointer also checks that the answer need not be stored.
  EXPECT_EQ(EqSyms(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(EqSyms("NP", nullptr, &result), 0);
}

}  // namespace
}  // namespace vartok
