// ChartParse: the bottom-up chart parser over the active grammar.
//
// PARSE fills the table entry by entry in table order (MapOnTableEntries: start n-1 down
// to 0, ends upwards), so that when entry (i, j) is built every entry inside it and
// every entry starting at j are complete.  For each span it:
//   1. (length 1) enters one lexical item per terminal rule of the word's terminal,
//      linked to the word record;
//   2. (Complete, length 2 and more) for every split k combines each item of (i, k)
//      waiting for C with the ended items of (k, j) whose left side is C: one ended item
//      A -> B C * per rule, with one added-by cell per split (Chart.h);
//   3. (Complete) closes the span under the unary rules and starts the binary rules:
//      nonterminals are taken in the order of the unary rules' components
//      (GrammarBinding.h), so that every item with left side B is known before the
//      items built on B are made; each unary rule A -> B gives one item whose children
//      are all the ended B items of the span, and each binary rule A -> B C gives one
//      item at dot 2 over the span, but only when some ended C item starts at j (an item
//      that could never be completed is not made).
// Levels: lexical and ended binary items have level 0; an item built inside the span
// lies one level above its highest child (UpdateLevel).
// Unary cycles (A -> B, B -> A, or A -> A) terminate: inside a cyclic component a child
// is not added to an item it was itself built from, so no item is its own descendant;
// a derivation never runs through the same item twice in one span.
// Epsilon rules are not used: spans are never empty, and in grammars written from
// subtrees an epsilon rule stands for a substitution site, which has no span of its own.
#pragma once

#include <functional>

#include "DuoIntegers.h"
#include "chart/Chart.h"

namespace vartok {

// The filled chart of the current input (core.S, n words, terminal codes `tags`).  The
// table is created when *table is null.  A lexical entry that the table already holds
// (filled with InitLexicalEntry and narrowed by bigram tagging, bigram_Pruning.h) is
// taken as it is.  n < 1 ends the run with code 4 (EXIT).
ChartTable* PARSE(ChartTable** table, int* tags, int n, Duo* counters);
// Builds entry (i, j) (steps 2 and 3 above) from the entries inside it and the entries
// starting at j, which must be complete: call it in table order (MapOnTableEntries), as
// PARSE does.  Items already in the entry are kept and built on.
void Complete(ChartTable* table, int i, int j, Duo* counters);
// The same with a hook between steps 2 and 3: `after_combine(entry)` sees the entry with
// its ended binary items complete and may mark some of them freed (state kFreedItem);
// the entry is then rebuilt without them before the unary rules and the binary rules'
// first stages are built on what is left (a beam inside the chart).
using CombineHook = std::function<bool(Entry* entry)>;  // true: items were freed
void Complete(ChartTable* table, int i, int j, Duo* counters, const CombineHook& after_combine);
// Step 1 for word i (its record and terminal code).
void InitLexicalEntry(ChartTable* table, int i, Word* word, int tag);

// Size of a filled chart.
struct ChartSize {
  long items = 0;
  long ended = 0;
  long cells = 0;  // added-by cells of the items with lists of their own
};
ChartSize SizeOfChart(ChartTable* table, int n);

}  // namespace vartok
