// The batch box through the scripted screen: counting and queueing trees,
// the loop-driven actions (also stepped by hand, with "Abort" between the
// steps), the interpreter-driven runs on a scripted interpreter, writing a
// selection and the evaluation report. Every test ends with the statistics
// compared with a full recount.
#include "core/batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/pipe.h"
#include "core/propose.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class BatchTest : public TreeWindowTest {
 protected:
  void read(const std::string& text) {
    read_text(text);
    init_batch_box(&window_);
  }
  void range(int from, int to, int type) {
    window_.batch.from = from;
    window_.batch.to = to;
    window_.batch.tree_type = type;
  }
  static std::vector<bool> checked_flags() {
    std::vector<bool> flags;
    for (int i = 0; i < state.amount; ++i) flags.push_back(state.forest[std::size_t(i)].checked);
    return flags;
  }
  static std::string tree_text(int i) { return bracketed(state.forest[std::size_t(i)].root); }
};

// Trees 1..6, checked: 1, 2, 5.
constexpr const char* kSix =
    "*((S|a N|x/one))\n*((S|a N|x/two))\n((S N/three))\n((S|b N/four))\n*((S|a N|y/five))\n"
    "((S N/six))\n";

TEST_F(BatchTest, CountingTheTreesThatFitRangeAndType) {
  read(kSix);
  struct Case {
    int from, to, type, expected;
  } cases[] = {
      {1, 6, 2, 6}, {1, 6, 0, 3}, {1, 6, 1, 3},
      {3, 5, 2, 3}, {3, 5, 0, 1}, {3, 4, 0, 0},  // no checked tree in the range
      {6, 6, 1, 1}, {6, 5, 2, 0},                // From after To
  };
  for (const Case& c : cases) {
    range(c.from, c.to, c.type);
    EXPECT_EQ(nr_of_appropriate_trees(&window_), c.expected)
        << c.from << "-" << c.to << " type " << c.type;
  }
  // Every change of a choice or slider recounts and shows the count, which
  // is also the most the random selection can take.
  range(1, 6, 0);
  window_.batch.random_size = 3;
  tree_types(&window_, 1);
  EXPECT_EQ(window_.batch.appropriate, 3);
  from_slide(&window_, 4);
  EXPECT_EQ(window_.batch.appropriate, 2);
  EXPECT_EQ(window_.batch.random_max, 2);
  EXPECT_EQ(window_.batch.random_size, 2);
  EXPECT_GE(screen_.box_updates, 2);
}

TEST_F(BatchTest, TheRangeSlidersKeepFromBeforeTo) {
  read(kSix);
  from_slide(&window_, 3);
  EXPECT_EQ(window_.batch.to_min, 3);
  from_slide(&window_, 6);  // the last tree: To may not be pinned to one value
  EXPECT_EQ(window_.batch.to_min, 5);
  EXPECT_EQ(window_.batch.to, 6);
  from_slide(&window_, 2);
  to_slide(&window_, 1);  // below From: back to From
  EXPECT_EQ(window_.batch.to, 2);
  EXPECT_EQ(window_.batch.from_max, 6);
  to_slide(&window_, 4);
  EXPECT_EQ(window_.batch.to, 4);
  EXPECT_EQ(window_.batch.from_max, 4);
}

