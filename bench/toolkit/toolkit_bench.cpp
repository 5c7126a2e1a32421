// Benchmarks of libvartok: insertion into and lookup in the global symbol table of
// 1,000,000 treebank-like names (label_gen.h), and SumProbs.  The last line printed
// sums up the figures (targets: under 300 ns per insertion or lookup).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "Probab.h"
#include "SymbolHTables.h"
#include "label_gen.h"

namespace {

constexpr std::size_t kLabels = 1000000;

const std::vector<std::string>& Labels() {
  static const std::vector<std::string> labels = bench::TreebankLabels(kLabels);
  return labels;
}

// One pass enters every name into an empty global table (the emptying is not timed).
void BM_SymtabInsert(benchmark::State& state) {
  const auto& labels = Labels();
  vartok::SymTab* table = vartok::Ptr2GlobalSymTab();
  for (auto _ : state) {
    state.PauseTiming();
    vartok::init_sym_table(table);
    state.ResumeTiming();
    for (const std::string& name : labels) {
      benchmark::DoNotOptimize(vartok::Add_Symbol(table, name.c_str(), 1.0));
    }
  }
  state.SetItemsProcessed(state.iterations() * labels.size());
  state.counters["distinct"] = table->count;
}
BENCHMARK(BM_SymtabInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One pass looks every name up in the filled table.
void BM_SymtabLookup(benchmark::State& state) {
  const auto& labels = Labels();
  vartok::SymTab* table = vartok::Ptr2GlobalSymTab();
  vartok::init_sym_table(table);
  for (const std::string& name : labels) vartok::Add_Symbol(table, name.c_str(), 1.0);
  for (auto _ : state) {
    for (const std::string& name : labels) {
      benchmark::DoNotOptimize(vartok::Search_GSymTab(name.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * labels.size());
}
BENCHMARK(BM_SymtabLookup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Folds 4096 log probabilities with SumProbs.
void BM_SumProbs(benchmark::State& state) {
  const std::vector<double> probs = bench::LogProbs(4096);
  for (auto _ : state) {
    double sum = vartok::ZERO_PROB;
    for (double p : probs) sum = vartok::SumProbs(sum, p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * probs.size());
}
BENCHMARK(BM_SumProbs)->Unit(benchmark::kMicrosecond);

// Keeps the nanoseconds per processed item of every run for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto items = run.counters.find("items_per_second");
      if (items != run.counters.end() && items->second.value > 0) {
        ns_per_item[run.benchmark_name()] = 1e9 / items->second.value;
      }
    }
  }
  std::map<std::string, double> ns_per_item;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const auto& labels = Labels();
  std::size_t distinct = std::unordered_set<std::string>(labels.begin(), labels.end()).size();
  std::printf("input: %zu treebank-like names, %zu distinct\n", labels.size(), distinct);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto figure = [&](const std::string& name) {  // by name, whatever options follow it
    for (const auto& [run, ns] : reporter.ns_per_item) {
      if (run.rfind(name, 0) == 0) return ns;
    }
    return -1.0;
  };
  std::printf(
      "toolkit: symtab insert %.1f ns/name, symtab lookup %.1f ns/name, SumProbs %.1f ns/call"
      " (%zu names, %zu distinct; target < 300 ns)\n",
      figure("BM_SymtabInsert"), figure("BM_SymtabLookup"), figure("BM_SumProbs"), labels.size(),
      distinct);
  return 0;
}
