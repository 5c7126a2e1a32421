#include "ExtraTrans.h"

#include <cstring>

namespace vartok {

int EQ_Strings(const char* a, const char* b) {
  if (!a || !b) return (!a && !b) ? 1 : 0;
  return std::strcmp(a, b) == 0 ? 1 : 0;
}

}  // namespace vartok
