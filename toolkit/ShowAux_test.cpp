#include "ShowAux.h"

#include <gtest/gtest.h>

#include "SetsHashed.h"
#include "chart/ChartParse.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

class ShowAuxTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

// S over "a b" built in two ways from unambiguous children: S -> A B and S -> A C, with
// B -> b_ and C -> b_ (one parse each).  S -> A over "a" is in no parse.
TEST_F(ShowAuxTest, AStartItemBuiltInTwoWaysCountsTwoParses) {
  test::TestGrammar grammar("S A B C ; a_ b_ ; S A B ; S A C ; S A ; A a_ ; B b_ ; C b_ ; #");
  ASSERT_TRUE(grammar.ok());
  ChartTable* table = test::ParseWords("a_ b_");
  ASSERT_NE(table, nullptr);
  ParForest* forest = GenParF(table, 2);
  ASSERT_FALSE(ParForestEmpty(forest));
  test::TraceCapture trace;
  NumOfNodesInPF(forest);
  CountNodesInTAB(table, 2);
  // Valid items: A -> a_, B -> b_, C -> b_, S -> A * B, S -> A * C, S -> A B *, S -> A C *.
  EXPECT_EQ(trace.Text(), "length:2  Number of parses:2\n2 7\n");
  // Only the 7 valid items stay, and they still count 2 parses.
  int before = 0, after = 0;
  MapOnTableEntries(table, 2, [&](int, int, Entry** cell) { before += SetSize(*cell); });
  EXPECT_EQ(before, 8);
  FreeUnvalidItems(table, 2);
  MapOnTableEntries(table, 2, [&](int, int, Entry** cell) { after += SetSize(*cell); });
  EXPECT_EQ(after, 7);
  for (PList c = forest->StartItems; c; c = c->next)
    static_cast<Item*>(c->elem)->flags &= ~kCounted;
  double parses = 0;
  for (PList c = forest->StartItems; c; c = c->next)
    parses += NumOfNodesInItem(static_cast<Item*>(c->elem));
  EXPECT_EQ(parses, 2);
  FreeParForest(forest);
}

TEST_F(ShowAuxTest, MissingForestsAndSentencesWithoutParses) {
  test::TestGrammar grammar("S A B ; a_ b_ ; S A B ; A a_ ; B b_ ; #");
  ASSERT_TRUE(grammar.ok());
  ChartTable* table = test::ParseWords("b_ a_");
  ParForest* forest = GenParF(table, 2);
  EXPECT_EQ(ParForestEmpty(forest), 1);
  test::TraceCapture trace;
  NumOfNodesInPF(forest);
  NumOfNodesInPF(nullptr);
  CountNodesInTAB(table, 2);
  CountNodesInTAB(nullptr, 2);
  EXPECT_EQ(trace.Text(),
            "length:2  Number of parses:  0 (no start items)\n"
            "length:2  Number of parses:  0 (empty parse-forest)\n2 0\n2 0\n");
  FreeParForest(forest);
}

TEST_F(ShowAuxTest, CountsOfSingleItems) {
  test::TestGrammar grammar("S A ; a_ ; S A A ; A a_ ; #");
  ASSERT_TRUE(grammar.ok());
  Item* lexical = NewItem(0, kTermRule, 2, 0, 1);
  EXPECT_EQ(NumOfNodesInItem(lexical), 1);
  Item* waiting = NewItem(0, kBinaryRule, 2, 0, 1);
  ItemAddedBy(waiting, lexical);
  ItemAddedBy(waiting, lexical);
  EXPECT_EQ(NumOfNodesInItem(waiting), 2);
  Item* fresh = NewItem(0, kBinaryRule, 1, 0, 1);
  EXPECT_EQ(NumOfNodesInItem(fresh), 0);
  // At dot 3: count of the earlier item x the sum of the children's counts.
  Item* second = NewItem(0, kTermRule, 2, 1, 2);
  PList children = CrPList(second);
  children->next = CrPList(second);
  Item* ended = NewItem(0, kBinaryRule, 3, 0, 2);
  ItemAddedByWithChildren(ended, waiting, children);
  EXPECT_EQ(NumOfNodesInItem(ended), 4);
  FreePListN(children);
  EXPECT_EQ(CountText(2.0), "2");
  EXPECT_EQ(CountText(9007199254740992.0), "9.007199e+15");
  Item* odd = NewItem(0, kBinaryRule, 1, 0, 1);
  odd->dot = 7;
  EXPECT_EXIT((test::OnlyStdoutVisible(), NumOfNodesInItem(odd)), ::testing::ExitedWithCode(1),
              "^error: default value for Dot in ShowAux$");
}

}  // namespace
}  // namespace vartok
