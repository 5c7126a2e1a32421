/*
 * Carries out the log10 arithmetic that is not inline and looks up the stored probabilities of
 * grammar nodes and words. The node lookups all end in ProbOf, which gives 0.0, the log of 1, for
 * nodes that are not roots, so a product counts each subtree once. Impossible requests end the
 * process through Fatal.
 */
#include "Probab.h"

#include <cmath>

#include "CodeType.h"
#include "DerivForest.h"
#include "Primitives.h"
#include "R_Apps.h"

namespace vartok {

// Differences are taken relative to the larger term, as sums are (Probab.h).

double POWER(double x) {
  return std::pow(10.0, x);
}

double Trans_2_log10(double x) {
  return std::log10(x);
}

double SubtractProbs(double a, double b) {
  if (IsZeroProb(a) && IsZeroProb(b)) return ZERO_PROB;
  if (IsZeroProb(b)) return a;
  if (IsZeroProb(a)) {
    Fatal(stderr, "1Err: subtraction of probs is weird (%e  %e) log probs\n", a, b);
  }
  // This comparison needs the zero tests above: as a number ZERO_PROB lies just below 0.0 and
  // would rank above -1.
  if (b > a) {
    Fatal(stderr, "Err: subtraction of probs leads to negative %e  %e\n", POWER(a), POWER(b));
  }
  // Equal terms must leave here, since log1p(-1) below would be minus infinity.
  if (a == b) return ZERO_PROB;
  // log10(1 - 10^(b-a)) computed without cancellation for b close to a.
  return a + std::log1p(-POWER(b - a)) / std::log(10.0);
}

double DevideProbs(double a, double b) {
  if (b == 0.0) return a;
  if (IsZeroProb(a)) return ZERO_PROB;
  if (IsZeroProb(b)) Fatal(TraceOut(), "Err: deviding by zero\n");
  return a - b;
}

double MaxProbs(double a, double b, int* flag) {
  int which;
  if (IsZeroProb(b)) {
    which = 1;
  } else if (IsZeroProb(a)) {
    which = 0;
  } else {
    // Plain comparison works only once neither side is zero; a tie picks b.
    which = a > b ? 1 : 0;
  }
  if (flag) *flag = which;
  return which ? a : b;
}

double NthRootOf(double a, int16_t n) {
  if (n == 0) return a;
  if (IsZeroProb(a)) return ZERO_PROB;
  if (n < 0) Fatal(stderr, "Err: in NthRootOf\n");
  // The n-th root divides the log: -6 with n = 3 gives -2, so 1e-6 becomes 1e-2.
  return a / n;
}

int EQUAL_Probs(double a, double b) {
  return static_cast<float>(a) == static_cast<float>(b) ? 1 : 0;
}

void IsTooSmall() {}

double ProbOf(const NodeRecord* node) {
  if (!node || !IsRoot(node)) return 0.0;
  if (!grammar.TheProbOf || node->subtree < 0 || node->subtree >= grammar.TheProbOfSize) {
    return ZERO_PROB;
  }
  return grammar.TheProbOf[node->subtree];
}

double Prob_From_R(int rule, int kind, int index, int node_class) {
  return ProbOf(NodePtrOf(index, R_AppsOf(rule, kind), node_class));
}

double CodeProbability(const Item* item, const DFPtr* record, int node_class) {
  if (item->kind == kBinaryRule && item->dot == 2) return 0.0;
  return ProbOf(
      NodePtrOf(record ? record->NodeIndex : -1, R_AppsOf(item->RuleNum, item->kind), node_class));
}

double SumRsProbs(const NodeList* list) {
  // ZERO_PROB is the neutral start for SumProbs; 0.0 would add a probability of 1.
  double sum = ZERO_PROB;
  if (!list || !list->nodes) return sum;
  for (int k = 0; k < list->count; ++k) sum = SumProbs(sum, ProbOf(&list->nodes[k]));
  return sum;
}

namespace {
[[noreturn]] void NotLexical() {
  Fatal(stderr, "Err: Only terminal rule may have lexical probability\n");
}
}  // namespace

double ProbOfWord(const Item* item) {
  if (item->kind != kTermRule) NotLexical();
  return item->word ? item->word->LexProb : 0.0;
}

double ProbOfWordOrOne(const Item* item) {
  // With the switch off the item's kind is not checked at all.
  if (core.TakeProbOfTrans != 1) return 0.0;
  if (item->kind != kTermRule) {
    PItem(item);
    NotLexical();
  }
  return ProbOfWord(item);
}

}  // namespace vartok
