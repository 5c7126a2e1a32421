/*
 * Checks the code arithmetic on small hand-made records, mostly with tables of cases. Each
 * parent-child case is put to both IsViable and Parent, so the table shows where substitution
 * sites make the two differ. The last test covers the ordering and the answers for null.
 */
#include "CodeType.h"

#include <gtest/gtest.h>

namespace vartok {
namespace {

TEST(CodeTypeTest, SubstitutionSitesByOpenChildrenCodeAndSide) {
  // IsOpenCh(code, side) for codes 0..3, sides 1 and 2.
  const int expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int code = 0; code < 4; ++code) {
    for (int side = 1; side <= 2; ++side) {
      EXPECT_EQ(IsOpenCh(code, side), expected[code][side - 1]) << code << "/" << side;
      // Subtree 7 and own code 5 play no part, since TakeRsOnly reads just the open-children code.
      NodeRecord node{7, 5, code};
      EXPECT_EQ(TakeRsOnly(&node, side), expected[code][side - 1]);
    }
  }
}

TEST(CodeTypeTest, ViableChildrenAndParents) {
  // The three parents share subtree 5 and own code 3 and differ only in their open sides, so their
  // own children must have codes 6 and 7.
  NodeRecord open{5, 3, 3}, closed{5, 3, 0}, left_open{5, 3, 1};
  // The grandchild's code 12 is 2 * 6: it lies below the left child and so is not a direct child
  // of code 3.
  NodeRecord root{8, 1, 0}, left{5, 6, 0}, right{5, 7, 2}, other_tree{4, 6, 0}, deep{5, 12, 0};
  struct Case {
    const char* what;
    const NodeRecord *parent, *child;
    int side, viable, parent_of;
  } cases[] = {
      {"both open, root left", &open, &root, 1, 1, 0},
      {"both open, root right", &open, &root, 2, 1, 0},
      {"both open, own left child", &open, &left, 1, 0, 1},
      {"closed, left child", &closed, &left, 1, 1, 1},
      {"closed, right child", &closed, &right, 2, 1, 1},
      {"closed, left child on the right", &closed, &left, 2, 0, 0},
      {"closed, other subtree", &closed, &other_tree, 1, 0, 0},
      {"closed, grandchild", &closed, &deep, 1, 0, 0},
      {"closed, root", &closed, &root, 1, 0, 0},
      {"left open: root on the left", &left_open, &root, 1, 1, 0},
      {"left open: own right child", &left_open, &right, 2, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsViable(c.parent, c.child, c.side), c.viable) << c.what;
    EXPECT_EQ(Parent(c.parent, c.child, c.side), c.parent_of) << c.what;
  }
  EXPECT_EQ(IsViable(nullptr, &root, 1), 0);
}

TEST(CodeTypeTest, CodesAndTheirOrder) {
  // The subtree code -1 becomes 4294967295 when read as unsigned, which puts this record after
  // subtree 5.
  NodeRecord a{5, 3, 0}, b{5, 4, 2}, c{4, 9, 0}, d{5, 1, 1}, big{-1, 1, 0};
  EXPECT_EQ(RelateCodes(&a, &b), -1);
  EXPECT_EQ(RelateCodes(&b, &a), 1);
  // Subtree 4 comes before 5 although its own code 9 is larger than 1; own codes matter only
  // within one subtree.
  EXPECT_EQ(RelateCodes(&c, &d), -1);
  EXPECT_EQ(RelateCodes(&a, &a), 0);
  EXPECT_EQ(RelateCodes(&d, &big), -1);  // subtree codes compare as unsigned
  EXPECT_EQ(IsRoot(&d), 1);
  EXPECT_EQ(IsRoot(&a), 0);
  EXPECT_EQ(TreeCodeOfNP(&c), 4);
  EXPECT_EQ(OwnCodeOfNP(&c), 9);
  EXPECT_EQ(TreeCodeOfNP(nullptr), -1);
  EXPECT_EQ(OwnCodeOfNP(nullptr), -1);
}

}  // namespace
}  // namespace vartok
