// DuoIntegers: a pair of integers (the chart's counter pair).
#pragma once

#include "vartok.h"

namespace vartok {

struct Duo {
  int first;
  int second;
};

Duo* NewDuo();            // both 0
Duo* CleanDuo(Duo* duo);  // both reset to 0; returns the duo (null for null)
void FreeDuo(Duo* duo);

}  // namespace vartok
