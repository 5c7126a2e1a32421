// Batch runs of the batch box over ranges or random selections of trees.
//
// A run is active while prolog.BATCH (pipe.h) is set; Control-C in a tree
// canvas and the batch box's "Abort" end it, and so does any code that
// clears BATCH (an expansion error, a dialogue error of the Prolog link):
// every run checks it before its next step.
//
// Runs that filter or evaluate are driven by the interpreter's answers, one
// goal at a time: each step sends the goal of one node, with FILTER_NODE or
// EVAL_NODE naming it and BATCH_TREE_GUI the run's window, and returns to the
// event loop; when the prompt comes back, the link's input callback
// (read_it, pipe.h) calls the next step with no root.
#pragma once

namespace arbora {

struct Node;
struct TreeWindow;

// The next step of an interpreter-driven run: with a root, start on that
// tree; without one, go on after the node whose answer has come. Until the
// batch box's runs are built, a step only ends the run.
void filter_all_nodes(Node* root, TreeWindow* window);
void evaluate_all_nodes(Node* root, TreeWindow* window);

// Ends the active run: clears BATCH, FILTER_NODE and EVAL_NODE and the
// footer of the run's window.
void stop_batch(TreeWindow* window);

}  // namespace arbora
