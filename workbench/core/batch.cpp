/*
 * Runs one action over a selection of trees: expanding, checking, proposing, writing, filtering or
 * evaluating. batch_init sets the busy flags and builds the selection in window->batch_selection
 * from the batch box, and stop_batch ends a run and resets that shared state. Loop-driven actions
 * do one tree per call of batch_step, which returns true while trees remain. Filtering and
 * evaluating send the Prolog interpreter one goal at a time, and a call of filter_all_nodes or
 * evaluate_all_nodes with a null root moves on to the next node. The batch box functions keep the
 * slider ranges and the count of matching trees in step with the forest.
 */
#include "core/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/button.h"
#include "core/codeer.h"
#include "core/menucall.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/propose.h"
#include "core/report.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/subtrees.h"
#include "core/writetrees.h"

namespace arbora {

// Of a type that a signal handler may set. batch_step polls it before each tree and clears it when
// it acts on it, so an abort takes effect between trees, not in the middle of one.
volatile std::sig_atomic_t ABORT_REQUESTED = 0;

// The work of a loop-driven run that outlives its trees: the file it writes
// and, for an evaluation, the figures.
struct BatchRunState::Output {
  std::string name;
  SafeFile file;
  WriteFormat format = WriteFormat::VERU;
  bool augmented = false;
  bool coding = false;  // the grammar encoding was started
  ProposalResults results;

