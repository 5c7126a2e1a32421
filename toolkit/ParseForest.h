// ParseForest: the complete parses in a filled chart.  The parse-forest record holds the
// start items (the ended items of entry (0, n) whose left side is the start symbol, in
// entry order) and three further lists released with it.  GenParF marks every item from
// which a start item was built, directly or through other items, valid (state 1).
//
// Chunks (two-grammar parsing, ExtractChunks.h): GenChunks collects the start-symbol items
// of every entry, longer spans first, and marks what each was built from; a start item
// already marked lies inside an earlier chunk and is not one of its own.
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
// Marking variants over the same lists: LeftSpineOnly descends through the earlier items
// of the added-by cells only (not the child lists); Down is MarkPF (items and children in
// one pass); OLD also keeps, per item, the smallest depth below the list at which it was
// reached (Item::spare; the list's items are depth 0); ChValid marks the items of the
// list alone.
void MarkPFLeftSpineOnly(PList list);
void MarkPFDown(PList list);
void MarkPFOLD(PList list);
void MarkPFChValid(PList list);
// All ended start-symbol items of every entry, each pushed in front.
PList AllStartItems(ChartTable* table, int n);
// Chunk records (above) over the whole chart or over the entries inside (i, j);
// LeftSpineOnly marks with MarkPFLeftSpineOnly; BetweenIJII collects without marking.
ParForest* GenChunks(ChartTable* table, int n);
ParForest* GenChunksLeftSpineOnly(ChartTable* table, int n);
ParForest* GenChunksBetweenIJ(ChartTable* table, int i, int j);
ParForest* GenChunksBetweenIJII(ChartTable* table, int i, int j);
void FreeParForest(ParForest* forest);
int ParForestEmpty(const ParForest* forest);  // 1 for null or no start items
// fn(item) on each element of the first (which 0) or second (which 1) list.
void ParForestMap(const ParForest* forest, int which, const std::function<void(Item*)>& fn);

// Printers (trace output).  ShowParF: "\nThe Parse Forest is\n", "Starts\n", the start
// items, "\n-----\n", "Ends\n", the second list's items, "\n".  VoidPrnt: "Level L\n",
// the item, "Its decendent is\n" and the items of its added-by cells below it (depth
// first, each once).  VDownPrnt: the item and, after "-----------\n", "Its decendent is\n"
// and each child; VUpPrnt: "-----------\n", "Its parent is\n" and the parent, then the
// item.  PrntLst: the items of a list; PrntTD: every valid item of the chart, shorter
// spans first; sameadd: 1 when two items have the same span.
void ShowParF(const ParForest* forest);
void VoidPrnt(const Item* item);
void VDownPrnt(const Item* item);
void VUpPrnt(const Item* parent, const Item* item);
void PrntLst(PList list);
void PrntTD(ChartTable* table, int n);
int sameadd(const Item* a, const Item* b);

}  // namespace vartok
