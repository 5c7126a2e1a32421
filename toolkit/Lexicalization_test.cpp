#include "Lexicalization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DefsGrammar.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

TEST(LexicalizationTest, NameClasses) {
  struct Case {
    const char* name;
    int modifier;
    int intermediate;
  } cases[] = {
      {"NP-L@", 1, 0}, {"VP-LLvbd-R@", 1, 0}, {"S@", 0, 1},
      {"NP", 0, 0},    {"NP-LOC", 0, 0},      {"S--%vp-VBDtop@", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsModifier(c.name), c.modifier) << c.name;
    EXPECT_EQ(NotModifier(c.name), 1 - c.modifier) << c.name;
    EXPECT_EQ(ECNF_MARKED(c.name), c.intermediate) << c.name;
  }
}

TEST(LexicalizationTest, HeadChildOfABinaryRuleByItsNames) {
  struct Case {
    const char* first;
    const char* second;
    int child1, child2;  // THIS_HEAD_CH_ByNames for k = 1 and 2
  } cases[] = {
      {"NP-L@", "N", 0, 1},       // NP -> NP-L@ N: the second
      {"N", "NP-R@", 1, 0},       // NP -> N NP-R@: the first
      {"A-L@", "B-R@", 0, 0},     // both modifiers: none
      {"N", "NP@", 1, 0},         // an intermediate second symbol
      {"S-RRvp-L@", "S@", 0, 1},  // HeadMarkov: left chain, then head and right chain
      {"N", "NP", -1, -1},        // no head by the conventions
  };
  for (const Case& c : cases) {
    EXPECT_EQ(THIS_HEAD_CH_ByNames(2, c.first, c.second, 1), c.child1)
        << c.first << " " << c.second;
    EXPECT_EQ(THIS_HEAD_CH_ByNames(2, c.first, c.second, 2), c.child2)
        << c.first << " " << c.second;
  }
  EXPECT_EQ(THIS_HEAD_CH_ByNames(1, "NP-L@", "", 1), 1);  // unary: whatever the child
  EXPECT_EQ(THIS_HEAD_CH_ByNames(3, "x_", "", 1), 0);
  EXPECT_EQ(THIS_HEAD_CH_ByNames(4, "", "", 1), 0);
}

// Unary rules in text order, with the tag of the left side and the word of the right side
// (EX_INTERN_REP_OF_POSTAG and EX_INTERN_REP_OF_WORD: the label from its second character,
// the text before the first "-", the text after it):
//   0 NP xNN-a (P)   1 xNN-a xNN-john (NN, john)   2 xNN-b xNN-mary (NN, mary)
//   3 xVB-c xVB-john (VB, john)   4 NP xNN-b (P)   5 xNN-a xNN-mary (NN, mary)
// Binary rules: 0 S NP xVB-c, 1 NP NP-L@ N, 2 NP N NP-R@, 3 X A-L@ B-R@, 4 NP N NP@,
// 5 NP N NP.  Terminal rules: 0 xNN-john xxxjohn_, 1 xNN-mary mary_, 2 xVB-john john_, ...
const char* const kHeadMarkedGrammar =
    R"(S NP N NP-L@ NP-R@ NP@ A-L@ B-R@ X xNN-a xNN-b xVB-c xNN-john xNN-mary xVB-john ;
john_ xxxjohn_ mary_ n_ ;
S NP xVB-c ; NP xNN-a ; xNN-a xNN-john ; xNN-b xNN-mary ; xVB-c xVB-john ;
xNN-john xxxjohn_ ; xNN-mary mary_ ; xVB-john john_ ; NP xNN-b ; xNN-a xNN-mary ;
NP NP-L@ N ; NP N NP-R@ ; X A-L@ B-R@ ; NP N NP@ ; NP N NP ;
N n_ ; NP-L@ n_ ; NP-R@ n_ ; NP@ n_ ; A-L@ n_ ; B-R@ n_ ;
#)";

