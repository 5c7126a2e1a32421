// bench-save-corpus: how fast the workbench writes a corpus in its own format.
//
//   bench-save-corpus [--trees N] [--seed S] [--runs R] [--check] [CORPUS]
//
// Without CORPUS it writes the synthetic corpus (default 100,000 trees) to a
// temporary file first and reads it. It then writes the corpus R times
// (default 3) with save_corpus into a file, and once more the way "Save" and
// "Save as" do (a temporary file, synced to disk and renamed over the old
// name), and reports the best times. The last line holds the figures.
// --check reads the written file back and compares it with the first write.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/misc.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "core/writetrees.h"
#include "synthetic_corpus.h"

namespace {

std::string slurp(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace arbora;
  bench::CorpusBenchArgs args;
  if (int status = bench::parse_corpus_bench_args(argc, argv, args); status >= 0) return status;
  const int runs = args.runs;
  const bool check = args.check;
  const char* corpus = args.corpus;

  std::string input = corpus ? corpus : bench::write_synthetic_corpus_file(args.options, "save");
  if (input.empty()) return 1;
  const char* tmp = std::getenv("TMPDIR");
  std::string base =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/arbora-bench-save-" + std::to_string(getpid());
  std::string output = base + ".out.corpus";
  readcorpus(input.c_str());
  if (!corpus) std::remove(input.c_str());

  double best = 1e300;
  long bytes = 0;
  std::string first;
  for (int run = 0; run < runs; ++run) {
    std::FILE* out = std::fopen(output.c_str(), "w");
    if (!out) {
      std::perror(output.c_str());
      return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    bool ok = save_corpus(out);
    double secs = seconds_since(t0);
    bytes = std::ftell(out);
    if (std::fclose(out) != 0 || !ok) {
      std::perror(output.c_str());
      return 1;
    }
    if (secs < best) best = secs;
    std::printf("save_corpus %d: %.3f s\n", run + 1, secs);
    if (check && run == 0) first = slurp(output);
  }

  auto t0 = std::chrono::steady_clock::now();
  WriteResult safe = write_corpus_file(output, WriteFormat::VERU);
  double safe_secs = seconds_since(t0);
  if (!safe.ok) {
    std::fprintf(stderr, "%s: %s\n", output.c_str(), std::strerror(safe.error));
    return 1;
  }
  std::printf("safe write (temporary file, sync, rename): %.3f s\n", safe_secs);

  if (check) {
    if (slurp(output) != first) {
      std::printf("check: the safe write differs from save_corpus\n");
      return 1;
    }
    int amount = state.amount;
    reset_state();
    readcorpus(output.c_str());
    std::string again = base + ".again.corpus";
    std::FILE* out = std::fopen(again.c_str(), "w");
    save_corpus(out);
    std::fclose(out);
    bool same = state.amount == amount && slurp(again) == first;
    std::remove(again.c_str());
    std::printf("check: written corpus reads back to %d trees and writes the same text: %s\n",
                state.amount, same ? "yes" : "NO");
    if (!same) return 1;
  }
  std::remove(output.c_str());

  double megabytes = bytes / 1e6;
  std::printf(
      "save_corpus: %d trees, %.1f MB in %.3f s: %.0f MB/s; safe write with sync %.3f s: %.0f "
      "MB/s\n",
      state.amount, megabytes, best, megabytes / best, safe_secs, megabytes / safe_secs);
  return 0;
}
