/*
 * Tests the log10 probability operations as tables of cases, then their fatal exits, then the
 * lookups that read a grammar and a word. The arithmetic tests need no setup, while StoredProbTest
 * loads a small grammar through its fixture. Results are compared by ExpectProb where rounding may
 * differ, and exactly where the value must be untouched. The fatal cases run in a child process,
 * so they leave the state of the test itself as it was.
 */
#include "Probab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DerivForest.h"
#include "R_Apps.h"
#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_grammar_codes.h"
#include "test_support.h"

namespace vartok {
namespace {

constexpr double Z = ZERO_PROB;

// Exact identity for the zero value (whose bit pattern matters), nearness otherwise.
void ExpectProb(double got, double want, const char* what) {
  // Nearness alone would accept 0.0, probability 1, in place of the zero value, because the two
  // differ by only about 2e-308.
  if (IsZeroProb(want)) {
    EXPECT_TRUE(IsZeroProb(got)) << what << ": " << got;
  } else {
    EXPECT_FALSE(IsZeroProb(got)) << what;
    EXPECT_NEAR(got, want, 1e-12) << what;
  }
}

TEST(ProbabTest, TheZeroValueHasItsBitPattern) {
  uint64_t bits;
  std::memcpy(&bits, &Z, sizeof bits);
  EXPECT_EQ(bits, UINT64_C(0x8010000000000000));
  EXPECT_EQ(Z, -2.2250738585072014e-308);
  EXPECT_EQ(IsZeroProb(Z), 1);
  EXPECT_EQ(IsZeroProb(0.0), 0);
  // Negative zero also has its sign bit set, but it compares equal to 0.0 and so stands for
  // probability 1.
  EXPECT_EQ(IsZeroProb(-0.0), 0);
}

TEST(ProbabTest, BinaryOperationsTable) {
  const double log2 = std::log10(2.0);
  // The operands are logs, so expected values can be worked out in linear terms: -1 and -2 stand
  // for 0.1 and 0.01, whose sum is 0.11 and whose difference is 0.09.
  struct Case {
    const char* what;
    double (*op)(double, double);
    double a, b, want;
  } cases[] = {
      {"Mult(Z,0)", MultProbs, Z, 0.0, Z},
      {"Mult(0,Z)", MultProbs, 0.0, Z, Z},
      {"Mult(0,0)", MultProbs, 0.0, 0.0, 0.0},
      {"Mult(0,-2)", MultProbs, 0.0, -2.0, -2.0},
      {"Mult(-1,-2)", MultProbs, -1.0, -2.0, -3.0},
      {"Sum(Z,Z)", SumProbs, Z, Z, Z},
      {"Sum(Z,-3)", SumProbs, Z, -3.0, -3.0},
      {"Sum(-3,Z)", SumProbs, -3.0, Z, -3.0},
      {"Sum(0,0)", SumProbs, 0.0, 0.0, log2},
      {"Sum(-1,-2)", SumProbs, -1.0, -2.0, std::log10(0.11)},
      // Far below the smallest double the sum keeps its value instead of log10(0).
      {"Sum(-400,-400)", SumProbs, -400.0, -400.0, -400.0 + log2},
      {"Sum(-400,-1e4)", SumProbs, -400.0, -1e4, -400.0},
      {"Devide(Z,0)", DevideProbs, Z, 0.0, Z},
      {"Devide(Z,-1)", DevideProbs, Z, -1.0, Z},
      {"Devide(Z,Z)", DevideProbs, Z, Z, Z},
      {"Devide(-3,0)", DevideProbs, -3.0, 0.0, -3.0},
      {"Devide(-3,-1)", DevideProbs, -3.0, -1.0, -2.0},
      {"Subtract(Z,Z)", SubtractProbs, Z, Z, Z},
      {"Subtract(-1,Z)", SubtractProbs, -1.0, Z, -1.0},
      {"Subtract(0,log0.5)", SubtractProbs, 0.0, std::log10(0.5), std::log10(0.5)},
      {"Subtract(-1,-2)", SubtractProbs, -1.0, -2.0, std::log10(0.09)},
      {"Subtract(-500,-501)", SubtractProbs, -500.0, -501.0, -500.0 + std::log10(0.9)},
      {"Subtract(-2,-2)", SubtractProbs, -2.0, -2.0, Z},
  };
  // The rows at -400 and -500 would underflow to 0 if the terms were converted to linear values;
  // taken relative to the larger term, -500 and -501 give 1 - 0.1 = 0.9 and so -500 + log10(0.9).
  for (const Case& c : cases) ExpectProb(c.op(c.a, c.b), c.want, c.what);
  // A term far below the other leaves it exactly as it is, except beside probability 1,
  // where log10(1 + 1e-30) = 1e-30 / ln 10 is still a double of its own.
  EXPECT_EQ(SumProbs(-1.0, -30.0), -1.0);
  // The order of the arguments must not matter, as SumProbs picks the larger term itself.
  EXPECT_EQ(SumProbs(-30.0, -1.0), -1.0);
  // The larger term is 0.0 here, so the shortcut that returns it unchanged does not apply and the
  // tiny term must survive.
  EXPECT_NEAR(SumProbs(0.0, -30.0), 4.342944819032518e-31, 1e-44);
}

TEST(ProbabTest, MaxProbsTreatsZeroAsLowestAndTiesGoToTheSecond) {
  struct Case {
    double a, b, want;
    int flag;
  } cases[] = {{-1.0, -1.0, -1.0, 0}, {Z, Z, Z, 1},          {-1.0, Z, -1.0, 1},
               {Z, -9.0, -9.0, 0},    {-1.0, -2.0, -1.0, 1}, {-2.0, -1.0, -1.0, 0}};
  for (const Case& c : cases) {
    // Starting from -1 shows that the flag was really written, since MaxProbs stores only 0 or 1.
    int flag = -1;
    ExpectProb(MaxProbs(c.a, c.b, &flag), c.want, "MaxProbs");
    EXPECT_EQ(flag, c.flag) << c.a << " " << c.b;
  }
}

TEST(ProbabTest, RootsEqualityAndLogs) {
  EXPECT_EQ(NthRootOf(-6.0, 3), -2.0);
  EXPECT_EQ(NthRootOf(-6.0, 0), -6.0);
  EXPECT_TRUE(IsZeroProb(NthRootOf(Z, 4)));
  EXPECT_TRUE(IsZeroProb(NthRootOf(Z, -1)));  // the zero test comes before the sign test
  // A difference of 1e-12 vanishes when both values are rounded to float, while 0.001 does not.
  EXPECT_EQ(EQUAL_Probs(-1.0, -1.0 - 1e-12), 1);
  EXPECT_EQ(EQUAL_Probs(-1.0, -1.001), 0);
  EXPECT_EQ(EQUAL_Probs(Z, Z), 1);
  EXPECT_DOUBLE_EQ(POWER(-2.0), 0.01);
  EXPECT_DOUBLE_EQ(Trans_2_log10(1000.0), 3.0);
  IsTooSmall();
}

TEST(ProbabDeathTest, FailuresNameTheOperationOnTheirStream) {
  using test::OnlyStderrVisible;
  // This message prints the logs as they were passed, whereas the next one prints linear values,
  // so -2 and -1 appear there as 1e-02 and 1e-01.
  EXPECT_EXIT((OnlyStderrVisible(), SubtractProbs(Z, -1.0)), ::testing::ExitedWithCode(1),
              "^1Err: subtraction of probs is weird \\(-2.225074e-308  -1.000000e\\+00\\) log "
              "probs\n$");
  EXPECT_EXIT((OnlyStderrVisible(), SubtractProbs(-2.0, -1.0)), ::testing::ExitedWithCode(1),
              "^Err: subtraction of probs leads to negative 1.000000e-02  1.000000e-01\n$");
  EXPECT_EXIT((OnlyStderrVisible(), NthRootOf(-6.0, -2)), ::testing::ExitedWithCode(1),
              "^Err: in NthRootOf\n$");
  // This failure goes to the trace stream instead of standard error, hence the other helper.
  EXPECT_EXIT((test::OnlyTraceVisible(), DevideProbs(-1.0, Z)), ::testing::ExitedWithCode(1),
              "^Err: deviding by zero\n$");
}

// The stored probabilities, read through the grammar of test_grammar_codes.h.
class StoredProbTest : public test::GrammarFixture {
 protected:
  StoredProbTest() : GrammarFixture(test::kCodesGrammar) {}
};

TEST_F(StoredProbTest, RootsCarryTheirSubtreesProbabilityOtherNodesOne) {
  // The first two fields are the subtree code and the own code: the second node has own code 3 and
  // is no root, and the third is a root whose code lies past the probability array.
  NodeRecord root{1, 1, 2}, other{1, 3, 0}, beyond{6, 1, 0};
  EXPECT_EQ(ProbOf(&root), -0.5);
  EXPECT_EQ(ProbOf(&other), 0.0);
  EXPECT_TRUE(IsZeroProb(ProbOf(&beyond)));  // no probability for subtree 6
  EXPECT_EQ(ProbOf(nullptr), 0.0);
  EXPECT_EQ(Prob_From_R(0, kTermRule, 0, 1), -0.25);  // root (3,1,0)
  EXPECT_EQ(Prob_From_R(0, kTermRule, 1, 2), 0.0);
  EXPECT_EQ(Prob_From_R(0, kBinaryRule, 1, 1), -2.0);  // root (2,1,1)

  const R_Apps* roots = R_AppsOf(0, kBinaryRule);
  NodeList list{roots->RootsNum, roots->Roots};
  // The roots hold -1 and -2; the sum is taken on their linear values, 0.1 and 0.01.
  ExpectProb(SumRsProbs(&list), std::log10(0.1 + 0.01), "two roots");
  const R_Apps* mixed = R_AppsOf(0, kTermRule);
  NodeList others{mixed->OthersNum, mixed->Others};
  // Nodes that are not roots count as 1 each, so the fold gives log10(2), about 0.301, a value
  // above probability 1.
  ExpectProb(SumRsProbs(&others), std::log10(2.0), "two other nodes, 1 each");
  NodeList empty{0, nullptr};
  EXPECT_TRUE(IsZeroProb(SumRsProbs(&empty)));
  EXPECT_TRUE(IsZeroProb(SumRsProbs(nullptr)));
}

TEST_F(StoredProbTest, ItemsReadTheirNodesAndWords) {
  DFPtr record{};
  record.NodeIndex = 1;
  // Dot 2 in a binary rule comes after the first child only, so the item yields 0.0 whatever the
  // record says; at dot 3 the same record selects the root at index 1, worth -2.
  Item* waiting = NewItem(0, kBinaryRule, 2, 0, 1);
  Item* ended = NewItem(0, kBinaryRule, 3, 0, 2);
  EXPECT_EQ(CodeProbability(waiting, &record, 1), 0.0);
  EXPECT_EQ(CodeProbability(ended, &record, 1), -2.0);
  record.NodeIndex = 0;
  // The dot test covers binary items only, so a lexical item at dot 2 does read its node.
  EXPECT_EQ(CodeProbability(NewItem(0, kTermRule, 2, 0, 1), &record, 1), -0.25);

  Word* word = test::Sentence("john_");
  Item* lexical = NewItem(0, kTermRule, 2, 0, 1);
  EXPECT_EQ(ProbOfWord(lexical), 0.0);  // no word record
  // Until this assignment the item has no word, which counts as probability 1.
  lexical->word = word;
  UpdateProb(word, -10.0);
  EXPECT_EQ(ProbOfWord(lexical), -10.0);
  EXPECT_EQ(ProbOfWordOrOne(lexical), -10.0);
  core.TakeProbOfTrans = 0;
  EXPECT_EQ(ProbOfWordOrOne(lexical), 0.0);
  EXPECT_EQ(ProbOfWordOrOne(ended), 0.0);  // not even checked
  // The switch must be on again, or ProbOfWordOrOne would return 0.0 below and the process would
  // not exit.
  core.TakeProbOfTrans = 1;
  const char* kMessage = "Err: Only terminal rule may have lexical probability\n";
  EXPECT_EXIT((test::OnlyStderrVisible(), ProbOfWord(ended)), ::testing::ExitedWithCode(1),
              std::string("^") + kMessage + "$");
  // The item is printed before the error, so its line comes first in the expected output.
  EXPECT_EXIT((test::OnlyStderrVisible(), ProbOfWordOrOne(ended)), ::testing::ExitedWithCode(1),
              std::string("^\\[0,2\\] <S -> NP VP\\*>\n") + kMessage + "$");
}

}  // namespace
}  // namespace vartok
