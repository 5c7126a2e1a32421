/*
 * Runs the chain builders on small parsed trees and compares the resulting bracket strings. The
 * first test goes through Transform2HeadTree, the others call the builders and the splicing
 * functions directly. The direct tests must first do what the builders rely on: set head_cell, and
 * unhook the modifiers from the tree, because their cells are reused or released.
 */
#include "Complements.h"

#include <gtest/gtest.h>

#include <string>

#include "LexicalizeGen.h"
#include "test_support.h"

namespace vartok::heads {
namespace {

class ComplementsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

RPtr Lexicalized(const std::string& penn) {
  RPtr root = test::PennRTree(penn);
  LexicalizeTree(root);
  GenPosTagsFirst(root);
  return root;
}

std::string Labels(PList list) {
  std::string out;
  for (PList cell = list; cell; cell = cell->next) {
    out += (out.empty() ? "" : " ") + RTreeString(ElemAs<RNode>(cell));
  }
  return out;
}

TEST_F(ComplementsTest, ConjunctionNextToTheHeadOfABaseCoordination) {
  settings = {.TranformToMarkov = 1, ._MarkovConds = 1};
  RPtr np = Lexicalized("(NP (NN a) (NN b) (CC and) (NN c))");
  // The coordination mark and the head position are set by hand, so the case does not depend on
  // what the head rules would choose.
  np->coord = 2;
  np->head1 = 4;
  Transform2HeadTree(np);
  EXPECT_EQ(RTreeString(np),
            "(NP (NP-RRcc-L@ (NP-RRnn-L@ (NN a_)) (NN b_)) (CC-L@ (CC and_)) (NN c_))");
  // The four children have become three: the chain over a and b, the unary node over the
  // conjunction, and the head, now at position 3.
  EXPECT_EQ(np->child_count, 3);
  EXPECT_EQ(np->head1, 3);
  RPtr unary = NthChild(np, 2);
  EXPECT_EQ(unary->head_word, "xxxand_");
  // The unary node takes over the conjunction's word number, and "and" is the third word.
  EXPECT_EQ(unary->word_number, 3);

  // With no modifier before the conjunction there is no chain, so just the unary node is added and
  // the head stays at position 2.
  RPtr alone = Lexicalized("(NP (CC and) (NN c))");
  alone->coord = 2;
  alone->head1 = 2;
  Transform2HeadTree(alone);
  EXPECT_EQ(RTreeString(alone), "(NP (CC-L@ (CC and_)) (NN c_))");
  EXPECT_EQ(alone->head1, 2);
}

TEST_F(ComplementsTest, BuildersCountTheirChains) {
  RPtr vp = Lexicalized("(VP (VBD a) (NN b) (NN c))");
  vp->head_cell = vp->children;
  // Starts at -1 so that the 0 checked below must have been written by the builder.
  int count = -1;
  EXPECT_EQ(MakeRightLinearWComp(nullptr, vp, count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(MakeLeftLinearWComp(nullptr, vp, count), nullptr);
  EXPECT_EQ(count, 0);
  PList right = vp->children->next;
  // Cuts the list behind the head; otherwise the tree would still point at cells that the builder
  // releases.
  vp->children->next = nullptr;
  PList chain = MakeRightLinearWComp(right, vp, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Labels(chain), "(VP-R@ (NN b_) (VP-R@ (NN c_)))");
  FreePListN(chain);
}

TEST_F(ComplementsTest, SplicingGroupsAroundComplements) {
  RPtr vp = Lexicalized("(VP (VBD v) (NN a) (NP (NN b)) (NN c) (NN d) (ZCM e) (NN f))");
  RPtr object = NthChild(vp, 3);
  // Marks the noun phrase as a complement; together with the ZCM node it gives two standalone
  // nodes, which split the other four into three runs.
  object->complement = 1;
  vp->head_cell = vp->children;
  PList modifiers = vp->children->next;
  vp->children->next = nullptr;
  int flag = -1;
  PList groups = CutListOfComps(modifiers, flag);
  EXPECT_EQ(flag, 0);
  std::string shown;
  for (PList group = groups; group; group = group->next) {
    shown += "[" + Labels(static_cast<PList>(group->elem)) + "]";
  }
  EXPECT_EQ(shown, "[(NN a_)][(NP (NN b_))][(NN c_) (NN d_)][(ZCM e_)][(NN f_)]");
  int count = 0;
  PList spliced = RConcatListsFrom(groups, vp, count);
  // Counts top nodes only: three chains and two standalone nodes, with d hidden inside the chain
  // of c.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(
      Labels(spliced),
      "(VP-R@ (NN a_)) (NP (NN b_)) (VP-R@ (NN c_) (VP-R@ (NN d_))) (ZCM e_) (VP-R@ (NN f_))");
  FreePListN(spliced);

  RPtr starts = Lexicalized("(VP (NP (NN b)) (NN c) (NN d))");
  NthChild(starts, 1)->complement = 1;
  starts->head_cell = NthCell(starts, 3);
  PList list = starts->children;
  // The whole child list is handed over this time, including the cell that head_cell points at.
  starts->children = nullptr;
  groups = CutListOfComps(list, flag);
  EXPECT_EQ(flag, 1);
  spliced = LConcatListsFrom(groups, starts, count);
  // The complement stays and c and d share one left chain, with d, the later word, attached at the
  // top.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Labels(spliced), "(NP (NN b_)) (VP-L@ (VP-L@ (NN c_)) (NN d_))");
  FreePListN(spliced);
}

}  // namespace
}  // namespace vartok::heads
