#include "ExtractChunks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DERFOREST.h"
#include "DefsGrammar.h"
#include "G12G2.h"
#include "InsideOutside.h"
#include "SetsHashed.h"
#include "ShowAux.h"
#include "chart/ChartParse.h"
#include "chart/GrammarBinding.h"
#include "chart/Pruning.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// A treebank PCFG (every child a substitution site) with a PP-attachment ambiguity:
// attaching to the NP (subtree 4, 10^-3) is far less likely than to the VP (10^-1).
const char* const kFirst = R"(sss S NP VP V PP P ;
john_ sees_ mary_ with_ bob_ ;
sss S [0 1 1] ;
S NP VP [1 1 3] ;
VP V NP [2 1 3] ;
VP VP PP [3 1 3] ;
NP NP PP [4 1 3] ;
PP P NP [5 1 3] ;
NP john_ [6 1 0] ;
NP mary_ [7 1 0] ;
NP bob_ [8 1 0] ;
V sees_ [9 1 0] ;
P with_ [10 1 0] ;
##
0.0 0.0 -0.05 -1.0 -3.0 0.0 -0.5 -0.5 -0.5 0.0 0.0
)";
// The DOP grammar over the same rules, in another order, with one subtree of depth 2
// (11: VP over V(sees) and an NP site).
const char* const kSecond = R"(sss S NP VP V PP P ;
john_ sees_ mary_ with_ bob_ ;
NP john_ [6 1 0] ;
sss S [0 1 1] ;
VP VP PP [3 1 3] ;
S NP VP [1 1 3] ;
VP V NP [2 1 3, 11 1 2] ;
NP NP PP [4 1 3] ;
PP P NP [5 1 3] ;
NP mary_ [7 1 0] ;
NP bob_ [8 1 0] ;
V sees_ [9 1 0, 11 2 0] ;
P with_ [10 1 0] ;
##
0.0 0.0 -0.1 -1.0 -3.0 0.0 -0.5 -0.5 -0.5 0.0 0.0 -0.6
)";
constexpr const char* kSentence = "john_ sees_ mary_ with_ bob_";

class ExtractChunksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    first_ = std::make_unique<test::TestGrammar>(kFirst, 1);
    ASSERT_TRUE(first_->ok());
    // Grammar 2 is bound only when a sentence reaches it.
    SetGrammarLoader([this](int number) {
      ++loads_;
      if (number == 2) second_ = std::make_unique<test::TestGrammar>(kSecond, 2);
    });
    core.ParsingMethod = 2;
    core.Semi_Interleaved = 1;
    core._DisambiguateB = 1;
    SetExitHandler(ThrowParseExit);
  }
  void TearDown() override {
    FreeG1toG2();
    first_.reset();
    second_.reset();
    test::ResetToolkitState();
  }

  // Double_PARSE of the words; the chart, the forest in *forest; standard error in *err.
  ChartTable* DoubleParse(const std::string& words, ParForest** forest, std::string* err) {
    Word* sentence = test::Sentence(words);
    ChartTable* table = nullptr;
    int* tags = nullptr;
    Duo counters{0, 0};
    ::testing::internal::CaptureStderr();
    try {
      Double_PARSE(&table, sentence, &tags, core._sen_length, forest, &counters);
    } catch (const ParseExit& e) {
      exit_code_ = e.code;
    }
    *err = ::testing::internal::GetCapturedStderr();
    std::free(tags);
    return table;
  }

  // The sentence probability of the words with grammar 2 alone (its own chart).
  double OneGrammarInside(const std::string& words) {
    UseInternGrammar(2);
    core.ParsingMethod = 1;
    core.Semi_Interleaved = 0;
    ChartTable* table = test::ParseWords(words);
    ParForest* forest = GenParF(table, core._sen_length);
    FreeUnvalidItems(table, core._sen_length);
    Duo counters{0, 0};
    ::testing::internal::CaptureStderr();
    CompDFTable(table, core._sen_length, &counters);
    ::testing::internal::GetCapturedStderr();
    double inside = InsideProbOfItemRoots(static_cast<Item*>(forest->StartItems->elem));
    FreeParForest(forest);
    return inside;
  }

  std::unique_ptr<test::TestGrammar> first_, second_;
  int loads_ = 0;
  int exit_code_ = 0;
};

// Items of entry (i, j) as "LHS->RHS1 RHS2" texts under grammar 2's rule numbers.
std::vector<std::string> EndedRules(ChartTable* table, int i, int j) {
  std::vector<std::string> rules;
  SetsMapEnded(*ENTRY_Of(table, i, j), [&](Item* item) {
    RuleNames names = NamesOfRule(item->RuleNum, item->kind);
    rules.push_back(names.lhs + "->" + names.rhs1 + " " + names.rhs2);
  });
  std::sort(rules.begin(), rules.end());
  return rules;
}