TEST_F(BatchTest, FromThreeToFiveTakesTreesThreeFourAndFiveInOrder) {
  read(kSix);
  range(3, 5, 2);
  check_all(&window_);
  EXPECT_EQ(screen_.tree_numbers, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(checked_flags(), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(screen_.batch_runs, (std::vector<bool>{true, false}));
  EXPECT_EQ(window_.current, 4);  // the last tree reached is shown
  EXPECT_EQ(screen_.shown_trees.back(), &window_);
  EXPECT_EQ(screen_.footers.front().second, "Checking trees...");
  EXPECT_EQ(screen_.footers.back().second, "");
  EXPECT_TRUE(window_.batch_selection.empty());
  expect_tables_exact("after Check tree");
  uncheck_all(&window_);
  EXPECT_EQ(checked_flags(), (std::vector<bool>{true, true, false, false, false, false}));
}

// glibc's srand and rand, as the shuffle is described.
std::vector<int> shaken_with_rand(std::vector<int> queue, unsigned seed) {
  std::srand(seed);
  const std::size_t n = queue.size();
  for (std::size_t i = 0; i < 2 * n; ++i) {
    std::size_t a = static_cast<std::size_t>(std::rand()) % n;
    std::size_t b = static_cast<std::size_t>(std::rand()) % n;
    std::swap(queue[a], queue[b]);
  }
  return queue;
}

TEST_F(BatchTest, ARandomSelectionIsTheSameForTheSameSeed) {
  for (unsigned seed : {0u, 1u, 7u, 4711u}) {
    std::vector<int> q{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> expected = shaken_with_rand(q, seed);
    shake_numbers(q, seed);
    EXPECT_EQ(q, expected) << seed;
  }
  read(kSix);
  range(1, 6, 2);
  window_.batch.selection_type = 1;
  window_.batch.random_size = 2;
  window_.batch.seed = 5;
  screen_.manual_batch = true;
  std::vector<std::vector<int>> queues;
  for (int run = 0; run < 2; ++run) {
    check_all(&window_);
    queues.push_back(window_.batch_selection);
    while (screen_.step_batch(&window_)) {
    }
  }
  EXPECT_EQ(queues[0], queues[1]);
  std::vector<int> shaken = shaken_with_rand({0, 1, 2, 3, 4, 5}, 5);
  shaken.resize(2);
  EXPECT_EQ(queues[0], shaken);
}

TEST_F(BatchTest, AbortDuringCheckTreeStopsAfterTheTreeBeingChecked) {
  read("((S N/a))\n((S N/b))\n((S N/c))\n((S N/d))\n");
  range(1, 4, 2);
  screen_.manual_batch = true;
  check_all(&window_);
  EXPECT_TRUE(screen_.step_batch(&window_));
  EXPECT_TRUE(screen_.step_batch(&window_));
  abort_filter(&window_);  // between two trees, as the event loop sees it
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_TRUE(window_.batch_selection.empty());
  EXPECT_TRUE(screen_.step_batch(&window_));  // the step that was due
  EXPECT_FALSE(screen_.batch_due);
  EXPECT_EQ(checked_flags(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(window_.current, 1);
  // A signal handler's request ends a run in the same way.
  check_all(&window_);
  ABORT_REQUESTED = 1;
  EXPECT_TRUE(screen_.step_batch(&window_));
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(checked_flags(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(BatchTest, AnEmptySelectionEndsAtOnce) {
  read("((S N/a))\n((S N/b))\n");
  range(1, 2, 0);  // only checked trees: none
  EXPECT_EQ(nr_of_appropriate_trees(&window_), 0);
  check_all(&window_);
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_TRUE(screen_.tree_numbers.empty());
  EXPECT_EQ(checked_flags(), (std::vector<bool>{false, false}));
  range(1, 2, 2);
  window_.batch.selection_type = 1;  // a random selection of none
  window_.batch.random_size = 0;
  propose_all(&window_);
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(BatchTest, ProposingUnchecksAndProposesEveryTree) {
  read(
      "*((S|a N|x/john V|y/walks))\n"
      "*((S|a N|x/mary V|y/walks))\n"
      "((S N/mary V/walks))\n"
      "((S N/nobody V/sleeps))\n"
      "*((S|b N|x/john V|y/walks))\n");
  range(3, 5, 2);
  propose_all(&window_);
  EXPECT_EQ(checked_flags(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(tree_text(2), "(S|a N|x/mary V|y/walks)");
  // No word has candidates: S takes its category's tag and is selected.
  EXPECT_EQ(tree_text(3), "(S|a N|NO_MATCH/nobody V|NO_MATCH/sleeps)");
  EXPECT_TRUE(state.forest[3].root->selected);
  // Unchecked first, tree 5 no longer counts its own S|b.
  EXPECT_EQ(tree_text(4), "(S|a N|x/john V|y/walks)");
  EXPECT_EQ(screen_.footers.front().second, "Proposing away...");
  expect_tables_exact("after proposing");
  undo_edits_all(&window_);
  EXPECT_EQ(tree_text(2), "(S N/mary V/walks)");
  EXPECT_EQ(tree_text(4), "(S|b N|x/john V|y/walks)");
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(BatchTest, ExpandingStoresEveryExpansionAndStopsAtAnError) {
  read(
      "((S|f(d1,d2) N|john/john V|walk/walks))\n"
      "((S|g(d1) N/mary))\n"  // mary has no tag: an error
      "((S|h(d1) N|x/x))\n");
  range(1, 3, 2);
  expand_all(&window_);
  EXPECT_EQ(tree_text(0), "(S|f(john,walk) N|john/john V|walk/walks)");
  EXPECT_EQ(tree_text(2), "(S|h(d1) N|x/x)");  // not reached
  EXPECT_EQ(screen_.texts().back(), "This node requires an annotation");
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(window_.current, 1);
}

// ---- Runs through the interpreter ------------------------------------------------

class BatchPrologTest : public BatchTest {
 protected:
  ScriptedInterpreter interpreter_;
};

TEST_F(BatchPrologTest, FilteringSendsOneGoalPerTaggedNode) {
  read(
      "((S|s (NP|np N|n/dog) V/runs))\n"
      "((S N/cat))\n"  // nothing tagged: no goal
      "*((S|t V|w/walks))\n");
  range(1, 3, 2);
  filter_all(&window_);
  EXPECT_EQ(interpreter_.goals(), "(s).\n");
  EXPECT_EQ(screen_.footers.back().second, "Filtering nodes...");
  interpreter_.say("begin messageS1end message\n?- ");
  EXPECT_EQ(interpreter_.goals(), "(np).\n");
  interpreter_.say("begin messageNP1end message?- ");
  EXPECT_EQ(interpreter_.goals(), "(n).\n");
  interpreter_.say("?- ");  // no message: the tag stays
  EXPECT_EQ(interpreter_.goals(), "(t).\n");
  interpreter_.say("begin messageT1end message?- ");
  EXPECT_EQ(interpreter_.goals(), "(w).\n");
  interpreter_.say("begin messageW1end message?- ");
  EXPECT_EQ(interpreter_.goals(), "");
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(tree_text(0), "(S|S1 (NP|NP1 N|n/dog) V/runs)");
  EXPECT_EQ(tree_text(2), "(S|T1 V|W1/walks)");
  EXPECT_EQ(window_.current, 2);
  expect_tables_exact("after filtering a checked tree");

  // Roots only, with the window's predicate.
  window_.predicate = "flat";
  filter_root(&window_);
  EXPECT_EQ(interpreter_.goals(), "flat(S1).\n");
  interpreter_.say("?- ");
  EXPECT_EQ(interpreter_.goals(), "flat(T1).\n");
  interpreter_.say("?- ");
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(batch_run.ROOT_ONLY, 0);
}

TEST_F(BatchPrologTest, ABusyInterpreterStartsNothing) {
  read("((S|s N/a))\n((S N/b))\n");
  range(1, 2, 2);
  commando("sleep(1).");
  interpreter_.goals();
  screen_.answers = {"Please try to fix that"};
  filter_all(&window_);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "Cannot filter this tree, prolog is busy");
  EXPECT_EQ(screen_.notices[0].notice.buttons,
            (std::vector<std::string>{"I Know", "Please try to fix that"}));
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_EQ(interpreter_.goals(), "true.\n");
  EXPECT_EQ(prolog.BATCH, 0);
  // A run already active refuses another, and keeps its own settings.
  interpreter_.say("?- ");
  filter_root(&window_);
  EXPECT_EQ(interpreter_.goals(), "(s).\n");
  evaluate_all(&window_);
  EXPECT_EQ(screen_.notices.back().notice.text, "Cannot filter this tree, prolog is busy");
  EXPECT_EQ(batch_run.ROOT_ONLY, 1);
  EXPECT_EQ(interpreter_.goals(), "");
}

TEST_F(BatchPrologTest, LargeTreesAndLongGoals) {
  // 200 tagged nodes in one tree; a predicate and a tag of 1,000
  // characters each.
  std::string tree = "((S|" + std::string(1000, 'a');
  for (int i = 0; i < 199; ++i) tree += " N|n" + std::to_string(i) + "/w";
  read(tree + "))\n");
  range(1, 1, 2);
  window_.predicate = std::string(1000, 'p');
  filter_all(&window_);
  EXPECT_EQ(interpreter_.goals(),
            window_.predicate.value() + "(" + std::string(1000, 'a') + ").\n");
  int goals = 1;
  while (prolog.BATCH) {
    interpreter_.say("?- ");
    goals += !interpreter_.goals().empty();
  }
  EXPECT_EQ(goals, 200);
}

TEST_F(BatchPrologTest, EvaluatingShowsEachAnswerAtItsNodeUntilControlC) {
  read("((S|s N|n/dog))\n((S|t N|m/cat))\n");
  range(1, 2, 2);
  evaluate_all(&window_);
  EXPECT_EQ(screen_.footers.back().second, "Evaluating nodes... Press Ctrl-C to abort");
  EXPECT_EQ(interpreter_.goals(), "(s).\n");
  interpreter_.say("begin messagewell formedend message?- ");
  ASSERT_EQ(screen_.notices.size(), 1u);
  const Notice& shown = screen_.notices[0].notice;
  EXPECT_EQ(shown.text, "well formed");
  EXPECT_EQ(shown.node, nth(0, 0));
  EXPECT_EQ(shown.buttons, std::vector<std::string>{"Ok"});
  EXPECT_FALSE(shown.beep);
  EXPECT_EQ(interpreter_.goals(), "(n).\n");
  screen_.answers = {"\x03"};  // Control-C in the notice ends the run
  interpreter_.say("begin messagenoend message?- ");
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(interpreter_.goals(), "");
  EXPECT_EQ(tree_text(0), "(S|s N|n/dog)");
}

// ---- Writing a selection -----------------------------------------------------------

TEST_F(BatchTest, WritingASelectionInEachFormat) {
  ScratchDir dir(true);
  read("*((S|s N|n/dog))\n((S V/runs))\n((S|t V/walks))\n");
  range(2, 3, 2);
  ASSERT_EQ(save_selection_to_name(&window_, "sel.corpus", "VERU-format"), BatchStart::STARTED);
  EXPECT_EQ(slurp("sel.corpus"),
            "\ntree #2\nitem #1\n\n(\n (S V/runs))\n"
            "\ntree #3\nitem #2\n\n(\n (S|t V/walks))\n");
  EXPECT_EQ(screen_.footers.front().second, "Writing selection to sel.corpus....");
  EXPECT_EQ(screen_.footers.back().second, "Selection written to sel.corpus....");
  EXPECT_EQ(screen_.frames.back().frame, FrameKind::FILE_REQUESTOR);
  EXPECT_FALSE(screen_.frames.back().shown);

  range(1, 1, 2);
  ASSERT_EQ(save_selection_to_name(&window_, "sel.aug", "DOP-format"), BatchStart::STARTED);
  EXPECT_EQ(slurp("sel.aug"), "tree(sss,[tree(Szay,[tree(Nxa,[tree(dog_,[])])])]).\n");
  EXPECT_EQ(slurp(".encoding"), "ay\ts\nN_dog_a\tn\n");

  // "DOP-format2": rank codes, and the rules in underlying_CFG.
  range(1, 3, 2);
  ASSERT_EQ(save_selection_to_name(&window_, "sel.dop", "DOP-format2"), BatchStart::STARTED);
  EXPECT_EQ(slurp("sel.dop"),
            "tree(Sxa,[tree(Nxa,[tree(dog_,[])])]).\ntree(S,[tree(V,[tree(runs_,[])])]).\n"
            "tree(Sxa,[tree(V,[tree(walks_,[])])]).\n");
  EXPECT_NE(slurp("underlying_CFG").find("S -> N"), std::string::npos) << slurp("underlying_CFG");

  // "Info-format", item numbers counting the selection, with a checker that
  // takes every formula.
  std::string checker = dir.file("checker", "#!/bin/sh\nread f\necho \"($f)\"\n");
  ::chmod(checker.c_str(), 0755);
  settings.checker = checker;
  settings.checker_dir = "";
  range(3, 3, 2);
  ASSERT_EQ(save_selection_to_name(&window_, "sel.info", "Info-format"), BatchStart::STARTED);
  settings = Settings{};
  EXPECT_EQ(slurp("sel.info"),
            "\n======-1-======\n\nwalks \n\n(t --- [] ---)\n\n(\n (S|t V/walks))\n");

  // An existing file is written over only after asking.
  screen_.answers = {"No"};
  EXPECT_EQ(save_selection_to_name(&window_, "sel.aug", "DOP-format2"),
            BatchStart::REQUESTOR_AGAIN);
  EXPECT_EQ(screen_.notices.back().notice.text, "sel.aug\nexists, overwrite?");

  // A file that cannot be opened: nothing runs.
  EXPECT_EQ(save_selection_to_name(&window_, "no/such/folder/x", "VERU-format"),
            BatchStart::FAILED);
  EXPECT_EQ(screen_.notices.back().notice.text, "Error: Can't open no/such/folder/x for writing");
  EXPECT_TRUE(screen_.notices.back().notice.beep);
  EXPECT_EQ(prolog.BATCH, 0);
}

// ---- The evaluation report -------------------------------------------------------------

TEST_F(BatchTest, TheReportOfAnEmptyRun) {
  ProposalResults r;
  r.from = 3;
  r.to = 2;
  state.CORPUS = "c.corpus";
  const std::string text = written([&](std::FILE* f) { print_p_results(r, f); });
  // Every percentage is 100 but the three "new" lines and the last; the
  // report ends without a newline.
  const std::string expected =
      "\nEvaluation of applying the propose function in batch mode to\nthe file: \tc.corpus"
      "\nSize of training set: 0 trees"
      "\n\nLabel types in training set:\n\nsemantic: \t0\nsyntactic: \n\tnonterminals: \t0\n"
      "\tterminals: \t0\nlexical: \t0"
      "\n\nAverage amount of possible semantical labels in trainingset per:\n\nlexical item:\t "
      "0.00\nnonterminal:\t 0.00\nterminal:\t 0.00"
      "\n\nA priori probability that the most frequently occurring\n semantic annotation of a "
      "node of certain type is correct:\n\nfor nonterminal nodes: \t1.00\nfor lexical items: "
      "\t1.00"
      "\n\nRange of trees: from 3 to 2"
      "\n\nAmount of processed elements: \ntrees: \t0 \nnodes: \t0 \nterminals: \t0 \n"
      "nonterminals: \t0  \n\nResults: \n  \nnew nodes: \t0\nnew terminals: \t0\n"
      "new nonterminals: \t0\namount of trees containing \nno new nodes: \t0 \n('new' nodes are "
      "nodes whose correct annotation does not occur \nin the training set)\n\n\ncorrect trees: "
      "\t0 \ncorrect nodes: \t0 \ncorrect terminals: \t0 \ncorrect nonterminals: \t0\n\nwrong "
      "trees: \t0 \nwrong nodes: \t0 \nwrong terminals: \t0 \nwrong nonterminals: \t0\n('wrong' "
      "counts,except those of wrong trees, do not include the 'new' counts)"
      "\n\nPercentages:\n\nCorrect trees:       \t100.00%\nCorrect nodes:         \t100.00%\n"
      "Correct terminals:     \t100.00%\nCorrect non-terminals: \t100.00%\n\nnew nodes:        "
      "\t0.00%  \nnew terminals:    \t0.00%\nnew nonterminals: \t0.00%\n\nNot counting the 'new' "
      "nodes:  \n\nCorrect nodes:         \t100.00%\nCorrect terminals:     \t100.00%\nCorrect "
      "non-terminals: \t100.00%\n\nCorrect trees disregarding the 'new' nodes: \t100.00%\nCorrect "
      "trees not counting trees with 'new' nodes: \t0.00%";
  EXPECT_EQ(text, expected);
}

TEST_F(BatchTest, TheFirstFivePercentagesAreRoundedToSinglePrecision) {
  // 3 of 4,000 is 0.075 percent: the nearest double is just below (0.07),
  // the nearest float just above (0.08); 9 of 4,000 is 0.225: the double
  // just above (0.23), the float just below (0.22).
  ProposalResults r;
  r.processed_trees = r.trees_without_new = 4000;
  r.correct_trees = 3;
  r.nodes = r.nonterminals = 4000;
  r.correct_nodes = r.correct_nonterminals = 9;
  const std::string text = written([&](std::FILE* f) { print_p_results(r, f); });
  const std::string tail = text.substr(text.find("\n\nPercentages:"));
  EXPECT_EQ(
      tail,
      "\n\nPercentages:\n\nCorrect trees:       \t0.08%\nCorrect nodes:         \t0.22%\n"
      "Correct terminals:     \t100.00%\nCorrect non-terminals: \t0.22%\n\nnew nodes:        "
      "\t0.00%  \nnew terminals:    \t0.00%\nnew nonterminals: \t0.00%\n\nNot counting the "
      "'new' nodes:  \n\nCorrect nodes:         \t0.23%\nCorrect terminals:     \t100.00%\n"
      "Correct non-terminals: \t0.23%\n\nCorrect trees disregarding the 'new' nodes: \t0.07%\n"
      "Correct trees not counting trees with 'new' nodes: \t0.07%");
}

TEST_F(BatchTest, EvaluatingProposalsOnCheckedTrees) {
  ScratchDir dir(true);
  // Tree 1 is unchecked and holds tags never seen in checked trees; tree 2
  // is checked, and once it is unchecked the others (S|b once, S|a three
  // times) make the proposer choose S|a over its S|b.
  read(
      "((S|q N|z/zorro V/walks))\n"
      "*((S|b N|x/john V|y/walks))\n"
      "*((S|b N|x/john V|y/walks))\n"
      "*((S|a N|x/john V|y/walks))\n"
      "*((S|a N|x/john V|y/walks))\n"
      "*((S|a N|x/john V|y/walks))\n");
  state.CORPUS = "six.corpus";
  range(1, 2, 2);
  ASSERT_EQ(propose_results_to_name(&window_, "report.txt"), BatchStart::STARTED);
  EXPECT_EQ(tree_text(0), "(S|a N|NO_MATCH/zorro V|y/walks)");
  EXPECT_EQ(tree_text(1), "(S|a N|x/john V|y/walks)");
  // By hand. Training set: a, b, x, y; S; N, V; john, walks. S's links a
  // (3) and b (2); each word one pair of 5 checked occurrences.
  // Tree 1: S (q), N (z) and V (no tag: walks never lacked one in checked
  // trees) are new. Tree 2: S|b is known but became a: wrong; N, V correct.
  const std::string expected =
      "\nEvaluation of applying the propose function in batch mode to\nthe file: \tsix.corpus"
      "\nSize of training set: 5 trees"
      "\n\nLabel types in training set:\n\nsemantic: \t4\nsyntactic: \n\tnonterminals: \t1\n"
      "\tterminals: \t2\nlexical: \t2"
      "\n\nAverage amount of possible semantical labels in trainingset per:\n\nlexical item:\t "
      "1.00\nnonterminal:\t 2.00\nterminal:\t 1.00"
      "\n\nA priori probability that the most frequently occurring\n semantic annotation of a "
      "node of certain type is correct:\n\nfor nonterminal nodes: \t0.60\nfor lexical items: "
      "\t1.00"
      "\n\nSize of training set after proposing: 4!!\nTake better care next time."
      "\n\nRange of trees: from 1 to 2"
      "\n\nAmount of processed elements: \ntrees: \t2 \nnodes: \t6 \nterminals: \t4 \n"
      "nonterminals: \t2  \n\nResults: \n  \nnew nodes: \t3\nnew terminals: \t2\n"
      "new nonterminals: \t1\namount of trees containing \nno new nodes: \t1 \n('new' nodes are "
      "nodes whose correct annotation does not occur \nin the training set)\n\n\ncorrect trees: "
      "\t0 \ncorrect nodes: \t2 \ncorrect terminals: \t2 \ncorrect nonterminals: \t0\n\nwrong "
      "trees: \t2 \nwrong nodes: \t1 \nwrong terminals: \t0 \nwrong nonterminals: \t1\n('wrong' "
      "counts,except those of wrong trees, do not include the 'new' counts)"
      "\n\nPercentages:\n\nCorrect trees:       \t0.00%\nCorrect nodes:         \t33.33%\n"
      "Correct terminals:     \t50.00%\nCorrect non-terminals: \t0.00%\n\nnew nodes:        "
      "\t50.00%  \nnew terminals:    \t50.00%\nnew nonterminals: \t50.00%\n\nNot counting the "
      "'new' nodes:  \n\nCorrect nodes:         \t66.67%\nCorrect terminals:     \t100.00%\n"
      "Correct non-terminals: \t0.00%\n\nCorrect trees disregarding the 'new' nodes: \t50.00%\n"
      "Correct trees not counting trees with 'new' nodes: \t0.00%";
  EXPECT_EQ(slurp("report.txt"), expected);
  EXPECT_EQ(screen_.footers.front().second, "Proposing away, and evaluating results...");
  EXPECT_EQ(screen_.frames.back().frame, FrameKind::RESULTS_REQUESTOR);
  EXPECT_FALSE(screen_.frames.back().shown);
  expect_tables_exact("after evaluating");

  // Again over the proposals: a previous tag is now "NO_MATCH".
  ASSERT_EQ(propose_results_to_name(&window_, "again.txt"), BatchStart::STARTED);
  const std::string again = slurp("again.txt");
  EXPECT_NE(again.find("the file: \tsix.corpus\nATTENTION!!\nThe string \"NO_MATCH\" occurred as "
                       "a label in the previous annotations of\nthe proposed trees.\nThis "
                       "suggests that the previous annotations of one or more trees were also "
                       "generated by the\npropose function, which makes the results given below "
                       "meaningless.\nSize of training set: 4 trees"),
            std::string::npos)
      << again;
  EXPECT_EQ(again.find("Take better care"), std::string::npos);
}

TEST_F(BatchTest, AnAbortedEvaluationReportsTheTreesProcessed) {
  ScratchDir dir(true);
  read("*((S|a N|x/john))\n*((S|a N|x/john))\n*((S|a N|x/john))\n");
  range(1, 3, 2);
  window_.batch.selection_type = 1;
  window_.batch.random_size = 3;
  window_.batch.seed = 9;
  screen_.manual_batch = true;
  ASSERT_EQ(propose_results_to_name(&window_, "r.txt"), BatchStart::STARTED);
  EXPECT_TRUE(screen_.step_batch(&window_));
  abort_filter(&window_);
  const std::string report = slurp("r.txt");
  EXPECT_NE(report.find("\nA random selection of trees was taken, seed was 9."), std::string::npos);
  EXPECT_NE(report.find("trees: \t1 \nnodes: \t2 "), std::string::npos) << report;
  EXPECT_NE(report.find("Size of training set: 3 trees"), std::string::npos);
  EXPECT_NE(report.find("Size of training set after proposing: 2!!"), std::string::npos);
  screen_.step_batch(&window_);  // the step that was due does nothing more
  EXPECT_FALSE(screen_.batch_due);
  EXPECT_EQ(slurp("r.txt"), report);
}

}  // namespace
}  // namespace arbora
