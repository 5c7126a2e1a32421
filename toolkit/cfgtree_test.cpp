#include "cfgtree.h"

#include <gtest/gtest.h>

namespace vartok {
namespace {

TEST(CfgtreeTest, CharacterClasses) {
  for (int c :
       std::initializer_list<int>{' ', '\t', '\n', '\r', ':', '(', ')', ',', '\0', 0xFF, -1}) {
    EXPECT_EQ(CharInSymbol(c), 0) << c;
  }
  for (int c :
       std::initializer_list<int>{'_', '@', '^', '%', '-', 'a', 'Z', '0', '.', '#', '$', 0xE9}) {
    EXPECT_EQ(CharInSymbol(c), 1) << c;
  }
  for (int c : {'(', ')', ',', '.', ':', '_'}) EXPECT_EQ(CharInSpecialSet(c), 1) << c;
  for (int c : {'\0', '@', '-', 'a', ' ', '#'}) EXPECT_EQ(CharInSpecialSet(c), 0) << c;
}

TEST(CfgtreeTest, ImageNontCutsAtTheFirstMinusForNonterminals) {
  struct Case {
    const char* text;
    int kind;
    const char* want;
  } cases[] = {{"NP-SBJ", 1, "NP"}, {"NP-SBJ", 2, "NP-SBJ"}, {"-NONE-", 1, ""},
               {"NP", 1, "NP"},     {"NP-SBJ-1", 1, "NP"},   {"a-b_", 2, "a-b_"}};
  for (const Case& c : cases) EXPECT_EQ(ImageNontOfStr(c.text, c.kind), c.want) << c.text;

  char label[] = "PP-LOC";
  CfgNode node{};
  node.label = label;
  node.kind = 1;
  EXPECT_EQ(ImageNontOf(&node), "PP");
  node.kind = 2;
  EXPECT_EQ(ImageNontOf(&node), "PP-LOC");
  EXPECT_EQ(ImageNontOf(nullptr), "");
}

}  // namespace
}  // namespace vartok
