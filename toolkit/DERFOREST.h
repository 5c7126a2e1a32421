// DERFOREST: building the derivation forests of a filled chart.
//
// Every ended item (and every binary item at dot 2, the first-child stage) gets one forest
// record per node of its rule (DerivForest.h) with, for that node, the most probable
// derivation below it (MPD, with back pointers to the best child records) and the sum
// over all its derivations (inside), both log10 (Probab.h).
//
// Order: entries by span length, items of an entry by level (children first).  An item
// combines its records with its children's (MultItems): a side that is a substitution
// site takes every valid root record of the child item, another side the one child node
// that the child-place file names.  An ended binary item combines, per added-by cell, a
// copy of its first-child stage with the second children (MulAll) and merges the
// products into its own records (Update1By2).  Finally every record is multiplied by its
// node's probability (RedToValids_Mult: the subtree's for a root, 1 otherwise).
//
// Speed.  With ForestFastPath set (the default) an item's forest holds no records but
// one inside, MPD and outside value per shape of its rule (ForestShapes.h): all records
// whose fragment below the node is the same share them, a root record adds its
// subtree's probability, and a substitution site takes the child item's root sum, once
// per child item (and once per shared list of second children).  The results are those
// of the literal combination of every pair of records (MultDFPtrs, MulAll, Update1By2),
// which ForestFastPath 0 runs (tests compare both with a brute force); RecordInside and
// RecordMPD read a record's values from either form.  N-gram interpolation, word-graph
// blending, whole child lists and subtree activity always run the literal form.
#pragma once

#include "DerivForest.h"
#include "DuoIntegers.h"
#include "SetsHashed.h"
#include "chart/Chart.h"

namespace vartok {

// 1: substitution sites are combined through per-child sums and maxima.
extern int ForestFastPath;

// The whole chart, lengths 1..n (nothing when core.Interleaved or Semi_Interleaved is
// set): "Constructing the derivation-space ..." and "(k)" after each length on
// standard error.
void CompDFTable(ChartTable* table, int n, Duo* counters);
// The items of one entry, lower levels first.
void CompDFEntry(Entry** cell, Duo* counters);
// During parsing (core.Semi_Interleaved and _DisambiguateB): the ended items that are
// not unary (ended 1, unary 0), the unary ones (ended 1, unary 1) or the items that are
// not ended (ended 0, unary 0) of entry (i, j).  ended 0 with unary 1: "Err: unaries
// are always ended (CompDFEntrySemiI)\n", status 1.
void CompDFEntrySemiI(ChartTable* table, int i, int j, Duo* counters, int ended_pass,
                      int unary_pass, int prune);
// One item's forest; new_flag 1 makes it from the rule's applications first.
void CompItem(Item* item, int new_flag, Duo* counters);

// Lexical items: the forest from the rule's applications, every record's MPD and inside
// the word's probability times the node's (blended with _Lambda_WG under
// _WORDGRAPH_PROBS_METHOD); valid when its subtree is active.
ICPtr* GetICPOfItem(Item* item);
void InitInternOfICP(Item* item, ICPtr* forest);
void InitValuesICP(Item* item, ICPtr* forest);

// Combines the records of `target` (the forest of `item`, or a copy of it) with the child
// item on `side`; adds the numbers of newly valid root and other records to *counters.
void MultItems(Item* item, ICPtr* target, Item* child, int side, Duo* counters);
void MultICPs(Item* item, ICPtr* target, Item* child, int side, Duo* counters);
// One pair of records: 1 when IsViable accepted it (the target then takes part).
int MultDFPtrs(DFPtr* target, DFPtr* child, int side, const NodeRecord* target_node,
               const NodeRecord* child_node);
// The first-child stage `earlier` (dot 2) combined with the second children: a copy of
// its forest (probabilities reset, all invalid) for owner `item`.
ICPtr* MulAll(Item* item, Item* earlier, PList children, Duo* counters);
// Merges the copy's products into the item's records of class `node_class`.
void Update1By2(Item* item, ICPtr* copy, int node_class, Item* earlier);
// Node probabilities in, and with reduction the arrays rebuilt to the valid records.
void RedToValids_Mult(Item* item, Duo* counters);
// With core._APPLY_PRUNE: records whose MPD is the zero value become invalid; the counts
// are lowered.
void MarkZerosUnValid(ICPtr* forest, int* roots, int* others);

// The sum of the root insides of the items of a list of second children (the fold of a
// substitution site over the whole list), computed once per list and sentence.
double RootInsideOfList(PList list);

// The inside probability and the MPD of node `index` of class `node_class` (1 roots, 2
// others) of the item's rule over the item, in either form of the forest (the zero value
// when the node has no derivation there).
double RecordInside(const Item* item, int node_class, int index);
double RecordMPD(const Item* item, int node_class, int index);

// The unary order warning is given once per run; this makes it possible again.
void ResetDerForestState();

}  // namespace vartok
