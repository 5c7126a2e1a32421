// ChartArena: the memory of one sentence's chart.
//
// Items, entries, their hash tables and indexes, added-by cells and the child lists in
// them all come from this arena: allocation is a pointer bump inside 1 MB chunks (larger
// requests get a chunk of their own), and ReleaseChartMemory() gives everything back at
// once after the sentence.  Nothing allocated here is ever passed to free().  The
// arena is process-wide, like the chart it serves; a driver calls ReleaseChartMemory()
// after each sentence, once the chart and everything pointing into it are gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vartok {

// An uninitialised block of `size` bytes, aligned to 16 bytes.
void* ChartAlloc(std::size_t size);

// A zeroed block.
inline void* ChartAllocZero(std::size_t size) {
  void* block = ChartAlloc(size);
  std::memset(block, 0, size);
  return block;
}

template <class T>
T* ChartNew(std::size_t count = 1) {
  return static_cast<T*>(ChartAllocZero(sizeof(T) * count));
}

// Everything allocated since the last release is gone; one chunk is kept for the next
// sentence.
void ReleaseChartMemory();

// Counts the releases: a cache keyed by addresses of chart records is stale once this
// has changed (the arena hands the same addresses out again).
extern uint64_t chart_generation;
inline uint64_t ChartGeneration() {
  return chart_generation;
}

// Bytes handed out since the last release, and the largest that figure has been.
std::size_t ChartMemoryInUse();
std::size_t ChartMemoryPeak();

}  // namespace vartok
