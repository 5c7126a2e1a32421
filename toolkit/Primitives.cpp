/*
 * Implements the block, list, queue and text helpers on top of calloc and malloc. Cells come
 * zeroed from AllocElem, and the list and queue builders rely on this for their null links. List
 * operations relink the given cells in place, so a caller must go on with the returned head.
 */
#include "Primitives.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Probab.h"

namespace vartok {

namespace {
[[noreturn]] void OutOfMemory(std::size_t count, std::size_t size) {
  Fatal(stderr, "Err: out of memory (%zu x %zu bytes requested)\n", count, size);
}
}  // namespace

void* AllocElem(std::size_t size) {
  // calloc may return null for zero bytes, which would look like exhausted memory, so at least one
  // byte is requested.
  void* block = std::calloc(1, size ? size : 1);
  if (!block) OutOfMemory(1, size);
  return block;
}

void* MultAlloc(std::size_t count, std::size_t size) {
  // Dividing detects a product that does not fit in size_t without computing it.
  if (size && count > SIZE_MAX / size) OutOfMemory(count, size);
  void* block = std::calloc(count ? count : 1, size ? size : 1);
  if (!block) OutOfMemory(count, size);
  return block;
}

char* NewStringOf(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (!copy) OutOfMemory(1, n);
  std::memcpy(copy, text, n);
  return copy;
}

int EmptyString(const char* text) {
  return (!text || !*text) ? 1 : 0;
}

std::string TOLOWER(const char* text) {
  std::string out = text ? text : "";
  // tolower is defined only for EOF and unsigned char values, so a negative char must be converted
  // first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string TOLOWERx(const char* text) {
  return TOLOWER(text);
}

// b must not be zero.
long Mod(long a, long b) {
  return a % b;
}

PList CrPList(void* elem) {
  PList cell = static_cast<PList>(AllocElem(sizeof(PListCell)));
  cell->elem = elem;
  return cell;
}

// Each append walks to the end, so building a long list this way takes quadratic time; EnterPStack
// followed by RotatePL avoids that.
PList EnterP(void* elem, PList list) {
  PList cell = CrPList(elem);
  if (!list) return cell;
  PL_Last_Of(list)->next = cell;
  return list;
}

PList EnterPStack(void* elem, PList list) {
  PList cell = CrPList(elem);
  cell->next = list;
  return cell;
}

PList EnStack(void* elem, PList list) {
  return EnterPStack(elem, list);
}

int StringComp(const void* a, const void* b) {
  return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

PList PL_Last_Of(PList list) {
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

PList PL_Before_Last_Of(PList list) {
  if (!list || !list->next) return nullptr;
  while (list->next->next) list = list->next;
  return list;
}

PList RotatePL(PList list) {
  PList reversed = nullptr;
  while (list) {
    PList next = list->next;
    list->next = reversed;
    reversed = list;
    list = next;
  }
  return reversed;
}

// The lists must not share cells: merging a list with itself would link its last cell back to its
// head.
PList MergePL(PList a, PList b) {
  if (!a) return b;
  PL_Last_Of(a)->next = b;
  return a;
}

void FreePListN(PList list) {
  while (list) {
    PList next = list->next;
    std::free(list);
    list = next;
  }
}

void FreePList(PList list) {
  while (list) {
    PList next = list->next;
    // Each element must be a separate malloc block, because an element held by two cells would be
    // freed twice.
    std::free(list->elem);
    std::free(list);
    list = next;
  }
}

PDList* EnterQueue(void* elem, PDList* queue) {
  if (!queue) queue = static_cast<PDList*>(AllocElem(sizeof(PDList)));
  PDCell* cell = static_cast<PDCell*>(AllocElem(sizeof(PDCell)));
  cell->elem = elem;
  cell->prev = queue->last;
  if (queue->last) {
    queue->last->next = cell;
  } else {
    queue->first = cell;
  }
  queue->last = cell;
  return queue;
}

void FreePDList(PDList* queue) {
  if (!queue) return;
  for (PDCell* cell = queue->first; cell;) {
    PDCell* next = cell->next;
    std::free(cell);
    cell = next;
  }
  std::free(queue);
}

void PRS(const char* text) {
  std::fputs(text ? text : "(null)", TraceOut());
}

void PRI(int value) {
  std::fprintf(TraceOut(), "%d", value);
}

void PRB(double prob) {
  // With "%f" the zero value would print as -0.000000 and look like an ordinary log probability
  // near 0.
  if (IsZeroProb(prob)) {
    std::fprintf(TraceOut(), "%.17g", prob);
  } else {
    std::fprintf(TraceOut(), "%f", prob);
  }
}

}  // namespace vartok