TEST_F(ExtractChunksTest, AChunkOverTheWholeInputClosesEveryEntryAndTranslatesItsItems) {
  ParForest* forest = nullptr;
  std::string err;
  ChartTable* table = DoubleParse(kSentence, &forest, &err);
  ASSERT_EQ(exit_code_, 0) << err;
  EXPECT_EQ(err,
            "Parsing with the first grammar...      Constructing the derivation-space "
            "...(1)(2)(3)(4)(5)\nbuilt parse-forest\n(G1 -> G2...finished)\n"
            "Parsing with the second grammar...     <2<3<4<5>      Finished\n");
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(grammar.GrammarNumber, 2);
  int n = 5;
  // Every entry inside the chunk, the chunk's own included, is closed; every item left is
  // a translated one: grammar 2's rule carries grammar 1's names.
  MapBetweenIJ(0, n, [&](int i, int j) {
    EXPECT_EQ(StateOfEntry(table, i, j), 0) << i << " " << j;
    SetsMap(*ENTRY_Of(table, i, j), [&](Item* item) {
      EXPECT_EQ(item->state, 1);
      ASSERT_GE(item->RuleNumG1, 0);
      UseInternGrammar(1);
      RuleNames g1 = NamesOfRule(item->RuleNumG1, item->kind);
      UseInternGrammar(2);
      RuleNames g2 = NamesOfRule(item->RuleNum, item->kind);
      EXPECT_EQ(g1.lhs + g1.rhs1 + g1.rhs2, g2.lhs + g2.rhs1 + g2.rhs2);
    });
  });
  // Both attachments survive without pruning; the second grammar's forest gives the
  // sentence the probability grammar 2 gives it alone.
  ASSERT_FALSE(ParForestEmpty(forest));
  Item* start = static_cast<Item*>(forest->StartItems->elem);
  EXPECT_EQ(NumOfNodesInItem(start), 2);
  EXPECT_EQ(EndedRules(table, 2, 5), (std::vector<std::string>{"NP->NP PP"}));
  double inside = InsideProbOfItemRoots(start);
  FreeParForest(forest);
  EXPECT_NEAR(inside, OneGrammarInside(kSentence), 1e-12);
}

TEST_F(ExtractChunksTest, AFirstGrammarThatCannotParseEndsWithCode6WithoutLoadingTheSecond) {
  ParForest* forest = nullptr;
  std::string err;
  DoubleParse("mary_ sees_", &forest, &err);
  EXPECT_EQ(exit_code_, 6);
  EXPECT_EQ(loads_, 0);
  EXPECT_EQ(BoundGrammarOf(2), nullptr);
  EXPECT_EQ(forest, nullptr);
  EXPECT_TRUE(err.ends_with("built parse-forest\nEmpty-forest from first grammar\n")) << err;
}

TEST_F(ExtractChunksTest, TheFirstGrammarsBeamDropsTheUnlikelyAttachment) {
  FirstGrammarBeam = 1.0;  // posteriors below 1/10
  ParForest* forest = nullptr;
  std::string err;
  ChartTable* table = DoubleParse(kSentence, &forest, &err);
  ASSERT_EQ(exit_code_, 0) << err;
  ASSERT_FALSE(ParForestEmpty(forest));
  Item* start = static_cast<Item*>(forest->StartItems->elem);
  EXPECT_EQ(NumOfNodesInItem(start), 1);
  EXPECT_TRUE(EndedRules(table, 2, 5).empty());  // NP -> NP PP and what it was built on
  EXPECT_EQ(EndedRules(table, 1, 5), (std::vector<std::string>{"VP->VP PP"}));
  EXPECT_EQ(EndedRules(table, 1, 3), (std::vector<std::string>{"VP->V NP"}));
  FreeParForest(forest);
}

TEST_F(ExtractChunksTest, TheChartBeamDropsWhatLiesFarBelowTheBestOfItsSpan) {
  // Viterbi scores over (1, 5), by hand: VP -> VP PP = VP(1,3) -0.55 + PP(3,5) -0.5 +
  // rule -1.0 = -2.05; VP -> V NP = V 0 + NP(2,5) (-0.5 - 0.5 - 3.0) + rule -0.05 = -4.05,
  // 2.0 below the best, with the same label prior.  A beam of 2.5 keeps both attachments,
  // 1.5 drops the NP's.
  struct Case {
    double beam;
    int parses;
    std::vector<std::string> rules_1_5;
  } cases[] = {{2.5, 2, {"VP->V NP", "VP->VP PP"}}, {1.5, 1, {"VP->VP PP"}}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    FirstGrammarChartBeam = c.beam;
    ParForest* forest = nullptr;
    std::string err;
    ChartTable* table = DoubleParse(kSentence, &forest, &err);
    ASSERT_EQ(exit_code_, 0) << err;
    ASSERT_FALSE(ParForestEmpty(forest));
    EXPECT_EQ(NumOfNodesInItem(static_cast<Item*>(forest->StartItems->elem)), c.parses) << c.beam;
    EXPECT_EQ(EndedRules(table, 1, 5), c.rules_1_5) << c.beam;
    FreeParForest(forest);
  }
}

