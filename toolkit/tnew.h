// tnew: the tree arena.  Every node, label, children array and node-list cell of a tree
// comes from here, and all of them die together with tfree() once the tree has been used.
//
// The arena is a chain of chunks of 131,072 bytes.  The first word of a chunk links to the
// next chunk, so 131,068 bytes of each chunk serve requests.  A request of n bytes takes
// (n rounded down to a multiple of 4) + 4 bytes; one that fits in what is left of the
// current chunk is carved from it, otherwise a fresh chunk is linked after the current one.
// A request that takes more than 131,068 bytes ends the process with an assertion failure.
//
// talloc() blocks are aligned for pointers and doubles: when the free position is not at
// an 8-byte boundary, the 4 bytes up to it are counted as used first.  tstrdup() copies
// need no alignment and skip nothing, so a fresh chunk holds exactly 131,068 bytes of
// requests either way.
#pragma once

#include <cstddef>

#include "vartok.h"

namespace vartok {

inline constexpr std::size_t TCHUNK_SIZE = 131072;
inline constexpr std::size_t TCHUNK_USABLE = TCHUNK_SIZE - 4;

void* talloc(std::size_t n);      // n bytes (not cleared), aligned for any tree record
char* tstrdup(const char* text);  // arena copy of the text; null for null
void tfree();                     // releases every chunk; the next request starts afresh

// State of the arena, for tests and statistics.
struct TArenaState {
  int chunks;        // chunks in the chain
  std::size_t left;  // bytes left in the current chunk (0 when there is none)
};
TArenaState tarena_state();

}  // namespace vartok
