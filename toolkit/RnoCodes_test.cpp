/*
 * Checks that pairs pushed onto the list come back newest first and that Reverse builds cells of
 * its own, so both lists have to be freed.
 */
#include "RnoCodes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vartok {
namespace {

std::vector<std::pair<int, int>> Pairs(RnoList list) {
  std::vector<std::pair<int, int>> pairs;
  Map_CodesL(list, [&](RnoCell* cell) { pairs.emplace_back(cell->first, cell->second); });
  return pairs;
}

TEST(RnoCodesTest, PushMapAndReverse) {
  RnoList list = Cr_CodesL();
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(Reverse(list), nullptr);
  // Each push returns the new head, which must replace the old one; after three pushes the list
  // runs 3, 2, 1.
  list = EnR_CodesL(1, 10, list);
  list = EnR_CodesL(2, 20, list);
  list = EnR_CodesL(3, 30, list);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Pairs(list), (P{{3, 30}, {2, 20}, {1, 10}}));
  RnoList reversed = Reverse(list);
  EXPECT_EQ(Pairs(reversed), (P{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_EQ(Pairs(list), (P{{3, 30}, {2, 20}, {1, 10}}));  // unchanged
  FreeRLPtr(list);
  FreeRLPtr(reversed);
  FreeRLPtr(nullptr);
}

}  // namespace
}  // namespace vartok
