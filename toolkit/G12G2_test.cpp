#include "G12G2.h"

#include <gtest/gtest.h>

#include "DefsGrammar.h"
#include "ForestShapes.h"
#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Rules by kind in text order: binary 0 S NP VP; terminal 0 NP john_, 1 VP runs_;
// unary 0 S VP; epsilon 0 VP.
const char* const kFirst = R"(S NP VP ;
john_ runs_ ;
S NP VP ; NP john_ ; VP runs_ ; S VP ; VP ;
#)";
// The same rules in another order, with more symbols and rules: binary 0 S X VP, 1 S NP
// VP; terminal 0 X mary_, 1 VP runs_, 2 NP john_; unary 0 S X, 1 S VP; epsilon 0 VP.
const char* const kSecond = R"(S NP VP X ;
john_ runs_ mary_ ;
VP ; X mary_ ; VP runs_ ; S X ; NP john_ ; S VP ; S X VP ; S NP VP ;
#)";

class G12G2Test : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override {
    FreeG1toG2();
    first_.reset();
    second_.reset();
    test::ResetToolkitState();
  }
  void Bind(const char* first, const char* second) {
    first_ = std::make_unique<test::TestGrammar>(first, 1);
    second_ = std::make_unique<test::TestGrammar>(second, 2);
    ASSERT_TRUE(first_->ok() && second_->ok());
  }
  std::unique_ptr<test::TestGrammar> first_, second_;
};

// Every rule of grammar 1 is mapped to a rule of grammar 2 with the same names.
void ExpectSameNames(const G1toG2& map) {
  const struct {
    int kind;
    const std::vector<int>& numbers;
  } parts[] = {{kUnaryRule, map.Unary},
               {kBinaryRule, map.Binary},
               {kTermRule, map.Term},
               {kEpsRule, map.Eps}};
  for (const auto& part : parts) {
    for (std::size_t r = 0; r < part.numbers.size(); ++r) {
      UseInternGrammar(1);
      RuleNames a = NamesOfRule(static_cast<int>(r), part.kind);
      UseInternGrammar(2);
      RuleNames b = NamesOfRule(part.numbers[r], part.kind);
      EXPECT_EQ(a.lhs + a.rhs1 + a.rhs2, b.lhs + b.rhs1 + b.rhs2) << part.kind << " " << r;
    }
  }
  UseInternGrammar(1);
}

TEST_F(G12G2Test, IdenticalGrammarsMapEveryRule) {
  Bind(kFirst, kFirst);
  ConstructG1toG2();
  ASSERT_NE(GlobalG1toG2, nullptr);
  EXPECT_EQ(grammar.GrammarNumber, 1);  // grammar 1 active afterwards
  EXPECT_EQ(GlobalG1toG2->Unary, std::vector<int>{0});
  EXPECT_EQ(GlobalG1toG2->Binary, std::vector<int>{0});
  EXPECT_EQ(GlobalG1toG2->Term, (std::vector<int>{0, 1}));
  EXPECT_EQ(GlobalG1toG2->Eps, std::vector<int>{0});
  ExpectSameNames(*GlobalG1toG2);
}

// Two grammars with node records (every child a substitution site): binary rule 0 is
// S NP VP in both, only the second has a binary rule 1 (S VP NP).
const char* const kCodedOne = R"(sss S NP VP ;
john_ runs_ ;
sss S [0 1 1] ;
S NP VP [1 1 3] ;
NP john_ [2 1 0] ;
VP runs_ [3 1 0] ;
##
0.0 0.0 0.0 0.0
)";
const char* const kCodedTwo = R"(sss S NP VP ;
john_ runs_ ;
sss S [0 1 1] ;
S NP VP [1 1 3] ;
S VP NP [4 1 3] ;
NP john_ [2 1 0] ;
VP runs_ [3 1 0] ;
##
0.0 -0.3 0.0 0.0 -0.3
)";

