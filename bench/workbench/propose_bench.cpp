// bench-propose: the time the proposer takes per tree.
//
//   bench-propose [--trees N] [--seed S] [--runs R] [--nodes K] [--check] [CORPUS]
//
// Reads the synthetic corpus (default 100,000 trees, a third checked and
// fully annotated: the training material) or CORPUS, and times the proposer
// on the trees of K nodes (default 30):
//  - unchecked trees, as "Propose an annotation" proposes for them
//    (batch_propose);
//  - checked trees, as "Propose and evaluate results" does: each is
//    unchecked first (which changes the checked statistics, so nothing
//    computed from them for an earlier tree is reused), then proposed for.
// Prints per kind the number of trees and the mean, median, 99th percentile
// and largest time per tree (over R runs of the unchecked ones, default 1),
// and on the last line both means and the target: under 5 ms per tree.
// --check compares the statistics with a full recount at the end. Exit
// status 1 when a check fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/misc.h"
#include "core/propose.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "synthetic_corpus.h"

namespace {

using namespace arbora;
using Clock = std::chrono::steady_clock;

int count_nodes(Node* root) {
  int n = 0;
  do_with(root, [&](Node*) {
    ++n;
    return 1;
  });
  return n;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Prints the figures of one kind of tree; returns the mean.
double report(const char* kind, std::vector<double> times, int nodes) {
  double sum = 0;
  for (double t : times) sum += t;
  std::sort(times.begin(), times.end());
  const double mean = sum / times.size();
  std::printf(
      "%zu %s trees of %d nodes: mean %.3f ms, median %.3f ms, 99th percentile %.3f ms, "
      "largest %.3f ms\n",
      times.size(), kind, nodes, mean, times[times.size() / 2], times[times.size() * 99 / 100],
      times.back());
  return mean;
}

}  // namespace

int main(int argc, char** argv) {
  int nodes = 30;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "Usage: %s [--trees N] [--seed S] [--runs R] [--nodes K] [--check] [CORPUS]\n\n"
          "Times the proposer on the trees of K nodes (default 30) of the synthetic corpus of\n"
          "N trees (default 100000) or of CORPUS: on unchecked trees (R runs, default 1), and\n"
          "on checked trees each unchecked first, as \"Propose and evaluate results\" does.\n"
          "The last line gives both means; the target is under 5 ms per tree. --check\n"
          "compares the statistics with a full recount at the end.\n",
          argv[0]);
      return 0;
    }
    if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc)
      nodes = std::atoi(argv[++i]);
    else
      rest.push_back(argv[i]);
  }
  bench::CorpusBenchArgs args;
  if (int status = bench::parse_corpus_bench_args(int(rest.size()), rest.data(), args); status >= 0)
    return status;
  std::string path =
      args.corpus ? args.corpus : bench::write_synthetic_corpus_file(args.options, "propose");
  if (path.empty()) return 1;
  readcorpus(path.c_str());
  if (!args.corpus) std::remove(path.c_str());

  std::vector<int> unchecked, checked;
  for (int i = 0; i < state.amount; ++i)
    if (count_nodes(state.forest[i].root) == nodes)
      (state.forest[i].checked ? checked : unchecked).push_back(i);
  if (unchecked.empty() || checked.empty()) {
    std::printf("no checked or no unchecked tree of %d nodes\n", nodes);
    return 1;
  }
  std::vector<double> unchecked_times, checked_times;
  state.TREE_CHECKED = false;
  for (int run = 0; run < args.runs; ++run)
    for (int i : unchecked) {
      auto t0 = Clock::now();
      batch_propose(i);
      unchecked_times.push_back(ms_since(t0));
    }
  for (int i : checked) {
    auto t0 = Clock::now();
    state.forest[i].checked = false;
    state.TREE_CHECKED = false;
    do_with(state.forest[i].root, adjust_checked_amount);
    batch_propose(i);
    checked_times.push_back(ms_since(t0));
  }
  const double unchecked_mean = report("unchecked", unchecked_times, nodes);
  const double checked_mean = report("checked (unchecked first)", checked_times, nodes);
  bool ok = true;
  if (args.check) {
    std::vector<std::string> problems = check_tables();
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i)
      std::printf("%s\n", problems[i].c_str());
    ok = problems.empty();
    std::printf("statistics %s a full recount\n", ok ? "equal" : "DIFFER FROM");
  }
  std::printf(
      "propose: %.3f ms per unchecked tree, %.3f ms per checked tree of %d nodes (means; target "
      "under 5 ms)\n",
      unchecked_mean, checked_mean, nodes);
  return ok ? 0 : 1;
}
