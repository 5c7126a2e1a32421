#include "ParseForest.h"

#include <cstdlib>
#include <vector>

#include "SetsHashed.h"
#include "chart/PointerMap.h"

namespace vartok {

void CrParF() {}

ParForest* InitParF() {
  return static_cast<ParForest*>(AllocElem(sizeof(ParForest)));
}

PList StartItemsList(ChartTable* table, int n) {
  if (!table || n < 1) return nullptr;
  PList list = nullptr, *tail = &list;
  MapOnLHSEnded(*ENTRY_Of(table, 0, n), grammar.StartNonterminal, [&](Item* item) {
    *tail = CrPList(item);
    tail = &(*tail)->next;
  });
  // The index lists hold the newest first: back to entry order.
  return RotatePL(list);
}

void MarkPF(PList list) {
  // Child lists and the added-by arrays of unary and dot-2 items are shared (Chart.h):
  // each is walked once.
  PointerMap<char> walked;
  std::vector<Item*> stack;
  auto push = [&](void* elem) {
    Item* item = static_cast<Item*>(elem);
    if (item && item->state != 1 && item->state != kFreedItem) {
      item->state = 1;
      stack.push_back(item);
    }
  };
  for (PList c = list; c; c = c->next) push(c->elem);
  while (!stack.empty()) {
    Item* item = stack.back();
    stack.pop_back();
    if ((item->flags & kSharedAddedBy) && !walked.Put(item->AddedBy.cells, 1)) continue;
    for (const AddedByCell& cell : item->AddedBy) __builtin_prefetch(cell.elem);
    for (const AddedByCell& cell : item->AddedBy) {
      push(cell.elem);
      if (!cell.data || !walked.Put(cell.data, 1)) continue;
      for (PList c = cell.data; c; c = c->next) push(c->elem);
    }
  }
}

ParForest* GenParF(ChartTable* table, int n) {
  ParForest* forest = InitParF();
  forest->StartItems = StartItemsList(table, n);
  if (forest->StartItems) MarkPF(forest->StartItems);
  return forest;
}

void FreeParForest(ParForest* forest) {
  if (!forest) return;
  FreePListN(forest->StartItems);
  FreePListN(forest->Second);
  FreePListN(forest->Third);
  FreePListN(forest->Fourth);
  std::free(forest);
}

int ParForestEmpty(const ParForest* forest) {
  return !forest || !forest->StartItems ? 1 : 0;
}

void ParForestMap(const ParForest* forest, int which, const std::function<void(Item*)>& fn) {
  if (!forest) return;
  PListMapV(which == 0 ? forest->StartItems : forest->Second,
            [&](void* elem) { fn(static_cast<Item*>(elem)); });
}

}  // namespace vartok
