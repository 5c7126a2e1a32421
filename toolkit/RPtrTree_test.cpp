/*
 * Tests the tree library on small bracketed sentences: building from a Penn tree, node texts,
 * visiting orders, writing back as a CfgNode tree, and emptying the pool. The cases depend on the
 * fixture's state reset because the node pool is shared by the whole process.
 */
#include "RPtrTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vartok::heads {
namespace {

class RPtrTreeTest : public ::testing::Test {
 protected:
  // The reset runs before and after each test; the pool-size test counts exact nodes and would
  // fail on leftovers from another tree.
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(RPtrTreeTest, TreeOfPennTreeNumbersWordsAndLinksTags) {
  RPtr root = test::PennRTree("(S (NP (DT the) (NN man)) (VP (VBD left)) (X))");
  // Words show a trailing "_" that the input lacks; that mark makes their leaves words, while the
  // bare leaf X becomes a phrase.
  EXPECT_EQ(RTreeString(root), "(S (NP (DT the_) (NN man_)) (VP (VBD left_)) (X))");
  EXPECT_EQ(root->child_count, 3);
  EXPECT_EQ(root->pos_tag, 0);

  RPtr the = NthChild(NthChild(root, 1), 1);
  RPtr man = NthChild(NthChild(root, 1), 2);
  RPtr left = NthChild(NthChild(root, 2), 1);
  EXPECT_EQ(the->pos_tag, 1);
  EXPECT_EQ(the->in_sentence, 1);
  EXPECT_EQ(the->word_number, -1);  // a tag learns its word number from lexicalization
  EXPECT_EQ(NthChild(the, 1)->word_number, 1);
  EXPECT_EQ(NthChild(man, 1)->word_number, 2);
  EXPECT_EQ(NthChild(left, 1)->word_number, 3);
  EXPECT_EQ(NthChild(left, 1)->nonterminal, 0);
  // The chain crosses phrase borders: "man" ends the NP, yet its successor is the tag inside the
  // VP.
  EXPECT_EQ(the->next_word, man);
  EXPECT_EQ(man->next_word, left);
  EXPECT_EQ(left->next_word, nullptr);

  RPtr empty = NthChild(root, 3);  // a nonterminal leaf is a phrase without children
  EXPECT_EQ(empty->nonterminal, 1);
  EXPECT_EQ(empty->pos_tag, 0);
  EXPECT_EQ(empty->children, nullptr);
  // The root has three children, so 4 lies just past the end and 0 just before the first position.
  EXPECT_EQ(NthChild(root, 4), nullptr);
  EXPECT_EQ(NthChild(root, 0), nullptr);
}

TEST_F(RPtrTreeTest, FillRPtrStartsEmptyAndNamesApartFromLabels) {
  RPtr node = FillRPtr(nullptr, 0, "NP-SBJ", 1);
  EXPECT_EQ(node->name, "NP-SBJ");
  EXPECT_EQ(node->label, "NP-SBJ");
  EXPECT_EQ(node->word_number, -1);
  EXPECT_EQ(node->head1, 0);
  EXPECT_EQ(node->span_start, 0);
  RPstrcpy(node, "NP-R@");
  EXPECT_EQ(node->name, "NP-R@");
  // Renaming leaves the label alone, so the two bracket strings below differ for the same node.
  EXPECT_EQ(node->label, "NP-SBJ");
  EXPECT_EQ(RTreeString(node, true), "(NP-R@)");
  EXPECT_EQ(RTreeString(node, false), "(NP-SBJ)");
}

TEST_F(RPtrTreeTest, MapsVisitInTheirOrders) {
  RPtr root = test::PennRTree("(S (NP (NN he)) (VP (VBD left)))");
  std::vector<std::string> bottom_up, top_down, in_sentence;
  MapOnRootsWP(
      root, [&](RPtr n) { bottom_up.push_back(n->label); }, 0);
  // Each entry is written "child<parent", with "-" standing for the null parent of the root.
  MapOnRootsTopDownWP(
      root, [&](RPtr n, RPtr p) { top_down.push_back(n->label + "<" + (p ? p->label : "-")); }, 0);
  MapOnRootsLST(
      root,
      [&](RPtr n, RPtr word, int position) {
        // Phrase and word nodes arrive with a null word, so this filter keeps just the two tag
        // nodes.
        if (word)
          in_sentence.push_back(n->label + " " + word->label + " " + std::to_string(position));
      },
      0, 0);
  EXPECT_EQ(bottom_up, (std::vector<std::string>{"he_", "NN", "NP", "left_", "VBD", "VP", "S"}));
  EXPECT_EQ(top_down, (std::vector<std::string>{"S<-", "NP<S", "NN<NP", "he_<NN", "VP<S", "VBD<VP",
                                                "left_<VBD"}));
  EXPECT_EQ(in_sentence, (std::vector<std::string>{"NN he_ 1", "VBD left_ 2"}));
  std::string label;
  NameOfChPL(root->children, label);
  EXPECT_EQ(label, "NP");
}

TEST_F(RPtrTreeTest, CfgOfRTreeWritesNamesOrLabels) {
  RPtr root = test::PennRTree("(S (NP (NN he)) (VP (VBD left)))");
  // Only the name of the second child changes, which makes the two conversions below
  // distinguishable.
  RPstrcpy(NthChild(root, 2), "VP-x");
  CfgTree holder;
  holder.root = CfgOfRTree(root, true);
  EXPECT_EQ(holder.root->kind, 1);
  // The path is root, VP, VBD, word: the leaf "left_" has kind 2 while the root has kind 1.
  EXPECT_EQ(holder.root->children[1]->children[0]->children[0]->kind, 2);
  EXPECT_DOUBLE_EQ(holder.root->children[1]->address, 97.0);
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  write_cfg(out, &holder);
  holder.root = CfgOfRTree(root, false);
  write_cfg(out, &holder);
  // Closing the stream flushes it, which brings text and size up to date for the comparison below.
  std::fclose(out);
  EXPECT_EQ(std::string(text, size),
            "(S,[(NP,[(NN,[(he_,[])])]),(VP-x,[(VBD,[(left_,[])])])]).\n"
            "(S,[(NP,[(NN,[(he_,[])])]),(VP,[(VBD,[(left_,[])])])]).\n");
  std::free(text);
}

TEST_F(RPtrTreeTest, FreeRPtrsEmptiesThePool) {
  test::PennRTree("(S (NP (NN he)) (VP (VBD left)))");
  // Seven nodes: S, NP, NN, he_, VP, VBD and left_; words take pool entries too.
  EXPECT_EQ(RPtrPoolSize(), 7);
  FreeRPtrs();
  EXPECT_EQ(RPtrPoolSize(), 0);
}

}  // namespace
}  // namespace vartok::heads
