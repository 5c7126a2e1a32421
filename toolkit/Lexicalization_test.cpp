#include "Lexicalization.h"

#include <gtest/gtest.h>

namespace vartok {
namespace {

TEST(LexicalizationTest, NameClasses) {
  struct Case {
    const char* name;
    int modifier;
    int intermediate;
  } cases[] = {
      {"NP-L@", 1, 0}, {"VP-LLvbd-R@", 1, 0}, {"S@", 0, 1},
      {"NP", 0, 0},    {"NP-LOC", 0, 0},      {"S--%vp-VBDtop@", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsModifier(c.name), c.modifier) << c.name;
    EXPECT_EQ(NotModifier(c.name), 1 - c.modifier) << c.name;
    EXPECT_EQ(ECNF_MARKED(c.name), c.intermediate) << c.name;
  }
}

TEST(LexicalizationTest, HeadChildOfABinaryRuleByItsNames) {
  struct Case {
    const char* first;
    const char* second;
    int child1, child2;  // THIS_HEAD_CH_ByNames for k = 1 and 2
  } cases[] = {
      {"NP-L@", "N", 0, 1},       // NP -> NP-L@ N: the second
      {"N", "NP-R@", 1, 0},       // NP -> N NP-R@: the first
      {"A-L@", "B-R@", 0, 0},     // both modifiers: none
      {"N", "NP@", 1, 0},         // an intermediate second symbol
      {"S-RRvp-L@", "S@", 0, 1},  // HeadMarkov: left chain, then head and right chain
      {"N", "NP", -1, -1},        // no head by the conventions
  };
  for (const Case& c : cases) {
    EXPECT_EQ(THIS_HEAD_CH_ByNames(2, c.first, c.second, 1), c.child1)
        << c.first << " " << c.second;
    EXPECT_EQ(THIS_HEAD_CH_ByNames(2, c.first, c.second, 2), c.child2)
        << c.first << " " << c.second;
  }
  EXPECT_EQ(THIS_HEAD_CH_ByNames(1, "NP-L@", "", 1), 1);  // unary: whatever the child
  EXPECT_EQ(THIS_HEAD_CH_ByNames(3, "x_", "", 1), 0);
  EXPECT_EQ(THIS_HEAD_CH_ByNames(4, "", "", 1), 0);
}

}  // namespace
}  // namespace vartok
