// A small open-addressing hash map (linear probing, deletion by backward
// shift), for the indexes that keep the statistics tables' lookups constant in
// time. Key must be default-constructible into an empty key (key.empty() is
// true) that is never inserted, and comparable with ==.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace arbora {

template <class Key, class Value, class Hash>
class FlatMap {
 public:
  Value* find(const Key& key) {
    if (size_ == 0) return nullptr;
    for (std::size_t i = Hash{}(key)&mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key.empty()) return nullptr;
      if (s.key == key) return &s.value;
    }
  }

  // Inserts a key that is not present.
  Value& insert(const Key& key, const Value& value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    std::size_t i = Hash{}(key)&mask_;
    while (!slots_[i].key.empty()) i = (i + 1) & mask_;
    slots_[i] = Slot{key, value};
    ++size_;
    return slots_[i].value;
  }

  bool erase(const Key& key) {
    if (size_ == 0) return false;
    std::size_t i = Hash{}(key)&mask_;
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].key.empty()) return false;
      if (slots_[i].key == key) break;
    }
    // Move later members of the probe run back into the hole.
    for (std::size_t j = i;;) {
      j = (j + 1) & mask_;
      if (slots_[j].key.empty()) break;
      std::size_t home = Hash{}(slots_[j].key) & mask_;
      bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!between) {
        slots_[i] = std::move(slots_[j]);
        i = j;
      }
    }
    slots_[i] = Slot{};
    --size_;
    return true;
  }

  void clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    size_ = 0;
    mask_ = 0;
  }

  std::size_t size() const { return size_; }
  std::size_t bytes() const { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    Key key{};
    Value value{};
  };

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (Slot& s : old)
      if (!s.key.empty()) insert(s.key, s.value);
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace arbora
