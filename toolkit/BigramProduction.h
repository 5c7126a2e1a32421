// BigramProduction: label bigram production and the symbol-key helper shared by the
// symbol tables and rule strings.
#pragma once

#include <string>
#include <string_view>

#include "vartok.h"

namespace vartok {

// The name with its first "--" replaced by "-"; a name without "--" comes back unchanged.
// Some treebanks mark a lexical head with "--", so NP--SBJ and NP-SBJ name one symbol.
std::string RemoveOneMinFrom(std::string_view name);

}  // namespace vartok
