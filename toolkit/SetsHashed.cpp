/*
 * Stores the items of one chart entry and finds them again by symbol. Add, XAdd and AddNewItem put
 * an item into the entry's hash table; if it is new, Index counts it and pushes it onto the list
 * of its symbol. That list hangs in the sparse index and, when fast arrays exist, its head is
 * copied there too, so both forms share the same cells. The maps walk the table or one such list
 * and skip freed items. Memory comes from the chart arena, so growing or rebuilding just leaves
 * old blocks behind.
 */
#include "SetsHashed.h"

#include <cstring>
#include <vector>

#include "DefsGrammar.h"
#include "DerivForest.h"
#include "Probab.h"
#include "ShowItem.h"
#include "chart/ChartArena.h"

namespace vartok {

int _REMAIN_FAST = 0;
int TotalRootsNum = 0;

namespace {

// ---- The sparse index.

inline uint32_t SymHash(int32_t sym) {
  return static_cast<uint32_t>(sym) * 0x9E3779B1u;
}

EntryIndex::Slot* SymFind(const EntryIndex& index, int32_t sym) {
  if (!index.table) return nullptr;
  uint32_t at = SymHash(sym) & index.mask;
  // A table cell holds the slot number plus one, so 0 means empty. The table has at least twice as
  // many cells as there are slots, so the probe always meets an empty cell and ends.
  while (uint32_t k = index.table[at]) {
    if (index.slots[k - 1].sym == sym) return &index.slots[k - 1];
    at = (at + 1) & index.mask;
  }
  return nullptr;
}

// `table_size` must be a power of two, since the mask replaces a modulo. With 8 cells, symbols 1
// and 9 both start at cell 1; the later one moves on to cell 2.
void SymRehash(EntryIndex& index, uint32_t table_size) {
  index.table = static_cast<uint32_t*>(ChartAllocZero(sizeof(uint32_t) * table_size));
  index.mask = table_size - 1;
  for (uint32_t k = 0; k < index.count; ++k) {
    uint32_t at = SymHash(index.slots[k].sym) & index.mask;
    while (index.table[at]) at = (at + 1) & index.mask;
    index.table[at] = k + 1;
  }
}

// Finds the symbol's slot or appends one. Slots grow 4, 8, 16 and so on, the table 8, 16, 32.
// Growth moves the slots, so a returned pointer holds only until the next new symbol.
EntryIndex::Slot* SymSlot(EntryIndex& index, int32_t sym) {
  if (EntryIndex::Slot* slot = SymFind(index, sym)) return slot;
  if (index.count == index.cap) {
    uint32_t cap = index.cap ? index.cap * 2 : 4;
    auto* slots = static_cast<EntryIndex::Slot*>(ChartAlloc(sizeof(EntryIndex::Slot) * cap));
    if (index.count) std::memcpy(slots, index.slots, sizeof(EntryIndex::Slot) * index.count);
    index.slots = slots;
    index.cap = cap;
    SymRehash(index, cap * 2);
  }
  EntryIndex::Slot* slot = &index.slots[index.count++];
  slot->sym = sym;
  slot->list = nullptr;
  uint32_t at = SymHash(sym) & index.mask;
  while (index.table[at]) at = (at + 1) & index.mask;
  // The count was raised above, so it is already the new slot's number plus one.
  index.table[at] = index.count;
  return slot;
}

// Pushes the item in front of the symbol's list; returns the new head.
PList SymPush(EntryIndex& index, int32_t sym, Item* item) {
  EntryIndex::Slot* slot = SymSlot(index, sym);
  PList cell = static_cast<PList>(ChartAlloc(sizeof(PListCell)));
  cell->elem = item;
  cell->next = slot->list;
  slot->list = cell;
  return cell;
}

// The fast arrays, when they were made for the active grammar.
bool Fast(const Entry* set) {
  return set->fast_size == grammar.NonTSize;
}

void Index(Item* item, Entry* set) {
  // Arrays made for another grammar may be too short for this item's symbol, so they are dropped
  // before anything is written to them.
  if (set->fast_size && !Fast(set)) FreeFastExtension(set);
  ++set->count;
  if (EndedItem(item)) {
    ++set->ended;
    int nt = LHS_OfItem(item);
    // An item without a symbol to index is counted all the same, but only the maps over the whole
    // set reach it.
    if (nt < 0) return;
    PList head = SymPush(set->lhs, nt, item);
    if (set->FastLHS) set->FastLHS[nt] = 1;
    // Each push makes a new head, so the array must be updated every time or it would miss the
    // newest item.
    if (set->LHSLists) set->LHSLists[nt] = head;
  } else {
    ++set->others;
    int nt = RHS2_OfItem(item);
    if (nt < 0) return;
    PList head = SymPush(set->rhs2, nt, item);
    if (set->FastRHS2) set->FastRHS2[nt] = 1;
    if (set->RHS2Lists) set->RHS2Lists[nt] = head;
  }
}

Entry* NewSet(bool fast) {
  Entry* set = ChartNew<Entry>();
  set->table = InitHashTB();
  set->state = 2;
  for (double& p : set->prob) p = ZERO_PROB;
  if (fast) {
    CrFastArrays(set);
    CrFastPLists(set);
  }
  return set;
}

// The part of the choice that needs no span; Add and XAdd use it because they are not told i and
// j.
bool FastByFirstRule() {
  return _REMAIN_FAST == 1 || (core.LEXICALIZED_WSJ == 1 && core._sen_length <= 20);
}

template <class Pred>
void MapList(PList list, const ItemFn& fn, Pred&& pred) {
  for (PList cell = list; cell;) {
    // The next cell is read before the call. New items go in front of the list, so those that `fn`
    // adds for this symbol are not visited.
    PList next = cell->next;
    Item* item = static_cast<Item*>(cell->elem);
    if (item->state != kFreedItem && pred(item)) fn(item);
    cell = next;
  }
}

bool Valid(const Item* item) {
  return item->state == 1;
}

bool HasForest(const Item* item) {
  return NonEmptyDerForest(item->forest) == 1;
}

}  // namespace

int USE_FAST_ARRAYS(int i, int j) {
  int n = core._sen_length;
  int size = grammar.NonTSize;
  if (FastByFirstRule()) return 1;
  if ((i == 0 && j == 0) || size > 50000) return 0;
  if (size <= 4000 && n <= 60) return 1;
  // Larger grammars or longer sentences lower the limit. With 10000 nonterminals, 50 words stay
  // within 500 and give 1; 61 words face a limit of 24 and give 0.
  int limit = (size > 20000 || n > 60) ? 24 : 500;
  return (n <= limit || (n <= 40 && j - i <= 500)) ? 1 : 0;
}

int FREE_FAST_ARRAYS(int size) {
  int n = core._sen_length;
  if (_REMAIN_FAST == 1) return 0;
  if (grammar.NonTSize > 50000) return 1;
  if (grammar.NonTSize <= 4000 && TotalRootsNum <= 199999 && n <= 70) return 0;
  // Small entries and short sentences keep their arrays. With 10000 nonterminals and 30 words, an
  // entry of 600 items gives 1 and one of 400 gives 0.
  if (n < 26 || size < 500) return 0;
  return 1;
}

Entry* CreateSet() {
  return nullptr;
}

Entry* InitSet(int i, int j) {
  return NewSet(USE_FAST_ARRAYS(i, j) == 1);
}

Entry* CopySet(const Entry* set) {
  if (!set) return nullptr;
  Entry* copy = NewSet(set->FastLHS != nullptr);
  copy->state = set->state;
  copy->spare = set->spare;
  std::memcpy(copy->prob, set->prob, sizeof copy->prob);
  // Items are entered in their old order, so each symbol list again runs newest first. Freed items
  // are left out, so the counts can be lower than in the source.
  SetsMap(set, [&](Item* item) { AddNewItem(item, copy); });
  return copy;
}

// Nothing to do: the entry lies in the arena, which releases its memory as a whole.
void FreeSet(Entry*) {}

void CrFastArrays(Entry* set) {
  if (!set || grammar.NonTSize <= 0) return;
  // Both pairs of arrays share one `fast_size`. Arrays of another size must go first, or the new
  // size would make them look current.
  if (!Fast(set)) FreeFastExtension(set);
  set->fast_size = grammar.NonTSize;
  set->FastLHS = ChartNew<uint8_t>(grammar.NonTSize);
  set->FastRHS2 = ChartNew<uint8_t>(grammar.NonTSize);
  for (uint32_t k = 0; k < set->lhs.count; ++k) {
    if (set->lhs.slots[k].list) set->FastLHS[set->lhs.slots[k].sym] = 1;
  }
  for (uint32_t k = 0; k < set->rhs2.count; ++k) {
    if (set->rhs2.slots[k].list) set->FastRHS2[set->rhs2.slots[k].sym] = 1;
  }
}

void CrFastPLists(Entry* set) {
  if (!set || grammar.NonTSize <= 0) return;
  if (!Fast(set)) FreeFastExtension(set);
  set->fast_size = grammar.NonTSize;
  set->LHSLists = ChartNew<PList>(grammar.NonTSize);
  set->RHS2Lists = ChartNew<PList>(grammar.NonTSize);
  for (uint32_t k = 0; k < set->lhs.count; ++k) {
    // Only the heads are copied, so the arrays and the sparse index lead to the same cells.
    set->LHSLists[set->lhs.slots[k].sym] = set->lhs.slots[k].list;
  }
  for (uint32_t k = 0; k < set->rhs2.count; ++k) {
    set->RHS2Lists[set->rhs2.slots[k].sym] = set->rhs2.slots[k].list;
  }
}

void FreeFastArraysOf(Entry* set) {
  if (!set) return;
  set->FastLHS = set->FastRHS2 = nullptr;
}

void FreeFastPListsOf(Entry* set) {
  if (!set) return;
  set->LHSLists = set->RHS2Lists = nullptr;
}

void FreeFastExtension(Entry* set) {
  FreeFastArraysOf(set);
  FreeFastPListsOf(set);
  if (set) set->fast_size = 0;
}

Entry* Add(Item* item, Entry* set) {
  if (!set) set = NewSet(FastByFirstRule());
  int is_new = 0;
  EnterHT(item, set->table, &is_new);
  if (is_new) Index(item, set);
  return set;
}

Entry* XAdd(Item* item, Entry* set) {
  if (!set) set = NewSet(FastByFirstRule());
  int is_new = 0;
  Item* present = EnterHT(item, set->table, &is_new);
  if (is_new) {
    Index(item, set);
  } else if (present->word != item->word) {
    double own = present->word ? present->word->LexProb : ZERO_PROB;
    double other = item->word ? item->word->LexProb : ZERO_PROB;
    int first = 0;
    MaxProbs(own, other, &first);
    // The present item keeps its word only when strictly better: own -1 against -2 keeps it, while
    // -2 against -2 takes the new one. A missing word counts as ZERO_PROB.
    if (!(first && own != other)) present->word = item->word;
  }
  return set;
}

void AddNewItem(Item* item, Entry* set) {
  // No search for an equal item is made here, so entering one twice would also list and count it
  // twice.
  EnterHTNew(item, set->table);
  Index(item, set);
}

Item* SeekItem(const Item* item, Entry* set) {
  if (!set) return nullptr;
  Item** cell = SearchHT(item, set->table);
  return cell && (*cell)->state != kFreedItem ? *cell : nullptr;
}

Item* HeadOfSet(const Entry* set) {
  if (!set) return nullptr;
  for (uint32_t k = 0; k < set->table->count; ++k) {
    // Freed items keep their place in the table, so the head is the first one still in use.
    if (set->table->items[k]->state != kFreedItem) return set->table->items[k];
  }
  return nullptr;
}

int IsHeadOf(const Item* item, const Entry* set) {
  return item && HeadOfSet(set) == item ? 1 : 0;
}

int ThisRuleNo(const Entry* set) {
  const Item* head = HeadOfSet(set);
  return head ? head->RuleNum : -1;
}

int ThisDot(const Entry* set) {
  const Item* head = HeadOfSet(set);
  return head ? head->dot : -2;
}

int SetSize(const Entry* set) {
  // Index raises the counts and XSetsCompact builds them anew from the items still in use.
  return set ? set->count : 0;
}

int SetSizeEnded(const Entry* set) {
  return set ? set->ended : 0;
}

int SetSizeOths(const Entry* set) {
  return set ? set->others : 0;
}

void SetsMap(const Entry* set, const ItemFn& fn) {
  if (set) HashTMap(set->table, fn);
}

void XSetsMap(const Entry* set, const ItemFn& fn) {
  if (set) XHashTMap(set->table, fn);
}

void SetsMapEnded(const Entry* set, const ItemFn& fn) {
  if (set) HashTMapEnded(set->table, fn);
}

void XSetsMapEnded(const Entry* set, const ItemFn& fn) {
  if (set) XHashTMapEnded(set->table, fn);
}

void SetsMapOths(const Entry* set, const ItemFn& fn) {
  if (set) HashTMapOths(set->table, fn);
}

void SetsMapValid(const Entry* set, const ItemFn& fn) {
  SetsMap(set, [&](Item* item) {
    if (Valid(item)) fn(item);
  });
}

void SetsMapEndedValid(const Entry* set, const ItemFn& fn) {
  SetsMapEnded(set, [&](Item* item) {
    if (Valid(item)) fn(item);
  });
}

void SetsMapOthsValid(const Entry* set, const ItemFn& fn) {
  SetsMapOths(set, [&](Item* item) {
    if (Valid(item)) fn(item);
  });
}

Entry* XSetsCompact(Entry* set) {
  if (!set) return nullptr;
  // The live items are gathered first because the entry is then cleared in place, which keeps
  // pointers to it valid. State, spare and probabilities are carried over. The old list cells are
  // not touched, since added-by cells may still share them.
  std::vector<Item*> live;
  SetsMap(set, [&](Item* item) { live.push_back(item); });
  bool fast = set->FastLHS != nullptr;
  int state = set->state, spare = set->spare;
  double prob[4];
  std::memcpy(prob, set->prob, sizeof prob);
  *set = Entry{};
  set->table = InitHashTB();
  set->state = state;
  set->spare = spare;
  std::memcpy(set->prob, prob, sizeof prob);
  // The arrays are made while the set is empty; Index fills them as the items return.
  if (fast) {
    CrFastArrays(set);
    CrFastPLists(set);
  }
  for (Item* item : live) AddNewItem(item, set);
  return set;
}

int IsErLHSEnded(const Entry* set, int nt) {
  if (!set) return 0;
  // Without usable flags the answer is 1, so a 1 may still lead to an empty list, whereas a 0
  // rules the symbol out.
  if (!set->FastLHS || !Fast(set)) return 1;
  return nt >= 0 && nt < grammar.NonTSize ? set->FastLHS[nt] : 0;
}

int IsErRHS2Oths(const Entry* set, int nt) {
  if (!set) return 0;
  if (!set->FastRHS2 || !Fast(set)) return 1;
  return nt >= 0 && nt < grammar.NonTSize ? set->FastRHS2[nt] : 0;
}

PList LHSEndedList(const Entry* set, int nt) {
  if (!set || nt < 0) return nullptr;
  // The array answers only for the grammar it was sized for; otherwise the sparse index gives the
  // same list by a search.
  if (set->LHSLists && Fast(set)) return nt < grammar.NonTSize ? set->LHSLists[nt] : nullptr;
  const EntryIndex::Slot* slot = SymFind(set->lhs, nt);
  return slot ? slot->list : nullptr;
}

PList RHS2OthsList(const Entry* set, int nt) {
  if (!set || nt < 0) return nullptr;
  if (set->RHS2Lists && Fast(set)) return nt < grammar.NonTSize ? set->RHS2Lists[nt] : nullptr;
  const EntryIndex::Slot* slot = SymFind(set->rhs2, nt);
  return slot ? slot->list : nullptr;
}

void MapOnLHSEnded(const Entry* set, int nt, const ItemFn& fn) {
  MapList(LHSEndedList(set, nt), fn, [](const Item*) { return true; });
}

void MapOnLHSEndedByNonT(const Entry* set, const char* name, const ItemFn& fn) {
  MapOnLHSEnded(set, NT_NUM_Of(name), fn);
}

void MapOnLHSEndedValid(const Entry* set, int nt, const ItemFn& fn) {
  MapList(LHSEndedList(set, nt), fn, Valid);
}

Item* MapOnLHSEndedUntill(const Entry* set, int nt, const std::function<bool(Item*)>& fn) {
  for (PList cell = LHSEndedList(set, nt); cell; cell = cell->next) {
    Item* item = static_cast<Item*>(cell->elem);
    if (item->state != kFreedItem && fn(item)) return item;
  }
  return nullptr;
}

void MapOnRHS2Oths(const Entry* set, int nt, const ItemFn& fn) {
  MapList(RHS2OthsList(set, nt), fn, [](const Item*) { return true; });
}

void MapOnRHS2OthsValid(const Entry* set, int nt, const ItemFn& fn) {
  MapList(RHS2OthsList(set, nt), fn, Valid);
}

void MapOnRHS2Oths_VDF(const Entry* set, int nt, const ItemFn& fn) {
  MapList(RHS2OthsList(set, nt), fn, HasForest);
}

void MapAllRHS2Oths(const Entry* set, const std::function<void(int, Item*)>& fn) {
  if (!set) return;
  // Count and slots are read anew each round, so a symbol that `fn` enters for the first time is
  // visited too, even if the slots have moved.
  for (uint32_t k = 0; k < set->rhs2.count; ++k) {
    int sym = set->rhs2.slots[k].sym;
    MapList(
        set->rhs2.slots[k].list, [&](Item* item) { fn(sym, item); },
        [](const Item*) { return true; });
  }
}

void MapAllRHS2Oths_VDF(const Entry* set, const std::function<void(int, Item*)>& fn) {
  MapAllRHS2Oths(set, [&](int sym, Item* item) {
    if (HasForest(item)) fn(sym, item);
  });
}

void ItemAddedBy(Item* item, Item* by) {
  AppendAddedBy(item, by, nullptr);
  UpdateLevel(item, by);
}

void ItemEAddedBy(Item* item, Item* by) {
  AppendAddedBy(item, by, nullptr);
  AddedByList& list = item->AddedBy;
  // The append made room at the end and gave the item a list of its own. From [a, b, x] the shift
  // makes [a, a, b], and storing `by` in front gives [x, a, b].
  std::memmove(list.cells + 1, list.cells, sizeof(AddedByCell) * (list.count - 1));
  list.cells[0] = AddedByCell{by, nullptr};
  UpdateLevel(item, by);
}

void ItemEDAddedBy(Item* item, Item* by) {
  if (item->AddedBy.count == 0) {
    // An empty list first gets a cell without an earlier item, which then only carries children.
    // Adding x and then y leaves one cell with the child list y, x.
    AppendAddedBy(item, nullptr, nullptr);
  } else {
    UnshareAddedBy(item);
  }
  // Pushing in front leaves a shared child list as it was.
  AddedByCell& first = item->AddedBy.cells[0];
  PList cell = static_cast<PList>(ChartAlloc(sizeof(PListCell)));
  cell->elem = by;
  cell->next = first.data;
  first.data = cell;
  UpdateLevel(item, by);
}

void ItemAddedByWithChildren(Item* item, Item* earlier, PList children) {
  AppendAddedBy(item, earlier, children);
  UpdateLevel(item, earlier);
}

void MapAddedBy(const Item* item, const std::function<void(AddedByCell*)>& fn) {
  for (AddedByCell& cell : item->AddedBy) fn(&cell);
}

void MapDAddedBy(const Item* item, const std::function<void(Item*, PList)>& fn) {
  for (AddedByCell& cell : item->AddedBy) fn(cell.elem, cell.data);
}

void PrintAddedBy(const Item* item) {
  FILE* out = TraceOut();
  ShowItemOn(out, item->RuleNum, item->dot, item->kind);
  std::fputs("   AddedBy: ", out);
  MapDAddedBy(item, [&](Item* earlier, PList) {
    // Cells that ItemEDAddedBy started have no earlier item to show.
    if (!earlier) return;
    ShowItemOn(out, earlier->RuleNum, earlier->dot, earlier->kind);
    std::fputs(" ", out);
  });
  std::fputs("\n", out);
}

void UpdateLevel(Item* item, const Item* child) {
  // A child at level 2 lifts an item at level 2 to 3; a child at level 1 leaves it. Only this item
  // changes: items already built on it are not raised, so children should have their final level
  // before they are linked.
  if (child && Same_Entry_Items(item, child) && child->level >= item->level) {
    item->level = static_cast<int16_t>(child->level + 1);
  }
}

}  // namespace vartok
