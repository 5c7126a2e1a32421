// Chart: the chart parser core's records and their operations: input words, items, the
// chart table with its entries and its maps, the end of a parse run (EXIT) and the small
// services the toolkit calls (Negate, RemoveIfNULL, UpdateProb, MapSentenceWG_L).
//
// Positions run 0..n over an input of n words; a span (i, j) has i < j.  An item is a
// dotted rule over a span; an entry is the item set of one span (SetsHashed.h).  The
// table holds one entry cell per span.
//
// Memory: items, entries and everything hanging from them (hash tables, indexes,
// added-by cells, child lists) come from the chart arena (ChartArena.h) and live until
// the driver calls ReleaseChartMemory() after the sentence.  "Freeing" an item marks it
// freed (state kFreedItem) and drops its links; compaction leaves freed items out.
//
// Added-by lists (the record of how an item was built; SetsHashed.h has the operations):
// an array of cells, in order, each holding an item (elem) and a list of child items
// (data):
//   * lexical item: empty;
//   * unary item A -> B and binary item at dot 2 (A -> B * C): one cell per ended item
//     over the same span whose left side is B (the cell's elem; data null);
//   * binary item at dot 3 (A -> B C *) over (i, j): one cell per split k, splits
//     upwards, with elem = the item A -> B * C over (i, k) and data = the list (PList)
//     of the ended items over (k, j) whose left side is C.
// The cells are an array rather than a linked queue: a long sentence has millions of
// them, and every pass over the chart (counting, marking, the derivation forest) reads
// them in a row.  To keep the chart small they are also shared: the data list of a
// dot-3 cell is the per-left-side list of entry (k, j), and the unary and dot-2 items of
// one span whose first right-side symbol is B share one array (flag kSharedAddedBy).
// Code that changes an added-by list must go through AppendAddedBy, ItemAddedBy,
// ItemEAddedBy, ItemEDAddedBy, Disconnect or FreeAddedByOf, which copy a shared array
// before they change it; a child list reached through a cell is read-only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "Primitives.h"
#include "vartok.h"

