// bench-read-corpus: how fast the workbench reads a corpus into memory with its
// full label statistics, and how much memory that takes per node.
//
//   bench-read-corpus [--trees N] [--seed S] [--runs R] [--check] [CORPUS]
//
// Without CORPUS it writes the synthetic corpus (default 100,000 trees) to a
// temporary file first. It reads the corpus R times (default 3) and reports the
// best time (wall clock, and CPU time, which other load disturbs less). Memory is the growth of the
// peak resident set during the first read, less the label strings, per node. The last line holds
// the figures.
// --check compares the tables with a full recount after reading (slow).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/misc.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "synthetic_corpus.h"

namespace {

long resident_kb() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double cpu_seconds() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peak_kb() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace arbora;
  bench::CorpusBenchArgs args;
  if (int status = bench::parse_corpus_bench_args(argc, argv, args); status >= 0) return status;
  const int runs = args.runs;
  const bool check = args.check;
  const char* corpus = args.corpus;

  std::string path = corpus ? corpus : bench::write_synthetic_corpus_file(args.options, "read");
  if (path.empty()) return 1;

  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  double megabytes = st.st_size / 1e6;

  long before_kb = resident_kb();
  double best = 1e300, best_cpu = 1e300;
  long nodes = 0, peak_growth_kb = 0;
  std::size_t label_bytes = 0;
  for (int run = 0; run < runs; ++run) {
    reset_state();
    auto t0 = std::chrono::steady_clock::now();
    double cpu0 = cpu_seconds();
    readcorpus(path.c_str());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double cpu = cpu_seconds() - cpu0;
    if (secs < best) best = secs;
    if (cpu < best_cpu) best_cpu = cpu;
    if (run == 0) {
      peak_growth_kb = peak_kb() - before_kb;
      label_bytes = state.labels.bytes();
      nodes = 0;
      for (int i = 0; i < state.amount; ++i)
        do_with(state.forest[i].root, [&](Node*) { return static_cast<int>(++nodes); });
      long entries = 0, words = 0, links = 0, lexlinks = 0, parents = 0;
      for (const LabelEntry* e : state.table)
        for (; e; e = e->next, ++entries)
          for (const LabelLink* l = e->links; l; l = l->next, ++links)
            for (const ParentEntry* p = l->parents; p; p = p->next) ++parents;
      for (const LexEntry* w : state.lex_table)
        for (; w; w = w->next, ++words)
          for (const LexLink* l = w->lexlinks; l; l = l->next, ++lexlinks)
            for (const ParentEntry* p = l->parents; p; p = p->next) ++parents;
      std::printf(
          "tables: %ld label entries, %ld words, %ld links, %ld lexical links, %ld parent "
          "contexts\n",
          entries, words, links, lexlinks, parents);
      if (check) {
        auto problems = check_tables();
        std::printf(
            "recount: %zu problem(s)%s%s\n", problems.size(),
            problems.empty() ? "" : ", first: ", problems.empty() ? "" : problems.front().c_str());
        if (!problems.empty()) return 1;
      }
    }
    std::printf("read %d: %.3f s (cpu %.3f s)\n", run + 1, secs, cpu);
  }
  if (!corpus) std::remove(path.c_str());

  double per_node = (peak_growth_kb * 1024.0 - static_cast<double>(label_bytes)) / nodes;
  std::printf(
      "read_corpus: %d trees, %ld nodes, %.1f MB in %.3f s: %.1f MB/s (%.1f MB/s of cpu time); "
      "memory %.0f bytes/node beyond %.1f MB of label strings (peak +%.0f MB)\n",
      state.amount, nodes, megabytes, best, megabytes / best, megabytes / best_cpu, per_node,
      label_bytes / 1e6, peak_growth_kb / 1024.0);
  return 0;
}
