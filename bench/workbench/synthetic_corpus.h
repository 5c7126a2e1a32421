// A large synthetic corpus in the workbench's own format, for benchmarks.
//
// Trees of realistic shape: 10 to 40 nodes drawn from a small phrase-structure
// grammar (S, NP, VP, PP, SBAR, ADJP with the usual parts of speech), words
// from vocabularies of some thousands per part of speech with Zipf-like
// frequencies, semantic tags on leaves from their words and on phrases as
// formulas with daughter references ("d1(d2)", "and(d1,d2,d3)"), a third of the
// trees checked and fully annotated, the others annotated in part. The output
// depends only on the options (its own random generator), so every benchmark
// that uses the same options measures the same text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace arbora::bench {

struct SyntheticCorpusOptions {
  int trees = 100000;
  std::uint64_t seed = 1;
  int min_nodes = 10;
  int max_nodes = 40;
  int checked_percent = 33;
};

struct SyntheticCorpusStats {
  long trees = 0;
  long nodes = 0;
  long checked = 0;
  std::uint64_t bytes = 0;
};

// Writes the corpus to `out`, streaming: memory use does not grow with the
// number of trees.
SyntheticCorpusStats write_synthetic_corpus(std::FILE* out, const SyntheticCorpusOptions& options);

// A corpus for the annotation selector: checked trees that give the category
// NP `tags` distinct semantic tags ("np_k(d1,d2)"), tag k occurring 1 + k % 4
// times, so that the selector's list holds runs of equal counts; then one
// unchecked tree whose NP is still to be annotated (the last tree).
SyntheticCorpusStats write_selector_corpus(std::FILE* out, int tags);

// The command line of the corpus benchmarks:
//   NAME [--trees N] [--seed S] [--runs R] [--check] [CORPUS]
struct CorpusBenchArgs {
  SyntheticCorpusOptions options;
  int runs = 3;  // at least 1
  bool check = false;
  const char* corpus = nullptr;  // a corpus file instead of the synthetic one
};

// Parses the command line into `args`. Returns -1 to go on; on --help or a bad
// argument it prints the usage and returns the exit status (0 or 1).
int parse_corpus_bench_args(int argc, char** argv, CorpusBenchArgs& args);

// Writes the synthetic corpus of `options` to a new file in TMPDIR (or /tmp)
// whose name holds `what` and the process id, prints a summary line, and
// returns the file's name; empty after a failure (the reason printed).
std::string write_synthetic_corpus_file(const SyntheticCorpusOptions& options, const char* what);

}  // namespace arbora::bench
