/*
 * Builds and walks the parse chart: items for partly or fully matched rules, a triangular table of
 * entries indexed by start and end position, and the word list of the input. CrTable makes its
 * table the current one in core, UpdateEntry puts items into its cells, and the map functions
 * visit the cells in fixed orders. StartsAt caches, for each start position, the nonterminals that
 * begin there, so code that changes a cell must invalidate that row. Storage comes from the chart
 * arena, and the Free functions here only clear pointers and set states.
 */
#include "chart/Chart.h"

#include <cstdlib>
#include <cstring>

#include "DefsGrammar.h"
#include "DerivForest.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "ShowItem.h"
#include "chart/ChartArena.h"

namespace vartok {

CoreSettings core;

// Drops the current table and sentence along with the settings. The exit handler lives outside
// core and stays installed.
void ResetCoreSettings() {
  core = CoreSettings{};
}

namespace {

ExitHandler exit_handler = nullptr;

int RuleLhs(int rule, int kind) {
  const RuleStruct* r = RulePtr_Of(rule, kind);
  return r ? r->lhs : -1;
}

}  // namespace

// ---- Items.

Item* NewItem(int rule, int kind, int dot, int start, int end) {
  Item* item = ChartNew<Item>();
  item->RuleNum = rule;
  // Remembers the rule number of the first grammar; items made under another grammar get -1.
  item->RuleNumG1 = grammar.Active_Grammar_Number == 1 ? rule : -1;
  // Positions are narrowed to 16 bits, and kind and dot to 8, so the arguments must fit.
  item->start = static_cast<uint16_t>(start);
  item->end = static_cast<uint16_t>(end);
  item->kind = static_cast<int8_t>(kind);
  item->dot = static_cast<int8_t>(dot);
  item->prob[0] = item->prob[1] = ZERO_PROB;
  return item;
}

int LHS_OfItem(const Item* item) {
  return RuleLhs(item->RuleNum, item->kind);
}

// Gives -1 for a terminal rule, so that a word number is never taken for a nonterminal.
// GetTerminalOfItemIfAny returns the word in that case.
int RHS1_OfItem(const Item* item) {
  if (item->kind != kUnaryRule && item->kind != kBinaryRule) return -1;
  return RHS1_OfR(item->RuleNum, item->kind);
}

int RHS2_OfItem(const Item* item) {
  if (item->kind != kBinaryRule) return -1;
  return RHS2_OfR(item->RuleNum, item->kind);
}

// The dot counts from 1, so a binary rule is complete at 3, past both symbols, and a unary or
// terminal rule at 2. An empty rule has nothing to match and is complete from the start.
int EndedItem(const Item* item) {
  switch (item->kind) {
    case kBinaryRule:
      return item->dot == 3 ? 1 : 0;
    case kEpsRule:
      return 1;
    default:
      return item->dot == 2 ? 1 : 0;
  }
}

// The span is not looked at, so a caller that wants a full parse must also compare start and end.
int StartSymbolsItem(const Item* item) {
  return EndedItem(item) && LHS_OfItem(item) == grammar.StartNonterminal ? 1 : 0;
}

// Two items are equal when rule, kind, dot and span agree. The kind is needed because a rule is
// looked up by number and kind together; probabilities and state play no part.
int EqItem(const Item* a, const Item* b) {
  return a->RuleNum == b->RuleNum && a->kind == b->kind && a->dot == b->dot &&
                 a->start == b->start && a->end == b->end
             ? 1
             : 0;
}

int Same_Entry_Items(const Item* a, const Item* b) {
  return a->start == b->start && a->end == b->end ? 1 : 0;
}

Item* CpyItem(const Item* item) {
  Item* copy = ChartNew<Item>();
  *copy = *item;
  // The plain copy still points at the cells of the original. Setting the flag first makes
  // UnshareAddedBy give the copy its own array, even if the original was not marked as shared. The
  // forest and BestChildren pointers remain common to both.
  copy->flags |= kSharedAddedBy;
  UnshareAddedBy(copy);
  return copy;
}

// The array itself is untouched, since another item may still use it. With the flag cleared and
// capacity 0, the next append starts a new array.
void FreeAddedByOf(Item* item) {
  item->AddedBy = AddedByList{nullptr, 0, 0};
  item->flags &= static_cast<uint8_t>(~kSharedAddedBy);
}

void UnshareAddedBy(Item* item) {
  if (!(item->flags & kSharedAddedBy)) return;
  AddedByList& list = item->AddedBy;
  // Leaves room for at least four cells: a count of 0 gives 4, a count of 6 gives 6.
  uint32_t cap = list.count < 4 ? 4 : list.count;
  AddedByCell* cells = static_cast<AddedByCell*>(ChartAlloc(sizeof(AddedByCell) * cap));
  if (list.count) std::memcpy(cells, list.cells, sizeof(AddedByCell) * list.count);
  list.cells = cells;
  list.cap = cap;
  item->flags &= static_cast<uint8_t>(~kSharedAddedBy);
}

void AppendAddedBy(Item* item, Item* elem, PList data) {
  // Must come before the write below, which would otherwise change the list of the item that
  // shares the cells.
  UnshareAddedBy(item);
  AddedByList& list = item->AddedBy;
  if (list.count == list.cap) {
    // Doubling keeps repeated appends cheap: the capacity goes 0, 4, 8, 16. The old array is left
    // to the arena.
    uint32_t cap = list.cap < 4 ? 4 : list.cap * 2;
    AddedByCell* cells = static_cast<AddedByCell*>(ChartAlloc(sizeof(AddedByCell) * cap));
    if (list.count) std::memcpy(cells, list.cells, sizeof(AddedByCell) * list.count);
    list.cells = cells;
    list.cap = cap;
  }
  list.cells[list.count++] = AddedByCell{elem, data};
}

void FreeDerForestOfItem(Item* item) {
  item->forest = nullptr;
}

// Keeps the derivation forest for callers that still need it. The item stays readable, and its
// state tells others that it was freed.
void FreeItemNotDF(Item* item) {
  FreeAddedByOf(item);
  item->BestChildren = nullptr;
  item->state = kFreedItem;
}

void FreeItem(Item* item) {
  FreeDerForestOfItem(item);
  FreeItemNotDF(item);
}

// The callback receives rule, dot, kind, while NewItem takes rule, kind, dot.
void AppToItem(const Item* item, const std::function<void(int, int, int)>& fn) {
  fn(item->RuleNum, item->dot, item->kind);
}

int GetTerminalOfItemIfAny(const Item* item) {
  return item->kind == kTermRule ? RHS1_OfR(item->RuleNum, kTermRule) : -1;
}

// Part 0 is the left side, parts 1 and 2 the right side. Anything the rule lacks comes out as
// "---", and the first part of a terminal rule is looked up among the words.
const char* PartOfItem(const Item* item, int k) {
  const RuleStruct* rule = RulePtr_Of(item->RuleNum, item->kind);
  if (!rule) return "---";
  switch (k) {
    case 0:
      return Name(rule->lhs);
    case 1:
      if (item->kind == kTermRule) return TName(rule->rhs1);
      return item->kind == kEpsRule ? "---" : Name(rule->rhs1);
    case 2:
      return item->kind == kBinaryRule ? Name(rule->rhs2) : "---";
    default:
      return "---";
  }
}

int NonEmptyDerForest(const ICPtr* forest) {
  return forest && forest->RootsNum + forest->OthersNum > 0 ? 1 : 0;
}

int NonEmptyRootsDerForest(const ICPtr* forest) {
  return forest && forest->RootsNum > 0 ? 1 : 0;
}

void fPItem(FILE* stream, const Item* item) {
  if (!item) {
    std::fputs("NULL item\n", stream);
    return;
  }
  std::fprintf(stream, "[%d,%d] ", item->start, item->end);
  ShowItemOn(stream, item->RuleNum, item->dot, item->kind);
  std::fputc('\n', stream);
}

void PItem(const Item* item) {
  fPItem(stderr, item);
}

void VPItem(const Item* item) {
  if (!item) {
    fPItem(stderr, item);
    return;
  }
  std::fprintf(stderr, "[%d,%d] ", item->start, item->end);
  ShowItemOn(stderr, item->RuleNum, item->dot, item->kind);
  std::fprintf(stderr, " level %d state %d rule %d kind %d (first grammar %d)\n", item->level,
               item->state, item->RuleNum, item->kind, item->RuleNumG1);
}

// Prints the item by its rule number in the first grammar instead of the current one.
void POldItem(const Item* item) {
  if (!item) {
    fPItem(stderr, item);
    return;
  }
  std::fprintf(stderr, "[%d,%d] ", item->start, item->end);
  ShowItemOn(stderr, item->RuleNumG1, item->dot, item->kind);
  std::fputc('\n', stderr);
}

// ---- The table.

namespace {
void MakeStarts(ChartTable* table) {
  table->starts_size = grammar.NonTSize;
  // Rounds up to whole 64-bit words: 64 nonterminals need one word, 65 need two.
  table->words_per_set = (grammar.NonTSize + 63) / 64;
  table->starts = ChartNew<uint64_t>(static_cast<std::size_t>(table->n + 1) * table->words_per_set);
  table->starts_valid = ChartNew<uint8_t>(table->n + 1);
}
}  // namespace

ChartTable* CrTable(int n) {
  if (n < 0) n = 0;
  VT_ASSERT(n <= kMaxSentenceLength);
  ChartTable* table = ChartNew<ChartTable>();
  table->n = n;
  // The full square is allocated although only cells with i < j are used, which keeps the index
  // simple. A null cell means that the span has no entry yet.
  table->cells = ChartNew<Entry*>(static_cast<std::size_t>(n + 1) * (n + 1));
  MakeStarts(table);
  core.THETABLE = table;
  return table;
}

// Forgets the table only if it is the current one, so a newer table stays in place.
void FreeTable(ChartTable* table, int) {
  if (core.THETABLE == table) core.THETABLE = nullptr;
}

Entry** ENTRY_Of(ChartTable* table, int i, int j) {
  VT_ASSERT(table && 0 <= i && i < j && j <= table->n);
  // Rows have n+1 cells: with n = 3, the span from 1 to 2 is at 1*4+2 = 6.
  return &table->cells[i * (table->n + 1) + j];
}

// Replaces whatever the cell held, unlike UpdateEntry, which keeps an existing entry.
Entry* NewEntry(ChartTable* table, int i, int j, int flag) {
  Entry* entry = InitSet(i, j);
  if (!flag) FreeFastExtension(entry);
  *ENTRY_Of(table, i, j) = entry;
  InvalidateStarts(table, i);
  return entry;
}

void UpdateEntry(ChartTable* table, Item* item, int i, int j) {
  Entry** cell = ENTRY_Of(table, i, j);
  if (!*cell) *cell = InitSet(i, j);
  Add(item, *cell);
  InvalidateStarts(table, i);
}

void CompactEntry(ChartTable* table, int i, int j, int flag) {
  Entry** cell = ENTRY_Of(table, i, j);
  if (!*cell) return;
  Entry* fresh = InitSet(i, j);
  if (!flag) FreeFastExtension(fresh);
  // State, spare and probabilities belong to the entry and not to its items, so they are carried
  // over by hand.
  fresh->state = (*cell)->state;
  fresh->spare = (*cell)->spare;
  std::memcpy(fresh->prob, (*cell)->prob, sizeof fresh->prob);
  SetsMap(*cell, [&](Item* item) { AddNewItem(item, fresh); });
  *cell = fresh;
  InvalidateStarts(table, i);
}

// Frees the items whose state is not 1, then rebuilds the entry. The rebuild waits until the walk
// is over, so the set does not change while it is being visited.
void FreeUnvalidItems(ChartTable* table, int n) {
  MapOnTableEntries(table, n, [&](int i, int j, Entry** cell) {
    if (!*cell) return;
    XSetsMap(*cell, [](Item* item) {
      if (item->state != 1) FreeItem(item);
    });
    CompactEntry(table, i, j, 1);
  });
}

void InvalidateStarts(ChartTable* table, int i) {
  if (table && i >= 0 && i <= table->n) table->starts_valid[i] = 0;
}

const uint64_t* StartsAt(ChartTable* table, int i) {
  // The number of nonterminals has changed, so the bit sets have the wrong width and new ones are
  // made.
  if (table->starts_size != grammar.NonTSize) MakeStarts(table);
  uint64_t* set = table->starts + static_cast<std::size_t>(i) * table->words_per_set;
  if (table->starts_valid[i]) return set;
  std::memset(set, 0, sizeof(uint64_t) * table->words_per_set);
  // Joins the left sides found in all entries that start at i. For i = n there are none, and the
  // set stays empty.
  for (int m = i + 1; m <= table->n; ++m) {
    const Entry* entry = *ENTRY_Of(table, i, m);
    if (!entry) continue;
    for (uint32_t k = 0; k < entry->lhs.count; ++k) {
      int nt = entry->lhs.slots[k].sym;
      // Slots with an empty list are passed over. Nonterminal 70 sets bit 6 of word 1.
      if (entry->lhs.slots[k].list) set[nt >> 6] |= uint64_t{1} << (nt & 63);
    }
  }
  table->starts_valid[i] = 1;
  return set;
}

// Goes bottom-up, so that each span comes after all spans inside it. For n = 3 the order is (2,3),
// (1,2), (1,3), (0,1), (0,2), (0,3). The callback must expect null cells.
void MapOnTableEntries(ChartTable* table, int n, const EntryFn& fn) {
  for (int i = n - 1; i >= 0; --i) {
    for (int j = i + 1; j <= n; ++j) fn(i, j, ENTRY_Of(table, i, j));
  }
}

// Visits the same cells in exactly the opposite order, wider spans before those inside them.
void RevMapOnTableEntries(ChartTable* table, int n, const EntryFn& fn) {
  for (int i = 0; i < n; ++i) {
    for (int j = n; j > i; --j) fn(i, j, ENTRY_Of(table, i, j));
  }
}

// The length must be at least 1, since ENTRY_Of asserts i < j. Length 2 with n = 3 gives (0,2) and
// (1,3).
void MapOnEntriesForSpan(ChartTable* table, int length, int n, const EntryFn& fn) {
  for (int i = 0; i + length <= n; ++i) fn(i, i + length, ENTRY_Of(table, i, i + length));
}

void MapBetweenIJ(int i, int j, const std::function<void(int, int)>& fn) {
  for (int a = j - 1; a >= i; --a) {
    for (int b = a + 1; b <= j; ++b) fn(a, b);
  }
}

void MapOnEntriesBetweenIJ(ChartTable* table, int i, int j, const EntryFn& fn) {
  MapBetweenIJ(i, j, [&](int a, int b) { fn(a, b, ENTRY_Of(table, a, b)); });
}

void MapOnWGsSetOfEntries(const EntryFn& fn) {
  ChartTable* table = core.THETABLE;
  if (!table) return;
  MapOnEntriesForSpan(table, 1, table->n, fn);
}

// ---- The input.

Word* NewSentence(const char* const* terminals, const char* const* originals, int n) {
  Word* head = nullptr;
  // Points at the link to fill next, so the first word needs no special case and an empty input
  // leaves the head null.
  Word** tail = &head;
  for (int k = 0; k < n; ++k) {
    Word* word = ChartNew<Word>();
    std::size_t len = std::strlen(terminals[k]);
    word->text = static_cast<char*>(ChartAlloc(len + 1));
    std::memcpy(word->text, terminals[k], len + 1);
    // Only the terminal text is copied; the original strings must outlive the sentence.
    word->original = originals ? originals[k] : word->text;
    word->position = k;
    *tail = word;
    tail = &word->next;
  }
  core.S = head;
  core._sen_length = n;
  return head;
}

int IsSentence() {
  return 1;
}

void UpdateProb(Word* word, double log_prob) {
  if (word) word->LexProb = log_prob;
}

void MapSentenceWG_L(Word* sentence, const std::function<void(Word*)>& fn) {
  for (Word* w = sentence; w;) {
    // Taken before the call, so the callback may change the word's link.
    Word* next = w->next;
    fn(w);
    w = next;
  }
}

int Negate(int flag) {
  return flag == 0 ? 1 : 0;
}

PList RemoveIfNULL(PList list) {
  return PLRemoveIf(list, [](void* elem) { return elem == nullptr; });
}

// A null handler restores the plain exit.
void SetExitHandler(ExitHandler handler) {
  exit_handler = handler;
}

void EXIT(int code) {
  // Output is flushed first because the handler may throw and never come back. If it does return,
  // the process ends below.
  std::fflush(stdout);
  std::fflush(TraceOut());
  if (exit_handler) exit_handler(code);
  std::exit(code);
}

// As an exit handler it turns the end of the process into an exception that carries the code,
// which a caller can catch.
void ThrowParseExit(int code) {
  throw ParseExit{code};
}

}  // namespace vartok