  explicit Output(const std::string& n) : name(n), file(n) {}
};

// Defined here, where Output is a complete type, because the unique_ptr that holds it needs the
// full type to destroy it.
BatchRunState::BatchRunState() = default;
BatchRunState::~BatchRunState() = default;

BatchRunState batch_run;

namespace {

// True for the actions that batch_step carries out. FILTER and EVALUATE advance through
// prolog_step instead, so batch_step refuses them and stop_batch has no output to finish for them.
bool loop_driven(BatchAction a) {
  return a != BatchAction::NONE && a != BatchAction::FILTER && a != BatchAction::EVALUATE;
}

// The index is zero-based and not checked here. Indices taken from batch_selection are in range
// because batch_init limits them to state.amount.
CorpusTree& tree_at(int index) {
  return state.forest[static_cast<std::size_t>(index)];
}

// Makes tree `index` the window's current tree without drawing it.
void reach_tree(TreeWindow* window, int index) {
  window->current = index;
  screen().show_tree_number(window);
}

// The footer of each loop-driven action while it runs.
std::string loop_footer(BatchAction a, const std::string& name) {
  switch (a) {
    case BatchAction::EXPAND:
      return "Expanding away...";
    case BatchAction::CHECK:
      return "Checking trees...";
    case BatchAction::UNCHECK:
      return "Unchecking trees...";
    case BatchAction::PROPOSE:
      return "Proposing away...";
    case BatchAction::PROPOSETEST:
      return "Proposing away, and evaluating results...";
    case BatchAction::WRITE_SELECTION:
      return format("Writing selection to %s....", name.c_str());
    // UNDO_EDITS ends up here: start_loop shows no footer for an empty text, and batch_step falls
    // back on the word "Trees" for its progress.
    default:
      return "";
  }
}

// Clears the tree's mark through checked() if it is set, then the global flag, which batch_step
// has just copied from the tree's old mark.
void unchecked_for_proposing(TreeWindow* window, int index) {
  if (tree_at(index).checked) checked(window, false);
  state.TREE_CHECKED = false;
}

// Here k is the one-based place in the selection and index the zero-based place in the forest. If
// the third selected tree has index 6, tree_number gets 7 and the next line reads "item #3".
void write_selected_tree(BatchRunState::Output& out, int index, int k) {
  std::FILE* f = out.file.stream();
  const CorpusTree& tree = tree_at(index);
  switch (out.format) {
    case WriteFormat::VERU:
      tree_number(index + 1, f);
      std::fprintf(f, "item #%d\n\n", k);
      if (tree.checked) std::fputs("*\n", f);
      std::fputc('(', f);
      if (tree.root) write_tree(tree.root, f, 0);
      std::fputs(")\n", f);
      if (!tree.word_graph.empty()) {
        std::fwrite(tree.word_graph.data(), 1, tree.word_graph.size(), f);
        std::fputc('\n', f);
      }
      break;
    case WriteFormat::DOP:
    case WriteFormat::DOP2:
      // An augmented file wraps each tree in a tree(sss,[...]) term, so the opening here and the
      // closing after the tree must test the same flag.
      if (out.augmented) std::fputs("tree(sss,[", f);
      if (tree.root)
        write_dop_tree(tree.root, f, out.format == WriteFormat::DOP ? 1 : 0, index + 1);
      std::fputs(out.augmented ? "]).\n" : ".\n", f);
      break;
    case WriteFormat::INFO:
      write_documented_tree(tree.root, f, k);
      break;
  }
}

// One tree of a loop-driven run.
void loop_work(BatchRunState& r, TreeWindow* window, int index) {
  Node* root = tree_at(index).root;
  switch (r.action) {
    case BatchAction::EXPAND:
      // Only a tree whose root has a semantic tag is expanded. The resulting text is dropped, and
      // SWAP_FLAG is set just for the duration of the call.
      if (root && root->sem_tag) {
        std::string expansion;
        prolog.SWAP_FLAG = 1;
        expand_expr(expansion, root, window);
        prolog.SWAP_FLAG = 0;
      }
      break;
    case BatchAction::CHECK:
      if (!tree_at(index).checked) checked(window, true);
      break;
    case BatchAction::UNCHECK:
      if (tree_at(index).checked) checked(window, false);
      break;
    case BatchAction::PROPOSE:
      unchecked_for_proposing(window, index);
      batch_propose(index);
      break;
    case BatchAction::PROPOSETEST:
      unchecked_for_proposing(window, index);
      batch_propose(index);
      count_tree(r.output->results, root);
      break;
    case BatchAction::UNDO_EDITS:
      if (root) do_with(root, undo_all);
      break;
    case BatchAction::WRITE_SELECTION:
      // batch_step has already advanced next past this tree, so it serves as the one-based item
      // number.
      write_selected_tree(*r.output, index, static_cast<int>(r.next));
      break;
    default:
      break;
  }
}

void error_notice(TreeWindow* window, const std::string& text) {
  prompt(window, text, false);
}

// The end of a loop-driven run's work; returns the footer to show after it.
std::string finish_loop(BatchRunState& r, TreeWindow* window) {
  // Taking the output out of the run leaves r.output empty and destroys the file object when this
  // function returns, whichever branch is taken. An aborted run comes through here too, so the
  // trees written before the abort are still committed.
  std::unique_ptr<BatchRunState::Output> out = std::move(r.output);
  std::string footer;
  if (out && r.action == BatchAction::WRITE_SELECTION) {
    bool grammar = true, coding = true;
    int grammar_error = 0;
    if (out->format == WriteFormat::DOP2) {
      grammar = write_grammar();
      // Saved at once, because stopcoding below may change errno before the message is built.
      grammar_error = errno;
    }
    if (out->coding && !stopcoding()) coding = false;
    // The first failure decides the message, and an encoding error comes before a grammar error.
    // The file is finished first, then the encoding is committed, and the selection file is
    // committed last, so a failure in either earlier step leaves that file uncommitted.
    if (!coding)
      r.failure = format(".encoding: %s", std::strerror(errno));
    else if (!grammar)
      r.failure = format("underlying_CFG: %s", std::strerror(grammar_error));
    else if (!out->file.finish() || (out->coding && !commitcoding()) || !out->file.commit())
      r.failure = format("cannot write to:\n%s\n%s", out->name.c_str(), std::strerror(errno));
    else
      footer = format("Selection written to %s....", out->name.c_str());
    // Reached after success and failure alike, and also for formats that started no encoding.
    dropcoding();
  } else if (out && r.action == BatchAction::PROPOSETEST) {
    out->results.checked_after = get_nr_of_checked_trees();
    print_p_results(out->results, out->file.stream());
    if (!out->file.commit())
      r.failure = format("cannot write to:\n%s\n%s", out->name.c_str(), std::strerror(errno));
  }
  // The loop moves through the trees without drawing them, so the last one worked on is drawn now.
  // With last still -1 no tree was reached, and the current one is redrawn.
  if (window) show_nr(r.last >= 0 ? r.last : window->current, window);
  if (window && !r.failure.empty()) error_notice(window, r.failure);
  return footer;
}

// The interpreter can take a run: no goal pending, no run active, an
// interpreter running. Otherwise says why.
bool prolog_free(TreeWindow* window) {
  // batch_init sets prolog.BATCH for loop-driven runs as well, so one of those also keeps a filter
  // or evaluation run from starting.
  if (prolog.query.label == PENDING_LABEL || prolog.BATCH) {
    prolog_busy_notice(window, nullptr, PROLOG_BUSY);
    return false;
  }
  if (!prolog_running()) {
    prompt(window, PROLOG_NOT_RUNNING, false);
    return false;
  }
  return true;
}

// The node queue of one tree: its root, and unless ROOT_ONLY every node
// below in pre-order.
void fill_node_queue(std::vector<Node*>& queue, Node* root) {
  // A null root leaves the queue empty, which makes prolog_step go on to the next tree.
  queue.clear();
  if (!root) return;
  if (batch_run.ROOT_ONLY)
    queue.push_back(root);
  else
    make_node_queue(queue, root);
}

// Sends the goal of the first node of the queue from `position` on that has
// a semantic tag, recording it in `target`; false when the queue is done.
bool send_next_goal(std::vector<Node*>& queue, std::size_t& position, Node*& target,
                    TreeWindow* window) {
  // The position stays on the node whose goal was sent, and prolog_step moves it on later. With
  // four nodes and tags on nodes 1 and 3, the first call stops at 1. The next step starts from 2
  // and stops at 3, and the one after starts from 4 and returns false.
  for (; position < queue.size(); ++position) {
    Node* node = queue[position];
    if (!node->sem_tag) continue;
    target = node;
    // When sending fails the run is stopped, which also clears the queue. The result is still
    // true, so that the loop in prolog_step ends instead of looking for another tree.
    if (!send_goal(filter_goal(window, node))) {
      target = nullptr;
      stop_batch(window);
    }
    return true;
  }
  return false;
}

// A step of filtering (evaluating: `evaluating` set).
void prolog_step(Node* root, TreeWindow* window, bool evaluating) {
  // A non-null root begins a tree with a fresh queue, while a null root continues the present one
  // at its next node. Both target nodes are cleared first, so neither still points to an old node
  // when the run has ended.
  BatchRunState& r = batch_run;
  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = nullptr;
  if (!prolog.BATCH || !window) return;
  std::vector<Node*>& queue = evaluating ? r.eval_queue : r.filter_queue;
  std::size_t& position = evaluating ? r.eval_position : r.filter_position;
  Node*& target = evaluating ? prolog.EVAL_NODE : prolog.FILTER_NODE;
  const std::vector<int>& trees = window->batch_selection;
  if (root) {
    fill_node_queue(queue, root);
    position = 0;
    prolog.BATCH_TREE_GUI = window;
  } else {
    ++position;
  }
  // Trees without a tagged node send no goal, so the loop goes on until a goal is sent or the
  // selection runs out.
  while (!send_next_goal(queue, position, target, window)) {
    // CURRENT_TREE is a position in the selection, not a tree index; trees[next] gives the index.
    const std::size_t next = static_cast<std::size_t>(r.CURRENT_TREE) + 1;
    if (next >= trees.size()) {
      // Filtering changes trees through reach_tree, which does not draw, so the final tree is
      // drawn here. Evaluating has already shown each tree with show_nr.
      if (!evaluating) show_nr(window->current, window);
      stop_batch(window);
      return;
    }
    r.CURRENT_TREE = static_cast<int>(next);
    const int index = trees[next];
    if (evaluating) {
      show_nr(index, window);
    } else {
      reach_tree(window, index);
      state.TREE_CHECKED = tree_at(index).checked;
    }
    fill_node_queue(queue, tree_at(index).root);
    position = 0;
  }
}

// Filtering or evaluating: the first tree of the queue, and its first step.
// A refused run leaves the flags of an active one alone.
void start_prolog_run(TreeWindow* window, bool evaluating, int root_only) {
  if (!prolog_free(window)) return;
  // fill_node_queue reads this flag for each tree of the run. batch_init leaves it alone, and
  // stop_batch sets it back to 0.
  batch_run.ROOT_ONLY = root_only;
  batch_init(window, evaluating ? BatchAction::EVALUATE : BatchAction::FILTER);
  // batch_init has already set the busy flags, so an empty selection must still go through
  // stop_batch to release them.
  if (window->batch_selection.empty()) {
    show_nr(window->current, window);
    stop_batch(window);
    return;
  }
  batch_run.CURRENT_TREE = 0;
  const int index = window->batch_selection.front();
  if (evaluating) {
    show_nr(index, window);
    // The footer is shown before the first step because that step can already end the run, when no
    // selected tree has a tagged node. stop_batch then replaces the footer, and in the reverse
    // order this text would stay on the screen.
    screen().show_foot(window, "Evaluating nodes... Press Ctrl-C to abort");
    evaluate_all_nodes(tree_at(index).root, window);
  } else {
    reach_tree(window, index);
    state.TREE_CHECKED = tree_at(index).checked;
    screen().show_foot(window, "Filtering nodes...");
    filter_all_nodes(tree_at(index).root, window);
  }
}

void start_loop(TreeWindow* window, BatchAction action,
                std::unique_ptr<BatchRunState::Output> out) {
  // batch_init does not touch the output, so it is handed over afterwards. From then on the run
  // owns it until finish_loop takes it.
  batch_init(window, action);
  batch_run.output = std::move(out);
  std::string name = batch_run.output ? batch_run.output->name : "";
  const std::string footer = loop_footer(action, name);
  if (!footer.empty()) screen().show_foot(window, footer);
  screen().continue_batch(window);
}

// Opens `name` for a run's output, after asking when it exists and `ask`
// is set.
BatchStart open_output(TreeWindow* window, const std::string& name, bool ask,
                       std::unique_ptr<BatchRunState::Output>& out) {
  if (name.empty()) return BatchStart::NOTHING;
  // With `ask` set, a refused overwrite either ends the request or sends the user back to the
  // requestor. The old file has not been opened at that point.
  if (ask)
    if (std::optional<SaveOutcome> refused = ask_overwrite(window, name))
      return *refused == SaveOutcome::NOTHING ? BatchStart::NOTHING : BatchStart::REQUESTOR_AGAIN;
  out = std::make_unique<BatchRunState::Output>(name);
  if (!out->file.open()) {
    error_notice(window, format("Error: Can't open %s for writing", name.c_str()));
    return BatchStart::FAILED;
  }
  return BatchStart::STARTED;
}

BatchStart start_evaluation(TreeWindow* window, const std::string& name, bool ask) {
  std::unique_ptr<BatchRunState::Output> out;
  BatchStart opened = open_output(window, name, ask, out);
  if (opened != BatchStart::STARTED) return opened;
  screen().hide_frame(window, FrameKind::RESULTS_REQUESTOR);
  ProposalResults& results = out->results;
  init_p_results(results, window);
  // The count and the labels are taken before the run starts, because each PROPOSETEST step
  // unchecks its tree before proposing. finish_loop takes the matching count afterwards.
  results.checked_before = get_nr_of_checked_trees();
  get_labels_in_checked_trees(results);
  start_loop(window, BatchAction::PROPOSETEST, std::move(out));
  return BatchStart::STARTED;
}

}  // namespace

// ---- The batch box ---------------------------------------------------------------

void init_batch_box(TreeWindow* window) {
  BatchBoxFields& box = window->batch;
  // At least 1, so that the sliders keep a valid range with an empty forest. The count of matching
  // trees uses the real amount and may be 0.
  const int n = std::max(state.amount, 1);
  box = BatchBoxFields{};
  box.from_max = n;
  box.to = n;
  box.to_max = n;
  box.appropriate = state.amount;
  box.random_max = state.amount;
}

void pop_batch_box(TreeWindow* window) {
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(window), window);
  screen().show_frame(window, FrameKind::BATCH_BOX, FramePlace::AT_BATCH_BUTTON);
}

