// Scoring: labelled bracket recall, precision and F-measure of test trees against gold
// trees, with the usual conventions for the Penn Treebank (docs/scoring.md).
//
// One sentence, a gold tree and the test tree in the same place of the test file:
//   1. Empty elements (words tagged -NONE-) are taken out of each tree; they are no words
//      of the sentence.
//   2. The remaining words of the two trees must be the same, in number and text; else
//      the sentence is an error and left out of the totals.
//   3. A word whose gold tag is a deleted label (the punctuation tags , : . `` '' and TOP,
//      -NONE-) is taken out of both trees: it counts neither in spans, nor in the length,
//      nor in the tagging accuracy.  The gold tree decides, so that a tagging error cannot
//      shift the test tree's spans.  The words left are the counted words; their number
//      is the sentence's length.
//   4. Every bracket that is not a preterminal becomes (label, first counted word, end);
//      the label is compared without function tags and indices (BaseLabel), PRT counts as
//      ADVP, and brackets with a deleted or empty label or an empty span are dropped.
//   5. Matched brackets: the size of the intersection of the two multisets of brackets.
//   6. Correct tags: counted words whose test tag equals the gold tag as written.
// A sentence longer than ScoreSettings::max_length (when that is not 0) is skipped: not
// compared, left out of the totals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "PennTrees.h"

namespace vartok::eval {

// Every setting of a scoring run.
struct ScoreSettings {
  std::size_t cutoff_length = 40;  // the second totals block: sentences of at most this length
  std::size_t max_length = 0;      // sentences longer than this are skipped; 0: none is
};

// The label without function tags and indices: the text before the first "-" or "=".  A
// label that begins with "-" (-NONE-, -LRB-) is kept whole.
std::string_view BaseLabel(std::string_view label);
// The label as brackets are compared: BaseLabel, and PRT as ADVP.
std::string_view ScoringLabel(std::string_view label);
// TOP, -NONE- and the punctuation tags , : . `` '' (after BaseLabel).
bool IsDeletedLabel(std::string_view label);

enum class SentenceStatus { kOk, kError, kSkipped };

struct SentenceScore {
  std::size_t id = 0;      // the gold tree's number
  std::size_t length = 0;  // counted words of the gold tree
  SentenceStatus status = SentenceStatus::kOk;
  std::string reason;  // why the sentence is an error or skipped
  // Only for kOk:
  std::size_t matched = 0;
  std::size_t gold_brackets = 0;
  std::size_t test_brackets = 0;
  std::size_t words = 0;  // counted words (the tags compared)
  std::size_t correct_tags = 0;

  bool complete_match() const {
    return status == SentenceStatus::kOk && matched == gold_brackets && matched == test_brackets;
  }
};

// Scores one sentence; `test` is null when the test file has no tree for it (an error).
SentenceScore ScoreSentence(const PennTree& gold, const PennTree* test,
                            const ScoreSettings& settings);

// Sums over a set of sentences.  The ratios are percentages; a ratio whose denominator is
// 0 is 0.
struct Totals {
  std::size_t sentences = 0;
  std::size_t errors = 0;
  std::size_t skipped = 0;
  std::size_t matched = 0;
  std::size_t gold_brackets = 0;
  std::size_t test_brackets = 0;
  std::size_t complete = 0;
  std::size_t words = 0;
  std::size_t correct_tags = 0;

  void Add(const SentenceScore& score);
  std::size_t valid() const { return sentences - errors - skipped; }
  double recall() const;
  double precision() const;
  double f_measure() const;  // 2PR / (P + R), from the counts
  double complete_match() const;
  double tagging_accuracy() const;
};

// The totals of a run: all sentences, and those of at most the cutoff length.
struct Evaluation {
  Totals all;
  Totals short_sentences;

  void Add(const SentenceScore& score, const ScoreSettings& settings);
};

}  // namespace vartok::eval
