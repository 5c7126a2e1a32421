// A slab of fixed-size cells for the many small records of a corpus (the
// nodes and the statistics records): allocation from chunks that the slab
// owns, freed cells reused, and everything given back at once by clear().
// Chunks start at 64 KiB and double up to 2 MiB, so a small corpus stays small
// and a large one takes few, large chunks; a 2 MiB chunk is aligned to 2 MiB
// and offered to the kernel as one huge page, which spares the page faults of
// filling it. Cells come zero-initialized (T{}). Under AddressSanitizer free
// and unused cells are poisoned, so a use after free is still caught.
//
// Every chunk stays reachable from the slab until clear() or the slab's
// destruction, so nothing allocated here counts as leaked at exit.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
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
    for (const Chunk& chunk : chunks_) {
      ARBORA_UNPOISON(chunk.cells, chunk.bytes);
      std::free(chunk.cells);
    }
    chunks_.clear();
    free_ = next_ = nullptr;
    left_ = 0;
    live_ = 0;
    bytes_ = 0;
  }

  std::size_t live() const { return live_; }
  std::size_t bytes() const { return bytes_; }

 private:
  union Cell {
    Cell* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  struct Chunk {
    Cell* cells;
    std::size_t bytes;
  };
  static constexpr std::size_t kFirstChunk = 64 * 1024;
  static constexpr std::size_t kHugeChunk = 2 * 1024 * 1024;

  void refill() {
    std::size_t bytes = kFirstChunk;
    for (std::size_t i = 0; i < chunks_.size() && bytes < kHugeChunk; ++i) bytes *= 2;
    chunks_.reserve(chunks_.size() + 1);
    void* memory = nullptr;
    if (bytes == kHugeChunk) {
      if (posix_memalign(&memory, kHugeChunk, bytes) != 0) memory = nullptr;
#ifdef MADV_HUGEPAGE
      if (memory) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    } else {
      memory = std::malloc(bytes);
    }
    if (!memory) memory = newarray(1, bytes);  // ends the process when memory is out
    next_ = static_cast<Cell*>(memory);
    chunks_.push_back({next_, bytes});
    left_ = bytes / sizeof(Cell);
    bytes_ += bytes;
    ARBORA_POISON(next_, bytes);
  }

  std::vector<Chunk> chunks_;
  Cell* free_ = nullptr;
  Cell* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t live_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace arbora