// The box holds one-based, inclusive bounds. From 3 to 7 becomes first 2 and last 7, which covers
// indices 2 to 6, or five trees for type 2. Type 0 counts the checked trees and other values the
// unchecked ones. batch_init selects by the same rule, so the two must change together.
int nr_of_appropriate_trees(const TreeWindow* window) {
  const BatchBoxFields& box = window->batch;
  const int first = std::max(box.from - 1, 0);
  const int last = std::min(box.to, state.amount);  // one after
  if (first >= last) return 0;
  if (box.tree_type == 2) return last - first;
  int n = 0;
  for (int i = first; i < last; ++i) n += tree_at(i).checked == (box.tree_type == 0);
  return n;
}

void set_nr_of_appropriate_trees(int n, TreeWindow* window) {
  BatchBoxFields& box = window->batch;
  box.appropriate = n;
  box.random_max = n;
  // The random size is lowered when fewer trees match but not raised again. A size of 20 becomes 8
  // when 8 trees match, and stays 8 when 30 match later.
  box.random_size = std::min(box.random_size, n);
  screen().update_batch_box(window);
}

void tree_types(TreeWindow* window, int value) {
  window->batch.tree_type = value;
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(window), window);
}

// The count does not depend on this value; the call brings the box up to date.
void selection_type(TreeWindow* window, int value) {
  window->batch.selection_type = value;
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(window), window);
}

