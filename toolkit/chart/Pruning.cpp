/*
 * Marks the items of an entry that fall outside the beam around a score given by the caller, and
 * tells whether the tagging beams are too wide to matter.
 */
#include "chart/Pruning.h"

#include <algorithm>

#include "Probab.h"
#include "SetsHashed.h"
#include "bigram_Pruning.h"

namespace vartok {

int PruneEntryI(ChartTable* table, int i, int j, double best) {
  if (IsZeroProb(best)) return 0;
  // With best -2 and a ratio of 3 the floor is -5; a score of exactly -5 stays.
  const double floor = best - core.V_R_PRUNE_RATIO;
  int dropped = 0;
  SetsMap(*ENTRY_Of(table, i, j), [&](Item* item) {
    const double score = item->prob[1];
    if (IsZeroProb(score) || score < floor) {
      item->flags = static_cast<uint8_t>((item->flags | kPrunedHere) & ~kForwardFlag);
      ++dropped;
    }
  });
  return dropped;
}

int TOO_LARGE_Thresholds() {
  return std::min(bigram.V_BI_RATIO, bigram.V_BI_RATIO_UNKNOWNS) >= kUnboundedBeam ? 1 : 0;
}

}  // namespace vartok
