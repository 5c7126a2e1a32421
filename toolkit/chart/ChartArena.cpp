#include "chart/ChartArena.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vartok.h"

namespace vartok {

uint64_t chart_generation = 0;

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kAlign = 16;

struct Arena {
  std::vector<char*> chunks;  // reused after a release
  std::vector<char*> large;   // requests of more than a chunk
  char* at = nullptr;
  char* end = nullptr;
  std::size_t in_use = 0;
  std::size_t peak = 0;
  std::size_t next_chunk = 0;  // index of the next chunk to reuse

  ~Arena() {
    for (char* c : chunks) std::free(c);
    for (char* c : large) std::free(c);
  }
};

Arena& arena() {
  static Arena a;
  return a;
}

char* NewBlock(std::size_t size) {
  char* block = static_cast<char*>(std::aligned_alloc(kAlign, size));
  if (!block) Fatal(stderr, "Err: out of memory (chart block of %zu bytes)\n", size);
  return block;
}

}  // namespace

void* ChartAlloc(std::size_t size) {
  Arena& a = arena();
  size = (size + kAlign - 1) & ~(kAlign - 1);
  if (size == 0) size = kAlign;
  a.in_use += size;
  if (a.in_use > a.peak) a.peak = a.in_use;
  if (size > kChunkBytes / 4) {
    char* block = NewBlock(size);
    a.large.push_back(block);
    return block;
  }
  if (static_cast<std::size_t>(a.end - a.at) < size) {
    char* chunk;
    if (a.next_chunk < a.chunks.size()) {
      chunk = a.chunks[a.next_chunk];
    } else {
      chunk = NewBlock(kChunkBytes);
      a.chunks.push_back(chunk);
    }
    ++a.next_chunk;
    a.at = chunk;
    a.end = chunk + kChunkBytes;
  }
  void* block = a.at;
  a.at += size;
  return block;
}

void ReleaseChartMemory() {
  Arena& a = arena();
  for (char* c : a.large) std::free(c);
  a.large.clear();
  // Keep the chunks (up to 1 GB) for the next sentence: memory the system has already
  // handed over costs no page faults the second time.
  constexpr std::size_t kKeep = 1024;
  while (a.chunks.size() > kKeep) {
    std::free(a.chunks.back());
    a.chunks.pop_back();
  }
  a.next_chunk = 0;
  a.at = a.end = nullptr;
  a.in_use = 0;
  ++chart_generation;
}

std::size_t ChartMemoryInUse() {
  return arena().in_use;
}

std::size_t ChartMemoryPeak() {
  return arena().peak;
}

}  // namespace vartok
