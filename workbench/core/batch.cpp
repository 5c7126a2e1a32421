#include "core/batch.h"

#include "core/pipe.h"
#include "core/screen.h"

namespace arbora {

void filter_all_nodes(Node*, TreeWindow* window) {
  stop_batch(window);
}

void evaluate_all_nodes(Node*, TreeWindow* window) {
  stop_batch(window);
}

void stop_batch(TreeWindow* window) {
  prolog.BATCH = 0;
  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = nullptr;
  if (window) screen().show_foot(window, "");
}

}  // namespace arbora
