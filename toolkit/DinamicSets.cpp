/*
 * Keeps distinct integers in a heap array that is searched linearly, so an entry costs a scan of
 * the set. Entering a value looks it up, makes room if needed, then appends. Growth releases the
 * old record, so a pointer kept from before an entry may dangle.
 */
#include "DinamicSets.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok {

DinSet* CrDinSet(int capacity) {
  DinSet* set = static_cast<DinSet*>(std::calloc(1, sizeof(DinSet)));
  int* items = capacity > 0 ? static_cast<int*>(std::malloc(sizeof(int) * capacity)) : nullptr;
  // Capacity 0 leaves items null, which is valid; a null array counts as a failure only when slots
  // were asked for.
  if (!set || capacity < 0 || (capacity > 0 && !items)) {
    Fatal(stderr, "Err: dinamic sets failure\n");
  }
  for (int i = 0; i < capacity; ++i) items[i] = -1;
  set->items = items;
  set->capacity = capacity;
  return set;
}

DinSet* AdaptDinSet(DinSet* set) {
  if (set && set->count < set->capacity) return set;
  if (!set) return CrDinSet(2);
  DinSet* grown = CrDinSet(set->capacity + 2);
  for (int i = 0; i < set->count; ++i) grown->items[i] = set->items[i];
  grown->count = set->count;
  FreeDinSet(set);
  return grown;
}

DinSet* Enter_DinSet(DinSet* set, int value) {
  // Looking up before adapting means a duplicate never grows a full set.
  if (MemberInSet(set, value)) return set;
  set = AdaptDinSet(set);
  set->items[set->count++] = value;
  return set;
}

int PlaceInSet(const DinSet* set, int value) {
  if (!set) return -1;
  for (int i = 0; i < set->count; ++i) {
    if (set->items[i] == value) return i;
  }
  return -1;
}

int MemberInSet(const DinSet* set, int value) {
  return PlaceInSet(set, value) >= 0 ? 1 : 0;
}

void PrintDinSet(const DinSet* set) {
  MapOnDinSet(set, [](int value) {
    PRI(value);
    PRS("  ");
  });
  std::fflush(TraceOut());
  std::printf("\n");
}

void CopyDinSet(DinSet* target, const DinSet* source) {
  if (!target || !source || target->capacity < source->count) {
    Fatal(stderr, "Err: size of source and target !!\n");
  }
  // Covers the target's whole capacity so that no old value survives past the new count.
  for (int i = 0; i < target->capacity; ++i) {
    target->items[i] = i < source->count ? source->items[i] : -1;
  }
  target->count = source->count;
}

void FreeDinSet(DinSet* set) {
  if (!set) return;
  std::free(set->items);
  std::free(set);
}

}  // namespace vartok
