/*
 * Allocates, zeroes and releases pairs of integers; cleaning hands a null pointer back unchanged.
 */
#include "DuoIntegers.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok {

Duo* NewDuo() {
  return static_cast<Duo*>(AllocElem(sizeof(Duo)));
}

Duo* CleanDuo(Duo* duo) {
  if (duo) *duo = Duo{0, 0};
  return duo;
}

void FreeDuo(Duo* duo) {
  std::free(duo);
}

}  // namespace vartok
