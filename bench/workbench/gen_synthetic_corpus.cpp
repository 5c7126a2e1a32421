// gen-synthetic-corpus: writes the benchmarks' synthetic corpus.
//
//   gen-synthetic-corpus [--trees N] [--seed S] [-o FILE]
//   gen-synthetic-corpus --selector-tags N [-o FILE]
//
// Without -o the corpus goes to standard output. The same options give the
// same text, byte for byte. --selector-tags writes the annotation selector's
// corpus instead (NP with N distinct semantic tags in checked trees).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "synthetic_corpus.h"

int main(int argc, char** argv) {
  arbora::bench::SyntheticCorpusOptions options;
  const char* output = nullptr;
  int selector_tags = -1;
  for (int i = 1; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--trees") == 0 && has_value) {
      options.trees = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--selector-tags") == 0 && has_value) {
      selector_tags = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "-o") == 0 && has_value) {
      output = argv[++i];
    } else {
      std::printf(
          "Usage: %s [--trees N] [--seed S] [-o FILE]\n"
          "       %s --selector-tags N [-o FILE]\n\n"
          "Writes a synthetic corpus in the workbench's format (default 100000 trees of\n"
          "10 to 40 nodes, seed 1, a third of the trees checked) to FILE or standard\n"
          "output, and a summary line on standard error. With --selector-tags, checked\n"
          "trees that give NP N distinct semantic tags instead, and one unchecked tree.\n",
          argv[0], argv[0]);
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 1;
    }
  }
  if (options.trees < 0) {
    std::fprintf(stderr, "%s: the number of trees must not be negative\n", argv[0]);
    return 1;
  }
  std::FILE* out = output ? std::fopen(output, "w") : stdout;
  if (!out) {
    std::perror(output);
    return 1;
  }
  arbora::bench::SyntheticCorpusStats s =
      selector_tags >= 0 ? arbora::bench::write_selector_corpus(out, selector_tags)
                         : arbora::bench::write_synthetic_corpus(out, options);
  if ((output && std::fclose(out) != 0) || (!output && std::fflush(out) != 0)) {
    std::perror(output ? output : "standard output");
    return 1;
  }
  std::fprintf(stderr, "%ld trees, %ld nodes, %ld checked, %llu bytes\n", s.trees, s.nodes,
               s.checked, static_cast<unsigned long long>(s.bytes));
  return 0;
}
