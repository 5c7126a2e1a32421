#include "SubtreeStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Freeing.h"
#include "language_specific.h"
#include "test_support.h"

namespace vartok {
namespace {

class SubtreeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    globals.ReadMode = 2;
    globals.SkipRootAdditions = 1;
  }
  void TearDown() override {
    tfree();
    test::ResetToolkitState();
    for (FILE* file : files_) std::fclose(file);
  }

  // Reads every tree of the coded text in the current read mode.
  void Read(std::string_view text) {
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    files_.push_back(file);
    CfgTree tree;
    for (decode_cfg(file, &tree); tree.root; decode_cfg(file, &tree)) tfree();
  }

  std::vector<FILE*> files_;
};

SubNode* Over(const char* label, std::initializer_list<const char*> leaves) {
  SubNode* node = make_subnode(label, static_cast<int>(leaves.size()));
  int j = 0;
  for (const char* leaf : leaves) node->children[j++].reset(make_subnode(leaf, 0));
  return node;
}

TEST_F(SubtreeStoreTest, EqualSubtreesAreStoredOnceWithSummedWeights) {
  uint8_t flag = 7;
  add_subtree(Over("sss", {"s"}), &flag, 2.0);
  EXPECT_EQ(flag, 1);
  add_subtree(Over("sss@", {"s", "sss@"}), &flag, 0.5);
  add_subtree(Over("sss", {"s"}), &flag, 1.5);
  EXPECT_EQ(flag, 0);
  add_subtree(Over("x", {"a_"}), nullptr, 1.0);

  ASSERT_EQ(NumOfStoredSubtrees(), 3u);
  EXPECT_EQ(StoredSubtreeText(0), "(sss,[(s,[])])");
  EXPECT_DOUBLE_EQ(StoredSubtreeWeight(0), 3.5);
  EXPECT_EQ(StoredSubtreeText(1), "(sss@,[(s,[]),(sss@,[])])");
  EXPECT_EQ(StoredSubtreeRoot(1), "sss@");
  EXPECT_DOUBLE_EQ(SubtreeWeight("(x,[(a_,[])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss,[(vp,[])])"), 0.0);
  EXPECT_EQ(SubtreeOccurrences(), 4);

  // A leaf with "_" is a word, one without a substitution site.
  SubtreeShape shape = StoredSubtreeShape(1);
  EXPECT_EQ(shape.depth, 1);
  EXPECT_EQ(shape.sites, 2);
  EXPECT_EQ(shape.terminals, 0);
  EXPECT_EQ(shape.nodes, 3);
  SubtreeNode* x = MakeStoredSubtree(2);
  EXPECT_EQ(x->name, "x");
  EXPECT_EQ(x->kind, 1);
  EXPECT_EQ(static_cast<SubtreeNode*>(x->children->elem)->kind, 0);
  FreeRPtr(x);

  SubNode* gap = make_subnode("x", 2);
  EXPECT_EQ(SubtreeText(gap), "(x,[(),()])");
  delete gap;

  ClearSubtreeStore();
  EXPECT_EQ(NumOfStoredSubtrees(), 0u);
}

// s over np (dt the, n dog) and vp (v walks).  Counted by hand, per inner node, the
// subtrees of depth at most 1, 2 and 3: with depth 1 one per node (6); with 2, s has
// {np, np(dt n)} x {vp, vp(v)} = 4, np {dt, dt(the)} x {n, n(dog)} = 4, vp 2, dt n v 1
// each (13); with 3, s has (1 + 4) x (1 + 2) = 15 and the others stay (24).
constexpr const char* kTree = "s(2:np(2:dt(1:the_),n(1:dog_)),vp(1:v(1:walks_)))\n";

