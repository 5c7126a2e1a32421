// ItemLevels: an entry's items visited level by level, so that inside one span a child
// (a unary item's child, the first child of a binary item at dot 2) is handled before
// the item built on it.  Levels run 0..19; within a level the items come in the reverse
// of the entry's own order.
//
// The level arrays (StaticArray) hold one list per level; EnterToArr pushes an item on
// the list of its level.
#pragma once

#include <functional>
#include <vector>

#include "SetsHashed.h"

namespace vartok {

inline constexpr int kItemLevels = 20;

struct StaticArray {
  std::vector<Item*> level[kItemLevels];  // entry order; visited back to front
};

StaticArray* CrStaticArray();
void InitStaticArray(StaticArray* array);  // every level empty
// An item's level outside 0..19: "Err: in EnterToArr in ItemLevels (level %d)\n" on
// standard error, status 1; a null array: "Err: StaticArray not initialized\n".
void EnterToArr(StaticArray* array, Item* item);
void MapOnStaticArr(const StaticArray* array, const ItemFn& fn);     // levels 0 upwards
void RevMapOnStaticArr(const StaticArray* array, const ItemFn& fn);  // levels 19 down
// As MapOnStaticArr, level_fn(level) after each non-empty level.
void ExMapOnStaticArr(const StaticArray* array, const ItemFn& fn,
                      const std::function<void(int)>& level_fn);
void FreeStaticArray(StaticArray* array);

void MapOnLevelsOf(const Entry* entry, const ItemFn& fn);
void MapOnLevelsOfV(const Entry* entry, const ItemFn& fn);  // valid items only
void MapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn);
void RevMapOnLevelsOf(const Entry* entry, const ItemFn& fn);
void RevMapOnLevelsOfV(const Entry* entry, const ItemFn& fn);
void RevMapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn);
void ExMapOnLevelsOfEnded(const Entry* entry, const ItemFn& fn,
                          const std::function<void(int)>& level_fn);
void ExMapOnLevelsOfEntry(const Entry* entry, const ItemFn& fn,
                          const std::function<void(int)>& level_fn);
// Only the items for which filter(item, a, b) is true.
void Controlled_MapOnLevelsOf(const Entry* entry, const ItemFn& fn,
                              const std::function<void(int)>& level_fn,
                              const std::function<bool(const Item*, int, int)>& filter, int a,
                              int b);

}  // namespace vartok
