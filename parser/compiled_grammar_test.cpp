// A grammar reaches the driver in two ways: compiled into the program (the text that
// gramcomp wrote, included here) or loaded at run time from the same text.  The build
// compiles two grammars, testdata/english.gram as grammar 1 and testdata/dutch.gram as
// grammar 2, and includes both; the tests bind them either way and check that the
// tables hold the same values and the parses are the same, and that two grammars bound
// side by side each answer their own lookups.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DefsGrammar.h"
#include "GrammarTables.h"
#include "ParseDriver.h"
#include "ParseForest.h"
#include "ShowAux.h"
#include "chart/ChartArena.h"
#include "chart/ChartParse.h"
#include "chart/GrammarBinding.h"
#include "chart/GrammarText.h"
#include "test_support.h"
// clang-format off
#include "english1.inc"
#include "dutch2.inc"
// clang-format on

namespace vartok {
namespace {

// The first test reads results back by position: 0, 1, 2, 3 and 5 have hand-counted parses, while
// 4 and 6 are compared between the two bindings alone. New sentences go at the end, or the indices
// there have to move with them.
const std::vector<std::string> kEnglish = {"john sees mary",
                                           "john sees mary with the dog",
                                           "john sees mary with the dog with the telescope",
                                           "john , mary sees the old dog",
                                           "john blorf mary with the old old dog",
                                           "mary sees",
                                           "the dog sees john , mary , the telescope"};
// Positions 0, 2, 3 and 4 are pinned to hand counts below; position 1 is checked only for giving
// the same result from both bindings.
const std::vector<std::string> kDutch = {"jan ziet marie", "jan ziet marie loopt", "marie loopt",
                                         "jan jan jan loopt", "loopt jan"};

struct Result {
  double parses = 0;
  long items = 0;
  // Exact equality, on the double as well; EXPECT_EQ on whole vectors of results rests on it.
  bool operator==(const Result&) const = default;
};

// Parses each sentence with grammar `number` (made active first).
std::vector<Result> ParseAll(int number, const std::vector<std::string>& sentences) {
  // AnswerLine works with the active grammar, so a bound grammar has to be made active before the
  // first sentence.
  InitGrammarNum(number);
  std::vector<Result> results;
  for (const std::string& s : sentences) {
    // The figures and warnings of a run go to standard error; they are captured for one sentence
    // at a time and dropped. gtest allows one such capture at a time, so each start needs its
    // matching end before the next sentence.
    testing::internal::CaptureStderr();
    driver::Options options;
    options.count = true;  // parses and items only
    options.stats = true;
    driver::SentenceResult r = driver::AnswerLine(s, 1, options);
    testing::internal::GetCapturedStderr();
    results.push_back({r.parses, r.items});
  }
  return results;
}

// The size checks are ASSERTs because the loops below index b's arrays with a's sizes. A failed
// ASSERT leaves this function, not the calling test, which then goes on to bind and parse.
void ExpectSameTables(const GrammarTablesRef& a, const GrammarTablesRef& b) {
  ASSERT_EQ(a.NonTSize, b.NonTSize);
  ASSERT_EQ(a.TermsSize, b.TermsSize);
  EXPECT_EQ(a.StartNonterminal, b.StartNonterminal);
  EXPECT_EQ(a.CodesSize, b.CodesSize);
  EXPECT_STREQ(a.CodeBINName, b.CodeBINName);
  EXPECT_STREQ(a.ChPlBINName, b.ChPlBINName);
  // Flattens n rules to 3n integers so that one vector comparison covers them: the rules (5,1,2)
  // and (6,3,4) become 5,1,2,6,3,4.
  auto rules = [](const RuleStruct* r, int n) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k) v.insert(v.end(), {r[k].lhs, r[k].rhs1, r[k].rhs2});
    return v;
  };
  auto slots = [](const R_AppsPlace* s, int n) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k) v.insert(v.end(), {s[k].Place, s[k].RootsNum, s[k].OthersNum});
    return v;
  };
  // A null pointer gives an empty vector whatever the count, so a missing list equals a list of
  // length 0.
  auto list = [](const RDomain* l, int n) {
    return l ? std::vector<int>(l, l + n) : std::vector<int>();
  };
  ASSERT_EQ((std::vector<int>{a.TRSize, a.URSize, a.BRSize, a.EpsRSize}),
            (std::vector<int>{b.TRSize, b.URSize, b.BRSize, b.EpsRSize}));
  EXPECT_EQ(rules(a.TRules, a.TRSize), rules(b.TRules, b.TRSize));
  EXPECT_EQ(rules(a.URules, a.URSize), rules(b.URules, b.URSize));
  EXPECT_EQ(rules(a.BRules, a.BRSize), rules(b.BRules, b.BRSize));
  EXPECT_EQ(slots(a.T_R_Apps, a.TRSize), slots(b.T_R_Apps, b.TRSize));
  EXPECT_EQ(slots(a.B_R_Apps, a.BRSize), slots(b.B_R_Apps, b.BRSize));
  EXPECT_EQ(slots(a.U_R_Apps, a.URSize), slots(b.U_R_Apps, b.URSize));
  for (const auto& [x, y] : {std::pair{a.NTArray, b.NTArray}, std::pair{a.Rhs1Array, b.Rhs1Array},
                             std::pair{a.Rhs2Array, b.Rhs2Array}}) {
    for (int c = 0; c < a.NonTSize; ++c) {
      EXPECT_STREQ(x[c].NT, y[c].NT);
      EXPECT_EQ(list(x[c].TRules, x[c].TCount), list(y[c].TRules, y[c].TCount));
      EXPECT_EQ(list(x[c].URules, x[c].UCount), list(y[c].URules, y[c].UCount));
      EXPECT_EQ(list(x[c].BRules, x[c].BCount), list(y[c].BRules, y[c].BCount));
      EXPECT_EQ(list(x[c].EpsRules, x[c].EpsCount), list(y[c].EpsRules, y[c].EpsCount));
    }
  }
  for (int c = 0; c < a.TermsSize; ++c) {
    EXPECT_STREQ(a.TermsArray[c].Term, b.TermsArray[c].Term);
    EXPECT_EQ(list(a.TermsArray[c].TRules, a.TermsArray[c].TCount),
              list(b.TermsArray[c].TRules, b.TermsArray[c].TCount));
  }
  ASSERT_EQ(a.TheProbOfSize, b.TheProbOfSize);
  // Compared without tolerance: a value that came back slightly rounded from the text would count
  // as a failure.
  for (int s = 0; s < a.TheProbOfSize; ++s) EXPECT_EQ(a.TheProbOf[s], b.TheProbOf[s]);
}

