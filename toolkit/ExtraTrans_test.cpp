/*
 * Checks the label predicates and the in-place rewrites that turn wide tree nodes into nested
 * chains. Each tree case starts as a coded line such as NP(2:A,B), where the number is the child
 * count; it is decoded, rewritten and encoded again, so results compare as plain strings. The
 * global treenumber carries over from call to call, and the expected counts need it to be 1 when a
 * test starts.
 */
#include "ExtraTrans.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_support.h"

namespace vartok {
namespace {

class ExtraTransTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }

  // The tree of a coded line (arena), and the bracketed text of a tree without ".\n".
  static CfgNode* Tree(std::string_view coded) {
    FILE* in = std::tmpfile();
    std::fwrite(coded.data(), 1, coded.size(), in);
    // Switching a stream from writing to reading needs a repositioning call; this one also puts
    // the decoder at the first byte.
    std::rewind(in);
    CfgTree tree;
    decode_cfg_with_freq(in, &tree);
    std::fclose(in);
    return tree.root;
  }
  static std::string Text(const CfgNode* node) {
    FILE* out = std::tmpfile();
    CfgTree tree;
    tree.root = const_cast<CfgNode*>(node);
    code_cfg(out, &tree);
    std::string text = test::ReadAll(out);
    std::fclose(out);
    return text.substr(0, text.size() - 1);
  }
};

TEST_F(ExtraTransTest, EqStrings) {
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {{nullptr, nullptr, 1}, {nullptr, "a", 0}, {"a", nullptr, 0},  {"NP", "NP", 1},
               {"NP", "np", 0},       {"", "", 1},       {"NP", "NP-SBJ", 0}};
  for (const Case& c : cases) {
    // A null char pointer must not be streamed, so the failure message prints a word instead.
    EXPECT_EQ(EQ_Strings(c.a, c.b), c.want)
        << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
  }
}

TEST_F(ExtraTransTest, LabelPredicates) {
  EXPECT_EQ(InPUNCT_ARRAY("ZCM"), 1);
  // The label only has to contain a listed mark, whereas ZC, a mere part of one, does not match.
  EXPECT_EQ(InPUNCT_ARRAY("xZSCLx"), 1);
  EXPECT_EQ(InPUNCT_ARRAY("KON_"), 1);
  EXPECT_EQ(InPUNCT_ARRAY("ZC"), 0);
  EXPECT_EQ(InPUNCT_ARRAY(nullptr), 0);
  EXPECT_EQ(InCO_ORDINATION_ARRAY("KONJ"), 1);
  EXPECT_EQ(InCO_ORDINATION_ARRAY("ZCM"), 0);
  EXPECT_EQ(HasStrudel("NP@"), 1);
  EXPECT_EQ(HasStrudel("NP"), 0);
  EXPECT_EQ(StrudelOf("NP"), "NP@");
  // A label with the sign anywhere in it gets no second one.
  EXPECT_EQ(StrudelOf("N@P"), "N@P");
  CfgNode* node = Tree("CS(5:A,ZCM,B,KON,C)");
  EXPECT_EQ(NumberOfCOMMA_Chs(node), 2);
}

// A wide coordination becomes a right-linear chain; the other cases stay as they are.
TEST_F(ExtraTransTest, TransformTreeMakesCoordinationsRightLinear) {
  struct Case {
    const char* tree;
    const char* want;
    // Answer for the root alone: the last row expects 0 although TransformTree goes on to split
    // the CNP below it.
    int would_split;
  } cases[] = {
      {"CNP(7:NN,ZCM,NN,ZCM,NN,KON,NN)", "CNP(3:NN,ZCM,CNP@(3:NN,ZCM,CNP@(3:NN,KON,NN)))", 1},
      {"CS(5:A,ZCM,B,ZCM,C)", "CS(3:A,ZCM,CS@(3:B,ZCM,C))", 1},
      {"NP(5:A,ZCM,B,ZCM,C)", "NP(5:A,ZCM,B,ZCM,C)", 0},  // not a "C" label
      {"CS(4:ZCM,A,B,ZCM)", "CS(4:ZCM,A,B,ZCM)", 0},      // only the last one counts
      {"CS(5:ZCM,A,B,C,D)", "CS(5:ZCM,A,B,C,D)", 0},      // one separator
      {"C_(5:A,ZCM,B,ZCM,C)", "C_(5:A,ZCM,B,ZCM,C)", 0},  // a terminal label
      {"CS(3:A,ZCM,ZCM)", "CS(3:A,ZCM,ZCM)", 0},          // not more than 3 children
      {"CS@(5:A,ZCL,B,ZCM,C)", "CS@(3:A,ZCL,CS@(3:B,ZCM,C))", 1},
      {"S(2:CNP(5:a,KON,b,KON,c),x)", "S(2:CNP(3:a,KON,CNP@(3:b,KON,c)),x)", 0},
  };
  for (const Case& c : cases) {
    CfgNode* root = Tree(c.tree);
    // Must be asked before TransformTree, which rewrites this same root and leaves a split one
    // with 3 children, too few to split again.
    EXPECT_EQ(TransformRightLinearQ(root), c.would_split) << c.tree;
    EXPECT_EQ(TransformTree(root, 1), 1) << c.tree;
    EXPECT_EQ(Text(root), c.want);
  }
  EXPECT_EQ(treenumber, 1 + static_cast<int>(std::size(cases)));
}

