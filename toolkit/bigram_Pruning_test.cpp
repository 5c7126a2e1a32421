#include "bigram_Pruning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DefsGrammar.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "chart/ChartArena.h"
#include "chart/ChartParse.h"
#include "chart/Pruning.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Tags D, N, V; "dog" and "runs" (and unknown words) are N or V.  The tag model: the
// bigrams below, unigrams N and V (no unigram of xxxstop: D before the end is impossible).
// Each probability after "##" stands at the subtree code of its rule.
const char* const kGrammar = R"(S NP VP D N V xxxBI xxxUI xxxstart xxxstop xxxD xxxN xxxV ;
the_ dog_ runs_ barks_ xxxunknown_ ;
S NP VP [0 1 3] ;
NP D N [1 1 3] ;
NP N [2 1 1] ;
VP V [3 1 1] ;
D the_ [4 1 0] ;
N dog_ [5 1 0] ;
V dog_ [6 1 0] ;
N runs_ [7 1 0] ;
V runs_ [8 1 0] ;
V barks_ [9 1 0] ;
N xxxunknown_ [10 1 0] ;
V xxxunknown_ [11 1 0] ;
xxxBI xxxstart xxxD [12 1 3] ;
xxxBI xxxD xxxN [13 1 3] ;
xxxBI xxxN xxxV [14 1 3] ;
xxxBI xxxN xxxN [15 1 3] ;
xxxBI xxxN xxxstop [16 1 3] ;
xxxBI xxxV xxxstop [17 1 3] ;
xxxUI xxxN [18 1 1] ;
xxxUI xxxV [19 1 1] ;
##
-0.2 -0.3 -0.4 -0.5 0.0 -0.3 -1.0 -1.0 -0.3 0.0 -0.5 -0.5
-0.1 -0.2 -0.3 -0.9 -0.4 -0.2 -0.5 -0.6
)";

// The same model by hand, for the brute-force reckoning: lexical log probabilities of
// (tag, word) and the transitions, a missing bigram falling back to the unigram.
const std::map<std::pair<std::string, std::string>, double> kLexical = {
    {{"D", "the"}, 0.0},  {{"N", "dog"}, -0.3},  {{"V", "dog"}, -1.0},
    {{"N", "runs"}, -1.0}, {{"V", "runs"}, -0.3}, {{"V", "barks"}, 0.0},
    {{"N", "unk"}, -0.5 - 10.0}, {{"V", "unk"}, -0.5 - 10.0}};  // -10: unknown word
const std::map<std::pair<std::string, std::string>, double> kBigrams = {
    {{"start", "D"}, -0.1}, {{"D", "N"}, -0.2},   {{"N", "V"}, -0.3},
    {{"N", "N"}, -0.9},     {{"N", "stop"}, -0.4}, {{"V", "stop"}, -0.2}};
const std::map<std::string, double> kUnigrams = {{"N", -0.5}, {"V", -0.6}};

constexpr double kImpossible = -1e9;

double Transition(const std::string& a, const std::string& b) {
  if (auto at = kBigrams.find({a, b}); at != kBigrams.end()) return at->second;
  if (auto at = kUnigrams.find(b); at != kUnigrams.end()) return at->second;
  return kImpossible;
}

// For every position and tag: the best probability of a whole-sentence tag sequence
// through it, by enumerating every sequence.
std::vector<std::map<std::string, double>> BruteForceNodeProbs(
    const std::vector<std::string>& words) {
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& w : words) {
    candidates.emplace_back();
    for (const auto& [key, p] : kLexical) {
      if (key.second == w) candidates.back().push_back(key.first);
    }
  }
  std::vector<std::map<std::string, double>> best(words.size());
  std::vector<std::string> sequence;
  std::function<void(std::size_t)> walk = [&](std::size_t k) {
    if (k == words.size()) {
      double p = 0.0;
      std::string before = "start";
      for (std::size_t i = 0; i < k; ++i) {
        p += Transition(before, sequence[i]) + kLexical.at({sequence[i], words[i]});
        before = sequence[i];
      }
      p += Transition(before, "stop");
      for (std::size_t i = 0; i < k; ++i) {
        auto [at, added] = best[i].try_emplace(sequence[i], p);
        if (!added) at->second = std::max(at->second, p);
      }
      return;
    }
    for (const std::string& tag : candidates[k]) {
      sequence.push_back(tag);
      walk(k + 1);
      sequence.pop_back();
    }
  };
  walk(0);
  return best;
}

