// Miscillanous: listings of the active grammar's rules on the trace output.
#pragma once

#include "vartok.h"

namespace vartok {

// "number  kind  left  first[  second]" (the word for a terminal rule, nothing after the
// left side for an epsilon rule) and a newline.  A kind outside 1..4 ends the process
// with "Unknown rule soort\n" on standard output.
void PrintOut(int number, const RuleStruct* rule, int kind);
void PrintOut_Rules(int kind);  // every rule of the kind, in number order
void CompileRuleNums();         // terminal, unary, binary and epsilon rules

}  // namespace vartok