void from_slide(TreeWindow* window, int value) {
  BatchBoxFields& box = window->batch;
  box.from = value;
  // At the last tree the lower bound of `to` drops one below it, so that its slider still has a
  // range: with 50 trees, from 50 gives to_min 49 and to 50. Otherwise `to` is pushed up when
  // needed, so from 30 turns a `to` of 20 into 30.
  if (value == state.amount) {
    box.to_min = value - 1;
    box.to = value;
  } else {
    box.to_min = value;
    box.to = std::max(box.to, value);
  }
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(window), window);
}

void to_slide(TreeWindow* window, int value) {
  BatchBoxFields& box = window->batch;
  // A value below `from` is raised to it and leaves from_max as it was. With from 10, sliding to
  // 25 sets from_max to 25, and sliding to 7 then gives 10.
  if (value < box.from) {
    box.to = box.from;
  } else {
    box.to = value;
    box.from_max = value;
  }
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(window), window);
}

// Shuffles by swapping 2n randomly chosen pairs, so five entries take ten swaps and twenty draws.
// The generator state is local, so the same seed and queue give the same order whatever else uses
// rand().
void shake_numbers(std::vector<int>& queue, unsigned seed) {
  const std::size_t n = queue.size();
  if (n == 0) return;
  // The state of glibc's rand(): srand(seed) is initstate with a buffer of
  // 128 bytes (TYPE_3).
  char buffer[128];
  // The braces zero the structure, which initstate_r requires before its first use.
  random_data data{};
  initstate_r(seed, buffer, sizeof buffer, &data);
  auto draw = [&data] {
    std::int32_t r = 0;
    random_r(&data, &r);
    return static_cast<std::size_t>(r);
  };
  for (std::size_t i = 0; i < 2 * n; ++i) {
    // Two separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in either order, and a seed would no longer give one definite shuffle.
    const std::size_t a = draw() % n;
    const std::size_t b = draw() % n;
    std::swap(queue[a], queue[b]);
  }
}

