// Report: a scoring run over two files of trees and the text it prints (docs/scoring.md).
//
// Standard output, per sentence (unless totals_only), after a header line:
//       id  length  status  recall  precision  matched  gold  test  words  tags
//        1       5  ok      100.00      85.71        6     6     7      5     4
//        2       4  error   length differs: gold 5 words, test 4
// then a blank line and the totals block, one key per line, the value for all sentences
// and for those of at most the cutoff length:
//   == totals ==            all  length<=40
//   sentences                 6           5
//   error-sentences ... tagging-accuracy
// Keys in order: sentences, error-sentences, skipped-sentences, valid-sentences,
// matched-brackets, gold-brackets, test-brackets, recall, precision, f-measure,
// complete-match, words, correct-tags, tagging-accuracy.  Percentages have two decimals.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "PennTrees.h"
#include "Scoring.h"

namespace vartok::eval {

struct ReportOptions {
  ScoreSettings settings;
  bool totals_only = false;  // no per-sentence lines
};

std::string SentenceHeader();
std::string SentenceLine(const SentenceScore& score);
std::string TotalsBlock(const Evaluation& evaluation, const ScoreSettings& settings);

// Scores the test trees against the gold trees, tree by tree in order, writes the report
// to `out` and warnings ("vartok-eval: ..." lines: a different number of trees, error
// sentences) to `err`.  Both texts are checked whole before anything is written: a
// malformed one throws PennSyntaxError and nothing is written.
Evaluation ScoreTexts(std::string_view gold_text, const std::string& gold_name,
                      std::string_view test_text, const std::string& test_name,
                      const ReportOptions& options, std::ostream& out, std::ostream& err);

// The whole content of a file; false with a message naming the file when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error);

}  // namespace vartok::eval
