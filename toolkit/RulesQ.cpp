/*
 * Keeps grammar productions in one queue per rule kind, each with its own count. EnProd checks the
 * kind, creates the store if needed, finds the queue through QueueSlot and appends a copy; readers
 * reach the same queue through ProdsQueueOf. Units and store are heap blocks that FreeProds
 * releases together.
 */
#include "RulesQ.h"

#include <cstdlib>

#include "NT_Rules.h"
#include "Primitives.h"

namespace vartok::symsets {

namespace {
// Returns the address of the queue's head pointer, so that callers can replace the head, and null
// for a bad kind, with `count` left unset.
ProdUnit** QueueSlot(Prods* store, int kind, int** count) {
  switch (kind) {
    case 1:
      *count = &store->UCount;
      return &store->U;
    case 3:
      *count = &store->TCount;
      return &store->T;
    case 2:
      *count = &store->BCount;
      return &store->B;
    case 5:
      *count = &store->EpsCount;
      return &store->Eps;
    default:
      return nullptr;
  }
}

// Must accept exactly the kinds QueueSlot knows, because EnProd and EmptyProds use the slot
// without testing it for null.
bool GoodKind(int kind) {
  return kind == 1 || kind == 2 || kind == 3 || kind == 5;
}
}  // namespace

ProdUnit* CrProd(const Prod& prod) {
  ProdUnit* unit = static_cast<ProdUnit*>(AllocElem(sizeof(ProdUnit)));
  unit->prod = prod;
  return unit;
}

ProdUnit* CrLifo() {
  return nullptr;
}

ProdUnit* EnLifoUnit(ProdUnit* queue, ProdUnit* unit) {
  unit->next = nullptr;
  if (!queue) {
    // Only the first unit's `last` is maintained. Appending A, B, C sets A.last to A, then B, then
    // C, while B.last is never written.
    unit->last = unit;
    return unit;
  }
  queue->last->next = unit;
  queue->last = unit;
  return queue;
}

ProdUnit* Enlifo(ProdUnit* queue, const Prod& prod) {
  return EnLifoUnit(queue, CrProd(prod));
}

void FreeLifo(ProdUnit* queue) {
  LifoMap(queue, [](ProdUnit* unit) { std::free(unit); });
}

Prods* CrProds() {
  // No field is set here, so an empty store depends on AllocElem returning zeroed memory.
  return static_cast<Prods*>(AllocElem(sizeof(Prods)));
}

Prod FillProd(int num, int left, int first, int second) {
  return Prod{num, left, first, second};
}

Prods* EnProd(Prods* store, const Prod& prod, int kind) {
  // The kind is tested before the store is created, so a bad kind with a null store returns null.
  if (!GoodKind(kind)) {
    RuleTypeError();
    return store;
  }
  if (!store) store = CrProds();
  int* count = nullptr;
  ProdUnit** queue = QueueSlot(store, kind, &count);
  *queue = Enlifo(*queue, prod);
  // EmptyProds leaves the count alone, so this counts all productions entered, not those now
  // queued.
  ++*count;
  return store;
}

int ProdsSize(const Prods* store, int kind) {
  if (!store) return 0;
  int* count = nullptr;
  if (!QueueSlot(const_cast<Prods*>(store), kind, &count)) {
    std::fputs("Err: strange rule type", stderr);
    return 0;
  }
  return *count;
}

void EmptyProds(Prods* store, int kind) {
  if (!GoodKind(kind)) {
    RuleTypeError();
    return;
  }
  if (!store) return;
  int* count = nullptr;
  ProdUnit** queue = QueueSlot(store, kind, &count);
  FreeLifo(*queue);
  *queue = nullptr;
}

ProdUnit* ProdsQueueOf(const Prods* store, int kind, bool* ok) {
  *ok = false;
  if (!store) {
    std::printf("Error: no rules\n");
    return nullptr;
  }
  int* count = nullptr;
  ProdUnit** queue = QueueSlot(const_cast<Prods*>(store), kind, &count);
  if (!queue) {
    RuleTypeError();
    return nullptr;
  }
  *ok = true;
  return *queue;
}

void FreeProds(Prods* store) {
  if (!store) return;
  for (ProdUnit* queue : {store->U, store->T, store->B, store->Eps}) FreeLifo(queue);
  std::free(store);
}

}  // namespace vartok::symsets