class CompiledGrammarTest : public ::testing::Test {
 protected:
  // Bindings and the active grammar outlive a test object, so the state is reset on both sides of
  // a test.
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(CompiledGrammarTest, CompiledInAndLoadedAtRunTimeGiveTheSameTablesAndParses) {
  GrammarTablesRef english = VARTOK_COMPILED_GRAMMAR(1);
  GrammarTablesRef dutch = VARTOK_COMPILED_GRAMMAR(2);
  BindGrammar(1, english, GRAMMAR1_DIR);
  BindGrammar(2, dutch, GRAMMAR2_DIR);
  // Both compiled runs are finished before numbers 1 and 2 are bound again below; afterwards those
  // numbers mean the loaded tables.
  std::vector<Result> compiled_en = ParseAll(1, kEnglish);
  std::vector<Result> compiled_nl = ParseAll(2, kDutch);

  std::string error;
  // The loaded grammars stay in locals to the end of the test, since the bindings below use their
  // tables during the last two parses.
  auto loaded_en = LoadGrammarText(GRAMMAR1_DIR "/english1.inc", &error);
  ASSERT_NE(loaded_en, nullptr) << error;
  auto loaded_nl = LoadGrammarText(GRAMMAR2_DIR "/dutch2.inc", &error);
  ASSERT_NE(loaded_nl, nullptr) << error;
  ExpectSameTables(english, loaded_en->tables());
  ExpectSameTables(dutch, loaded_nl->tables());
  BindGrammar(1, loaded_en->tables(), GRAMMAR1_DIR);
  BindGrammar(2, loaded_nl->tables(), GRAMMAR2_DIR);
  EXPECT_EQ(ParseAll(1, kEnglish), compiled_en);
  EXPECT_EQ(ParseAll(2, kDutch), compiled_nl);

  // Counted by hand: the attachment sentences have 1, 2 and 5 parses; "john , mary"
  // brackets two ways; "mary sees" has none.  The Dutch grammar nests ZIN -> NW ZIN.
  EXPECT_EQ(compiled_en[0].parses, 1);
  EXPECT_EQ(compiled_en[1].parses, 2);
  EXPECT_EQ(compiled_en[2].parses, 5);
  EXPECT_EQ(compiled_en[3].parses, 2);
  EXPECT_EQ(compiled_en[5].parses, 0);
  EXPECT_EQ((std::vector<double>{compiled_nl[0].parses, compiled_nl[2].parses,
                                 compiled_nl[3].parses, compiled_nl[4].parses}),
            (std::vector<double>{1, 1, 1, 0}));
}

TEST_F(CompiledGrammarTest, EachOfTwoBoundGrammarsAnswersItsOwnLookups) {
  BindGrammar(1, VARTOK_COMPILED_GRAMMAR(1), GRAMMAR1_DIR);
  BindGrammar(2, VARTOK_COMPILED_GRAMMAR(2), GRAMMAR2_DIR);
  for (int round = 0; round < 2; ++round) {
    // Grammar 2 comes first and the round is repeated, so the second pass returns to it after
    // grammar 1 was active; a lookup still answering from the other grammar would fail.
    InitGrammarNum(2);
    EXPECT_STREQ(Name(grammar.StartNonterminal), "ZIN");
    // -1 is the answer for a name the active grammar lacks.
    EXPECT_EQ(NT_NUM_Of("NP"), -1);
    EXPECT_GE(T_NUM_Of("loopt_"), 0);
    EXPECT_EQ(RNumOfNT_ByLHS("ZIN", "NW", "ZIN", kBinaryRule), 1);
    InitGrammarNum(1);
    EXPECT_STREQ(Name(grammar.StartNonterminal), "S");
    EXPECT_EQ(NT_NUM_Of("ZIN"), -1);
    EXPECT_GE(T_NUM_Of("ZCM_"), 0);
    EXPECT_EQ(RNumOfNT_ByLHS("NP", "NP", "NP", kBinaryRule), 7);
  }
}

}  // namespace
}  // namespace vartok
