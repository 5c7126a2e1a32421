#include "SubtreeStore.h"

#include <gtest/gtest.h>

#include "language_specific.h"
#include "test_support.h"

namespace vartok {
namespace {

class SubtreeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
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
  add_subtree(Over("sss", {"np"}), nullptr, 1.0);

  const auto& stored = StoredSubtrees();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].text, "(sss,[(s,[])])");
  EXPECT_DOUBLE_EQ(stored[0].weight, 3.5);
  EXPECT_EQ(stored[1].text, "(sss@,[(s,[]),(sss@,[])])");
  EXPECT_EQ(stored[1].root->children[1]->label, "sss@");
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss,[(np,[])])"), 1.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss,[(vp,[])])"), 0.0);

  SubNode* gap = make_subnode("x", 2);
  EXPECT_EQ(SubtreeText(gap), "(x,[(),()])");
  delete gap;

  ClearSubtreeStore();
  EXPECT_TRUE(StoredSubtrees().empty());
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