class BigramPruningTest : public test::GrammarFixture {
 protected:
  BigramPruningTest() : GrammarFixture(kGrammar) {}
  void SetUp() override {
    GrammarFixture::SetUp();
    ASSERT_EQ(InitTagModel(), 1);
    core._DisambiguateB = 1;
    core._BIGRAM_PRUNE = 1;
  }
  // A chart holding only the lexical entries of the words (terminals "w_"; "unk" is
  // unknown).
  ChartTable* LexicalChart(const std::vector<std::string>& words) {
    std::vector<std::string> terminals;
    for (const std::string& w : words) terminals.push_back(w + "_");
    Word* sentence = test::Sentence(terminals);
    n_ = core._sen_length;
    core.ERROR = 0;
    int* codes = TagSentence(sentence);
    if (core.ERROR) {
      core.ERROR = 0;
      testing::internal::CaptureStderr();
      TagUnknownWs(sentence, codes);
      testing::internal::GetCapturedStderr();
    }
    ChartTable* table = CrTable(n_);
    int i = 0;
    for (Word* w = sentence; w; w = w->next, ++i) InitLexicalEntry(table, i, w, codes[i]);
    std::free(codes);
    return table;
  }
  // The tags of each position, by name.
  std::vector<std::set<std::string>> TagsOf(ChartTable* table) {
    std::vector<std::set<std::string>> tags(n_);
    for (int i = 0; i < n_; ++i) {
      SetsMap(*ENTRY_Of(table, i, i + 1),
              [&](Item* item) { tags[i].insert(Name(LHS_OfItem(item))); });
    }
    return tags;
  }
  int n_ = 0;
};

int Tag(const char* name) { return NT_NUM_Of(name); }

