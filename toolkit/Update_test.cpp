/*
 * Builds small subtrees from bracket text, numbers them and compares node codes, name collections
 * and the written grammar text with literal values. A TraceCapture collects what ShowAll, ShowSym
 * and W_Codes write. The tests own their subtrees and release them with FreeRPtr, while the
 * collected names, rules and probabilities live on in shared stores that the fixture resets.
 */
#include "Update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Freeing.h"
#include "test_support.h"

namespace vartok {
namespace {

// Without the reset CTCode would run on from the test before, and expected records such as [0 1 1]
// would no longer match.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

struct Record {
  std::string name;
  int subtree, own, open;
};

// Flattens a subtree in visiting order, parents before children, so for VP(V(walks_)) index 1 is V
// and index 2 is walks_.
std::vector<Record> Records(SubtreeNode* root) {
  std::vector<Record> records;
  MapOnRoots(root, [&](SubtreeNode* node) {
    records.push_back({node->name, node->subtree_code, node->own_code, node->open_code});
  });
  return records;
}

TEST_F(UpdateTest, TheFirstSubtreeGetsTheNodeRecordsOfItsShape) {
  // Both NP are substitution sites.  S: left child a site, right child not -> 1.  VP: right
  // child a site -> 2.  Own codes: S 1, NP 2, VP 3, V 6, walks_ 12, NP 7.
  SubtreeNode* s = test::Subtree("S(NP VP(V(walks_) NP))");
  // log10(0.5) is the -0.301030 at the end of the expected text; the second subtree keeps the
  // default 0.0.
  s->probability = std::log10(0.5);
  test::TraceCapture trace;
  StartUpdate(s);
  std::vector<Record> want = {{"S", 0, 1, 1}, {"NP", 0, 2, 0},      {"VP", 0, 3, 2},
                              {"V", 0, 6, 0}, {"walks_", 0, 12, 0}, {"NP", 0, 7, 0}};
  std::vector<Record> got = Records(s);
  // Stops the test on a wrong size, because the loop would otherwise index past the end of the
  // shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].subtree, want[i].subtree) << want[i].name;
    EXPECT_EQ(got[i].own, want[i].own) << want[i].name;
    EXPECT_EQ(got[i].open, want[i].open) << want[i].name;
  }

  // A second subtree takes code 1; its unary child gets 2k.
  SubtreeNode* vp = test::Subtree("VP(V(walks_))");
  StartUpdate(vp);
  EXPECT_EQ(CTCode, 2);
  EXPECT_EQ(Records(vp)[1].own, 2);
  EXPECT_EQ(Records(vp)[2].own, 4);
  EXPECT_EQ(Records(vp)[1].subtree, 1);

