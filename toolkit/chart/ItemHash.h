// ItemHash: the chart core's item hash tables, the storage of an entry's items.
//
// A table keeps its items in the order they were entered (the order every map visits)
// and finds an item equal by EqItem (same kind, rule, dot and span) by open addressing.
// The index is made on the first search: the parser enters items it knows to be new
// (EnterHTNew) and never searches, so its tables cost no hashing.
// Tables, their arrays and nothing else come from the chart arena; freed items stay in
// the table until CompactHashT leaves them out.
#pragma once

#include <cstdint>

#include "chart/Chart.h"

namespace vartok {

struct HashTB {
  Item** items;     // entry order
  uint32_t count;   // items entered (freed ones included until compaction)
  uint32_t cap;     // capacity of items
  uint32_t* slots;  // index + 1 into items, 0 for an empty slot; null until searched
  uint32_t mask;    // slot count - 1 (a power of two)
};

HashTB* InitHashTB();
// Enters the item unless an equal one is present; *is_new tells which.  Returns the
// stored item (the given one when it was new).
Item* EnterHT(Item* item, HashTB* table, int* is_new);
// Enters an item the caller knows to be absent.
void EnterHTNew(Item* item, HashTB* table);
// The cell holding the stored equal item, or null.
Item** SearchHT(const Item* item, HashTB* table);

// fn(item) over all items, the ended ones, the others (freed items are skipped), in
// entry order.  The X variants visit a snapshot taken before the first call, so that the
// function may enter or free items.
template <class F>
void HashTMap(const HashTB* table, F&& fn) {
  if (!table) return;
  for (uint32_t k = 0; k < table->count; ++k) {
    Item* item = table->items[k];
    if (item->state != kFreedItem) fn(item);
  }
}
template <class F>
void HashTMapEnded(const HashTB* table, F&& fn) {
  HashTMap(table, [&](Item* item) {
    if (EndedItem(item)) fn(item);
  });
}
template <class F>
void HashTMapOths(const HashTB* table, F&& fn) {
  HashTMap(table, [&](Item* item) {
    if (!EndedItem(item)) fn(item);
  });
}
void XHashTMap(const HashTB* table, const std::function<void(Item*)>& fn);
void XHashTMapEnded(const HashTB* table, const std::function<void(Item*)>& fn);

// A table of the same items without the freed ones.
HashTB* CompactHashT(HashTB* table);
void FreeHash(HashTB* table);              // the table is gone (its memory returns with the arena)
HashTB* CPHashTable(const HashTB* table);  // a table of the same items

}  // namespace vartok
