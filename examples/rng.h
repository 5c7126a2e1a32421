// Deterministic random numbers for generated data: the example corpus and its
// word graphs, and the benchmarks' synthetic corpora. splitmix64 with integer
// arithmetic only, so a generator gives the same bytes on every machine.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace arbora::gen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[below(static_cast<int>(v.size()))];
  }
  // A rank in [0, n) with frequency falling roughly as 1/rank: a uniform
  // octave, then a uniform rank within it.
  int zipf(int n) {
    int octaves = std::bit_width(static_cast<unsigned>(n));
    int k = below(octaves);
    int lo = (1 << k) - 1;
    int hi = std::min(n, (1 << (k + 1)) - 1);
    return lo + below(hi - lo);
  }

 private:
  std::uint64_t s_;
};

}  // namespace arbora::gen