// ---- Runs ------------------------------------------------------------------------

void batch_init(TreeWindow* window, BatchAction action) {
  // Prepares any kind of run. ROOT_ONLY and the output are left to the callers, and an old failure
  // text is cleared here rather than in stop_batch, so it can still be read after its run has
  // ended.
  BatchRunState& r = batch_run;
  r.action = action;
  r.window = window;
  r.CURRENT_TREE = 0;
  r.next = 0;
  r.last = -1;
  r.failure.clear();
  prolog.BATCH = 1;
  prolog.BATCH_TREE_GUI = window;
  BatchBoxFields& box = window->batch;
  box.running = true;
  screen().batch_running(window, true);

  std::vector<int>& queue = window->batch_selection;
  queue.clear();
  const int first = std::max(box.from - 1, 0);
  const int last = std::min(box.to, state.amount);
  // The selection is fixed before any work is done, so a run that checks or unchecks trees does
  // not change its own queue.
  for (int i = first; i < last; ++i)
    if (box.tree_type == 2 || tree_at(i).checked == (box.tree_type == 0)) queue.push_back(i);
  // A random selection is the front part of the shuffled queue. A negative size counts as 0, and
  // one larger than the queue keeps all of it.
  if (box.selection_type == 1) {
    shake_numbers(queue, static_cast<unsigned>(box.seed));
    queue.resize(std::min(queue.size(), static_cast<std::size_t>(std::max(box.random_size, 0))));
  }
}

