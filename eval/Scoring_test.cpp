// The scoring conventions: labels, single sentences, and a small fixture whose totals are
// counted by hand in the comments.
#include "Scoring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PennTrees.h"
#include "Report.h"

namespace vartok::eval {
namespace {

PennTree Tree(const std::string& text) {
  PennReader reader(text, "fixture");
  PennTree tree;
  EXPECT_TRUE(reader.Next(&tree)) << text;
  return tree;
}

TEST(ScoringLabels, Table) {
  struct Case {
    const char* label;
    const char* base;
    const char* scoring;
    bool deleted;
  };
  const Case cases[] = {
      {"NP", "NP", "NP", false},
      {"NP-SBJ", "NP", "NP", false},
      {"NP-SBJ-1", "NP", "NP", false},
      {"NP=2", "NP", "NP", false},
      {"S-TPC-1=3", "S", "S", false},
      {"PRT", "PRT", "ADVP", false},
      {"PRT-CLR", "PRT", "ADVP", false},
      {"ADVP-TMP", "ADVP", "ADVP", false},
      {"PRP$", "PRP$", "PRP$", false},
      {"-LRB-", "-LRB-", "-LRB-", false},
      {"-NONE-", "-NONE-", "-NONE-", true},
      {"TOP", "TOP", "TOP", true},
      {",", ",", ",", true},
      {":", ":", ":", true},
      {".", ".", ".", true},
      {"``", "``", "``", true},
      {"''", "''", "''", true},
      {"$", "$", "$", false},
      {"#", "#", "#", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseLabel(c.label), c.base) << c.label;
    EXPECT_EQ(ScoringLabel(c.label), c.scoring) << c.label;
    EXPECT_EQ(IsDeletedLabel(c.label), c.deleted) << c.label;
  }
}

// One sentence: status, length, matched, gold and test brackets, words, correct tags.
TEST(ScoreSentence, Table) {
  struct Case {
    const char* what;
    std::string gold;
    std::string test;
    SentenceStatus status;
    std::size_t length, matched, gold_brackets, test_brackets, words, tags;
    std::string reason = "";
  };
  using S = SentenceStatus;
  const Case cases[] = {
      // S[0,2) NP[0,1) VP[1,2); the period is no word of the length.
      {"the same tree", "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))",
       "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))", S::kOk, 2, 3, 3, 3, 2, 2},
      // The test's root is S, not TOP: the same brackets.
      {"a test tree without TOP", "(TOP (S (NP (PRP He)) (VP (VBD left))))",
       "(S (NP (PRP He)) (VP (VBD left)))", S::kOk, 2, 3, 3, 3, 2, 2},
      // An unlabelled outer pair counts as little as TOP.
      {"an unlabelled outer pair", "( (S (NP (PRP He)) (VP (VBD left))) )",
       "(TOP (S (NP (PRP He)) (VP (VBD left))))", S::kOk, 2, 3, 3, 3, 2, 2},
      // The gold tags decide: the test's "." tagged NN is still no counted word, and the
      // test's comma-tagged "left" still counts (its tag is wrong: 1 of 2 tags).
      {"punctuation by the gold tags", "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))",
       "(TOP (S (NP (PRP He)) (VP (, left) (NN .))))", S::kOk, 2, 3, 3, 3, 2, 1},
      // Gold: S[0,1) VP[0,1); NP-SBJ over the empty element covers nothing and is dropped.
      // The empty element is no word: the test without it has the same words.
      {"an empty element in the gold tree only", "(TOP (S (NP-SBJ (-NONE- *)) (VP (VBD left))))",
       "(TOP (S (VP (VBD left))))", S::kOk, 1, 2, 2, 2, 1, 1},
      // Function tags, indices and the ADVP/PRT label on both sides.
      {"labels without function tags", "(TOP (S-TPC-1 (VP (VB give) (PRT-CLR (RP up)))))",
       "(TOP (S=2 (VP-X (VB give) (ADVP (RP up)))))", S::kOk, 2, 3, 3, 3, 2, 2},
      // Gold NP[0,1) twice, test once: the multisets share one.
      {"a duplicate bracket in the gold tree", "(TOP (NP (NP (NN x))))", "(TOP (NP (NN x)))",
       S::kOk, 1, 1, 2, 1, 1, 1},
      // No bracket on either side: a complete match with nothing to count.
      {"a one-word sentence", "(TOP (UH Yes) (. !))", "(TOP (UH Yes) (. !))", S::kOk, 1, 0, 0, 0, 1,
       1},
      {"a word differs", "(TOP (S (NP (PRP He)) (VP (VBD left))))",
       "(TOP (S (NP (PRP She)) (VP (VBD left))))", S::kError, 2, 0, 0, 0, 0, 0,
       "word 1 differs: gold \"He\", test \"She\""},
      // Punctuation words count in the comparison of words (3 against 2).
      {"a word too few", "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))",
       "(TOP (S (NP (PRP He)) (VP (VBD left))))", S::kError, 2, 0, 0, 0, 0, 0,
       "length differs: gold 3 words, test 2"},
  };
  for (const Case& c : cases) {
    PennTree gold = Tree(c.gold);
    PennTree test = Tree(c.test);
    SentenceScore s = ScoreSentence(gold, &test, ScoreSettings());
    EXPECT_EQ(s.status, c.status) << c.what;
    EXPECT_EQ(s.length, c.length) << c.what;
    EXPECT_EQ(s.matched, c.matched) << c.what;
    EXPECT_EQ(s.gold_brackets, c.gold_brackets) << c.what;
    EXPECT_EQ(s.test_brackets, c.test_brackets) << c.what;
    EXPECT_EQ(s.words, c.words) << c.what;
    EXPECT_EQ(s.correct_tags, c.tags) << c.what;
    EXPECT_EQ(s.reason, c.reason) << c.what;
  }
}

TEST(ScoreSentence, MissingTestTreeAndSkipped) {
  PennTree gold = Tree("(TOP (S (NP (PRP He)) (VP (VBD left) (ADVP (RB early))) (. .)))");
  SentenceScore missing = ScoreSentence(gold, nullptr, ScoreSettings());
  EXPECT_EQ(missing.status, SentenceStatus::kError);
  EXPECT_EQ(missing.reason, "no test tree");
  EXPECT_EQ(missing.length, 3u);

  ScoreSettings settings;
  settings.max_length = 2;
  SentenceScore skipped = ScoreSentence(gold, &gold, settings);
  EXPECT_EQ(skipped.status, SentenceStatus::kSkipped);
  EXPECT_EQ(skipped.reason, "longer than 2 words");
  settings.max_length = 3;
  EXPECT_EQ(ScoreSentence(gold, &gold, settings).status, SentenceStatus::kOk);
}

TEST(Totals, RatiosOverNothingAreZero) {
  Totals empty;
  EXPECT_EQ(empty.recall(), 0.0);
  EXPECT_EQ(empty.precision(), 0.0);
  EXPECT_EQ(empty.f_measure(), 0.0);
  EXPECT_EQ(empty.complete_match(), 0.0);
  EXPECT_EQ(empty.tagging_accuracy(), 0.0);
}

// ---- The fixture: six gold trees, five test trees.
//
// 1. Punctuation, an ADVP/PRT swap, a duplicate bracket, an empty element.
//    Gold words `` Prices picked up , traders said . '' (the empty element *T*-1 is no
//    word); `` , . '' are deleted, so the counted words are Prices picked up traders said
//    (positions 0-4), length 5.
//    Gold brackets: S[0,5) NP[0,1) (NP-SBJ-1) VP[1,3) (picked up ,) ADVP[2,3) (PRT)
//      NP[3,4) VP[4,5); S over *T*-1 covers nothing: 6 brackets.
//    Test brackets: S[0,5) NP[0,1) VP[1,3) ADVP[2,3) NP[3,4) NP[3,4) VP[4,5): 7.
//    Matched 6 (NP[3,4) once): recall 6/6 100.00, precision 6/7 85.71.
//    Tags: up RP/RB wrong, 4 of 5.
// 2. A length mismatch: gold It rose 5 % . (5 words), test without % (4): an error.
//    Length 4 (It rose 5 %).
// 3. A unary chain and a bracket of punctuation only.
//    Counted words Sell said a trader (`` , '' . deleted), length 4.
//    Gold: SINV[0,4) S[0,1) VP[0,1) VP[1,2) NP[2,4): 5.
//    Test: S[0,4) VP[0,1) VP[1,4) NP[2,4); PRN over , '' covers nothing: 4.
//    Matched VP[0,1) NP[2,4): 2; recall 40.00, precision 50.00.  Tags 4 of 4.
// 4. A long sentence: w1 ... w40 ended (41 counted words; the period deleted).
//    Gold: S[0,41) NP[0,40) VP[40,41): 3.  Test adds NP[0,20) NP[20,40): 5.
//    Matched 3; recall 100.00, precision 60.00.  Tags 41 of 41.
// 5. The same tree on both sides: S NP VP, 3 of 3, a complete match; length 2, 2 tags.
// 6. No test tree: an error.  Length 1 (Ouch; "!" is tagged ".").
//
// Totals, all sentences: 6 sentences, 2 errors (2, 6), 0 skipped, 4 valid (1, 3, 4, 5).
//   matched 6+2+3+3 = 14, gold 6+5+3+3 = 17, test 7+4+5+3 = 19;
//   recall 14/17 = 82.35, precision 14/19 = 73.68, F 2*14/36 = 77.78;
//   complete match 1 (5) of 4 = 25.00; tags 4+4+41+2 = 51 of 5+4+41+2 = 52 = 98.08.
// Totals, length <= 40: sentence 4 is out: 5 sentences, 2 errors, 3 valid (1, 3, 5).
//   matched 11, gold 14, test 14: recall, precision and F 78.57;
//   complete match 1 of 3 = 33.33; tags 10 of 11 = 90.91.

std::string Words(int from, int to) {
  std::string text;
  for (int k = from; k <= to; ++k) text += " (NNS w" + std::to_string(k) + ")";
  return text;
}

// clang-format off
const std::string kGold =
    "(TOP (S (`` ``) (NP-SBJ-1 (NNS Prices)) (VP (VBD picked) (PRT (RP up)) (, ,))"
    " (NP (NNS traders)) (VP (VBD said) (S (-NONE- *T*-1))) (. .) ('' '')))\n"
    "(TOP (S (NP (PRP It)) (VP (VBD rose) (NP (CD 5) (NN %))) (. .)))\n"
    "(TOP (SINV (`` ``) (S (VP (VB Sell))) (, ,) ('' '') (VP (VBD said))"
    " (NP (DT a) (NN trader)) (. .)))\n"
    "(TOP (S (NP" + Words(1, 40) + ") (VP (VBD ended)) (. .)))\n"
    "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))\n"
    "(TOP (FRAG (NP (NN Ouch)) (. !)))\n";

const std::string kTest =
    "(TOP (S (`` ``) (NP (NNS Prices)) (VP (VBD picked) (ADVP (RB up))) (, ,)"
    " (NP (NP (NNS traders))) (VP (VBD said)) (. .) ('' '')))\n"
    "(TOP (S (NP (PRP It)) (VP (VBD rose) (NP (CD 5))) (. .)))\n"
    "(TOP (S (`` ``) (VP (VB Sell)) (PRN (, ,) ('' '')) (VP (VBD said)"
    " (NP (DT a) (NN trader))) (. .)))\n"
    "(TOP (S (NP (NP" + Words(1, 20) + ") (NP" + Words(21, 40) + ")) (VP (VBD ended)) (. .)))\n"
    "(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))\n";
// clang-format on

TEST(Fixture, SentencesAndTotalsAsCountedByHand) {
  struct Line {
    std::size_t length;
    SentenceStatus status;
    std::size_t matched, gold_brackets, test_brackets, words, tags;
    bool complete;
  };
  using S = SentenceStatus;
  const Line lines[] = {
      {5, S::kOk, 6, 6, 7, 5, 4, false},     // 1
      {4, S::kError, 0, 0, 0, 0, 0, false},  // 2
      {4, S::kOk, 2, 5, 4, 4, 4, false},     // 3
      {41, S::kOk, 3, 3, 5, 41, 41, false},  // 4
      {2, S::kOk, 3, 3, 3, 2, 2, true},      // 5
      {1, S::kError, 0, 0, 0, 0, 0, false},  // 6
  };
  std::ostringstream out, err;
  Evaluation e = ScoreTexts(kGold, "gold.mrg", kTest, "test.mrg", ReportOptions(), out, err);

  PennReader gold_reader(kGold, "gold.mrg");
  PennReader test_reader(kTest, "test.mrg");
  PennTree gold, test;
  for (std::size_t k = 0; k < std::size(lines); ++k) {
    ASSERT_TRUE(gold_reader.Next(&gold));
    bool has_test = test_reader.Next(&test);
    EXPECT_EQ(has_test, k < 5);
    SentenceScore s = ScoreSentence(gold, has_test ? &test : nullptr, ScoreSettings());
    const Line& want = lines[k];
    EXPECT_EQ(s.id, k + 1);
    EXPECT_EQ(s.length, want.length) << "sentence " << k + 1;
    EXPECT_EQ(s.status, want.status) << "sentence " << k + 1;
    EXPECT_EQ(s.matched, want.matched) << "sentence " << k + 1;
    EXPECT_EQ(s.gold_brackets, want.gold_brackets) << "sentence " << k + 1;
    EXPECT_EQ(s.test_brackets, want.test_brackets) << "sentence " << k + 1;
    EXPECT_EQ(s.words, want.words) << "sentence " << k + 1;
    EXPECT_EQ(s.correct_tags, want.tags) << "sentence " << k + 1;
    EXPECT_EQ(s.complete_match(), want.complete) << "sentence " << k + 1;
  }

  const Totals& a = e.all;
  EXPECT_EQ(a.sentences, 6u);
  EXPECT_EQ(a.errors, 2u);
  EXPECT_EQ(a.skipped, 0u);
  EXPECT_EQ(a.valid(), 4u);
  EXPECT_EQ(a.matched, 14u);
  EXPECT_EQ(a.gold_brackets, 17u);
  EXPECT_EQ(a.test_brackets, 19u);
  EXPECT_NEAR(a.recall(), 100.0 * 14 / 17, 1e-9);
  EXPECT_NEAR(a.precision(), 100.0 * 14 / 19, 1e-9);
  EXPECT_NEAR(a.f_measure(), 100.0 * 28 / 36, 1e-9);
  EXPECT_NEAR(a.complete_match(), 25.0, 1e-9);
  EXPECT_EQ(a.words, 52u);
  EXPECT_EQ(a.correct_tags, 51u);

  const Totals& b = e.short_sentences;
  EXPECT_EQ(b.sentences, 5u);
  EXPECT_EQ(b.errors, 2u);
  EXPECT_EQ(b.valid(), 3u);
  EXPECT_EQ(b.matched, 11u);
  EXPECT_EQ(b.gold_brackets, 14u);
  EXPECT_EQ(b.test_brackets, 14u);
  EXPECT_EQ(b.complete, 1u);
  EXPECT_EQ(b.words, 11u);
  EXPECT_EQ(b.correct_tags, 10u);

  // The printed totals, rounded to two decimals.
  const std::string totals = out.str().substr(out.str().find("== totals =="));
  EXPECT_EQ(totals,
            "== totals ==            all  length<=40\n"
            "sentences                 6           5\n"
            "error-sentences           2           2\n"
            "skipped-sentences         0           0\n"
            "valid-sentences           4           3\n"
            "matched-brackets         14          11\n"
            "gold-brackets            17          14\n"
            "test-brackets            19          14\n"
            "recall                82.35       78.57\n"
            "precision             73.68       78.57\n"
            "f-measure             77.78       78.57\n"
            "complete-match        25.00       33.33\n"
            "words                    52          11\n"
            "correct-tags             51          10\n"
            "tagging-accuracy      98.08       90.91\n");
  EXPECT_EQ(err.str(),
            "vartok-eval: test.mrg has 5 trees, gold.mrg has 6: the last gold sentence has "
            "no test tree and counts as an error\n"
            "vartok-eval: 2 of 6 sentences are errors, left out of the totals (the first: "
            "sentence 2, length differs: gold 5 words, test 4)\n");
}

TEST(Fixture, MalformedTestWritesNothing) {
  std::ostringstream out, err;
  EXPECT_THROW(
      ScoreTexts(kGold, "gold.mrg", kTest + "(TOP (X a)", "test.mrg", ReportOptions(), out, err),
      PennSyntaxError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace vartok::eval
