/*
 * Builds and reverses linked lists of number pairs, with null as the empty list; cells are heap
 * blocks that FreeRLPtr releases.
 */
#include "RnoCodes.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok {

RnoList Cr_CodesL() {
  return nullptr;
}

RnoList EnR_CodesL(int first, int second, RnoList list) {
  RnoCell* cell = static_cast<RnoCell*>(AllocElem(sizeof(RnoCell)));
  *cell = RnoCell{first, second, list};
  return cell;
}

RnoList Reverse(RnoList list) {
  RnoList reversed = Cr_CodesL();
  for (RnoCell* cell = list; cell; cell = cell->next) {
    // Prepending reverses the order: (1,2), (3,4) becomes (3,4), (1,2), in new cells, leaving the
    // input intact.
    reversed = EnR_CodesL(cell->first, cell->second, reversed);
  }
  return reversed;
}

void FreeRLPtr(RnoList list) {
  Map_CodesL(list, [](RnoCell* cell) { std::free(cell); });
}

}  // namespace vartok
