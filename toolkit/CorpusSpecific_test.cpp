/*
 * Checks the per-corpus rules for heads, complements and label names on short literal labels. The
 * tests steer the code through the global Which_Corpus, so the corpus has to be set before the
 * call it governs; a test that sets none relies on the default after the fixture's reset. Corpora
 * 0, 1 and 2 are covered, and the values 5 and 7 stand for an unknown corpus with its neutral
 * answers.
 */
#include "CorpusSpecific.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok::heads {
namespace {

// Resets before and after each test, so a corpus chosen in one test can't change the answers in
// the next.
class CorpusSpecificTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(CorpusSpecificTest, HeadChildByCorpus) {
  int16_t state = 0;
  int reset = 0;
  for (int corpus : {0, 1}) {
    Which_Corpus = corpus;
    EXPECT_EQ(IsHeadChild("VP", "VBD", 1, 3, state, reset), 1) << corpus;
    EXPECT_EQ(IsHeadChild("VP", "NP", 2, 3, state, reset), 0) << corpus;
  }
  Which_Corpus = 7;
  EXPECT_EQ(IsHeadChild("VP", "VBD", 1, 3, state, reset), 0);
}

TEST_F(CorpusSpecificTest, NamesWithoutSuffixesByCorpus) {
  // In the NN-MS-EMP row renaming changes nothing, while the agreement text is first cut to NN-MS
  // and then to MS.
  struct Case {
    int corpus;
    const char* label;
    const char* renamed;
    const char* without_semantics;
    const char* agreement;
  } cases[] = {
      {0, "NP-SBJ-2", "NP-SBJ-2", "NP-SBJ-2", ""},
      {1, "NPxloc", "NPxloc", "NP", ""},
      {1, "NP", "NP", "NP", ""},
      {2, "NP-SBJ-2", "NP-2", "NP-2", "2"},
      {2, "NP-OBJ-SBJ", "NP-OBJ", "NP-OBJ", "OBJ"},  // "-SBJ" is tried first
      {2, "NN-MS-EMP", "NN-MS-EMP", "NN-MS-EMP", "MS"},
      {2, "VP", "VP", "VP", ""},
  };
  for (const Case& c : cases) {
    Which_Corpus = c.corpus;
    std::string out = "unset";
    NameAfterRenaming(c.label, out);
    EXPECT_EQ(out, c.renamed) << c.corpus << " " << c.label;
    EXPECT_EQ(RemoveSemantics(c.label), c.without_semantics) << c.corpus << " " << c.label;
    EXPECT_EQ(IdentifyAgrFeatures(c.label), c.agreement) << c.corpus << " " << c.label;
  }
  Which_Corpus = 5;
  // The marker text shows whether the function wrote to out at all.
  std::string out = "unset";
  NameAfterRenaming("NP-SBJ", out);
  EXPECT_EQ(out, "unset");
}

TEST_F(CorpusSpecificTest, ComplementsOnlyInTheHebrewTreebank) {
  int16_t state = 0;
  Which_Corpus = 2;
  EXPECT_EQ(IsCompOrAdjunct("S", "NP-SBJ", 1, 2, state), 1);
  EXPECT_EQ(IsCompOrAdjunct("VP", "NP-OBJ-2", 2, 3, state), 1);
  EXPECT_EQ(IsCompOrAdjunct("VP", "PP-COM", 2, 3, state), 1);
  EXPECT_EQ(IsCompOrAdjunct("VP", "PP-LOC", 2, 3, state), 0);
  Which_Corpus = 0;
  EXPECT_EQ(IsCompOrAdjunct("S", "NP-SBJ", 1, 2, state), 0);
  EXPECT_EQ(IsCompOrAdjunct_OVIS(), 0);
}

TEST_F(CorpusSpecificTest, BaseNamesAndCorrectedNames) {
  EXPECT_EQ(ExtractBaseName("NP-SBJ-1"), "NP");
  EXPECT_EQ(ExtractBaseName("NP"), "NP");
  EXPECT_EQ(ExtractBaseName("-LRB-"), "");
  EXPECT_EQ(CorrectName("NP-SBJ-EMP"), "NP-SBJ-EMP");
  Which_Corpus = 2;
  // Removing the function suffix gives NP-EMP, and dropping the emphasis mark then gives NP.
  EXPECT_EQ(CorrectName("NP-SBJ-EMP"), "NP");
}

}  // namespace
}  // namespace vartok::heads