class LexicalizationGrammarTest : public test::GrammarFixture {
 protected:
  LexicalizationGrammarTest() : GrammarFixture(kHeadMarkedGrammar) {}
};

std::vector<int> Sorted(const LexSetRecord& record) {
  std::vector<int> rules;
  MapOnDinSet(record.lexset, [&](int rule) { rules.push_back(rule); });
  std::sort(rules.begin(), rules.end());
  return rules;
}

TEST_F(LexicalizationGrammarTest, HeadChildOfAnItem) {
  struct Case {
    int rule;
    int child1, child2;
  } cases[] = {{1, 0, 1}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}};
  for (const Case& c : cases) {
    const Item* item = NewItem(c.rule, kBinaryRule, 3, 0, 2);
    EXPECT_EQ(THIS_HEAD_CH(item, 1), c.child1) << "binary rule " << c.rule;
    EXPECT_EQ(THIS_HEAD_CH(item, 2), c.child2) << "binary rule " << c.rule;
  }
  const Item* unary = NewItem(0, kUnaryRule, 2, 0, 1);
  EXPECT_EQ(THIS_HEAD_CH(unary, 1), 1);
  EXPECT_EQ(THIS_HEAD_CH(unary, 2), 1);
  EXPECT_EQ(THIS_HEAD_CH(NewItem(0, kTermRule, 2, 0, 1), 1), 0);
  const Item* headless = NewItem(5, kBinaryRule, 3, 0, 2);
  EXPECT_EXIT(THIS_HEAD_CH(headless, 1), ::testing::ExitedWithCode(1),
              "^err: what is head of  NP --> N NP\n\\[0,2\\] <NP -> N NP");
}

TEST_F(LexicalizationGrammarTest, LexicalRuleOfATagAndAWord) {
  const int john = T_NUM_Of("john_"), mary = T_NUM_Of("mary_");
  EXPECT_EQ(LexicalRuleOf(NT_NUM_Of("xNN-john"), john), 0);   // xNN-john xxxjohn_
  EXPECT_EQ(LexicalRuleOf(NT_NUM_Of("xNN-mary"), mary), -1);  // no xxxmary_
  EXPECT_EQ(LexicalRuleOf(NT_NUM_Of("xVB-john"), john), -1);  // john_, not xxxjohn_
  EXPECT_EQ(LexicalRuleOf(NT_NUM_Of("xNN-john"), -1), -1);    // the terminal "---"
}

TEST_F(LexicalizationGrammarTest, LexicalSetsOfATagAndOfATagAndAWord) {
  struct Case {
    const char* tag;
    const char* word;  // null: AddLexOnlyForThisPT
    std::vector<int> rules;
  } cases[] = {
      {"NN", nullptr, {1, 2, 5}}, {"VB", nullptr, {3}}, {"P", nullptr, {0, 4}}, {"JJ", nullptr, {}},
      {"NN", "mary", {2, 5}},     {"NN", "john", {1}},  {"VB", "mary", {}},     {"nn", "john", {}},
  };
  for (const Case& c : cases) {
    LexSetRecord record;
    if (c.word) {
      AddLexForPTandWord(&record, c.tag, c.word);
      EXPECT_EQ(record.found, 0) << c.tag;
    } else {
      AddLexOnlyForThisPT(&record, c.tag);
      EXPECT_EQ(record.found, c.rules.empty() ? 0 : 1) << c.tag;
    }
    EXPECT_EQ(Sorted(record), c.rules) << c.tag << " " << (c.word ? c.word : "");
    FreeLexof(&record);
  }
  LexSetRecord record;
  AddLexForPTandWord(&record, "NN", "mary");
  AddToLexSetOf(&record, 5);  // there already
  AddToLexSetOf(&record, 0);
  EXPECT_EQ(Sorted(record), (std::vector<int>{0, 2, 5}));
  FreeLexof(&record);
  EXPECT_EQ(record.lexset, nullptr);
  EXPECT_EQ(record.found, 0);
}

}  // namespace
}  // namespace vartok
