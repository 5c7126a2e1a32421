// ShowAux: the number of parses in a chart or parse forest.
//
// Counts are doubles: exact up to 2^53, and long sentences with ambiguous grammars reach
// far beyond 2^64.  Printed counts are whole numbers below 2^53 and "%.6e" above.
#pragma once

#include "ParseForest.h"
#include "chart/Chart.h"

namespace vartok {

// The parses of an item: 1 for a lexical item; at dot 2 the sum of the counts of its
// children; at dot 3 the sum over its added-by cells of (count of the earlier item x sum
// of the counts of the cell's children); 0 at dot 1.  Cached on the item.  Another dot:
// "error: default value for Dot in ShowAux" on standard output, status 1.
double NumOfNodesInItem(Item* item);
// "length:" n "  Number of parses:" and the sum of the start items' counts (or
// "  0 (empty parse-forest)", "  0 (no start items)"), a newline, on the trace output.
void NumOfNodesInPF(const ParForest* forest);
// n, a blank, the number of valid items (state 1) of the chart, a newline (trace).
void CountNodesInTAB(ChartTable* table, int n);
// The count as NumOfNodesInPF prints it.
std::string CountText(double count);

}  // namespace vartok
