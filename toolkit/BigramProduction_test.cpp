#include "BigramProduction.h"

#include <gtest/gtest.h>

#include <string>

namespace vartok {
namespace {

TEST(BigramProductionTest, RemoveOneMinFromReducesOnlyTheFirstPair) {
  struct Case {
    const char *name, *want;
  } cases[] = {
      {"NP--SBJ--1", "NP-SBJ--1"}, {"NP-SBJ", "NP-SBJ"}, {"---", "--"}, {"--", "-"}, {"", ""},
      {"NP--john@x", "NP-john@x"}};
  for (const Case& c : cases) EXPECT_EQ(RemoveOneMinFrom(c.name), c.want) << c.name;
  // No length limit: a long name keeps every character.
  std::string longname(2000, 'a');
  EXPECT_EQ(RemoveOneMinFrom(longname + "--x"), longname + "-x");
}

}  // namespace
}  // namespace vartok
