// RnoCodes: a small list of integer pairs (a rule number and a code, or any two ints).
//
// A cell holds the two ints and the next cell; the empty list is null.  Cells come from
// malloc and are released with FreeRLPtr.
#pragma once

#include "vartok.h"

namespace vartok {

struct RnoCell {
  int first;
  int second;
  RnoCell* next;
};
using RnoList = RnoCell*;

RnoList Cr_CodesL();                                      // the empty list
RnoList EnR_CodesL(int first, int second, RnoList list);  // (first, second) pushed in front
// A new list of the same pairs in reverse order; the given list is left as it is.
RnoList Reverse(RnoList list);
void FreeRLPtr(RnoList list);

template <class F>
void Map_CodesL(RnoList list, F&& fn) {  // fn(cell), in list order
  for (RnoCell* cell = list; cell;) {
    RnoCell* next = cell->next;
    fn(cell);
    cell = next;
  }
}

}  // namespace vartok