TEST_F(BigramPruningTest, AMissingBigramFallsBackToTheUnigramWithoutWeight) {
  const double Z = ZERO_PROB;
  struct Case {
    int t1, t2;
    double want;
  } cases[] = {
      {Tag("D"), Tag("N"), -0.2},                   // bigram
      {Tag("D"), Tag("V"), -0.6},                   // no bigram: P(V)
      {Tag("V"), Tag("N"), -0.5},                   // no bigram: P(N)
      {Tag("N"), Tag("D"), Z},                      // neither
      {core._NumOfStartSym, Tag("D"), -0.1},        // boundaries by their own names
      {Tag("V"), core._NumOfStopSym, -0.2},
      {Tag("D"), core._NumOfStopSym, Z},
      {kNoContextWindow, Tag("D"), 0.0},            // no transition
      {kNoContext, Tag("N"), 0.0},
      {Tag("N"), kNoNextContext, 0.0},
  };
  for (const Case& c : cases) {
    double got = Bigram_ProbOf(c.t1, c.t2);
    if (IsZeroProb(c.want)) {
      EXPECT_TRUE(IsZeroProb(got)) << c.t1 << " " << c.t2;
    } else {
      EXPECT_NEAR(got, c.want, 1e-12) << c.t1 << " " << c.t2;
    }
  }
  EXPECT_EQ(BiGramRuleNum(Tag("D"), Tag("V")), -1);
  EXPECT_EQ(UniGramRuleNum(Tag("D")), -1);
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        BiGramRuleNum(-1, Tag("N"));
      },
      ::testing::ExitedWithCode(1), "^Err1: in BiGramRuleNum: --- N\n$");
  testing::internal::CaptureStderr();
  EXPECT_EQ(UniGramRuleNum(-1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: in UniGramRuleNum: --- \n");
}

TEST_F(BigramPruningTest, NodeProbabilitiesAreTheBestSequencesThroughEachTag) {
  for (std::vector<std::string> words :
       {std::vector<std::string>{"the", "dog", "runs"}, {"dog", "runs", "dog", "runs"},
        {"the", "unk", "dog"}}) {
    ChartTable* table = LexicalChart(words);
    double best = ForwardBackward(table, 0, n_, n_, core._NumOfStartSym);
    auto want = BruteForceNodeProbs(words);
    double brute_best = kImpossible;
    for (int i = 0; i < n_; ++i) {
      SetsMap(*ENTRY_Of(table, i, i + 1), [&](Item* item) {
        double expected = want[i].at(Name(LHS_OfItem(item)));
        if (expected < -1e8) {
          EXPECT_TRUE(IsZeroProb(item->prob[1])) << words[i];
        } else {
          EXPECT_NEAR(item->prob[1], expected, 1e-9) << i << " " << Name(LHS_OfItem(item));
        }
        EXPECT_TRUE(item->flags & kForwardFlag);
        brute_best = std::max(brute_best, expected);
      });
    }
    EXPECT_NEAR(best, brute_best, 1e-9);
    SwitchProbs(table, 0, n_, best);  // the best value is in every entry: no failure
    ReleaseChartMemory();
  }
}

TEST_F(BigramPruningTest, GlobalTaggingPrunesByTheBeam) {
  // "the dog runs": node probabilities D -1.4 | N -1.4, V -2.8 | N -2.9, V -1.4 (hand
  // count, also checked above against the enumeration).
  bigram._BI_TAGGING_VERSION = 1;
  core._LB_RATIO = 0.5;
  core._STEP_RATIO = 10;  // one pass
  struct Case {
    double beam;
    std::vector<std::set<std::string>> tags;
  } cases[] = {
      {1.0, {{"D"}, {"N"}, {"V"}}},
      {1.45, {{"D"}, {"N", "V"}, {"V"}}},
      {1.6, {{"D"}, {"N", "V"}, {"N", "V"}}},
  };
  for (const Case& c : cases) {
    core._BI_RATIO = c.beam;
    core._BI_RATIO_UNKNOWNS = c.beam;
    ChartTable* table = LexicalChart({"the", "dog", "runs"});
    testing::internal::CaptureStderr();
    ChartTable* tagged = BiGramPosTagging(table, nullptr, n_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  (tagging ... finished tagging)\n");
    EXPECT_EQ(TagsOf(tagged), c.tags) << c.beam;
    SetsMap(*ENTRY_Of(tagged, 1, 2), [](Item* item) {
      EXPECT_TRUE(IsZeroProb(item->prob[0]));  // slots cleared for the parser
      EXPECT_EQ(item->flags & (kForwardFlag | kPrunedHere), 0);
    });
    // The parser takes the narrowed lexical entries as they are.
    int tags[3] = {T_NUM_Of("the_"), T_NUM_Of("dog_"), T_NUM_Of("runs_")};
    PARSE(&tagged, tags, n_, nullptr);
    // N, NP -> N, S -> NP * VP (a VP starts at 2); with V also V and VP -> V.
    EXPECT_EQ(SetSize(*ENTRY_Of(tagged, 1, 2)), c.beam < 1.45 ? 3 : 5) << c.beam;
    ReleaseChartMemory();
  }
}

TEST_F(BigramPruningTest, LocalTaggingPrunesOnlyUnknownWords) {
  // "the unk runs", beam 0.5: unk N -0.1-0.2-10.5-0.3-0.3-0.2 = -11.6 and unk V
  // -0.1-0.6-10.5-0.6-0.3-0.2 = -12.3 (outside the beam); "runs" keeps both tags.
  core._BI_RATIO = 0.5;
  core._BI_RATIO_UNKNOWNS = 0.5;
  core._LB_RATIO = 0.4;
  core._STEP_RATIO = 0.5;
  core.L_WINDOW = 1;
  core.R_WINDOW = 1;
  ChartTable* table = LexicalChart({"the", "unk", "runs"});
  testing::internal::CaptureStderr();
  ChartTable* tagged = BiGramPosTagging(table, nullptr, n_);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(tagged, table);
  std::vector<std::set<std::string>> want = {{"D"}, {"N"}, {"N", "V"}};
  EXPECT_EQ(TagsOf(tagged), want);
  EXPECT_EQ(TAG_THIS_WORD(tagged, 1), 1);
  EXPECT_EQ(TAG_THIS_WORD(tagged, 2), 0);
}

TEST_F(BigramPruningTest, AWindowWithoutAnyPossibleSequenceShrinks) {
  // "unk the": the sentence cannot end after D (no xxxstop unigram), so the window
  // [0, 2) has no sequence; it shrinks to [0, 1), ending inside the sentence, where
  // start -> N (-0.5) beats start -> V (-0.6) by 0.1.
  core._BI_RATIO = core._BI_RATIO_UNKNOWNS = 0.05;
  core._LB_RATIO = 0.0;
  core._STEP_RATIO = 1;
  core.L_WINDOW = core.R_WINDOW = 1;
  ChartTable* table = LexicalChart({"unk", "the"});
  testing::internal::CaptureStderr();
  BiGramPosTagging(table, nullptr, n_);
  testing::internal::GetCapturedStderr();
  std::vector<std::set<std::string>> want = {{"N"}, {"D"}};
  EXPECT_EQ(TagsOf(table), want);
}

TEST_F(BigramPruningTest, EveryWordWithOneTagLeavesTheChartUntouched) {
  core._BI_RATIO = core._BI_RATIO_UNKNOWNS = 0.1;
  core._LB_RATIO = 0.0;
  core._STEP_RATIO = 0.05;
  for (int version : {1, 2}) {
    bigram._BI_TAGGING_VERSION = version;
    ChartTable* table = LexicalChart({"the", "barks"});
    std::vector<Item*> before;
    for (int i = 0; i < n_; ++i) SetsMap(*ENTRY_Of(table, i, i + 1), [&](Item* item) {
      before.push_back(item);
    });
    Entry* first = *ENTRY_Of(table, 0, 1);
    testing::internal::CaptureStderr();
    ChartTable* tagged = BiGramPosTagging(table, nullptr, n_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  (tagging ... finished tagging)\n");
    EXPECT_EQ(tagged, table);
    EXPECT_EQ(*ENTRY_Of(table, 0, 1), first);
    std::vector<Item*> after;
    for (int i = 0; i < n_; ++i) SetsMap(*ENTRY_Of(table, i, i + 1), [&](Item* item) {
      after.push_back(item);
      EXPECT_TRUE(IsZeroProb(item->prob[0]) && IsZeroProb(item->prob[1]));
      EXPECT_EQ(item->flags, 0);
    });
    EXPECT_EQ(after, before);
    ReleaseChartMemory();
  }
}

TEST_F(BigramPruningTest, ThresholdsAndSwitchesThatSkipTagging) {
  core._BI_RATIO = core._BI_RATIO_UNKNOWNS = kUnboundedBeam;
  core._LB_RATIO = 0.0;
  core._STEP_RATIO = 0.0;  // would repeat one pass forever: one pass only
  bigram._BI_TAGGING_VERSION = 1;
  ChartTable* table = LexicalChart({"the", "dog"});
  Init_V_RATIOS();
  EXPECT_EQ(TOO_LARGE_Thresholds(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(BiGramPosTagging(table, nullptr, n_), table);  // too wide: nothing to prune
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(SetSize(*ENTRY_Of(table, 1, 2)), 2);
  core._BIGRAM_PRUNE = 0;  // switched off: not even the brackets
  testing::internal::CaptureStderr();
  BiGramPosTagging(table, nullptr, n_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(BigramPruningTest, ShowingTheTagsEndsTheRun) {
  core._Show_PosTags_global = 1;
  ChartTable* table = LexicalChart({"the", "dog"});
  EXPECT_EXIT(
      {
        test::OnlyStdoutVisible();
        BiGramPosTagging(table, nullptr, n_);
      },
      ::testing::ExitedWithCode(0), "");
  std::string shown = test::StdoutOf([&] { Show_POSTAGS(table, n_); });
  EXPECT_TRUE(shown == "1 2 D/the_    2 3 N/dog_    2 3 V/dog_    .\n" ||
              shown == "1 2 D/the_    2 3 V/dog_    2 3 N/dog_    .\n")
      << shown;
}

TEST_F(BigramPruningTest, Failures) {
  ChartTable* table = LexicalChart({"the", "dog"});
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        ForwardBackward(table, 2, 3, 2, -2);
      },
      ::testing::ExitedWithCode(1), "^Err ForwardBackwardI: unvalid entry\n$");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        ForwardBackward(table, 0, 2, 2, core._NumOfStartSym);
        SwitchProbs(table, 0, 2, -0.01);
      },
      ::testing::ExitedWithCode(1), "^Err SwitchProbs: MaxSeqProb is not in entry \\[0, 1\\]\n$");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        SetsMap(*ENTRY_Of(table, 1, 2), [](Item* item) { item->flags |= kPrunedHere; });
        ResetProbsOfEntries(table, 1, 2, 2, 1);
      },
      ::testing::ExitedWithCode(1), "^Err: An Empty-Entry \\[1, 2\\] was detected...\n$");
}

}  // namespace
}  // namespace vartok
