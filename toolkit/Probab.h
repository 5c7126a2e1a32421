// Probab: how the toolkit represents and combines probabilities.
//
// A probability p is held as log10 p in a double; probability 1 is 0.0.  Probability 0
// is the zero value ZERO_PROB, the double with the bit pattern 0x8010000000000000
// (-2.2250738585072014e-308).  Every operation recognises it by exact equality and never
// hands it to log10 or POWER; records with a probability slot start with it.
// All products, sums, quotients and maxima of probabilities go through these operations.
#pragma once

#include <bit>
#include <cstdint>

#include "vartok.h"

namespace vartok {

inline constexpr double ZERO_PROB = std::bit_cast<double>(UINT64_C(0x8010000000000000));

// 10 raised to a log10 value (the chart core's POWER), and log10 of a linear value.
double POWER(double x);
double Trans_2_log10(double x);

// Z when a or b is Z; b when a is 0.0; a when b is 0.0; else a + b.
double MultProbs(double a, double b);
// b when a is Z; a when b is Z; else log10(10^a + 10^b).
double SumProbs(double a, double b);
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
int IsZeroProb(double a);
// 1 when a and b are equal after rounding each to single precision.
int EQUAL_Probs(double a, double b);
void IsTooSmall();

}  // namespace vartok
