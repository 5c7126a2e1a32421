/*
 * Walks over an entry first collect the items their predicate accepts into a local bucket array,
 * then call the visitor bucket by bucket, upwards or downwards. Collection is complete before the
 * first visit, so items a visitor adds to the entry, or levels it changes, do not alter the walk
 * in progress. The array functions also work by themselves on an array the caller owns.
 */
#include "ItemLevels.h"

namespace vartok {

namespace {

template <class Pred>
void Fill(StaticArray& array, const Entry* entry, Pred&& pred) {
  SetsMap(entry, [&](Item* item) {
    // The predicate runs first, so a rejected item never has its level checked, while an accepted
    // one outside 0..19 ends the run.
    if (pred(item)) EnterToArr(&array, item);
  });
}

template <class Pred>
void Levels(const Entry* entry, const ItemFn& fn, bool reverse, Pred&& pred) {
  StaticArray array;
  Fill(array, entry, pred);
  if (reverse) {
    RevMapOnStaticArr(&array, fn);
  } else {
    MapOnStaticArr(&array, fn);
  }
}

bool All(const Item*) {
  return true;
}
bool Valid(const Item* item) {
  return item->state == 1;
}
bool Ended(const Item* item) {
  return EndedItem(item) == 1;
}

}  // namespace

StaticArray* CrStaticArray() {
  return new StaticArray;
}

void InitStaticArray(StaticArray* array) {
  if (!array) Fatal(stderr, "Err: StaticArray not initialized\n");
  // Only the pointers are dropped; the items belong to someone else and stay alive.
  for (auto& level : array->level) level.clear();
}

void EnterToArr(StaticArray* array, Item* item) {
  if (!array) Fatal(stderr, "Err: StaticArray not initialized\n");
  // The test has to come before the indexing, since a level of -1 or 20 would reach outside the
  // array.
  if (item->level < 0 || item->level >= kItemLevels) {
    Fatal(stderr, "Err: in EnterToArr in ItemLevels (level %d)\n", item->level);
  }
  array->level[item->level].push_back(item);
}

void MapOnStaticArr(const StaticArray* array, const ItemFn& fn) {
  ExMapOnStaticArr(array, fn, [](int) {});
}

void ExMapOnStaticArr(const StaticArray* array, const ItemFn& fn,
                      const std::function<void(int)>& level_fn) {
  if (!array) Fatal(stderr, "Err: StaticArray not initialized\n");
  for (int l = 0; l < kItemLevels; ++l) {
    const auto& items = array->level[l];
    if (items.empty()) continue;
    // The visitor must not enter items into this same array: a push may move the vector and leave
    // the iterators dangling.
    for (auto it = items.rbegin(); it != items.rend(); ++it) fn(*it);
    level_fn(l);
  }
}

void RevMapOnStaticArr(const StaticArray* array, const ItemFn& fn) {
  if (!array) Fatal(stderr, "Err: StaticArray not initialized\n");
  for (int l = kItemLevels - 1; l >= 0; --l) {
    // Only the order of the levels is turned round. Items 1 and 3 entered in that order on one
    // level come out as 3, 1 here and in the upward walk alike, so this is not the exact reverse
    // of MapOnStaticArr.
    const auto& items = array->level[l];
    for (auto it = items.rbegin(); it != items.rend(); ++it) fn(*it);
  }
}

void FreeStaticArray(StaticArray* array) {
  delete array;
}

void MapOnLevelsOf(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, false, All);
}
void MapOnLevelsOfV(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, false, Valid);
}
void MapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, false, Ended);
}
void RevMapOnLevelsOf(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, true, All);
}
void RevMapOnLevelsOfV(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, true, Valid);
}
void RevMapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn) {
  Levels(entry, fn, true, Ended);
}

void ExMapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn,
                          const std::function<void(int)>& level_fn) {
  StaticArray array;
  Fill(array, entry, Ended);
  ExMapOnStaticArr(&array, fn, level_fn);
}

void ExMapOnLevelsOfEntry(const Entry* entry, const ItemFn& fn,
                          const std::function<void(int)>& level_fn) {
  StaticArray array;
  Fill(array, entry, All);
  ExMapOnStaticArr(&array, fn, level_fn);
}

void Controlled_MapOnLevelsOf(const Entry* entry, const ItemFn& fn,
                              const std::function<void(int)>& level_fn,
                              const std::function<bool(const Item*, int, int)>& filter, int a,
                              int b) {
  StaticArray array;
  // The bounds a and b go to the filter untouched; their meaning is entirely the filter's.
  Fill(array, entry, [&](const Item* item) { return filter(item, a, b); });
  ExMapOnStaticArr(&array, fn, level_fn);
}

}  // namespace vartok
