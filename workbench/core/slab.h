// A slab of fixed-size cells for the many small records of a corpus (the
// statistics records): allocation from 64 KiB chunks, freed cells reused, and
// everything given back at once by clear(). Cells come zero-initialized
// (T{}). Under AddressSanitizer free and unused cells are poisoned, so a use
// after free is still caught.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "core/misc.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ARBORA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ARBORA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ARBORA_POISON(p, n) ((void)(p), (void)(n))
#define ARBORA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace arbora {

template <class T>
class Slab {
  static_assert(std::is_trivially_destructible_v<T>, "clear() drops cells without destroying");

 public:
  Slab() = default;
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;
  ~Slab() { clear(); }

  T* alloc() {
    void* cell;
    if (free_) {
      cell = free_;
      ARBORA_UNPOISON(cell, sizeof(Cell));
      free_ = free_->next;
    } else {
      if (left_ == 0) refill();
      cell = next_++;
      --left_;
      ARBORA_UNPOISON(cell, sizeof(Cell));
    }
    ++live_;
    return new (cell) T{};
  }

  void free(T* p) {
    p->~T();
    Cell* cell = reinterpret_cast<Cell*>(p);
    cell->next = free_;
    free_ = cell;
    ARBORA_POISON(cell, sizeof(Cell));
    --live_;
  }

  // Gives back every cell at once (the objects are not destroyed: they must be
  // trivially destructible).
  void clear() {
    for (Cell* chunk : chunks_) {
      ARBORA_UNPOISON(chunk, kPerChunk * sizeof(Cell));
      std::free(chunk);
    }
    chunks_.clear();
    free_ = next_ = nullptr;
    left_ = 0;
    live_ = 0;
  }

  std::size_t live() const { return live_; }
  std::size_t bytes() const { return chunks_.size() * kPerChunk * sizeof(Cell); }

 private:
  union Cell {
    Cell* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  static constexpr std::size_t kPerChunk = (64 * 1024) / sizeof(Cell);

  void refill() {
    next_ = static_cast<Cell*>(newarray(kPerChunk, sizeof(Cell)));
    chunks_.push_back(next_);
    left_ = kPerChunk;
    ARBORA_POISON(next_, kPerChunk * sizeof(Cell));
  }

  std::vector<Cell*> chunks_;
  Cell* free_ = nullptr;
  Cell* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t live_ = 0;
};

}  // namespace arbora