  // The sites (NP) name no rule; rules come in the order of their first node.
  ShowAll();
  // The rule V walks_ occurs in both subtrees and so collects two records, one with subtree code 0
  // and one with 1. VP V NP and VP V stay separate rules because their right sides differ.
  EXPECT_EQ(trace.Text(),
            "S NP VP V ;\n"
            "walks_ ;\n"
            "S NP VP [0 1 1] ;\n"
            "VP V NP [0 3 2] ;\n"
            "V walks_ [0 6 0, 1 2 0] ;\n"
            "VP V [1 1 0] ;\n"
            "##\n"
            "-0.301030 0.000000 \n");
  FreeRPtr(s);
  FreeRPtr(vp);
}

TEST_F(UpdateTest, OpenChildrenCodes) {
  // X(A) gives 1 because a missing second child counts as no site. In X(a_ B) the first child has
  // no children either, but it is a terminal, so only B counts and the code is 2.
  struct Case {
    const char* tree;
    int open;
  } cases[] = {{"X(A B)", 3},         {"X(A B(b_))", 1}, {"X(A(a_) B)", 2},
               {"X(A(a_) B(b_))", 0}, {"X(A)", 1},       {"X(A(a_))", 0},
               {"X(a_)", 0},          {"X", 0},          {"X(a_ B)", 2}};
  for (const Case& c : cases) {
    SubtreeNode* node = test::Subtree(c.tree);
    // 9 is no valid code, so a row expecting 0 fails if UpdateOTS leaves the field unwritten.
    node->open_code = 9;
    UpdateOTS(node);
    EXPECT_EQ(node->open_code, c.open) << c.tree;
    FreeRPtr(node);
  }
  UpdateOTS(nullptr);
  EXPECT_EQ(OpenTree(nullptr), 0);
}

TEST_F(UpdateTest, EveryNameIsEnteredOnce) {
  // the_ twice in one subtree and again in the next: one terminal; NP likewise.
  SubtreeNode* first = test::Subtree("NP(NP(DT(the_) N) PP(P NP(DT(the_) N)))");
  SubtreeNode* second = test::Subtree("DT(the_)");
  StartUpdate(first);
  // The second subtree finds the_ in the hash table filled by the first, so the check works across
  // subtrees and not just within one.
  StartUpdate(second);
  EXPECT_EQ(SymbolTreeSize(TerminalsOf()), 1);
  EXPECT_EQ(SymbolTreeSize(NonTerminalsOf()), 5);  // NP DT N PP P
  EXPECT_EQ(NumOfUnitsInHT(TermHashTab), 1);
  FreeRPtr(first);
  FreeRPtr(second);
}

TEST_F(UpdateTest, NameListsBreakBeforeThe8thAnd16thName) {
  test::TraceCapture trace;
  // Twenty names end in the middle of a line: the next break would come before the 24th.
  for (int i = 1; i <= 20; ++i) ShowSym(("n" + std::to_string(i)).c_str());
  EXPECT_EQ(trace.Text(),
            "n1 n2 n3 n4 n5 n6 n7 \n"
            "n8 n9 n10 n11 n12 n13 n14 n15 \n"
            "n16 n17 n18 n19 n20 ");
}

TEST_F(UpdateTest, CodeListsHoldFiveRecordsToALine) {
  auto list = [](int n) {
    std::vector<NodeRecord> records;
    for (int i = 1; i <= n; ++i) records.push_back({i, 2 * i, i % 4});
    return records;
  };
  test::TraceCapture trace;
  // The separator of the fifth record is written before the line break, hence the space at the end
  // of that line.
  W_Codes(list(6));
  PRS("|");
  W_Codes(list(5));
  PRS("|");
  W_Codes(list(3));  // the count starts again with every list
  // No separator is written between two lists, so "3 6 3" runs straight into "1 2 1". Six records
  // pass without a break because neither list reaches five.
  W_Codes(list(3));
  PRS("|");
  W_Codes({});
  EXPECT_EQ(trace.Text(),
            "1 2 1, 2 4 2, 3 6 3, 4 8 0, 5 10 1, \n6 12 2|"
            "1 2 1, 2 4 2, 3 6 3, 4 8 0, 5 10 1|"
            "1 2 1, 2 4 2, 3 6 31 2 1, 2 4 2, 3 6 3|");
}

TEST_F(UpdateTest, ProbabilitiesFollowTheSubtreeCodesEightToALine) {
  test::TraceCapture trace;
  for (int i = 0; i < 10; ++i) {
    SubtreeNode* node = test::Subtree("A(a_)");
    // The minus is applied to an int, so the first value is plain 0 and prints as 0.000000, not
    // -0.000000.
    node->probability = -i;
    StartUpdate(node);
    // Released before ShowAll runs: the probability list has to hold the value itself, not refer
    // to the node.
    FreeRPtr(node);
  }
  ShowAll();
  std::string text = trace.Text();
  EXPECT_EQ(text.substr(text.find("##\n")),
            "##\n0.000000 -1.000000 -2.000000 -3.000000 -4.000000 -5.000000 -6.000000 "
            "-7.000000 \n-8.000000 -9.000000 \n");
}

TEST_F(UpdateTest, FailuresEndTheProcessOnStandardOutput) {
  // The inner parentheses make the two calls one macro argument, and the comma operator runs the
  // redirection first. It is needed because gtest matches the pattern against standard error,
  // while these messages go to standard output.
  EXPECT_EXIT((test::OnlyStdoutVisible(), StartUpdate(nullptr)), ::testing::ExitedWithCode(1),
              "^Error in UpdateProbi$");
  EXPECT_EXIT((test::OnlyStdoutVisible(), UpdateProb(nullptr)), ::testing::ExitedWithCode(1),
              "^Error in UpdateProbi$");
  SubtreeNode* odd = test::Subtree("X(Y)");
  // The bad kind sits on the child, so the failure is reached only if UpdateAll goes down from X.
  // The process that ends is the death test's child, so the tree still exists here and is released
  // below.
  static_cast<SubtreeNode*>(odd->children->elem)->kind = 7;
  EXPECT_EXIT((test::OnlyStdoutVisible(), UpdateAll(odd)), ::testing::ExitedWithCode(1),
              "^UpdateAll: expected NT or T but got smg undefined$");
  FreeRPtr(odd);
}

}  // namespace
}  // namespace vartok
