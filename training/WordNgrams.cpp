/*
 * Counts word bigrams sentence by sentence and writes them as a smoothed ARPA model. Id gives each
 * word a dense number that indexes the parallel vectors, AddSentence adds the tree's weight to the
 * word, context and bigram counts, and WriteArpa derives the discount and backoff weights from the
 * totals, so it belongs after the last sentence.
 */
#include "WordNgrams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vartok::training {

std::string NgramWordOf(std::string_view terminal) {
  // Takes off one underscore at most: "a__" becomes "a_".
  if (!terminal.empty() && terminal.back() == '_') terminal.remove_suffix(1);
  return std::string(terminal);
}

int WordNgramCounter::Id(std::string_view word) {
  // The next free id is the current size of names_, so the three vectors must grow together.
  auto [at, added] = ids_.try_emplace(std::string(word), static_cast<int>(names_.size()));
  if (added) {
    names_.emplace_back(word);
    predicted_.push_back(0);
    context_.push_back(0);
  }
  return at->second;
}

void WordNgramCounter::AddSentence(const std::vector<std::string_view>& words, double weight) {
  if (words.empty()) return;
  ++sentences_;
  int previous = Id(kSentenceMarker);
  auto count = [&](int word) {
    predicted_[word] += weight;
    context_[previous] += weight;
    // The context's id fills the upper 32 bits and the word's the lower: ids 1 and 2 give
    // 4294967298. WriteArpa splits the key the same way.
    bigrams_[static_cast<unsigned long long>(previous) << 32 | static_cast<unsigned>(word)] +=
        weight;
    previous = word;
  };
  for (std::string_view word : words) count(Id(word));
  count(Id(kSentenceMarker));
}

double WordNgramCounter::Discount() const {
  double n1 = 0, n2 = 0;
  for (const auto& [key, c] : bigrams_) {
    if (c == 1) ++n1;
    if (c == 2) ++n2;
  }
  return n1 > 0 && n2 > 0 ? n1 / (n1 + 2 * n2) : 0.5;
}

void WordNgramCounter::WriteArpa(FILE* out) const {
  const double discount = Discount();
  double total = 0;
  for (double c : predicted_) total += c;
  std::vector<double> lambda(names_.size(), 0.0);
  struct Bigram {
    int h, w;
    double c;
  };
  std::vector<Bigram> seen;
  seen.reserve(bigrams_.size());
  for (const auto& [key, c] : bigrams_) {
    const int h = static_cast<int>(key >> 32), w = static_cast<int>(key & 0xffffffffu);
    seen.push_back({h, w, c});
  }
  // The order of the output, and of the sums below, is fixed by the words alone.
  auto before = [&](int a, int b) { return std::strcmp(names_[a].c_str(), names_[b].c_str()) < 0; };
  std::sort(seen.begin(), seen.end(), [&](const Bigram& a, const Bigram& b) {
    if (a.h != b.h) return before(a.h, b.h);
    return before(a.w, b.w);
  });
  // The minimum matters for fractional weights: a count of 0.25 with D = 0.5 gives up 0.25 and
  // does not go negative.
  for (const Bigram& b : seen) lambda[b.h] += std::min(discount, b.c);
  for (std::size_t h = 0; h < names_.size(); ++h) {
    if (context_[h] > 0) lambda[h] /= context_[h];
  }
  auto unigram = [&](int w) { return predicted_[w] / total; };

  std::vector<int> order(names_.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  std::sort(order.begin(), order.end(), before);
  std::fprintf(out, "\\data\\\nngram 1=%zu\nngram 2=%zu\n\n\\1-grams:\n", names_.size(),
               seen.size());
  for (int w : order) {
    // Every word is followed by a word or the sentence's end, and SMARKER begins every
    // sentence, so every unigram is a context with a positive weight.
    std::fprintf(out, "%.6f\t%s\t%.6f\n", std::log10(unigram(w)), names_[w].c_str(),
                 std::log10(lambda[w]));
  }
  std::fputs("\n\\2-grams:\n", out);
  for (const Bigram& b : seen) {
    // For the single sentence "a a", D is 0.5 (no bigram occurs twice), lambda(a) = (0.5 + 0.5) /
    // 2 = 0.5 and P(a) = 2/3, so P(a | a) = 0.5 / 2 + 0.5 * 2/3 = 0.583.
    const double p = (b.c - std::min(discount, b.c)) / context_[b.h] + lambda[b.h] * unigram(b.w);
    std::fprintf(out, "%.6f\t%s %s\n", std::log10(p), names_[b.h].c_str(), names_[b.w].c_str());
  }
  std::fputs("\n\\end\\\n", out);
}

}  // namespace vartok::training
