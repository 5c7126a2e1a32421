/*
 * Checks FlatMap against std::map by applying one random sequence of insertions and erasures to
 * both and comparing their answers. The fixed seed repeats the same sequence in each run, so a
 * reported step can be reproduced.
 */
#include "core/flat_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace arbora {
namespace {

struct Key {
  int value = 0;  // 0: empty
  bool empty() const { return value == 0; }
  bool operator==(const Key&) const = default;
};
// A poor hash on purpose, so that probe runs are long and wrap around.
struct ClusteringHash {
  std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.value % 7); }
};

TEST(FlatMap, AgreesWithAMapUnderInsertsAndErasures) {
  FlatMap<Key, int, ClusteringHash> flat;
  std::map<int, int> model;
  std::mt19937 rng(11);
  for (int step = 0; step < 20000; ++step) {
    // Keys run from 1 to 200: 0 is the empty key, which must not be inserted because it marks a
    // free slot.
    int k = 1 + static_cast<int>(rng() % 200);
    if (rng() % 3 == 0) {
      EXPECT_EQ(flat.erase({k}), model.erase(k) == 1) << "step " << step;
    } else if (!model.count(k)) {
      flat.insert({k}, step);
      model[k] = step;
    }
    ASSERT_EQ(flat.size(), model.size());
    if (step % 97 != 0) continue;
    for (int probe = 1; probe <= 200; ++probe) {
      int* v = flat.find({probe});
      auto it = model.find(probe);
      ASSERT_EQ(v != nullptr, it != model.end()) << "step " << step << " key " << probe;
      if (v) {
        ASSERT_EQ(*v, it->second);
      }
    }
  }
}

}  // namespace
}  // namespace arbora
