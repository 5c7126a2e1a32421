/*
 * Stores items in an entry-order array and, once a search has been made, in a linear-probing index
 * over that array. EnterHT searches first and so brings the index into being; EnterHTNew maintains
 * an index that exists but does not create one. Growing, compacting and copying take new arrays
 * from the chart arena and leave the old ones to it, while the items themselves are shared by
 * pointer.
 */
#include "chart/ItemHash.h"

#include <cstring>
#include <vector>

#include "chart/ChartArena.h"

namespace vartok {

namespace {

// Must be a power of two: capacities only double from here, and the index mask (slot count - 1)
// needs a power of two. Capacity 8 gives 16 slots and mask 15.
constexpr uint32_t kFirstCap = 8;

// Uses just the fields that EqItem compares, so equal items start probing at the same slot. The
// shifted fields may overlap, which costs at most a collision. The upper half of the product is
// returned because the multiplication carries the influence of low key bits upwards.
inline uint32_t HashOf(const Item* item) {
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(item->RuleNum)) << 32) ^
                 (static_cast<uint64_t>(item->kind) << 24) ^
                 (static_cast<uint64_t>(item->dot) << 16) ^
                 (static_cast<uint64_t>(item->start) << 40) ^ item->end;
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(key >> 32);
}

// The slots of the items' index, made from the items (slot count twice the capacity).
void Index(HashTB* table) {
  // At most half of the slots are ever filled, so the probe loops are sure to reach an empty slot
  // and stop.
  uint32_t slots = table->cap * 2;
  table->slots = static_cast<uint32_t*>(ChartAllocZero(sizeof(uint32_t) * slots));
  table->mask = slots - 1;
  for (uint32_t k = 0; k < table->count; ++k) {
    uint32_t at = HashOf(table->items[k]) & table->mask;
    while (table->slots[at]) at = (at + 1) & table->mask;
    table->slots[at] = k + 1;
  }
}

void Grow(HashTB* table) {
  uint32_t cap = table->cap * 2;
  Item** items = static_cast<Item**>(ChartAlloc(sizeof(Item*) * cap));
  std::memcpy(items, table->items, sizeof(Item*) * table->count);
  table->items = items;
  table->cap = cap;
  // The mask has changed, so old slot positions are void and the index is rebuilt; a table not yet
  // searched stays without one.
  if (table->slots) Index(table);
}

// Sets only cap and items, so count and slots must already be zero and null as ChartNew returns
// them.
HashTB* NewTable(uint32_t cap) {
  HashTB* table = ChartNew<HashTB>();
  table->cap = cap;
  table->items = static_cast<Item**>(ChartAlloc(sizeof(Item*) * cap));
  return table;
}

uint32_t CapFor(uint32_t count) {
  uint32_t cap = kFirstCap;
  while (cap < count) cap *= 2;
  return cap;
}

}  // namespace

HashTB* InitHashTB() {
  return NewTable(kFirstCap);
}

Item** SearchHT(const Item* item, HashTB* table) {
  if (!table) return nullptr;
  if (!table->slots) Index(table);
  uint32_t at = HashOf(item) & table->mask;
  while (uint32_t k = table->slots[at]) {
    Item** cell = &table->items[k - 1];
    if (EqItem(*cell, item)) return cell;
    at = (at + 1) & table->mask;
  }
  return nullptr;
}

void EnterHTNew(Item* item, HashTB* table) {
  if (table->count == table->cap) Grow(table);
  table->items[table->count++] = item;
  if (!table->slots) return;
  uint32_t at = HashOf(item) & table->mask;
  while (table->slots[at]) at = (at + 1) & table->mask;
  // The count was raised above, so it now equals the new item's index + 1, the form in which slots
  // store it.
  table->slots[at] = table->count;
}

Item* EnterHT(Item* item, HashTB* table, int* is_new) {
  if (Item** cell = SearchHT(item, table)) {
    if (is_new) *is_new = 0;
    return *cell;
  }
  EnterHTNew(item, table);
  if (is_new) *is_new = 1;
  return item;
}

void XHashTMap(const HashTB* table, const std::function<void(Item*)>& fn) {
  if (!table) return;
  std::vector<Item*> snapshot(table->items, table->items + table->count);
  // The state is read just before each call, so an item freed by an earlier call is skipped
  // although the snapshot holds it.
  for (Item* item : snapshot) {
    if (item->state != kFreedItem) fn(item);
  }
}

void XHashTMapEnded(const HashTB* table, const std::function<void(Item*)>& fn) {
  XHashTMap(table, [&](Item* item) {
    if (EndedItem(item)) fn(item);
  });
}

HashTB* CompactHashT(HashTB* table) {
  if (!table) return nullptr;
  uint32_t live = 0;
  for (uint32_t k = 0; k < table->count; ++k) live += table->items[k]->state != kFreedItem;
  // Sized for the live items up front, so the refill never has to grow: 9 live items get capacity
  // 16.
  HashTB* fresh = NewTable(CapFor(live));
  HashTMap(table, [&](Item* item) { EnterHTNew(item, fresh); });
  return fresh;
}

void FreeHash(HashTB*) {}

HashTB* CPHashTable(const HashTB* table) {
  if (!table) return nullptr;
  HashTB* copy = NewTable(CapFor(table->count));
  // Walks the array directly and not through HashTMap, so freed items are copied too and positions
  // stay the same.
  for (uint32_t k = 0; k < table->count; ++k) EnterHTNew(table->items[k], copy);
  return copy;
}

}  // namespace vartok
