// DerivForest: the records of an item's derivation forest.  Only the records are here;
// building the forest (the derivation-forest modules) comes later.
//
// ICPtr, the forest of one item: one forest record (DFPtr) per node of the item's rule
// (its rule applications, R_Apps.h) that can stand over the item's span, roots and other
// nodes apart.  The position maps give, for a node index of the rule, the index of its
// record (-1 when the node was dropped); the valid flags mark the records that take part.
// DFPtr, one node over one item: the best children of its most probable derivation, the
// probabilities (log10, ZERO_PROB until set), its node index and class, and the terminals
// at the edges of its span.
#pragma once

#include <cstdint>

#include "Primitives.h"
#include "chart/Chart.h"

namespace vartok {

struct DFPtr {
  DFPtr* BestLeft;  // left (or only) child of the most probable derivation
  DFPtr* BestRight;
  Item* Owner;
  PList Children;     // every child record combined into this one (when kept)
  double prob[2];     // slots of the disambiguation
  double MPD;         // most probable derivation of this node
  double Inside;      // sum over its derivations
  double Ngram;       // n-gram probability of its words
  int32_t NodeIndex;  // within its class
  int8_t NodeClass;   // 1 root, 2 other
  int8_t OpenCode;    // the node's open-children code
  int8_t TermsKnown;  // the two terminals below are known
  int32_t LeftTerm;   // leftmost terminal code of the span, -1 unknown
  int32_t RightTerm;  // rightmost terminal code, -1 unknown
};

struct ICPtr {
  int* RootPos;  // node index -> record index, -1 dropped
  int* OtherPos;
  int* RootValid;  // per record: 1 takes part
  int* OtherValid;
  DFPtr* Roots;  // the records
  DFPtr* Others;
  int RootsNum;
  int OthersNum;
};

}  // namespace vartok
