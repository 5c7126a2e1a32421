#include "ExtraTrans.h"

#include <gtest/gtest.h>

namespace vartok {
namespace {

TEST(ExtraTransTest, EqStrings) {
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {{nullptr, nullptr, 1}, {nullptr, "a", 0}, {"a", nullptr, 0},  {"NP", "NP", 1},
               {"NP", "np", 0},       {"", "", 1},       {"NP", "NP-SBJ", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(EQ_Strings(c.a, c.b), c.want)
        << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
  }
}

}  // namespace
}  // namespace vartok
