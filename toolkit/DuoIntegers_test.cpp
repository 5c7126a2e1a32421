/*
 * Checks that a new pair starts at zero and that cleaning returns the same pointer, or null for
 * null.
 */
#include "DuoIntegers.h"

#include <gtest/gtest.h>

namespace vartok {
namespace {

TEST(DuoIntegersTest, NewAndClean) {
  Duo* duo = NewDuo();
  EXPECT_EQ(duo->first, 0);
  EXPECT_EQ(duo->second, 0);
  duo->first = 3;
  duo->second = -4;
  EXPECT_EQ(CleanDuo(duo), duo);
  EXPECT_EQ(duo->first, 0);
  EXPECT_EQ(duo->second, 0);
  EXPECT_EQ(CleanDuo(nullptr), nullptr);
  FreeDuo(duo);
}

}  // namespace
}  // namespace vartok