TEST_F(SubtreeStoreTest, EverySubtreeUpToTheDepthBound) {
  struct Case {
    int depth, max_sites, max_terminals;
    std::size_t subtrees;
  } cases[] = {
      {1, -1, -1, 6},
      {2, -1, -1, 13},
      {3, -1, -1, 24},
      {4, -1, -1, 24},
      // No sites in subtrees of depth 2 or more: s(np(dt(the) n(dog)) vp(v(walks))),
      // np(dt(the) n(dog)), vp(v(walks)) and the 6 rules.
      {3, 0, -1, 9},
      // At most one word: s keeps {np, np(dt n)} x 3 + {np(dt(the) n), np(dt n(dog))} x
      // {vp, vp(v)} = 10, np 3, vp 2, dt n v 1 each.
      {3, -1, 1, 18},
      {0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    ClearSubtreeStore();
    Extraction().max_depth = c.depth;
    Extraction().max_sites = c.max_sites;
    Extraction().max_terminals = c.max_terminals;
    Read(kTree);
    EXPECT_EQ(NumOfStoredSubtrees(), c.subtrees)
        << c.depth << " " << c.max_sites << " " << c.max_terminals;
    EXPECT_EQ(SubtreeNodesSeen(), 9);
  }
}

TEST_F(SubtreeStoreTest, SubtreesOfTwoTreesAddUpWithTheTreeFrequency) {
  Extraction().max_depth = 2;
  Read("2 s(2:np(1:john_),vp(1:v(1:walks_)))\n1 s(2:np(1:mary_),vp(1:v(1:walks_)))\n");
  EXPECT_DOUBLE_EQ(SubtreeWeight("(s,[(np,[]),(vp,[])])"), 3.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(s,[(np,[(john_,[])]),(vp,[])])"), 2.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(s,[(np,[(mary_,[])]),(vp,[(v,[])])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(vp,[(v,[(walks_,[])])])"), 3.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(s,[(np,[(john_,[])]),(vp,[(v,[(walks_,[])])])])"), 0.0);
  // The first tree's subtrees come first, children before parents.
  EXPECT_EQ(StoredSubtreeText(0), "(np,[(john_,[])])");
  EXPECT_EQ(StoredSubtreeShape(NumOfStoredSubtrees() - 1).depth, 2);
}

std::string CapitalClass(const char* terminal, bool first_word) {
  if (first_word) return "xxxunknownFSTW_";
  return terminal[0] >= 'A' && terminal[0] <= 'Z' ? "xxxunknownCAP_" : "xxxunknown_";
}

TEST_F(SubtreeStoreTest, RareWordsBecomeUnknownWordTerminals) {
  const char* treebank =
      "s(2:np(1:John_),vp(1:walks_))\n"
      "s(2:np(1:Mary_),vp(1:walks_))\n"
      "s(2:np(1:dogs_),vp(2:v(1:see_),np(1:Mary_)))\n";
  globals.ReadMode = 1;  // the word frequencies: John 1, Mary 2, walks 2, dogs 1, see 1
  Read(treebank);
  globals.ReadMode = 2;
  globals.UnknownThreshold = 1;
  Extraction().replace_unknown = true;
  Read(treebank);
  EXPECT_EQ(UnknownWordsReplaced(), 3);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(np,[(xxxunknown_,[])])"), 2.0);  // John, dogs
  EXPECT_DOUBLE_EQ(SubtreeWeight("(v,[(xxxunknown_,[])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(np,[(Mary_,[])])"), 2.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(np,[(John_,[])])"), 0.0);

  ClearSubtreeStore();
  Extraction().replace_unknown = true;
  Extraction().word_class = CapitalClass;
  globals.UnknownThreshold = 2;
  Read("s(2:np(1:Mary_),vp(2:v(1:see_),np(1:John_)))\n");
  EXPECT_DOUBLE_EQ(SubtreeWeight("(np,[(xxxunknownFSTW_,[])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(v,[(xxxunknown_,[])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(np,[(xxxunknownCAP_,[])])"), 1.0);
}

TEST_F(SubtreeStoreTest, ProperNameNodesFollowTheSelectedCorpus) {
  char xyz[] = "NPXYZ", np[] = "NP", quote[] = "ZQUOTE";
  CfgNode node{};
  node.label = xyz;
  EXPECT_EQ(Is_A_PPN_Node(&node), 0);  // general corpus: no proper-name markers
  define_OVIS();
  EXPECT_EQ(Is_A_PPN_Node(&node), 1);
  node.label = np;
  EXPECT_EQ(Is_A_PPN_Node(&node), 0);
  define_WSJ();
  node.label = quote;
  EXPECT_EQ(Is_A_PPN_Node(&node), 1);
  EXPECT_EQ(Is_A_PPN_Node(nullptr), 0);
}

}  // namespace
}  // namespace vartok
