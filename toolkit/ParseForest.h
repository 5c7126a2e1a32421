// ParseForest: the complete parses in a filled chart.  The parse-forest record holds the
// start items (the ended items of entry (0, n) whose left side is the start symbol, in
// entry order) and three further lists released with it.  GenParF marks every item from
// which a start item was built, directly or through other items, valid (state 1).
//
// This is the part the chart core's counting needs; the chunk functions of two-grammar
// parsing are not here yet.
#pragma once

#include <functional>

#include "chart/Chart.h"

namespace vartok {

struct ParForest {
  PList StartItems;
  PList Second;
  PList Third;
  PList Fourth;
};

void CrParF();  // nothing to prepare
ParForest* InitParF();
// Start items of the chart (cells from the heap, released by FreeParForest).
PList StartItemsList(ChartTable* table, int n);
// A record of the start items; when there are any, every item reachable from them
// through the added-by lists is marked valid.
ParForest* GenParF(ChartTable* table, int n);
// Marks the items of the list (start items), and everything they were built from, valid.
void MarkPF(PList list);
void FreeParForest(ParForest* forest);
int ParForestEmpty(const ParForest* forest);  // 1 for null or no start items
// fn(item) on each element of the first (which 0) or second (which 1) list.
void ParForestMap(const ParForest* forest, int which, const std::function<void(Item*)>& fn);

}  // namespace vartok
