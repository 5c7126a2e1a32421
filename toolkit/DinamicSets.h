// DinamicSets: growable sets of integers in order of entry.
//
// Unused slots hold -1.  A set grows by two slots when it is full; the grown set is a new
// record (the old one is released), so callers go on with the set that Enter_DinSet
// returns.  A failed allocation ends the process with "Err: dinamic sets failure\n".
#pragma once

#include "vartok.h"

namespace vartok {

struct DinSet {
  int* items;
  int count;
  int capacity;
};

DinSet* CrDinSet(int capacity);  // count 0, all slots -1
// The set itself while count < capacity; otherwise a new set of capacity + 2 (2 for a
// null set) with the values copied, the old set released.
DinSet* AdaptDinSet(DinSet* set);
DinSet* Enter_DinSet(DinSet* set, int value);  // appended when absent
int PlaceInSet(const DinSet* set, int value);  // its index, or -1
int MemberInSet(const DinSet* set, int value);
template <class F>
void MapOnDinSet(const DinSet* set, F&& fn) {  // fn(value), in order
  if (!set) return;
  for (int i = 0; i < set->count; ++i) fn(set->items[i]);
}
// Every value with PRI followed by two blanks (trace output), then "\n" on standard output.
void PrintDinSet(const DinSet* set);
// Copies the values and the count; a smaller target or a missing set ends the process
// with "Err: size of source and target !!\n" on standard error.
void CopyDinSet(DinSet* target, const DinSet* source);
void FreeDinSet(DinSet* set);

}  // namespace vartok