// The run's own window takes precedence over the argument. finish_loop must come first, since it
// needs the action and output that are reset below.
void stop_batch(TreeWindow* window) {
  BatchRunState& r = batch_run;
  TreeWindow* w = r.window ? r.window : window;
  std::string footer;
  if (loop_driven(r.action)) footer = finish_loop(r, w);
  if (w) w->batch_selection.clear();
  prolog.BATCH = 0;
  prolog.FILTER_NODE = nullptr;
  prolog.EVAL_NODE = nullptr;
  r.ROOT_ONLY = 0;
  r.action = BatchAction::NONE;
  r.window = nullptr;
  r.filter_queue.clear();
  r.eval_queue.clear();
  // Without a window the run's files are finished and its state reset, but nothing is drawn.
  if (!w) return;
  w->batch.running = false;
  screen().batch_running(w, false);
  // The run may have changed check marks, so the matching trees are counted again.
  set_nr_of_appropriate_trees(nr_of_appropriate_trees(w), w);
  screen().show_foot(w, footer);
}

void abort_filter(TreeWindow* window) {
  TreeWindow* w = batch_run.window ? batch_run.window : window;
  if (w) show_nr(w->current, w);
  stop_batch(w);
}

// Translates the run's position into a forest index, giving -1 when no run has a window or the
// position lies past the end of the selection.
int batch_current_tree() {
  const BatchRunState& r = batch_run;
  if (r.action == BatchAction::NONE || !r.window) return -1;
  const std::vector<int>& queue = r.window->batch_selection;
  const auto position = static_cast<std::size_t>(r.CURRENT_TREE);
  return position < queue.size() ? queue[position] : -1;
}

void filter_all(TreeWindow* window) {
  start_prolog_run(window, false, 0);
}

void filter_root(TreeWindow* window) {
  start_prolog_run(window, false, 1);
}

void evaluate_all(TreeWindow* window) {
  start_prolog_run(window, true, 0);
}

void evaluate_root(TreeWindow* window) {
  start_prolog_run(window, true, 1);
}

void filter_all_nodes(Node* root, TreeWindow* window) {
  prolog_step(root, window, false);
}

void evaluate_all_nodes(Node* root, TreeWindow* window) {
  prolog_step(root, window, true);
}

// The node must not be null; fill_node_queue tests the root, and the loop stops at the last
// sister.
void make_node_queue(std::vector<Node*>& queue, Node* node) {
  queue.push_back(node);
  for (Node* d = node->first_dtr; d; d = d->next_sister) make_node_queue(queue, d);
}

void batch_prompt_at_node(Node* node, const std::string& message, TreeWindow* window) {
  check_active_GUI(window);
  Notice notice;
  notice.window = window;
  notice.node = node;
  notice.text = message;
  notice.beep = false;
  // Character 3 is what Control-C sends, and it makes ask return 1. When no run is active that
  // answer stops nothing.
  notice.keys = {{static_cast<char>(3), 1}};  // Control-C: no button, the trigger
  if (screen().ask(notice) == 1 && prolog.BATCH) stop_batch(window);
}

void expand_all(TreeWindow* window) {
  start_loop(window, BatchAction::EXPAND, nullptr);
}

void propose_all(TreeWindow* window) {
  start_loop(window, BatchAction::PROPOSE, nullptr);
}

void undo_edits_all(TreeWindow* window) {
  start_loop(window, BatchAction::UNDO_EDITS, nullptr);
}

void check_all(TreeWindow* window) {
  start_loop(window, BatchAction::CHECK, nullptr);
}

void uncheck_all(TreeWindow* window) {
  start_loop(window, BatchAction::UNCHECK, nullptr);
}

