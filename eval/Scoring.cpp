/*
 * Scores one test tree against its gold tree and sums such scores into totals. ScoreSentence lists
 * the real words of both trees, marks the counted ones from the gold tags alone, and returns early
 * for a missing test tree, an overlong sentence or differing words. Only after that are the
 * brackets of both trees turned into sorted keys over one common word numbering, so that a single
 * merge pass counts the matches. Totals and Evaluation then add up finished scores.
 */
#include "Scoring.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace vartok::eval {

namespace {

constexpr std::string_view kNone = "-NONE-";

// A compared bracket: label and span over the counted words.
using Key = std::tuple<std::string_view, std::size_t, std::size_t>;

// The counted brackets of a tree, sorted.  counted_before[p] is the number of counted
// words before word p of the tree (p up to the number of words).
std::vector<Key> CountedBrackets(const PennTree& tree,
                                 const std::vector<std::size_t>& counted_before) {
  std::vector<Key> keys;
  keys.reserve(tree.brackets.size());
  for (const PennBracket& bracket : tree.brackets) {
    // The key keeps a view, not a copy, so the text of the tree's labels must outlive the keys.
    std::string_view label = ScoringLabel(bracket.label);
    if (label.empty() || IsDeletedLabel(label)) continue;
    // For "He left ." with the period not counted, counted_before is 0 1 2 2: a bracket over all
    // three words becomes [0,2), one over the period alone becomes [2,2) and is dropped.
    std::size_t begin = counted_before[bracket.begin];
    std::size_t end = counted_before[bracket.end];
    if (begin == end) continue;
    keys.emplace_back(label, begin, end);
  }
  // Matched relies on this order; equal brackets stay in the list side by side.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The size of the intersection of two sorted multisets.
std::size_t Matched(const std::vector<Key>& a, const std::vector<Key>& b) {
  std::size_t matched = 0;
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    // The smaller key cannot occur further on in the other sorted list, so it has no partner and
    // is passed over.
    if (*i < *j) {
      ++i;
    } else if (*j < *i) {
      ++j;
    } else {
      // Both sides advance, so a bracket is used up by its match: NP[0,1) twice in one list and
      // once in the other gives 1.
      ++matched;
      ++i;
      ++j;
    }
  }
  return matched;
}

// Positions of the words that are not empty elements.
std::vector<std::size_t> RealWords(const PennTree& tree) {
  std::vector<std::size_t> real;
  real.reserve(tree.words.size());
  for (std::size_t p = 0; p < tree.words.size(); ++p) {
    if (BaseLabel(tree.words[p].tag) != kNone) real.push_back(p);
  }
  return real;
}

// counted_before (CountedBrackets) of a tree whose real words are `real`, where
// counted[k] tells whether real word k is counted.
std::vector<std::size_t> CountedBefore(const PennTree& tree, const std::vector<std::size_t>& real,
                                       const std::vector<bool>& counted) {
  // Empty elements are not in `real`, so they stay false and add nothing to the sums. `counted`
  // needs an entry for each entry of `real`.
  std::vector<bool> counts(tree.words.size(), false);
  for (std::size_t k = 0; k < real.size(); ++k) counts[real[k]] = counted[k];
  std::vector<std::size_t> before(tree.words.size() + 1, 0);
  // Running sum with one extra entry, because a bracket's end may equal the number of words. Flags
  // 0 1 0 1 give 0 0 1 1 2.
  for (std::size_t p = 0; p < tree.words.size(); ++p) before[p + 1] = before[p] + counts[p];
  return before;
}

std::string Quoted(const std::string& word) {
  return "\"" + word + "\"";
}

double Percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

std::string_view BaseLabel(std::string_view label) {
  // The empty test must come first, since label[0] is read next. Without a "-" or "=" the search
  // below gives npos and substr returns the whole label.
  if (label.empty() || label[0] == '-') return label;
  return label.substr(0, label.find_first_of("-="));
}

std::string_view ScoringLabel(std::string_view label) {
  std::string_view base = BaseLabel(label);
  return base == "PRT" ? std::string_view("ADVP") : base;
}

bool IsDeletedLabel(std::string_view label) {
  std::string_view base = BaseLabel(label);
  return base == "TOP" || base == kNone || base == "," || base == ":" || base == "." ||
         base == "``" || base == "''";
}

SentenceScore ScoreSentence(const PennTree& gold, const PennTree* test,
                            const ScoreSettings& settings) {
  SentenceScore score;
  score.id = gold.number;
  std::vector<std::size_t> gold_real = RealWords(gold);
  std::vector<bool> counted(gold_real.size());
  for (std::size_t k = 0; k < gold_real.size(); ++k) {
    // The length is complete before the first return because Evaluation::Add also needs it to
    // place error and skipped sentences.
    counted[k] = !IsDeletedLabel(gold.words[gold_real[k]].tag);
    score.length += counted[k];
  }

  if (test == nullptr) {
    score.status = SentenceStatus::kError;
    score.reason = "no test tree";
    return score;
  }
  // The order of the checks decides the status: an overlong sentence is skipped even if its words
  // differ, but is an error if it has no test tree. A length equal to the maximum is still scored.
  if (settings.max_length != 0 && score.length > settings.max_length) {
    score.status = SentenceStatus::kSkipped;
    score.reason = "longer than " + std::to_string(settings.max_length) + " words";
    return score;
  }
  std::vector<std::size_t> test_real = RealWords(*test);
  // Punctuation is included in these numbers. The loop below indexes both lists with the same k
  // and depends on their equal size.
  if (test_real.size() != gold_real.size()) {
    score.status = SentenceStatus::kError;
    score.reason = "length differs: gold " + std::to_string(gold_real.size()) + " words, test " +
                   std::to_string(test_real.size());
    return score;
  }
  for (std::size_t k = 0; k < gold_real.size(); ++k) {
    const PennWord& g = gold.words[gold_real[k]];
    const PennWord& t = test->words[test_real[k]];
    if (g.text != t.text) {
      score.status = SentenceStatus::kError;
      // The position counts real words from 1, punctuation included. Tallies from earlier words
      // may remain in the score, which is why words and correct_tags are read only for kOk.
      score.reason = "word " + std::to_string(k + 1) + " differs: gold " + Quoted(g.text) +
                     ", test " + Quoted(t.text);
      return score;
    }
    if (counted[k]) {
      ++score.words;
      score.correct_tags += g.tag == t.tag;
    }
  }

  std::vector<Key> gold_keys = CountedBrackets(gold, CountedBefore(gold, gold_real, counted));
  // The gold flags fit the test tree because real word k is now known to be the same word in both.
  std::vector<Key> test_keys = CountedBrackets(*test, CountedBefore(*test, test_real, counted));
  score.gold_brackets = gold_keys.size();
  score.test_brackets = test_keys.size();
  score.matched = Matched(gold_keys, test_keys);
  return score;
}

void Totals::Add(const SentenceScore& score) {
  ++sentences;
  // A sentence raises at most one of errors and skipped, so valid() cannot drop below zero.
  switch (score.status) {
    case SentenceStatus::kError:
      ++errors;
      return;
    case SentenceStatus::kSkipped:
      ++skipped;
      return;
    case SentenceStatus::kOk:
      break;
  }
  matched += score.matched;
  gold_brackets += score.gold_brackets;
  test_brackets += score.test_brackets;
  complete += score.complete_match();
  words += score.words;
  correct_tags += score.correct_tags;
}

double Totals::recall() const {
  return Percent(matched, gold_brackets);
}

double Totals::precision() const {
  return Percent(matched, test_brackets);
}

double Totals::f_measure() const {
  // With P = matched/test and R = matched/gold, 2PR / (P + R) reduces to this quotient: 14
  // matched, 17 gold and 19 test give 28/36, or 77.78.
  return Percent(2 * matched, gold_brackets + test_brackets);
}

double Totals::complete_match() const {
  return Percent(complete, valid());
}

double Totals::tagging_accuracy() const {
  return Percent(correct_tags, words);
}

void Evaluation::Add(const SentenceScore& score, const ScoreSettings& settings) {
  all.Add(score);
  // With a cutoff of 40, a sentence of length 40 goes into both totals and one of 41 only into
  // `all`.
  if (score.length <= settings.cutoff_length) short_sentences.Add(score);
}

}  // namespace vartok::eval
