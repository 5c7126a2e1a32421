/*
 * Tests switching between bound grammars and the checks made when one is bound. Small grammars
 * written as text are bound under a number, InitGrammarNum picks the active one, and lookups,
 * items and chart entries are then read through global state that follows it. The process shares
 * that state, so the fixture resets it around each test. A refused binding ends the process, so
 * those cases run as death tests.
 */
#include "chart/GrammarBinding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DefsGrammar.h"
#include "HebrewMorphology.h"
#include "UnknownWords.h"
#include "SetsHashed.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

class GrammarBindingTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(GrammarBindingTest, TwoGrammarsInOneDriverEachAnswerTheirOwnLookups) {
  test::TestGrammar first("S NP VP ; john_ runs_ ; S NP VP ; NP john_ ; VP runs_ ; #", 1);
  test::TestGrammar second("TOP S ; jan_ loopt_ rent_ ; TOP S ; S jan_ ; S loopt_ ; S rent_ ; #",
                           2);
  ASSERT_TRUE(first.ok() && second.ok());
  ASSERT_NE(BoundGrammarOf(1), nullptr);
  ASSERT_NE(BoundGrammarOf(2), nullptr);
  EXPECT_EQ(BoundGrammarOf(0), nullptr);
  // The expected codes do not follow the order of the text: in the first grammar NP has code 0 and
  // the start symbol S has 1, although S is listed first. The third row repeats the first, to show
  // that going back to grammar 1 restores its answers.
  struct Case {
    int number;
    const char *name0, *term1;
    int nonterminals, start, runs, loopt, binary;
  } cases[] = {
      {1, "NP", "runs_", 3, 1, 1, -1, 1},
      {2, "S", "loopt_", 2, 1, -1, 1, 0},
      {1, "NP", "runs_", 3, 1, 1, -1, 1},
  };
  for (const Case& c : cases) {
    InitGrammarNum(c.number);
    EXPECT_EQ(grammar.Active_Grammar_Number, c.number);
    EXPECT_EQ(ActiveBinding(), BoundGrammarOf(c.number));
    EXPECT_STREQ(Name(0), c.name0);
    EXPECT_STREQ(TName(1), c.term1);
    EXPECT_EQ(grammar.NonTSize, c.nonterminals);
    EXPECT_EQ(grammar.StartNonterminal, c.start);
    EXPECT_EQ(T_NUM_Of("runs_"), c.runs);
    EXPECT_EQ(T_NUM_Of("loopt_"), c.loopt);
    EXPECT_EQ(grammar.BRSize, c.binary);
    // rent_ belongs to the third terminal rule of the second grammar, hence 2; the first grammar
    // does not have the word, hence -1.
    EXPECT_EQ(RNumOfT("S", "rent_"), c.number == 2 ? 2 : -1);
  }
  // The similar-word search of unknown words sees the active grammar's terminals.
  _PoSTagSequencesInput = 1;
  testing::internal::CaptureStderr();
  InitGrammarNum(2);
  std::string in_second = FindMostSimilarWord("loopx");
  InitGrammarNum(1);
  std::string in_first = FindMostSimilarWord("runx");
  testing::internal::GetCapturedStderr();
  EXPECT_NE(in_second.find("loopt"), std::string::npos) << in_second;
  EXPECT_NE(in_first.find("runs"), std::string::npos) << in_first;
  // Items made while grammar 1 is active remember their rule there.
  InitGrammarNum(1);
  EXPECT_EQ(NewItem(0, kBinaryRule, 3, 0, 2)->RuleNumG1, 0);
  InitGrammarNum(2);
  // This is rule 0 as well, but made under grammar 2, so the item must not claim a rule of grammar
  // 1.
  EXPECT_EQ(NewItem(0, kUnaryRule, 2, 0, 1)->RuleNumG1, -1);
  EXPECT_EXIT((test::OnlyStderrVisible(), InitGrammarNum(0)), ::testing::ExitedWithCode(1),
              "^Err: grammar 0 is not bound\n$");
}

