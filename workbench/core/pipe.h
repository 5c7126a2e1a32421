// The link to the Prolog interpreter: its process-wide state and the one way
// goals reach the interpreter.
//
// The recipients of the interpreter's next message are recorded here by the
// commands that send goals: FILTER_NODE (the node whose semantic tag the
// message replaces), EVAL_NODE (the node at which it is shown during a batch
// evaluation), BATCH (nonzero while a batch run is active) and BATCH_TREE_GUI
// (the tree window of the node being filtered or evaluated). A closing tree
// window is forgotten (forget_link_window), so that an answer that arrives
// later changes the node without repainting a window that is gone.
//
// Starting the interpreter and reading its answers come with the process
// link; until it runs, no interpreter is running and send_goal refuses.
#pragma once

#include <string>

namespace arbora {

struct Node;
struct TreeWindow;

struct PrologLink {
  Node* FILTER_NODE = nullptr;
  Node* EVAL_NODE = nullptr;
  int BATCH = 0;
  TreeWindow* BATCH_TREE_GUI = nullptr;
};

extern PrologLink prolog;

// True while an interpreter runs.
bool prolog_running();

// Writes the goal to the interpreter and marks the query field pending;
// returns false (writing nothing) when no interpreter runs.
bool send_goal(const std::string& goal);

// The notice of a command that needs the interpreter when none runs.
inline constexpr const char* PROLOG_NOT_RUNNING = "The Prolog interpreter is not running.";

// A tree window is closing: the link stops pointing at it.
void forget_link_window(TreeWindow* window);

// Back to the start state (for tests).
void reset_prolog_link();

}  // namespace arbora
