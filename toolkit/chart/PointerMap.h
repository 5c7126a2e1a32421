// PointerMap: an open-addressing table from addresses of chart records to a value, for
// the passes over a chart that meet the same shared list many times (counting parses,
// marking the parse forest).  Keys are never null.
#pragma once

#include <cstdint>
#include <vector>

namespace vartok {

template <class Value>
class PointerMap {
 public:
  // The value stored for the key, or null.
  Value* Find(const void* key) {
    std::size_t at = Hash(key);
    while (keys_[at]) {
      if (keys_[at] == key) return &values_[at];
      at = (at + 1) & mask_;
    }
    return nullptr;
  }
  // Stores the value; true when the key was new.
  bool Put(const void* key, Value value) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    std::size_t at = Hash(key);
    while (keys_[at] && keys_[at] != key) at = (at + 1) & mask_;
    bool is_new = !keys_[at];
    count_ += is_new;
    keys_[at] = key;
    values_[at] = value;
    return is_new;
  }
  void Clear() {
    keys_.assign(kFirst, nullptr);
    values_.assign(kFirst, Value{});
    mask_ = kFirst - 1;
    count_ = 0;
  }

 private:
  static constexpr std::size_t kFirst = 1024;
  std::size_t Hash(const void* key) const {
    return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 24) &
           mask_;
  }
  void Grow() {
    std::vector<const void*> keys = std::move(keys_);
    std::vector<Value> values = std::move(values_);
    keys_.assign(keys.size() * 2, nullptr);
    values_.assign(keys.size() * 2, Value{});
    mask_ = keys_.size() - 1;
    count_ = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k]) Put(keys[k], values[k]);
    }
  }
  std::vector<const void*> keys_ = std::vector<const void*>(kFirst, nullptr);
  std::vector<Value> values_ = std::vector<Value>(kFirst, Value{});
  std::size_t mask_ = kFirst - 1;
  std::size_t count_ = 0;
};

}  // namespace vartok