// A two-grammar parse switches grammars twice a sentence: each grammar keeps its own
// forest shapes across the switches, and a grammar bound anew gets shapes of its own.
TEST_F(G12G2Test, EachGrammarKeepsItsOwnForestShapes) {
  Bind(kCodedOne, kCodedTwo);
  UseInternGrammar(1);
  const ShapeTable* first = &ActiveShapes();
  EXPECT_EQ(first->Of(kBinaryRule, 0).shapes.size(), 1u);
  EXPECT_TRUE(first->Of(kBinaryRule, 1).shapes.empty());
  UseInternGrammar(2);
  EXPECT_NE(&ActiveShapes(), first);
  EXPECT_EQ(ActiveShapes().Of(kBinaryRule, 1).shapes.size(), 1u);
  UseInternGrammar(1);
  EXPECT_EQ(&ActiveShapes(), first);  // kept, not built again
  EXPECT_TRUE(ActiveShapes().Of(kBinaryRule, 1).shapes.empty());
  first_ = std::make_unique<test::TestGrammar>(kCodedTwo, 1);
  ASSERT_TRUE(first_->ok());
  UseInternGrammar(1);
  EXPECT_EQ(ActiveShapes().Of(kBinaryRule, 1).shapes.size(), 1u);
}

TEST_F(G12G2Test, RulesAreFoundByNamesWhateverTheirNumbers) {
  Bind(kFirst, kSecond);
  ConstructG1toG2();
  const G1toG2& map = *GlobalG1toG2;
  EXPECT_EQ(map.UnaryCount, 1);
  EXPECT_EQ(map.BinaryCount, 1);
  EXPECT_EQ(map.TermCount, 2);
  EXPECT_EQ(map.EpsCount, 1);
  EXPECT_EQ(map.Unary, std::vector<int>{1});
  EXPECT_EQ(map.Binary, std::vector<int>{1});
  EXPECT_EQ(map.Term, (std::vector<int>{2, 1}));
  EXPECT_EQ(map.Eps, std::vector<int>{0});
  ExpectSameNames(map);

  Item* runs = NewItem(1, kTermRule, 2, 1, 2);
  EXPECT_EQ(TransFormRNum(runs), 1);
  Item* s = NewItem(0, kBinaryRule, 3, 0, 2);
  EXPECT_EQ(TransFormRNum(s), 1);
  Item* beyond = NewItem(2, kTermRule, 2, 0, 1);
  EXPECT_EXIT(
      {
        test::OnlyTraceVisible();
        TransFormRNum(beyond);
      },
      ::testing::ExitedWithCode(1), "^2 3\n1 1 2 1\n$");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        TransFormRNum(beyond);
      },
      ::testing::ExitedWithCode(1), "^Err: unknown rule number ...\n$");
}

TEST_F(G12G2Test, ARuleTheSecondGrammarLacksEndsTheRun) {
  struct Case {
    const char* second;
    const char* message;
  } cases[] = {
      {"S NP VP ;\njohn_ runs_ ;\nS NP VP ; NP john_ ; VP runs_ ; VP ;\n#",
       "^Err in TransFormRNumII S --> VP --- \n$"},
      {"S NP VP ;\njohn_ runs_ ;\nS NP VP ; VP runs_ ; S VP ; VP ;\n#",
       "^Err in TransFormRNumII\n$"},
      {"S VP NP ;\njohn_ runs_ ;\nS VP NP ; NP john_ ; VP runs_ ; S VP ; VP ;\n#",
       "^Err in TransFormRNumII S --> NP VP \n$"},
  };
  for (const Case& c : cases) {
    Bind(kFirst, c.second);
    EXPECT_EXIT(
        {
          test::OnlyStderrVisible();
          ConstructG1toG2();
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.second;
  }
}

TEST_F(G12G2Test, VerificationMessages) {
  RuleNames np{"NP", "john_", "---"}, vp{"VP", "john_", "---"}, s{"S", "NP", "VP"};
  VerifyG1toG2(kTermRule, np, np);
  VerifyG1toG2(kBinaryRule, s, s);
  struct Case {
    int kind;
    RuleNames first, second;
    const char* message;
  } cases[] = {
      {kTermRule, np, vp, "^Err in translating G1toG2 \\(TERM RULE\\)!!\n$"},
      {kUnaryRule, {"S", "VP", "---"}, {"S", "NP", "---"},
       "^Err in translating G1toG2  \\(LHS or RHS1\\): S -->VP  vs S-->NP\n$"},
      {kBinaryRule, s, {"S", "NP", "NP"}, "^Err in translating G1toG2 \\(RHS2\\) !!\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          test::OnlyStderrVisible();
          VerifyG1toG2(c.kind, c.first, c.second);
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
}  // namespace vartok
