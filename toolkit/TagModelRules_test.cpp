/*
 * Checks AddTagModelRules on a small grammar and table. One test compares the whole output text,
 * then loads it as a grammar and asks the tagger for single probabilities, so that both the format
 * and its reading are covered. The other feeds in malformed tables and unsuitable grammar texts
 * and compares the exact messages.
 */
#include "TagModelRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DefsGrammar.h"
#include "Probab.h"
#include "bigram_Pruning.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Subtree codes 0..2 in the rules, two probabilities: code 2 gets the zero probability.
const char* const kGrammar = "S N D V ;\na_ ;\nS N [0 1 1] ;\nN a_ [2 1 0] ;\n##\n-0.1 -0.2\n";

// Bigram weights by context: start 0.25 (D); D 0.25 (N); N 0.125 + 0.125 (stop, V);
// V 0.25 (stop).  So P(D|start) = P(N|D) = P(stop|V) = 1 and P(stop|N) = P(V|N) = 0.5.
const char* const kNgrams =
    "(xxxBI,[(xxxstart,[]),(xxxD,[])],2.500000e-01).\n"
    "(xxxBI,[(xxxD,[]),(xxxN,[])],2.500000e-01).\n"
    "(xxxBI,[(xxxN,[]),(xxxstop,[])],1.250000e-01).\n"
    "(xxxBI,[(xxxN,[]),(xxxV,[])],1.250000e-01).\n"
    "(xxxBI,[(xxxV,[]),(xxxstop,[])],2.500000e-01).\n"
    "(xxxUI,[(xxxD,[])],2.000000e-01).\n"
    "(xxxUI,[(xxxN,[])],4.000000e-01).\n"
    "(xxxUI,[(xxxstop,[])],4.000000e-01).\n";

TEST(TagModelRulesTest, RulesCodesAndConditionalProbabilities) {
  std::string out, error;
  ASSERT_TRUE(AddTagModelRules(kGrammar, kNgrams, &out, &error)) << error;
  // Nine numbers are added: the filler for code 2, five bigrams and three unigrams. The ninth
  // therefore falls on a line of its own. xxxV is a new symbol although it has no unigram, because
  // the bigrams name it.
  EXPECT_EQ(out,
            "S N D V xxxBI xxxUI xxxD xxxN xxxV xxxstart xxxstop ;\n"
            "a_ ;\n"
            "S N [0 1 1] ;\n"
            "N a_ [2 1 0] ;\n"
            "xxxBI xxxD xxxN [3 1 3] ;\n"
            "xxxBI xxxN xxxV [4 1 3] ;\n"
            "xxxBI xxxN xxxstop [5 1 3] ;\n"
            "xxxBI xxxV xxxstop [6 1 3] ;\n"
            "xxxBI xxxstart xxxD [7 1 3] ;\n"
            "xxxUI xxxD [8 1 1] ;\n"
            "xxxUI xxxN [9 1 1] ;\n"
            "xxxUI xxxstop [10 1 1] ;\n"
            "##\n"
            "-0.1 -0.2\n"
            "-2.2250738585072014e-308 0.000000 -0.301030 -0.301030 0.000000 0.000000 "
            "-0.698970 -0.397940\n"
            "-0.397940\n");

  // The tagger reads the model back from the compiled grammar.
  test::ResetToolkitState();
  {
    // The inner block destroys the grammar before the second reset of the toolkit state.
    test::TestGrammar grammar(out);
    ASSERT_TRUE(grammar.ok());
    ASSERT_EQ(InitTagModel(), 1);
    auto tag = [](const char* name) { return NT_NUM_Of(name); };
    EXPECT_NEAR(Bigram_ProbOf(tag("N"), tag("V")), -0.301030, 1e-12);
    EXPECT_NEAR(Bigram_ProbOf(core._NumOfStartSym, tag("D")), 0.0, 1e-12);
    EXPECT_NEAR(Bigram_ProbOf(tag("N"), core._NumOfStopSym), -0.301030, 1e-12);
    // The table has no bigram V N, so the unigram 0.4 of N answers. The tolerance is wider here
    // because the stored value was rounded to six decimals.
    EXPECT_NEAR(Bigram_ProbOf(tag("V"), tag("N")), std::log10(0.4), 1e-6);  // unigram
    EXPECT_TRUE(IsZeroProb(Bigram_ProbOf(tag("D"), tag("V"))));  // V has no unigram
  }
  test::ResetToolkitState();
}

TEST(TagModelRulesTest, Refusals) {
  std::string out, error;
  // A bigram line with one name fails where the comma before the second name is expected.
  EXPECT_FALSE(AddTagModelRules(kGrammar, "(xxxBI,[(xxxD,[])],0.5).\n", &out, &error));
  EXPECT_EQ(error, "ngrams, line 1: expected (xxxBI,[(A,[]),(B,[])],W). or (xxxUI,[(A,[])],W).");
  // The leading blank line shows that such lines are counted.
  EXPECT_FALSE(AddTagModelRules(kGrammar, "\n(xxxUI,[(xxx$,[])],0.5).\n", &out, &error));
  EXPECT_EQ(error, "ngrams, line 2: \"xxx$\" is no symbol of a grammar text");
  EXPECT_FALSE(AddTagModelRules("S ;\na_ ;\nS a_ ;\n#\n", kNgrams, &out, &error));
  EXPECT_EQ(error, "the grammar text has no subtree probabilities (no \"##\")");
  ASSERT_TRUE(AddTagModelRules(kGrammar, kNgrams, &out, &error));
  // The output of the first call is both input and target here; that works because the refusal
  // comes before *out is written.
  EXPECT_FALSE(AddTagModelRules(out, kNgrams, &out, &error));
  EXPECT_EQ(error, "the grammar text already has a tag model (xxxBI or xxxUI)");
}

}  // namespace
}  // namespace vartok
