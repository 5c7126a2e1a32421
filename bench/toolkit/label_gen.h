// Input generator of the toolkit benchmarks: a deterministic stream of treebank-like
// symbol names, in the mix the tree reader enters into the global symbol table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// `count` names drawn with a fixed seed: words (terminals ending in "_", Zipf-distributed
// over a vocabulary of `vocabulary` words), phrase labels with function tags and indices
// (some with a "--" head part), POS-bigram symbols "TAG%%%LABEL" and rule strings
// "LHS^C1^C2...".  The same arguments always give the same names.
std::vector<std::string> TreebankLabels(std::size_t count, std::size_t vocabulary = 60000,
                                        uint64_t seed = 20240517);

// `count` log10 probabilities in [-12, 0) with a fixed seed.
std::vector<double> LogProbs(std::size_t count, uint64_t seed = 7);

}  // namespace bench
