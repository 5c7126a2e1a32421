// NgramProbModule: word bigram probabilities with backoff to unigrams, from the tables of
// TheNgramModule (GlobalNgram), for the derivation forest (which blends them into the
// score of a forest record when core._ngram_is_used is 1) and for the start and end
// probabilities of an input.
//
// All results are log10 probabilities (Probab.h).  Terminal codes (t, t1, t2) stand for
// their words: TName without one final "_" ("dog_" is "dog", "a__" is "a_").
//
// The six operations on terminal codes answer 0.0 (probability 1) while
// core._ngram_is_used is 0; on their first use they initialize the tables
// (initialize_ngrams) unless tables were installed; they answer 0.0 while no tables are
// installed (ThereAreNgrams 0), so that forest scores stay as they are.
//
// Backoff (GetProbOfBigram): a bigram w1 w2 of the table gives its probability; any other
// gives P(w2) times the backoff weight of w1.
//
// Failures (standard error): a word without unigram is reported ("Err vartok: Unigram
// probability not found (unknown word %s ?)\n!!") and answered with the marker 1000.0;
// a context without unigram (no backoff weight), a backoff to a word without unigram and
// a table kind other than 1 or 2 end the run with status 1 after printing DEBUGITEM.
#pragma once

#include <string>

#include "TheNgramModule.h"

namespace vartok {

struct DFPtr;

// The not-found marker of unigram lookups (no log probability is positive).
inline constexpr double kNgramNotFound = 1000.0;

// The n-gram word of a terminal code: its TName with one final "_" removed.
std::string NgramWordOf(int terminal);

double GetNgramProbFor(int t1, int t2);   // P(w2 | w1)
double GetNgramRatioFor(int t1, int t2);  // P(w2 | w1) / P(w2)
double GetStartProbOf(int t);             // P(w | SMARKER)
double GetEndProbOf(int t);               // P(SMARKER | w)
double GetStartRatioOf(int t);            // P(w | SMARKER) / P(w)
double GetEndRatioOf(int t);              // P(SMARKER | w) / P(SMARKER)

double GetProbOfBigram(const std::string& w1, const std::string& w2);
double GetProbOfUnigram(const std::string& w);  // kNgramNotFound (reported) when absent
double GetBkfRateOfUnigram(const std::string& w);

// Binary search of a sorted array; null when absent.
const NgramRecord* FindNgramIn(const NgramRecord* array, int count, const char* key);
// In GlobalNgram's unigrams (kind 1) or bigrams (kind 2); another kind ends the run.
const NgramRecord* SearchInNgramArray(int kind, const char* key);

// 1 when core._ngram_is_used is 1 and side is 2.
int NgramProbUseCondition(int side);
// Side 2 with n-grams in use: the right record's n-gram probability times
// P(right's leftmost word | left's rightmost word); otherwise ZERO_PROB.
double NgramProbOfComb(const DFPtr* left, const DFPtr* right, int side);
// The same, also times the left record's n-gram probability.
double NgramProbFuncForRight(const DFPtr* left, const DFPtr* right, int side);

}  // namespace vartok