// Two-grammar parsing keeps one chart while the active grammar changes: what the chart
// made for one grammar's symbol codes must not be read with the other's.
TEST_F(GrammarBindingTest, AChartOutlivesAChangeOfTheActiveGrammar) {
  // S and N0 to N69 make 71 nonterminals, against two in the small grammar.
  std::string many = "S ";
  for (int k = 0; k < 70; ++k) many += "N" + std::to_string(k) + " ";
  many += "; a_ ; S N69 N69 ; N69 a_ ; #";
  test::TestGrammar small("S A ; a_ ; S A A ; A a_ ; #", 1);
  test::TestGrammar large(many, 2);
  ASSERT_TRUE(small.ok() && large.ok());
  InitGrammarNum(1);
  core._sen_length = 2;
  ChartTable* table = CrTable(2);
  // The entry is made while the two-symbol grammar is active; the update for N69 further down has
  // to cope with a code that grammar never had.
  Entry* entry = NewEntry(table, 0, 1, 1);
  ASSERT_NE(entry->FastLHS, nullptr);
  EXPECT_FALSE(InStarts(StartsAt(table, 0), 0));

  InitGrammarNum(2);
  int n69 = NT_NUM_Of("N69");
  ASSERT_GE(n69, 64);  // beyond the first word of a bitset, beyond the small grammar's arrays
  Item* item = NewItem(0, kTermRule, 2, 0, 1);  // N69 -> a_
  UpdateEntry(table, item, 0, 1);
  EXPECT_EQ(LHSEndedList(entry, n69)->elem, item);
  EXPECT_EQ(IsErLHSEnded(entry, n69), 1);
  EXPECT_TRUE(InStarts(StartsAt(table, 0), n69));
  InitGrammarNum(1);
  EXPECT_EQ(LHSEndedList(entry, 0), nullptr);
}

TEST_F(GrammarBindingTest, UnaryRulesAreRankedByTheirComponents) {
  // E -> D -> C -> B -> C (a cycle of B and C), A -> A (a loop), A -> E.
  test::TestGrammar g("A B C D E ; x_ ; A A ; A E ; E D ; D C ; C B ; B C ; B x_ ; #");
  ASSERT_TRUE(g.ok());
  const BoundGrammar* b = ActiveBinding();
  auto rank = [&](const char* name) { return b->unary_rank[NT_NUM_Of(name)]; };
  auto cyclic = [&](const char* name) { return b->unary_cyclic[NT_NUM_Of(name)]; };
  // B and C reach each other, so they share a rank; D, E and A then lie one above the other. A is
  // cyclic only through its own rule A -> A, while D and E have no way back to themselves.
  EXPECT_EQ(rank("B"), rank("C"));
  EXPECT_LT(rank("C"), rank("D"));
  EXPECT_LT(rank("D"), rank("E"));
  EXPECT_LT(rank("E"), rank("A"));
  EXPECT_EQ((std::vector<int>{cyclic("A"), cyclic("B"), cyclic("C"), cyclic("D"), cyclic("E")}),
            (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(GrammarBindingTest, BinaryFilesThatDoNotFitTheTablesAreRefused) {
  test::TestGrammar g("S A ; a_ ; S A A [0 1 3] ; A a_ [1 1 0] ; ##\n -1.0 -1.0\n", 1);
  ASSERT_TRUE(g.ok());
  GrammarTablesRef tables = BoundGrammarOf(1)->tables;
  std::string dir = g.dir();
  // Twelve bytes are one node record, fewer than the child places still on disk. The slots no
  // longer fit either, but the message is about the counts, so those are compared first.
  std::filesystem::resize_file(dir + "/.CodesList.bin1", 12);
  EXPECT_EXIT((test::OnlyStderrVisible(), BindGrammar(1, tables, dir)),
              ::testing::ExitedWithCode(1),
              "\\.ChildPlace\\.bin1 does not fit the grammar's tables \\(not one child place per "
              "node record");
  // Eight bytes are one child place, which matches the single record left, so the check now gets
  // as far as the slots.
  std::filesystem::resize_file(dir + "/.ChildPlace.bin1", 8);
  EXPECT_EXIT((test::OnlyStderrVisible(), BindGrammar(1, tables, dir)),
              ::testing::ExitedWithCode(1),
              "\\.CodesList\\.bin1 does not fit the grammar's tables \\(a slot outside the codes "
              "file, rule 0 of kind 3\\)");
  std::filesystem::remove(dir + "/.ChildPlace.bin1");
  EXPECT_EXIT((test::OnlyStdoutVisible(), BindGrammar(1, tables, dir)),
              ::testing::ExitedWithCode(1), "^Can't open .*/\\.ChildPlace\\.bin1\n$");
}

}  // namespace
}  // namespace vartok
