// Batch runs of the batch box ("Batch processing") over ranges or random
// selections of trees.
//
// The box of each tree window (its record is window->batch, views.h) selects
// trees by range ("From:", "To:    ", numbers from 1), by type (only checked,
// only unchecked, both) and optionally at random ("Size of random
// selection:", "Seed:"), and runs one action over them. Preparing a run
// (batch_init) puts the selected tree indices in the window's tree queue
// (window->batch_selection), in increasing order or, for a random selection,
// shuffled (shake_numbers) and cut to the size asked for.
//
// A run is active while prolog.BATCH (pipe.h) is set; the run's window is
// prolog.BATCH_TREE_GUI. Only one run is active at a time. "Abort"
// (abort_filter), Control-C in a tree canvas and anything that clears BATCH
// (an expansion error, a dialogue error of the Prolog link) end it: every run
// checks BATCH before its next tree. A run over an empty selection ends at
// once.
//
// Interpreter-driven runs (filtering, evaluating) send the goal of one node,
// with FILTER_NODE or EVAL_NODE naming it, and return to the event loop; when
// the prompt comes back the link's input callback (read_it, pipe.h) calls the
// next step (filter_all_nodes / evaluate_all_nodes with no root). Goals are
// built in strings, so a tag of any length fits; node queues grow with the
// tree.
//
// Loop-driven runs (expanding, proposing, undoing, writing, checking,
// evaluating proposals) do one tree per batch_step; the screen calls
// batch_step again from its event loop (Screen::continue_batch), so that the
// window stays responsive and "Abort" and Control-C are seen between trees.
// Without an event loop the steps run in a plain loop. A run that ends early
// still finishes its work: the selection file holds the trees written, the
// evaluation report counts the trees processed.
#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arbora {

struct Node;
struct TreeWindow;

// ---- The batch box ---------------------------------------------------------------

// Its initial state for a corpus of state.amount trees.
void init_batch_box(TreeWindow* window);

// "Batch": recounts and shows the box at the button.
void pop_batch_box(TreeWindow* window);

// The number of trees that fit the range and the type.
int nr_of_appropriate_trees(const TreeWindow* window);
// Shows `n` as the count and makes it the maximum of the random size.
void set_nr_of_appropriate_trees(int n, TreeWindow* window);

// The notify procedures of the two choices and the range sliders; each
// recounts.
void tree_types(TreeWindow* window, int value);
void selection_type(TreeWindow* window, int value);
void from_slide(TreeWindow* window, int value);
void to_slide(TreeWindow* window, int value);

// Shuffles `queue`: the generator is seeded with `seed`, then 2n times two
// positions a = r % n and b = r % n are drawn and swapped. The generator is
// glibc's rand() (its additive feedback generator of 31 words, TYPE_3 of
// random(3)), kept in a state of its own, so the same seed gives the same
// order on every machine with glibc and nothing else's random numbers move.
void shake_numbers(std::vector<int>& queue, unsigned seed);

// ---- Runs ------------------------------------------------------------------------

// The actions of the box.
enum class BatchAction {
  NONE,
  FILTER,
  EVALUATE,
  EXPAND,
  PROPOSE,
  PROPOSETEST,
  UNDO_EDITS,
  WRITE_SELECTION,
  CHECK,
  UNCHECK
};

// Prepares a run of `action`: BATCH set, the run's window recorded, the
// frames busy, the tree queue built.
void batch_init(TreeWindow* window, BatchAction action);

// Ends the active run: the work of a loop-driven run is finished (files
// closed, the report written), the tree queue emptied, BATCH, FILTER_NODE,
// EVAL_NODE and ROOT_ONLY cleared, the frames no longer busy, the box
// recounted, the window's footer cleared.
void stop_batch(TreeWindow* window);

// "Abort": shows the window's current tree and ends the run.
void abort_filter(TreeWindow* window);

// Set (from a signal handler, say) to end the active run before its next
// tree, as "Abort" does.
extern volatile std::sig_atomic_t ABORT_REQUESTED;

// The notice of a filter or evaluation run asked for while the interpreter
// is busy or a run is active.
inline constexpr const char* PROLOG_BUSY = "Cannot filter this tree, prolog is busy";