BatchStart save_selection_to_name(TreeWindow* window, const std::string& name,
                                  std::string_view format_name) {
  std::optional<WriteFormat> chosen = write_format(format_name);
  // An unknown format name or an empty file name ends the request before any file is opened.
  if (name.empty() || !chosen) return BatchStart::NOTHING;
  if (*chosen == WriteFormat::INFO)
    if (std::optional<std::string> problem = checker_problem()) {
      error_notice(window, *problem);
      return BatchStart::FAILED;
    }
  std::unique_ptr<BatchRunState::Output> out;
  BatchStart opened = open_output(window, name, true, out);
  if (opened != BatchStart::STARTED) return opened;
  out->format = *chosen;
  out->augmented = augments(name);
  if (*chosen == WriteFormat::DOP || *chosen == WriteFormat::DOP2) {
    if (!startcoding()) {
      error_notice(window, format(".encoding: %s", std::strerror(errno)));
      return BatchStart::FAILED;
    }
    // Set only after startcoding succeeded; finish_loop relies on it to decide whether there is an
    // encoding to stop and commit.
    out->coding = true;
  }
  // The requestor is hidden only now, so the failures above leave it as it was.
  screen().hide_frame(window, FrameKind::FILE_REQUESTOR);
  start_loop(window, BatchAction::WRITE_SELECTION, std::move(out));
  return BatchStart::STARTED;
}

BatchStart propose_results_to_name(TreeWindow* window, const std::string& name) {
  return start_evaluation(window, name, true);
}

// Differs from propose_results_to_name in not asking before an existing file is replaced.
BatchStart propose_results_to_file(TreeWindow* window, const std::string& name) {
  return start_evaluation(window, name, false);
}

// The argument is ignored and the run's own window is used. A false result means that no
// loop-driven run is left to continue.
bool batch_step(TreeWindow*) {
  BatchRunState& r = batch_run;
  if (!loop_driven(r.action)) return false;
  TreeWindow* window = r.window;
  if (ABORT_REQUESTED) {
    ABORT_REQUESTED = 0;
    abort_filter(window);
    return false;
  }
  const std::vector<int>& queue = window->batch_selection;
  // An empty selection fails this test on the first call and goes straight to stop_batch, which
  // still finishes the output. Clearing prolog.BATCH ends the run in the same way.
  if (prolog.BATCH && r.next < queue.size()) {
    const int index = queue[r.next++];
    r.CURRENT_TREE = static_cast<int>(r.next - 1);
    reach_tree(window, index);
    if (r.action != BatchAction::WRITE_SELECTION) state.TREE_CHECKED = tree_at(index).checked;
    loop_work(r, window, index);
    r.last = index;
    // Progress in some 200 steps at most.
    const std::size_t every = std::max<std::size_t>(1, queue.size() / 200);
    // The interval is a whole-number division: 1000 trees report every fifth one, and 150 trees
    // report each one. The second test makes sure the last tree is reported even when the count is
    // not a multiple of the interval.
    if (r.next % every == 0 || r.next == queue.size()) {
      std::string task = loop_footer(r.action, r.output ? r.output->name : "");
      while (!task.empty() && task.back() == '.') task.pop_back();
      screen().progress(task.empty() ? "Trees" : task, static_cast<int>(r.next),
                        static_cast<int>(queue.size()));
    }
    if (prolog.BATCH && r.next < queue.size()) return true;
  }
  stop_batch(window);
  return false;
}

void forget_batch_window(TreeWindow* window) {
  // A window that does not own the run is ignored. For the owner, the pointer is cleared before
  // stop_batch, which would otherwise use it to draw.
  if (!window || batch_run.window != window) return;
  // The run's work is finished without the window.
  batch_run.window = nullptr;
  stop_batch(nullptr);
}

// Ends an active run without drawing, then drops its failure text and any abort request, so that
// neither carries over into the next run.
void reset_batch() {
  if (batch_run.action != BatchAction::NONE) {
    batch_run.window = nullptr;
    stop_batch(nullptr);
  }
  batch_run.failure.clear();
  ABORT_REQUESTED = 0;
}

}  // namespace arbora
