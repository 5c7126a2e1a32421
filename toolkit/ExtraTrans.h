// ExtraTrans: tree transformations of the tree converter and the toolkit's common
// label predicates.
#pragma once

#include "vartok.h"

namespace vartok {

// 1 when both texts are null or both are equal texts (byte-wise); 0 otherwise, also when
// exactly one of them is null.
int EQ_Strings(const char* a, const char* b);

}  // namespace vartok
