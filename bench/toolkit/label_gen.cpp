/*
 * Builds repeatable random input for the benchmarks: symbol names and log probabilities. One
 * generator, seeded from the argument, feeds all draws of a call, so adding or reordering a draw
 * changes the names that follow. The vocabulary is made first, then the cumulative weights for
 * picking from it, and a loop composes the names from these and the fixed label tables.
 */
#include "label_gen.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

namespace {

const char* const kPhrases[] = {"S",    "NP",  "VP",  "PP",   "ADJP",  "ADVP",   "SBAR",  "WHNP",
                                "PRN",  "QP",  "UCP", "SINV", "SQ",    "NX",     "CONJP", "FRAG",
                                "INTJ", "LST", "PRT", "RRC",  "SBARQ", "WHADVP", "WHPP",  "X"};
const char* const kFunctions[] = {"SBJ", "TMP", "LOC", "CLR", "DIR", "PRD", "MNR",
                                  "ADV", "PRP", "TPC", "EXT", "NOM", "HLN", "TTL"};
const char* const kTags[] = {"NN",  "NNS",    "NNP",    "NNPS", "DT",  "JJ",  "JJR", "JJS", "IN",
                             "VB",  "VBD",    "VBG",    "VBN",  "VBP", "VBZ", "RB",  "RBR", "RBS",
                             "CC",  "CD",     "PRP",    "PRP$", "MD",  "TO",  "WDT", "WP",  "WRB",
                             "POS", "RP",     "EX",     "PDT",  "UH",  "FW",  "SYM", "LS",  "WP$",
                             "ZCM", "ZFSTOP", "ZQUOTE", "ZCL",  "ZSCL"};

template <class T, std::size_t N>
const T& Pick(const T (&items)[N], std::mt19937_64& rng) {
  return items[rng() % N];
}

// The length is 2 to 12, as the geometric draw is capped at 10. Taking the smaller of two indices
// favours the front of kLetters: 'e' has a chance of about 51 in 676, 'z' of 1 in 676. Two words
// may come out equal.
std::string MakeWord(std::mt19937_64& rng) {
  static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
  std::geometric_distribution<int> extra(0.25);
  int length = 2 + std::min(extra(rng), 10);
  std::string word;
  for (int i = 0; i < length; ++i) word += kLetters[std::min<int>(rng() % 26, rng() % 26)];
  return word;
}

}  // namespace

std::vector<std::string> TreebankLabels(std::size_t count, std::size_t vocabulary, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<std::string> words(vocabulary);
  for (std::string& w : words) w = MakeWord(rng);

  // Zipf over the vocabulary by inverse transform of the harmonic weights.
  std::vector<double> cumulative(vocabulary);
  double sum = 0.0;
  // With three words the running sums are 1, 1.5 and 1.83, so u = 1.2 picks words[1].
  for (std::size_t i = 0; i < vocabulary; ++i) cumulative[i] = sum += 1.0 / (i + 1.0);
  std::uniform_real_distribution<double> unit(0.0, sum);
  auto zipf_word = [&]() -> const std::string& {
    double u = unit(rng);
    auto it = std::lower_bound(cumulative.begin(), cumulative.end(), u);
    // The clamp keeps the index in range should u land past the last sum; the vocabulary needs at
    // least one word.
    return words[std::min<std::size_t>(it - cumulative.begin(), vocabulary - 1)];
  };

  auto phrase_label = [&]() {
    std::string label = Pick(kPhrases, rng);
    // Shapes 0 to 4 stay bare, 5 to 7 get a function tag, 8 also an index, and 9 a head at the
    // very end, as in NP-SBJ-3--john.
    unsigned shape = rng() % 10;
    if (shape >= 5) (label += '-') += Pick(kFunctions, rng);
    if (shape >= 8) (label += '-') += std::to_string(1 + rng() % 9);
    if (shape == 9) label += "--" + zipf_word();  // a lexical head, as in NP--john-SBJ
    return label;
  };
  auto child = [&]() -> std::string {
    return rng() % 3 == 0 ? std::string(Pick(kPhrases, rng)) : std::string(Pick(kTags, rng));
  };

  std::vector<std::string> names;
  names.reserve(count);
  while (names.size() < count) {
    // Of 20 equal chances, words get 8, phrase labels 5, tag-and-label pairs 3 and rules 4.
    unsigned kind = rng() % 20;
    if (kind < 8) {
      names.push_back(zipf_word() + "_");
    } else if (kind < 13) {
      names.push_back(phrase_label());
    } else if (kind < 16) {
      names.push_back(std::string(Pick(kTags, rng)) + "%%%" + phrase_label());
    } else {
      std::string rule = Pick(kPhrases, rng);
      int children = 1 + static_cast<int>(rng() % 5);
      for (int i = 0; i < children; ++i) (rule += '^') += child();
      names.push_back(rule);
    }
  }
  return names;
}

std::vector<double> LogProbs(std::size_t count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> dist(-12.0, 0.0);
  std::vector<double> probs(count);
  for (double& p : probs) p = dist(rng);
  return probs;
}

}  // namespace bench
