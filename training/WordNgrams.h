// WordNgrams: the word bigram model of a treebank's sentences, written in the ARPA text
// form for the n-gram module (GlobalNgram: unigrams with log10 probability and log10
// backoff weight, bigrams "w1_w2" with log10 P(w2 | w1)).
//
// Words are the grammar's terminals without their final "_" (what the n-gram module looks
// up for a terminal: its TName with one trailing "_" removed), rare words as the grammar
// maps them ("xxxunknown", "xxxunknownfING", ...).  "SMARKER" stands for the sentence
// boundary: the context of a sentence's first word and the word predicted after its last.
//
// Smoothing: interpolated absolute discounting.  With c(h w) the count of the bigram,
// c(h) = sum over w of c(h w), and P(w) = c(w) / N the relative frequency of w among the
// predicted tokens (every word token and one SMARKER per sentence, N of them):
//   P(w | h) = (c(h w) - d(h w)) / c(h) + lambda(h) P(w),
//   d(h w) = min(D, c(h w)),  lambda(h) = sum over w of d(h w) / c(h),
//   D = n1 / (n1 + 2 n2)  (n1, n2: bigram types seen exactly once and twice; 0.5 when
//                          either is 0).
// In the ARPA form a seen bigram carries P(w | h) and an unseen one backs off to
// bow(h) P(w); bow(h) = lambda(h) makes both forms the same distribution, which sums to 1
// for every context.
//
// The file:
//   \data\                       (the file, line by line)
//   ngram 1=U
//   ngram 2=B
//
//   \1-grams:
//   log10 P(w) <TAB> w <TAB> log10 bow(w)
//   ...
//   \2-grams:
//   log10 P(w2 | w1) <TAB> w1 w2
//   ...
//
//   \end\                        (the last line)
// Unigrams sorted by word, bigrams by (w1, w2), bytewise; numbers with six decimals.
// SMARKER is never a context after itself, so every unigram has a backoff weight.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TheNgramModule.h"

namespace vartok::training {

// The sentence boundary: the same word the parser's n-gram tables use.
using vartok::kSentenceMarker;

// The n-gram word of a terminal: one final "_" removed.
std::string NgramWordOf(std::string_view terminal);

class WordNgramCounter {
 public:
  // Counts one sentence (its n-gram words, in order) with the weight of its tree.
  void AddSentence(const std::vector<std::string_view>& words, double weight);

  long sentences() const { return sentences_; }
  long unigram_count() const { return static_cast<long>(names_.size()); }
  long bigram_count() const { return static_cast<long>(bigrams_.size()); }
  // The discount D of the counts so far.
  double Discount() const;

  // The model in ARPA form.
  void WriteArpa(FILE* out) const;

 private:
  int Id(std::string_view word);

  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> names_;
  std::vector<double> predicted_;                           // c(w): as the word after a context
  std::vector<double> context_;                             // c(h): as a context
  std::unordered_map<unsigned long long, double> bigrams_;  // (h << 32 | w) -> c(h w)
  long sentences_ = 0;
};

}  // namespace vartok::training
