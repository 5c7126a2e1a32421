#include "tnew.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// ASAN_(UN)POISON_MEMORY_REGION: no-ops unless the build uses AddressSanitizer (gcc or
// clang; the header checks both ways they announce it, clang having no __SANITIZE_ADDRESS__).
#include <sanitizer/asan_interface.h>

namespace vartok {

namespace {

// A chunk: the link to the next chunk, then the usable bytes.  On this platform the link
// is a pointer of 8 bytes; it is kept beside the 131,068 usable bytes so that the
// arithmetic of the arena stays as described in the header.
struct Chunk {
  Chunk* next;
  alignas(8) unsigned char data[TCHUNK_USABLE];
};

struct Arena {
  Chunk* first = nullptr;
  Chunk* current = nullptr;
  std::size_t position = 0;  // next free byte of the current chunk
  std::size_t left = 0;      // bytes left in the current chunk
  int chunks = 0;
};

Arena arena;

// One chunk kept aside by tfree() for the next tree: most trees fit in one chunk, and
// a chunk is just above the size at which allocators hand out fresh pages per request,
// so reading tree after tree would otherwise map and unmap a chunk for each.  It is not
// in the chain and does not count in tarena_state().  Under AddressSanitizer its bytes
// stay poisoned while it waits, so a node used after tfree() is still reported.
Chunk* spare = nullptr;

void NewChunk() {
  // Not cleared: nodes are cleared by their constructor, texts are copied over.
  Chunk* chunk = spare;
  if (chunk) {
    spare = nullptr;
    ASAN_UNPOISON_MEMORY_REGION(chunk, sizeof(Chunk));
  } else {
    chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
  }
  if (!chunk) Fatal(stderr, "Err: out of memory (%zu bytes requested)\n", sizeof(Chunk));
  chunk->next = nullptr;
  if (arena.current) {
    arena.current->next = chunk;
  } else {
    arena.first = chunk;
  }
  arena.current = chunk;
  arena.position = 0;
  arena.left = TCHUNK_USABLE;
  ++arena.chunks;
}

// Carves `take` bytes (a multiple of 4), first skipping to an 8-byte boundary when asked.
void* Carve(std::size_t n, bool align) {
  std::size_t take = n < TCHUNK_SIZE ? (n & ~std::size_t{3}) + 4 : TCHUNK_SIZE;
  VT_ASSERT(take <= TCHUNK_USABLE);
  if (!arena.current) NewChunk();
  std::size_t pad = (align && arena.position % 8 != 0) ? 4 : 0;
  if (pad + take > arena.left) {
    NewChunk();
    pad = 0;
  }
  void* block = arena.current->data + arena.position + pad;
  arena.position += pad + take;
  arena.left -= pad + take;
  return block;
}

}  // namespace

void* talloc(std::size_t n) {
  return Carve(n, true);
}

char* tstrdup(const char* text) {
  if (!text) return nullptr;
  std::size_t length = std::strlen(text);
  // The copy needs length + 1 bytes; the rounding rule gives at least that many.
  char* copy = static_cast<char*>(Carve(length + 1, false));
  std::memcpy(copy, text, length + 1);
  return copy;
}

void tfree() {
  for (Chunk* chunk = arena.first; chunk;) {
    Chunk* next = chunk->next;
    if (!spare) {
      spare = chunk;
      ASAN_POISON_MEMORY_REGION(chunk, sizeof(Chunk));
    } else {
      std::free(chunk);
    }
    chunk = next;
  }
  arena = Arena{};
}

TArenaState tarena_state() {
  return TArenaState{arena.chunks, arena.left};
}

}  // namespace vartok
