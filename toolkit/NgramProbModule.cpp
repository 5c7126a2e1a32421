/*
 * Turns terminal codes into words and words into log10 bigram probabilities. The operations on
 * codes first pass NgramsAnswer, which sets up the tables when needed, then go through
 * GetProbOfBigram, which tries the bigram table and falls back on the unigrams. The forest
 * functions at the end apply this to the two words that meet where a left and a right record join.
 * Both tables must be sorted by key in strcmp order, since lookups are binary searches.
 */
#include "NgramProbModule.h"

#include <cstdio>
#include <cstring>

#include "DefsGrammar.h"
#include "DerivForest.h"
#include "Probab.h"
#include "chart/Chart.h"
#include "vartok.h"

namespace vartok {

namespace {

// The message on standard error, the item being processed, status 1.
[[noreturn]] void NgramFailure(const std::string& message) {
  // Flushing first keeps output already written ahead of the error message when both streams share
  // a destination.
  std::fflush(stdout);
  std::fputs(message.c_str(), stderr);
  if (DEBUGITEM) PItem(DEBUGITEM);
  Fatal(stderr, "%s", "");
}

// The terminal-code operations: no n-grams in use, or none installed, gives false.
bool NgramsAnswer() {
  if (core._ngram_is_used == 0) return false;
  // Initialization has to come before ThereAreNgrams is read, since it settles whether tables
  // exist.
  if (!NgramArraysInitialized) initialize_ngrams();
  return ThereAreNgrams != 0;
}

// A missing unigram in a denominator is reported and the marker stands for its value.
double Ratio(double numerator, const std::string& word) {
  return DevideProbs(numerator, GetProbOfUnigram(word));
}

}  // namespace

std::string NgramWordOf(int terminal) {
  const char* name = TName(terminal);
  // A code without a name becomes "---" instead of building a string from null.
  std::string word = name ? name : "---";
  if (!word.empty() && word.back() == '_') word.pop_back();
  return word;
}

const NgramRecord* FindNgramIn(const NgramRecord* array, int count, const char* key) {
  int low = 0, high = count - 1;
  while (low <= high) {
    int mid = low + (high - low) / 2;
    int order = std::strcmp(array[mid].key.c_str(), key);
    if (order == 0) return &array[mid];
    if (order < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return nullptr;
}

const NgramRecord* SearchInNgramArray(int kind, const char* key) {
  if (kind == 1) return FindNgramIn(GlobalNgram.Unigrams.data(), GlobalNgram.UnigramCount, key);
  if (kind == 2) return FindNgramIn(GlobalNgram.Bigrams.data(), GlobalNgram.BigramCount, key);
  NgramFailure("Err vartok: undefined NGRAM kind\n");
}

double GetProbOfUnigram(const std::string& w) {
  if (const NgramRecord* record = SearchInNgramArray(1, w.c_str())) return record->prob;
  std::fprintf(stderr, "Err vartok: Unigram probability not found (unknown word %s ?)\n!!",
               w.c_str());
  return kNgramNotFound;
}

double GetBkfRateOfUnigram(const std::string& w) {
  if (const NgramRecord* record = SearchInNgramArray(1, w.c_str())) return record->backoff;
  NgramFailure("Err vartok: Unigram BKf rate not found (unknown word " + w + " ?)\n!!");
}

double GetProbOfBigram(const std::string& w1, const std::string& w2) {
  // The key joins both words with an underscore, so a and b are looked up as a_b.
  std::string key = w1 + "_" + w2;
  if (const NgramRecord* record = SearchInNgramArray(2, key.c_str())) return record->prob;
  double p = GetProbOfUnigram(w2);
  // The marker must be caught before the multiplication, which would hide it in an
  // ordinary-looking sum.
  if (p == kNgramNotFound) {
    NgramFailure("Err vartok: backoff bigram probability not found (unknown word (" + w1 + "," +
                 w2 + ") ?)\n!!");
  }
  // In logs the product is a sum: P(w2) of -1.2 and a backoff weight of -0.3 give -1.5.
  return MultProbs(p, GetBkfRateOfUnigram(w1));
}

double GetNgramProbFor(int t1, int t2) {
  if (!NgramsAnswer()) return 0.0;
  return GetProbOfBigram(NgramWordOf(t1), NgramWordOf(t2));
}

double GetNgramRatioFor(int t1, int t2) {
  if (!NgramsAnswer()) return 0.0;
  std::string w2 = NgramWordOf(t2);
  // Dividing subtracts logs: -0.4 over -0.9 gives 0.5, so a ratio, unlike a probability, may be
  // positive.
  return Ratio(GetProbOfBigram(NgramWordOf(t1), w2), w2);
}

double GetStartProbOf(int t) {
  if (!NgramsAnswer()) return 0.0;
  return GetProbOfBigram(kSentenceMarker, NgramWordOf(t));
}

double GetEndProbOf(int t) {
  if (!NgramsAnswer()) return 0.0;
  return GetProbOfBigram(NgramWordOf(t), kSentenceMarker);
}

double GetStartRatioOf(int t) {
  if (!NgramsAnswer()) return 0.0;
  std::string w = NgramWordOf(t);
  return Ratio(GetProbOfBigram(kSentenceMarker, w), w);
}

double GetEndRatioOf(int t) {
  if (!NgramsAnswer()) return 0.0;
  return Ratio(GetProbOfBigram(NgramWordOf(t), kSentenceMarker), kSentenceMarker);
}

int NgramProbUseCondition(int side) { return core._ngram_is_used == 1 && side == 2 ? 1 : 0; }

double NgramProbOfComb(const DFPtr* left, const DFPtr* right, int side) {
  if (!NgramProbUseCondition(side)) return ZERO_PROB;
  return MultProbs(right->Ngram, GetNgramProbFor(left->RightTerm, right->LeftTerm));
}

double NgramProbFuncForRight(const DFPtr* left, const DFPtr* right, int side) {
  // Checking here as well returns ZERO_PROB itself, not that value multiplied by the left record's
  // probability.
  if (!NgramProbUseCondition(side)) return ZERO_PROB;
  // The right record's probability is already inside NgramProbOfComb: -0.5 for the left, -1.0 for
  // the right and -0.4 for the joining bigram give -1.9.
  return MultProbs(left->Ngram, NgramProbOfComb(left, right, side));
}

}  // namespace vartok
