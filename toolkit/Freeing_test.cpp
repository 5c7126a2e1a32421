#include "Freeing.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vartok {
namespace {

// The sanitizer build's leak check fails this test when anything is left behind.
TEST(FreeingTest, SubtreesWithChainsAndListsAreReleasedWhole) {
  SubtreeNode* tree = test::Subtree("S(NP(DT(the_) N) VP(V))");
  tree->unary_above = EnterP(NewStringOf("TOP"), tree->unary_above);
  SubtreeNode* np = static_cast<SubtreeNode*>(tree->children->elem);
  np->unary_under = EnterP(NewStringOf("NX"), EnterP(NewStringOf("NX"), nullptr));
  FreeRPtr(tree);
  FreeANode(test::Subtree("X(a_)"));
  FreeRPtr(nullptr);
  FreePListC(EnterP(NewStringOf("a"), EnterP(NewStringOf("b"), nullptr)));
  FreePListC(nullptr);
}

}  // namespace
}  // namespace vartok
