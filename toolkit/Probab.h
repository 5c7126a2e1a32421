// Probab: how the toolkit represents and combines probabilities.
//
// A probability p is held as log10 p in a double; probability 1 is 0.0.  Probability 0
// is the zero value ZERO_PROB, the double with the bit pattern 0x8010000000000000
// (-2.2250738585072014e-308).  Every operation recognises it by exact equality and never
// hands it to log10 or POWER; records with a probability slot start with it.
// All products, sums, quotients and maxima of probabilities go through these operations.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "vartok.h"

namespace vartok {

inline constexpr double ZERO_PROB = std::bit_cast<double>(UINT64_C(0x8010000000000000));

// 10 raised to a log10 value (the chart core's POWER), and log10 of a linear value.
double POWER(double x);
double Trans_2_log10(double x);

inline int IsZeroProb(double a) {
  return a == ZERO_PROB ? 1 : 0;
}
// Z when a or b is Z; b when a is 0.0; a when b is 0.0; else a + b.
inline double MultProbs(double a, double b) {
  if (IsZeroProb(a) || IsZeroProb(b)) return ZERO_PROB;
  if (a == 0.0) return b;
  if (b == 0.0) return a;
  return a + b;
}
// b when a is Z; a when b is Z; else log10(10^a + 10^b), taken relative to the larger
// term, so that probabilities far below the smallest double (long sentences reach 1e-400
// and less) keep their value instead of underflowing to log10(0).
inline double SumProbs(double a, double b) {
  if (IsZeroProb(a)) return b;
  if (IsZeroProb(b)) return a;
  double hi = a > b ? a : b;
  double d = (a > b ? b : a) - hi;
  // A term 20 orders of magnitude below the other cannot move a sum of magnitude 0.001 or
  // more: it is below half a unit in the last place.
  if (d < -20.0 && (hi < -1e-3 || hi > 1e-3)) return hi;
  // exp rather than pow, at half the cost: rounding its argument costs the small term at
  // most |d| ln 10 units in its last place, far below one unit of the sum (d > -20
  // unless the sum lies within 0.001 of probability 1).
  constexpr double kLn10 = 2.302585092994045684;
  return hi + std::log1p(std::exp(d * kLn10)) / kLn10;
}
// Z when both are Z; a when only b is Z; else log10(10^a - 10^b).  a = Z alone, or
// 10^a < 10^b, ends the process.  A difference of exactly zero gives Z.
double SubtractProbs(double a, double b);
// a when b is 0.0; Z when a is Z; else a - b.  b = Z (otherwise) ends the process.
double DevideProbs(double a, double b);
// The larger value; flag 1 when a is returned, 0 when b is.  Z is below everything;
// when both are Z the result is a (flag 1); on a tie of other values it is b (flag 0).
double MaxProbs(double a, double b, int* flag);
// a when n is 0; Z when a is Z; else a / n.  Negative n ends the process.
double NthRootOf(double a, int16_t n);
// 1 when a and b are equal after rounding each to single precision.
int EQUAL_Probs(double a, double b);
void IsTooSmall();

// ---- Stored probabilities of the active grammar and the input.
struct NodeRecord;
struct Item;
struct DFPtr;
struct NodeList;

// The subtree's probability TheProbOf[subtree code] for a root node (own code 1), else
// 0.0 (a node inside a subtree adds nothing to a product).  A subtree code beyond the
// probability array has no probability: ZERO_PROB.
double ProbOf(const NodeRecord* node);
// ProbOf of node `index` of class 1 (roots) or 2 (others) of the rule's applications.
double Prob_From_R(int rule, int kind, int index, int node_class);
// 0.0 for a binary item at dot 2; otherwise ProbOf of the node the forest record stands
// for (its node index in the class) among the item's rule applications.
double CodeProbability(const Item* item, const DFPtr* record, int node_class);
// The SumProbs fold of the list's values (a root TheProbOf[its code], other nodes 0.0);
// ZERO_PROB for an empty or absent list.
double SumRsProbs(const NodeList* list);
// The lexical log probability of a lexical item's word (0.0 without a word record).  An
// item of another kind ends the process: "Err: Only terminal rule may have lexical
// probability\n" on standard error.
double ProbOfWord(const Item* item);
// 0.0 unless core.TakeProbOfTrans is 1; then ProbOfWord (a non-lexical item is printed
// with PItem before the failure).
double ProbOfWordOrOne(const Item* item);

}  // namespace vartok
