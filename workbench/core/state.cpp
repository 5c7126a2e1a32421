/*
 * Creates the one corpus state and empties it again.
 */
#include "core/state.h"

namespace arbora {

State& state = *new State;

void free_forest() {
  for (CorpusTree& tree : state.forest) free_tree(tree.root);
  state.forest.clear();
  state.amount = 0;
}

void reset_state() {
  free_forest();
  state.nodes.clear();
  state.undo.clear();
  // Must precede labels.clear(), as freeing an entry writes to its string's owner slot.
  tables_init();
  state.labels.clear();
  state.CORPUS.clear();
  state.CORPUS_MOD_TIME = {};
  state.MODIFIED = 0;
  state.TREE_CHECKED = false;
  state.lines = 0;
}

}  // namespace arbora