namespace vartok {

// Rule kinds of the parser's tables.
inline constexpr int kUnaryRule = 1;
inline constexpr int kBinaryRule = 2;
inline constexpr int kTermRule = 3;
inline constexpr int kEpsRule = 4;

// One input word.  `text` is the terminal looked up in the grammar (the word as the tree
// converter makes it a terminal); `original` is the word as read.
struct Word {
  char* text;
  Word* next;
  double LexProb;  // lexical log10 probability: 0.0 (probability 1) unless UpdateProb
  int unknown;     // 1 when the word is not a terminal of the grammar
  int position;    // 0 .. n-1
  const char* original;
};

struct ICPtr;  // the derivation forest of an item (DerivForest.h)
struct Item;

struct AddedByCell {
  Item* elem;  // the child, or for an ended binary item the earlier item (at dot 2)
  PList data;  // ended binary item: its second children; otherwise null
};
struct AddedByList {
  AddedByCell* cells;
  uint32_t count;
  uint32_t cap;  // cells allocated (never written beyond count while shared)
  AddedByCell* begin() const { return cells; }
  AddedByCell* end() const { return cells + count; }
};

// Item states: 1 belongs to a complete parse (valid), 0 not (yet) marked, kFreedItem
// released.
inline constexpr int8_t kFreedItem = -1;

// Item flags.
inline constexpr uint8_t kPrunedHere = 1;
inline constexpr uint8_t kForwardFlag = 2;
inline constexpr uint8_t kDoneFlag = 4;
inline constexpr uint8_t kNotReached = 8;
inline constexpr uint8_t kSharedAddedBy = 16;  // the added-by cells are shared
inline constexpr uint8_t kCounted = 32;        // `count` holds the parse count
inline constexpr uint8_t kVisitMark = 64;      // work mark of the chart core

// A dotted rule over a span.  Dot: 1 before the first right-side symbol, 2 after it,
// 3 after the second.  Lexical and unary items have dot 2 (ended), binary items dot 2
// (waiting for their second symbol) or 3 (ended).
struct Item {
  int32_t RuleNum;    // rule number in the active grammar
  int32_t RuleNumG1;  // rule number in the first grammar, -1 when none
  uint16_t start;
  uint16_t end;
  int16_t level;  // within its entry: above every child in the same entry (0..19)
  int8_t kind;    // kUnaryRule .. kEpsRule
  int8_t dot;
  int8_t state;
  uint8_t flags;
  uint16_t spare;
  AddedByList AddedBy;  // how the item was built (see above); count 0 when empty
  Word* word;           // lexical items: the word record
  ICPtr* forest;        // derivation forest (DerivForest.h), null until built
  double prob[2];       // probability slots of the disambiguation, start at ZERO_PROB
  double count;         // parse count once kCounted is set
  PList BestChildren;   // best-children list of the disambiguation
};

// Items.  New items come from the chart arena, with state 0, level 0, probability slots
// at ZERO_PROB and RuleNumG1 = RuleNum when grammar 1 is active (else -1).
Item* NewItem(int rule, int kind, int dot, int start, int end);
int LHS_OfItem(const Item* item);   // nonterminal code of the left side
int RHS1_OfItem(const Item* item);  // first right-side code (-1 for lexical/epsilon)
int RHS2_OfItem(const Item* item);  // second right-side code (-1 unless binary)
int EndedItem(const Item* item);
int StartSymbolsItem(const Item* item);  // complete item of the start symbol
int EqItem(const Item* a, const Item* b);
int Same_Entry_Items(const Item* a, const Item* b);
Item* CpyItem(const Item* item);  // same fields, an unshared copy of the added-by list
void FreeItem(Item* item);        // marks the item freed, drops forest and added-by list
void FreeItemNotDF(Item* item);   // the same, keeping the forest link
void FreeDerForestOfItem(Item* item);
void FreeAddedByOf(Item* item);
// Appends a cell to the item's added-by list (copying a shared list first).
void AppendAddedBy(Item* item, Item* elem, PList data);
// The item's added-by list, unshared (copied when it was shared).
void UnshareAddedBy(Item* item);
// fn(rule number, dot, kind).
void AppToItem(const Item* item, const std::function<void(int, int, int)>& fn);
int GetTerminalOfItemIfAny(const Item* item);  // terminal code of a lexical item, else -1
// Part k of the item: 0 the left side's name, 1 the first right-side name (the word of a
// lexical item), 2 the second; "---" where the rule has none.
const char* PartOfItem(const Item* item, int k);
int NonEmptyDerForest(const ICPtr* forest);
int NonEmptyRootsDerForest(const ICPtr* forest);
// Item printers, one line each: "[i,j] <A -> B* C>" (PItem, on standard error, where
// error reports show the item they are about), with level, state and rule numbers
// (VPItem, standard error), under the first grammar's rule number (POldItem, standard
// error), on a given stream (fPItem).
void PItem(const Item* item);
void VPItem(const Item* item);
void POldItem(const Item* item);
void fPItem(FILE* stream, const Item* item);

// The chart table of an input of n words: one entry cell per span (i, j), i < j.
struct Entry;
struct ChartTable {
  int n;
  Entry** cells;  // (n + 1) * (n + 1), cell i * (n + 1) + j
  // Nonterminals that have an ended item starting at position p (bitset per position),
  // computed when first needed and recomputed after an entry starting at p changed.
  uint64_t* starts;
  uint8_t* starts_valid;
  int words_per_set;
  int starts_size;  // NonTSize the bitsets were made for (another grammar remakes them)
};

// Positions are 16-bit: the longest input a chart holds.
inline constexpr int kMaxSentenceLength = 65535;

ChartTable* CrTable(int n);  // n at most kMaxSentenceLength
void FreeTable(ChartTable* table, int n);
// Address of the cell of entry (i, j); callers read and replace the entry through it.
Entry** ENTRY_Of(ChartTable* table, int i, int j);
// A fresh empty entry in cell (i, j); flag 1 builds the fast indexes when
// USE_FAST_ARRAYS says so, 0 never.
Entry* NewEntry(ChartTable* table, int i, int j, int flag);
// The item added to entry (i, j) (created when absent).
void UpdateEntry(ChartTable* table, Item* item, int i, int j);
// Entry (i, j) rebuilt without freed items; flag as for NewEntry.
void CompactEntry(ChartTable* table, int i, int j, int flag);
// Frees every item whose state is not 1 (not in a complete parse once GenParF has
// marked the chart) and compacts every entry.  A valid item's added-by lists hold valid
// items only (marking walks whole lists), so nothing left points to a freed item.
void FreeUnvalidItems(ChartTable* table, int n);
// The entry starting at i has changed: the nonterminals starting there are recomputed.
void InvalidateStarts(ChartTable* table, int i);
// The nonterminals with an ended item over some span (i, m): a bitset by code.
const uint64_t* StartsAt(ChartTable* table, int i);
inline bool InStarts(const uint64_t* set, int nt) {
  return (set[nt >> 6] >> (nt & 63)) & 1;
}

// fn(i, j, cell) on every span: MapOnTableEntries visits each span after all shorter
// spans inside it (start n-1 down to 0, and for each start the ends upwards: the order
// PARSE fills the table in); RevMapOnTableEntries exactly in reverse.
using EntryFn = std::function<void(int, int, Entry**)>;
void MapOnTableEntries(ChartTable* table, int n, const EntryFn& fn);
void RevMapOnTableEntries(ChartTable* table, int n, const EntryFn& fn);
// The spans of one length, starts upwards.
void MapOnEntriesForSpan(ChartTable* table, int length, int n, const EntryFn& fn);
// The spans inside (i, j), (i, j) itself included, in table order.
void MapOnEntriesBetweenIJ(ChartTable* table, int i, int j, const EntryFn& fn);
// fn(a, b) for the same spans, without a table.
void MapBetweenIJ(int i, int j, const std::function<void(int, int)>& fn);
// The lexical entries (i, i+1) of the current table, i upwards.
void MapOnWGsSetOfEntries(const EntryFn& fn);

// The current input.  NewSentence makes a word list of the terminals (copied into the
// chart arena), sets core.S and core._sen_length; the list lives until
// ReleaseChartMemory().
Word* NewSentence(const char* const* terminals, const char* const* originals, int n);
int IsSentence();  // 1: the input is a word sequence (no word graphs here)
void UpdateProb(Word* word, double log_prob);
void MapSentenceWG_L(Word* sentence, const std::function<void(Word*)>& fn);

// Small services.
int Negate(int flag);            // 1 for 0, else 0
PList RemoveIfNULL(PList list);  // cells without element dropped (released with free)

// The end of a parse run with a code: 3 unknown word in a word sequence, 4 empty input,
// 6 no parse.  With a handler installed (the parse driver's), the handler is called and
// must not return (it throws ParseExit); without one the process exits with the code.
struct ParseExit {
  int code;
};
using ExitHandler = void (*)(int code);
void SetExitHandler(ExitHandler handler);  // null: exit the process
[[noreturn]] void EXIT(int code);
// A handler that throws ParseExit{code}.
void ThrowParseExit(int code);

}  // namespace vartok
