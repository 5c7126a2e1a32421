// ExtractChunks: parsing with two grammars in turn (double parsing).
//
// The first grammar (a coarse one, e.g. the treebank PCFG) parses the sentence; its
// complete parses fix which spans are settled (chunks), their items are translated into
// the second grammar's rule numbers (G12G2.h), and the second grammar (the DOP grammar)
// then parses only the spans that are still open and builds the derivation forest entry
// by entry (CompDFEntrySemiI, DERFOREST.h).  The chunks are the complete start-symbol
// items over the whole input, so every entry is closed and the second grammar rebuilds
// forests only over the translated items: what it saves is every item that the first
// grammar's parses do not use, and every item that the first grammar's pruning drops.
//
// Pruning of the first grammar (ours): after the first grammar's forest, the outside pass
// of InsideOutside.h gives every ended item its posterior probability (recall rate); an
// ended item whose posterior lies more than FirstGrammarBeam (log10 units) below 1 is
// dropped, and so is every item left without a derivation (a dot-2 item without kept
// first child, an ended binary item without a kept (earlier, second child) pair, a
// unary item without kept child).  Translation walks only kept items, so the second
// grammar never sees a dropped one.  kUnboundedBeam (the default) drops nothing.
//
// The chart beam of the first grammar (ours): with FirstGrammarChartBeam below
// kUnboundedBeam and a first grammar of single productions, PRE_PARSE fills the chart
// scoring every item by its best derivation and, once a span's binary items are combined,
// drops those whose score times their label's prior lies more than the beam below the
// span's best (ExtractChunks.cpp tells how); a sentence left without parse is parsed again
// without the beam.
//
// Grammars and their code files.  Grammar k's codes and child-place files are the files
// that its binding (chart/GrammarBinding.h) mapped when the grammar was bound; there are
// no separate stream handles.  UseGrammar(k) binds grammar k through the loader that the
// program installed (SetGrammarLoader) when it is not bound yet, so a model's second
// grammar is loaded only when a sentence reaches it: a sentence that the first grammar
// cannot parse ends with code 6 without loading it.  A code file that cannot be opened is
// BindGrammar's "Can't open %s\n" (standard output, status 1).
//
// PARSE_AGAIN visits the lexical entries first (their forests), then every entry in table
// order; an open word's entry is completed there (its unary closure and first-child
// stages need the entries that start after it, ChartParse.h), longer open entries are
// completed with the active grammar before their forest is built.
//
// Entry states (SetsHashed.h): 2 created, 1 open (parsed with the active grammar), 0
// closed (settled by the first grammar; only its forest is built).  Item states: after
// the first grammar's marking 1; a closed entry's items go to 0, a translated item is 1
// again, and ResetTable frees every item that is not 1.
//
// Standard error: "Parsing with the first grammar...      ", "built parse-forest\n",
// "(G1 -> G2...", "finished)\n", "Parsing with the second grammar...     ", per entry
// "<%d" (end, at start 0) and ">" (at the end n), six blanks, "Finished\n".
// Failures (standard error, status 1): "Err: GNum is not 1 or 2 in Init\n", "Err: Create
// the CKY table first !!\n", "Err: Assuming double-parsing here !!\n", "Err: impossible
// (InitTermEntries) %d %d \n", "Err: PARSE_AGAIN: not possible value (ParsingMethod !=
// _BOTH_G)\n", "Err: a NULL rule found\n", "Err: item is null in ExtractChunks\n", "Err in
// translation in TransChnksOfI\n".  Exit codes (EXIT): 3 an unknown word in a word
// sequence, 4 empty input, 6 "Empty-forest from first grammar\n".
#pragma once

#include <functional>

#include "DuoIntegers.h"
#include "ParseForest.h"
#include "chart/Chart.h"

namespace vartok {

// 1: the items' probability slots survive ResetTable (initially 0).
extern int _Preserve_Probs_From_First;
// Beam of the first grammar's pruning (above), log10 units; initially kUnboundedBeam.
extern double FirstGrammarBeam;
// Beam of the first grammar's chart, log10 units; initially kUnboundedBeam.
extern double FirstGrammarChartBeam;

// Binds grammar `number` (1 or 2) when UseGrammar finds it unbound; null: none.
using GrammarLoader = std::function<void(int number)>;
void SetGrammarLoader(GrammarLoader loader);

// Grammar k (1 or 2) bound when needed and made active, its per-grammar tables set up.
void UseGrammar(int k);
void InitGrammarNumE(int k);  // makes a bound grammar active (UseInternGrammar)
int SetRedDerF(int value);    // sets core.RedDerForest, returns the previous value
// Releases the chart core's buffers and zeroes the counter pair (the mapped files stay
// with the binding); CloseExternGrammar without the counters.
void CloseGrammar(Duo* counters);
void CloseExternGrammar();

// The whole two-grammar parse of the current input (core.S, n words).  *table gets the
// chart, *tags the second grammar's tags (malloc'd; the caller frees them), *forest the
// parse forest of the second grammar (null when _ShowChunks stopped after the listing).
ChartTable* Double_PARSE(ChartTable** table, Word* sentence, int** tags, int n, ParForest** forest,
                         Duo* counters);
// The first-grammar half on the chart *table (created by the caller): the chunks.
PList PRE_PARSE(ChartTable** table, int* tags, int n, Duo* counters);
// The second-grammar half; returns the table.
ChartTable* PARSE_AGAIN(ChartTable* table, int* tags, int n, Duo* counters);
// One entry of PARSE_AGAIN: Complete (when `complete`), then its forest.
void SupplementEntry(ChartTable* table, int i, int j, Duo* counters, int complete);
void Do_Interleaved_Sknd(ChartTable* table, int i, int j, Duo* counters);  // the forest
int StateOfEntry(ChartTable* table, int i, int j);                         // 2 for a missing entry
void SetEntryState(ChartTable* table, int i, int j, int state);  // creates a missing entry

// Chunks.
PList GetChunksOfTHETABLE(ChartTable* table, int n);    // start items over (0, n) with roots
PList GetRsChunksOfI(ChartTable* table, int i, int n);  // chunks starting at i
void PruneFirstGrammar(ChartTable* table, PList start_items, int n);
void CLOSED_Between(ChartTable* table, int i, int j);  // (i, j) and every entry inside
void TransferChunks(ChartTable* table, PList chunks);
void MarkWholeChunks(ChartTable* table, PList chunks);  // TransferChunks, then translation
void TransInternOfChunks(PList chunks);
void TransChnksOfI(Item* item);
// Frees the items that are not 1, clears the others (forest, flags, parse count, best
// children, probabilities unless _Preserve_Probs_From_First) and rebuilds their added-by
// lists over surviving items only; every entry is compacted under grammar 2 and keeps
// its state.
void ResetTable(ChartTable* table, int n);

// "The recognized chunks are :\n" and each chunk of b (a when which is 1) with PChItem,
// printed under the first grammar's rule numbers, then a newline (trace output).
void ShowParseSp(int which, PList a, PList b);
void PChItem(const Item* item);
// "tree(sentence,[]).\n" or "tree(wordgraph,[]).\n" on the trace output; status 1.
[[noreturn]] void SenOrWG();
int IsSenAndCovered(int i, int j, int n);

// Module state back to its start (settings, loader).
void ResetExtractChunks();

}  // namespace vartok