TEST_F(ExtraTransTest, TooWideNodesExcludeTheirTree) {
  std::string wide = "S(2:NP(17";
  // The first child follows a colon and the others a comma, giving NP(17:w_,w_,...).
  for (int j = 0; j < 17; ++j) wide += j ? ",w_" : ":w_";
  wide += "),X(1:y_))";
  CfgNode* first = Tree("S(1:a_)");
  CfgNode* second = Tree(wide);
  CfgNode* third = Tree("CNP(18:a,ZCM,b,ZCM,c,ZCM,d,ZCM,e,ZCM,f,ZCM,g,ZCM,h,ZCM,i,KON)");
  testing::internal::CaptureStderr();
  EXPECT_EQ(TransformTree(first, 1), 1);
  EXPECT_EQ(TransformTree(second, 1), 0);
  EXPECT_EQ(TransformTree(third, 1), 1);  // the split leaves 3 children
  // The number printed is the tree's own, counted from 1, and the excluded tree still advances the
  // counter, so three calls leave it at 4.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "excluding tree-number: 2, node NP with 17 children\n");
  EXPECT_EQ(treenumber, 4);
  EXPECT_EQ(TransformTree(nullptr, 1), 1);
}

TEST_F(ExtraTransTest, SplitsAtRepetitionsAndAlternations) {
  CfgNode* runs = Tree("X(5:A,A,A,A,B)");
  TransThisNodeRepitition(runs);
  EXPECT_EQ(Text(runs), "X(2:A,A@(4:A,A,A,B))");
  CfgNode* later = Tree("X(6:B,C,C,C,C,D)");
  TransThisNodeRepitition(later);  // first pair at 1, split one earlier
  // One call splits once: the new node still holds four equal children in a row.
  EXPECT_EQ(Text(later), "X(2:B,C@(5:C,C,C,C,D))");
  // Three equal children make two equal neighbour pairs, which is too few; four make three pairs
  // and split.
  CfgNode* two_pairs = Tree("X(4:A,A,A,B)");
  TransThisNodeRepitition(two_pairs);
  EXPECT_EQ(Text(two_pairs), "X(4:A,A,A,B)");

  CfgNode* alternation = Tree("X(5:A,B,A,B,C)");
  TransThisNodeRepititionII(alternation);
  EXPECT_EQ(Text(alternation), "X(3:A,B,BA@(3:A,B,C))");
  CfgNode* later_alternation = Tree("X(7:Q,R,S,A,B,A,B)");
  TransThisNodeRepititionII(later_alternation);  // found at 5, split after 2
  EXPECT_EQ(Text(later_alternation), "X(4:Q,R,S,BA@(4:A,B,A,B))");
  // A parent label that already has the sign is reused for the new node, in place of the joined
  // BA@.
  CfgNode* marked = Tree("X@(5:A,B,A,B,C)");
  TransThisNodeRepititionII(marked);
  EXPECT_EQ(Text(marked), "X@(3:A,B,X@(3:A,B,C))");
  CfgNode* none = Tree("X(4:A,B,C,D)");
  TransThisNodeRepititionII(none);
  EXPECT_EQ(Text(none), "X(4:A,B,C,D)");

  CfgNode* plain = Tree("NP(5:ZCM,A,ZCM,B,C)");
  // Called directly, the split ignores the label: TransformTree leaves an NP with two separators
  // whole.
  TransThisNode(plain);
  EXPECT_EQ(Text(plain), "NP(4:ZCM,A,ZCM,NP@(2:B,C))");  // a first separator does not count
  CfgNode* far = Tree("X(5:A,B,C,D,E)");
  // The index counts from 0 and names the last child that stays, so A and B remain and C, D, E
  // move under Y@.
  RightLinearAfter_ChNum(far, 1, "Y");
  EXPECT_EQ(Text(far), "X(3:A,B,Y@(3:C,D,E))");
  RightLinearAfter_ChNum(far, 1, "Y");  // fewer than 2 follow: nothing
  EXPECT_EQ(Text(far), "X(3:A,B,Y@(3:C,D,E))");
}

}  // namespace
}  // namespace vartok
