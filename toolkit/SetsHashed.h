// SetsHashed: the entry (the item set of one span) and the items' added-by lists.
//
// An entry keeps its items in a hash table of the chart core (chart/ItemHash.h), counts
// them, and indexes them by symbol: the ended items by their left side and the items
// waiting for a second symbol (binary items at dot 2) by that symbol.  Each index is a
// list per symbol of the items themselves, the newest first.  The index lists exist in
// two forms:
//   * the fast indexes of the description: flag and list arrays of NonTSize entries,
//     built when USE_FAST_ARRAYS(i, j) says so;
//   * a sparse index (symbol -> list, in order of first arrival), always kept, which
//     answers the same questions with the same lists when the fast arrays are absent,
//     so that no map has to filter the whole set.
// The lists are shared with the added-by cells of the items built from them (Chart.h):
// they are only ever extended at their head, and rebuilt (never changed) by compaction.
//
// Everything here lives in the chart arena (chart/ChartArena.h).
//
// Levels: an item's level is raised by UpdateLevel so that it lies above every child in
// its own entry; ItemLevels.h visits an entry level by level.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/Chart.h"
#include "chart/ItemHash.h"
#include "vartok.h"

namespace vartok {

// Symbol -> list of items, in order of first arrival of the symbol.
struct EntryIndex {
  struct Slot {
    int32_t sym;
    PList list;
  };
  Slot* slots;
  uint32_t count;
  uint32_t cap;
  uint32_t* table;  // index + 1 into slots, 0 empty
  uint32_t mask;
};

struct Entry {
  HashTB* table;
  int state;  // 2 when created; the drivers set 1 (open) or 0 (closed)
  int spare;
  int count;          // items
  int ended;          // ended items
  int others;         // items not ended
  uint8_t* FastLHS;   // per nonterminal: an ended item with that left side is present
  uint8_t* FastRHS2;  // per nonterminal: an item waiting for it is present
  PList* LHSLists;    // per nonterminal: the ended items with that left side
  PList* RHS2Lists;   // per nonterminal: the items waiting for it
  int fast_size;      // NonTSize the fast arrays were made for; with another grammar
                      // active they are not used (the sparse index answers)
  double prob[4];     // probability slots, start at ZERO_PROB
  EntryIndex lhs;     // sparse forms of the two indexes
  EntryIndex rhs2;
};

// 1: every entry gets fast indexes and keeps them (initially 0).
extern int _REMAIN_FAST;
// Root node records of the active grammar (set when a grammar is made active).
extern int TotalRootsNum;

// Whether entry (i, j) of the current input gets fast indexes, and whether fast indexes
// of an entry of `size` items may be released.
int USE_FAST_ARRAYS(int i, int j);
int FREE_FAST_ARRAYS(int size);

Entry* CreateSet();  // null: the empty set
Entry* InitSet(int i, int j);
Entry* CopySet(const Entry* set);  // the same items, fresh indexes
void FreeSet(Entry* set);          // the entry is gone (its items stay)
void CrFastArrays(Entry* set);     // flag arrays, zeroed, filled from the set
void CrFastPLists(Entry* set);     // list arrays, filled from the set
void FreeFastArraysOf(Entry* set);
void FreeFastPListsOf(Entry* set);
void FreeFastExtension(Entry* set);  // both

// Adds the item (creating the set when null; fast indexes only when _REMAIN_FAST or the
// lexicalized rule of USE_FAST_ARRAYS ask for them).  An item equal to a present one is
// not entered.  Returns the set.
Entry* Add(Item* item, Entry* set);
// As Add; when an equal item is present, it takes the new item's word record unless its
// own word probability is strictly higher.
Entry* XAdd(Item* item, Entry* set);
// The chart core's way in: an item known to be absent.
void AddNewItem(Item* item, Entry* set);

Item* SeekItem(const Item* item, Entry* set);
Item* HeadOfSet(const Entry* set);  // the first item entered (null for an empty set)
int IsHeadOf(const Item* item, const Entry* set);
int ThisRuleNo(const Entry* set);  // of the head; -1 for an empty set
int ThisDot(const Entry* set);     // of the head; -2 for an empty set
int SetSize(const Entry* set);
int SetSizeEnded(const Entry* set);
int SetSizeOths(const Entry* set);

using ItemFn = std::function<void(Item*)>;

// Maps over the set, in entry order (freed items skipped).  Valid: state 1 only.  The X
// variants visit a snapshot, so the function may add or free items.
void SetsMap(const Entry* set, const ItemFn& fn);
void XSetsMap(const Entry* set, const ItemFn& fn);
void SetsMapEnded(const Entry* set, const ItemFn& fn);
void XSetsMapEnded(const Entry* set, const ItemFn& fn);
void SetsMapOths(const Entry* set, const ItemFn& fn);
void SetsMapValid(const Entry* set, const ItemFn& fn);
void SetsMapEndedValid(const Entry* set, const ItemFn& fn);
void SetsMapOthsValid(const Entry* set, const ItemFn& fn);
// The set without freed items (indexes rebuilt); returns it.
Entry* XSetsCompact(Entry* set);

// The indexes.  IsEr*: the fast flag, 1 when an ended item with that left side (an item
// waiting for that symbol) is present; a missing flag array answers 1 ("maybe").  The
// *List functions and the maps answer exactly from the index lists (newest first).
int IsErLHSEnded(const Entry* set, int nt);
int IsErRHS2Oths(const Entry* set, int nt);
PList LHSEndedList(const Entry* set, int nt);  // the list itself (null when none)
PList RHS2OthsList(const Entry* set, int nt);
void MapOnLHSEnded(const Entry* set, int nt, const ItemFn& fn);
void MapOnLHSEndedByNonT(const Entry* set, const char* name, const ItemFn& fn);
void MapOnLHSEndedValid(const Entry* set, int nt, const ItemFn& fn);
// Stops at the first item for which fn is true and returns it (null when none).
Item* MapOnLHSEndedUntill(const Entry* set, int nt, const std::function<bool(Item*)>& fn);
void MapOnRHS2Oths(const Entry* set, int nt, const ItemFn& fn);
void MapOnRHS2OthsValid(const Entry* set, int nt, const ItemFn& fn);
void MapOnRHS2Oths_VDF(const Entry* set, int nt, const ItemFn& fn);  // non-empty forest
// fn(symbol, item) over all waiting items, symbol by symbol in order of first arrival.
void MapAllRHS2Oths(const Entry* set, const std::function<void(int, Item*)>& fn);
void MapAllRHS2Oths_VDF(const Entry* set, const std::function<void(int, Item*)>& fn);

// Added-by lists (Chart.h).  ItemAddedBy appends a cell with `by`, ItemEAddedBy puts
// one in front, ItemEDAddedBy pushes `by` into the child list of the first cell (a new
// cell when the list is empty); each then calls UpdateLevel(item, by).  A shared list is
// copied first.
void ItemAddedBy(Item* item, Item* by);
void ItemEAddedBy(Item* item, Item* by);
void ItemEDAddedBy(Item* item, Item* by);
// A cell with an earlier item and a child list (a binary item at dot 3), appended.
void ItemAddedByWithChildren(Item* item, Item* earlier, PList children);
void MapAddedBy(const Item* item, const std::function<void(AddedByCell*)>& fn);
// fn(earlier item or child, child list).
void MapDAddedBy(const Item* item, const std::function<void(Item*, PList)>& fn);
// The item, "   AddedBy: ", each earlier item, a newline (trace output).
void PrintAddedBy(const Item* item);
// When both lie in one entry and the child's level is not below the item's, the item's
// level becomes the child's level + 1.
void UpdateLevel(Item* item, const Item* child);

}  // namespace vartok
