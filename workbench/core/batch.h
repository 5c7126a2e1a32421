// Batch runs of the batch box over ranges or random selections of trees.
//
// A run is active while prolog.BATCH (pipe.h) is set; Control-C in a tree
// canvas and the batch box's "Abort" end it.
#pragma once

namespace arbora {

struct TreeWindow;

// Ends the active run: clears BATCH, FILTER_NODE and EVAL_NODE and the
// footer of the run's window.
void stop_batch(TreeWindow* window);

}  // namespace arbora
