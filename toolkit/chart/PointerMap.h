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
    while (slots_[at].key) {
      if (slots_[at].key == key) return &slots_[at].value;
      at = (at + 1) & mask_;
    }
    return nullptr;
  }
  // Stores the value; true when the key was new.
  bool Put(const void* key, Value value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t at = Hash(key);
    while (slots_[at].key && slots_[at].key != key) at = (at + 1) & mask_;
    bool is_new = !slots_[at].key;
    count_ += is_new;
    slots_[at] = Slot{key, value};
    return is_new;
  }
  void Clear() {
    slots_.assign(kFirst, Slot{});
    mask_ = kFirst - 1;
    count_ = 0;
  }

 private:
  struct Slot {  // key and value side by side: one cache line per probe
    const void* key = nullptr;
    Value value{};
  };
  static constexpr std::size_t kFirst = 1024;
  std::size_t Hash(const void* key) const {
    return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                    24) &
           mask_;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.key) Put(s.key, s.value);
    }
  }
  std::vector<Slot> slots_ = std::vector<Slot>(kFirst);
  std::size_t mask_ = kFirst - 1;
  std::size_t count_ = 0;
};

}  // namespace vartok
