// Pruning: the chart core's rule for dropping the items of an entry that score far below
// the best.
//
// Scores are log10 probabilities (Probab.h).  An item's score is its node probability,
// the probability slot prob[1] (bigram tagging puts the probability of the best tag
// sequence through the item there).  The beam is core.V_R_PRUNE_RATIO, a width in log10
// units: given the best score b of the entry's context, an item is dropped when
//   * its score s is below b by more than the beam: s < b - V_R_PRUNE_RATIO, or
//   * s is the zero value and b is not (no beam keeps an impossible item beside a
//     possible one).
// Nothing is dropped when b is the zero value.  A dropped item stays in its entry,
// marked: the pruned-here flag is set and the forward flag cleared; the entry's owner
// rebuilds the entry without it (bigram_Pruning.h does so after tagging).  A beam of 0
// keeps exactly the items whose score equals b.
//
// TOO_LARGE_Thresholds tells the tagging that its current beams cannot drop any item
// with a probability above zero (both at least kUnboundedBeam, wider than the range of
// doubles), so that a pass would only cost time.
#pragma once

#include "chart/Chart.h"

namespace vartok {

inline constexpr double kUnboundedBeam = 330.0;

// Marks the items of entry (i, j) that lie outside the beam around `best` (above); the
// number of items marked.
int PruneEntryI(ChartTable* table, int i, int j, double best);
// 1 when both current tagging beams are at least kUnboundedBeam.
int TOO_LARGE_Thresholds();

}  // namespace vartok
