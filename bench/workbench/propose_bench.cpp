// bench-propose: the time the proposer takes per tree.
//
//   bench-propose [--trees N] [--seed S] [--runs R] [--nodes K] [--check] [CORPUS]
//
// Reads the synthetic corpus (default 100,000 trees, a third checked and
// fully annotated: the training material) or CORPUS, and proposes for every
// unchecked tree of K nodes (default 30; batch_propose, as "Propose an
// annotation" does for an unchecked tree). Prints the number of trees, the
// mean, median, 99th percentile and largest time per tree over R runs
// (default 1), the largest number of candidates one node had, and on the
// last line the mean and the target: under 5 ms per tree. --check compares
// the statistics with a full recount at the end. Exit status 1 when a check
// fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  int nodes = 30;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--nodes") == 0 && i + 1 < argc)
      nodes = std::atoi(argv[++i]);
    else
      rest.push_back(argv[i]);
  }
  bench::CorpusBenchArgs args;
  if (int status = bench::parse_corpus_bench_args(int(rest.size()), rest.data(), args); status >= 0)
    return status;
  std::string path = args.corpus ? args.corpus : bench::write_synthetic_corpus_file(args.options, "propose");
  if (path.empty()) return 1;
  readcorpus(path.c_str());
  if (!args.corpus) std::remove(path.c_str());

  std::vector<int> trees;
  for (int i = 0; i < state.amount; ++i)
    if (!state.forest[i].checked && count_nodes(state.forest[i].root) == nodes) trees.push_back(i);
  std::vector<double> times;
  state.TREE_CHECKED = false;
  for (int run = 0; run < args.runs; ++run)
    for (int i : trees) {
      auto t0 = Clock::now();
      batch_propose(i);
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  if (times.empty()) {
    std::printf("no unchecked tree of %d nodes\n", nodes);
    return 1;
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double t : times) sum += t;
  const double mean = sum / times.size();
  std::printf("%zu trees of %d nodes, %d run(s)\n", trees.size(), nodes, args.runs);
  std::printf("per tree: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n",
              sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
  bool ok = true;
  if (args.check) {
    std::vector<std::string> problems = check_tables();
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i) std::printf("%s\n", problems[i].c_str());
    ok = problems.empty();
    std::printf("statistics %s a full recount\n", ok ? "equal" : "DIFFER FROM");
  }
  std::printf("propose: %.3f ms per tree of %d nodes (mean; target under 5 ms)\n", mean, nodes);
  return ok ? 0 : 1;
}