TEST_F(ExtractChunksTest, ASentenceTheChartBeamLeavesWithoutParseIsParsedWithoutIt) {
  // Over (0, 2) X -> A B (probability 1) beats Y -> A B (10^-3), both labels equally
  // likely in a tree (S -> Y C and S -> X D), but only Y leads on to the top here: a beam
  // of 1 leaves no parse, and the sentence is parsed again without it.
  const char* const kDeadEnd = R"(sss S X Y A B C D ;
a_ b_ c_ d_ ;
sss S [0 1 1] ;
S Y C [1 1 3] ;
X A B [2 1 3] ;
Y A B [3 1 3] ;
A a_ [4 1 0] ;
B b_ [5 1 0] ;
C c_ [6 1 0] ;
S X D [7 1 3] ;
D d_ [8 1 0] ;
##
0.0 -0.5 0.0 -3.0 0.0 0.0 0.0 -0.5 0.0
)";
  first_ = std::make_unique<test::TestGrammar>(kDeadEnd, 1);
  ASSERT_TRUE(first_->ok());
  SetGrammarLoader([&](int number) {
    if (number == 2) second_ = std::make_unique<test::TestGrammar>(kDeadEnd, 2);
  });
  FirstGrammarChartBeam = 1.0;
  ParForest* forest = nullptr;
  std::string err;
  ChartTable* table = DoubleParse("a_ b_ c_", &forest, &err);
  ASSERT_EQ(exit_code_, 0) << err;
  ASSERT_FALSE(ParForestEmpty(forest));
  EXPECT_EQ(NumOfNodesInItem(static_cast<Item*>(forest->StartItems->elem)), 1);
  EXPECT_EQ(EndedRules(table, 0, 2), (std::vector<std::string>{"Y->A B"}));
  EXPECT_EQ(FirstGrammarChartBeam, 1.0);
  FreeParForest(forest);
}

TEST_F(ExtractChunksTest, ShowChunksStopsAfterListing) {
  core._ShowChunks = 1;
  test::TraceCapture trace;
  ParForest* forest = nullptr;
  std::string err;
  DoubleParse(kSentence, &forest, &err);
  EXPECT_EQ(exit_code_, 0);
  EXPECT_EQ(forest, nullptr);
  EXPECT_EQ(err.find("second grammar"), std::string::npos) << err;
  EXPECT_EQ(trace.Text(),
            "The recognized chunks are :\nentry [0, 5] :[0,5] <sss -> S*>\n"
            "....................................\n\n");
}

TEST_F(ExtractChunksTest, OpenEntriesAreParsedWithTheSecondGrammar) {
  // Without chunks every entry stays open: PARSE_AGAIN completes each and builds its
  // forest as it goes, and the result is grammar 2's own.
  Word* sentence = test::Sentence(kSentence);
  int n = core._sen_length;
  UseGrammar(2);
  int* tags = TagSentence(sentence);
  ChartTable* table = CrTable(n);
  MapBetweenIJ(0, n, [&](int i, int j) { SetEntryState(table, i, j, 1); });
  ::testing::internal::CaptureStderr();
  PARSE_AGAIN(table, tags, n, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "<2<3<4<5>      ");
  std::free(tags);
  ParForest* forest = GenParF(table, n);
  ASSERT_FALSE(ParForestEmpty(forest));
  double inside = InsideProbOfItemRoots(static_cast<Item*>(forest->StartItems->elem));
  FreeParForest(forest);
  EXPECT_NEAR(inside, OneGrammarInside(kSentence), 1e-12);
}

TEST_F(ExtractChunksTest, FailureMessages) {
  struct Case {
    const char* name;
    void (*run)();
    const char* message;
  } cases[] = {
      {"grammar 3", [] { UseGrammar(3); }, "^Err: GNum is not 1 or 2 in Init\n$"},
      {"no table",
       [] {
         ChartTable* table = nullptr;
         PRE_PARSE(&table, nullptr, 1, nullptr);
       },
       "^Err: Create the CKY table first !!\n$"},
      {"one grammar",
       [] {
         core.ParsingMethod = 1;
         ChartTable* table = CrTable(1);
         PRE_PARSE(&table, nullptr, 1, nullptr);
       },
       "^Err: Assuming double-parsing here !!\n$"},
      {"no table again", [] { PARSE_AGAIN(nullptr, nullptr, 1, nullptr); },
       "^Err: Create the CKY table first !!\n$"},
      {"lexical entry neither open nor closed",
       [] {
         test::Sentence(kSentence);
         PARSE_AGAIN(CrTable(5), nullptr, 5, nullptr);
       },
       "^Err: impossible \\(InitTermEntries\\) 0 1 \n$"},
      {"untranslatable item",
       [] {
         Item* item = NewItem(0, kBinaryRule, 3, 0, 2);
         item->state = 0;
         TransChnksOfI(item);  // no mapping built
       },
       "^Err in translation in TransChnksOfI\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          test::OnlyStderrVisible();
          c.run();
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.name;
  }
}

TEST_F(ExtractChunksTest, AnEmptyInputEndsWithCode4) {
  ParForest* forest = nullptr;
  std::string err;
  DoubleParse("", &forest, &err);
  EXPECT_EQ(exit_code_, 4);
}

}  // namespace
}  // namespace vartok