// "Filter all nodes through prolog", "Filter root-nodes through prolog",
// "Let prolog evaluate all nodes", "Let prolog evaluate root-nodes".
void filter_all(TreeWindow* window);
void filter_root(TreeWindow* window);
void evaluate_all(TreeWindow* window);
void evaluate_root(TreeWindow* window);

// The next step of an interpreter-driven run: with a root, start on that
// tree; without one, go on after the node whose answer has come.
void filter_all_nodes(Node* root, TreeWindow* window);
void evaluate_all_nodes(Node* root, TreeWindow* window);

// The nodes of `node`'s subtree in pre-order (the node, its first daughter's
// subtree, the following daughters' subtrees), appended to `queue`.
void make_node_queue(std::vector<Node*>& queue, Node* node);

// The notice of an evaluation's answer at its node: "Ok", no beep; Control-C
// typed in it ends the run.
void batch_prompt_at_node(Node* node, const std::string& message, TreeWindow* window);

// The loop-driven actions: "Expand all nodes", "Propose an annotation",
// "Undo all edits on tree", "Check tree", "Uncheck tree".
void expand_all(TreeWindow* window);
void propose_all(TreeWindow* window);
void undo_edits_all(TreeWindow* window);
void check_all(TreeWindow* window);
void uncheck_all(TreeWindow* window);

// What "Write selection to file" and "Propose and evaluate results" did with
// the name typed.
enum class BatchStart {
  NOTHING,          // an empty name, or "Cancel" at the overwrite question
  REQUESTOR_AGAIN,  // "No" at the overwrite question
  FAILED,           // a notice said why; nothing ran
  STARTED,
};

// "Write selection to file" ("Ok" of the file requestor): writes the queued
// trees to `name` in `format_name` (one of the "Write in:" choice), in the
// order of the queue:
//   VERU-format  per tree the native heading "\ntree #N\n" (N its number in
//                the corpus), "item #K\n\n" (K its place in the selection,
//                from 1), "*\n" when checked, "(" TREE ")\n", and its word
//                graph and "\n" when it has one;
//   DOP-format, DOP-format2  the tree as a term, "tree(sss,[" TERM "]).\n"
//                for a name ending in ".aug" (with .encoding, and
//                underlying_CFG for DOP-format2, in the current directory);
//   Info-format  the documented form with the item number K.
// An existing file is replaced, after asking, only when the whole selection
// is written.
BatchStart save_selection_to_name(TreeWindow* window, const std::string& name,
                                  std::string_view format_name);

// "Propose and evaluate results" ("Ok" of the results requestor): proposes
// for the queued trees and writes the evaluation report (report.h) to
// `name`, replacing an existing file (after asking) when complete.
BatchStart propose_results_to_name(TreeWindow* window, const std::string& name);
// The same without asking (for programs without a window).
BatchStart propose_results_to_file(TreeWindow* window, const std::string& name);

// One tree of the active loop-driven run; false when the run is over (it has
// then been ended).
bool batch_step(TreeWindow* window);

// The index of the tree the active run works on, or -1.
int batch_current_tree();

// The process-wide state of a run.
struct BatchRunState {
  BatchAction action = BatchAction::NONE;
  TreeWindow* window = nullptr;  // the window whose box runs
  int CURRENT_TREE = 0;          // position in the tree queue of the tree being worked on
  int ROOT_ONLY = 0;             // filtering and evaluation visit only each tree's root
  // The node queues of filtering and evaluation, with their positions.
  std::vector<Node*> filter_queue;
  std::size_t filter_position = 0;
  std::vector<Node*> eval_queue;
  std::size_t eval_position = 0;
  // Loop-driven runs: the position of the next tree in the queue, the tree
  // worked on last, and the work that outlives the trees (the selection file,
  // the evaluation).
  std::size_t next = 0;
  int last = -1;
  struct Output;
  std::unique_ptr<Output> output;
  std::string failure;  // what went wrong at the end of the last loop-driven run

  BatchRunState();
  ~BatchRunState();
};
extern BatchRunState batch_run;

// A tree window is closing: a run in it ends (its files are finished).
void forget_batch_window(TreeWindow* window);

// Ends any run and puts the run state back to its start (for tests).
void reset_batch();

}  // namespace arbora
