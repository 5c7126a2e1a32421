/*
 * Builds parse-forest records by collecting ended start-symbol items from chart entries, then
 * follows their added-by cells to set state to 1 on the items they were built from. State 1 is
 * both the result and the visited mark, so a walk does not descend into items that an earlier walk
 * marked. MarkPF walks with a stack, while MarkFrom goes level by level so that it can record
 * depths. The records own only their list cells; the items stay with the chart.
 */
#include "ParseForest.h"

#include <algorithm>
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
  // tail holds the address of the link to fill next, so appending needs neither a walk along the
  // list nor a special case for the first cell.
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
  // The state is set when an item is pushed, not when it is popped, so an item reached along
  // several paths enters the stack only once.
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
    // Put serves as a first-visit test keyed by the array's address. When two items share one
    // added-by array, the second walk would only reach items that are already marked.
    if ((item->flags & kSharedAddedBy) && !walked.Put(item->AddedBy.cells, 1)) continue;
    // Requests the earlier items' memory ahead of the loop below, where push reads their state. It
    // is only a hint and does not change the result.
    for (const AddedByCell& cell : item->AddedBy) __builtin_prefetch(cell.elem);
    for (const AddedByCell& cell : item->AddedBy) {
      push(cell.elem);
      // Many cells may point at the same child list, so its head cell is the key that limits it to
      // one walk. The earlier item is pushed before this test because it can differ between such
      // cells.
      if (!cell.data || !walked.Put(cell.data, 1)) continue;
      for (PList c = cell.data; c; c = c->next) push(c->elem);
    }
  }
}

namespace {

// Marks items valid from a list, breadth first (depth kept in Item::spare), descending
// through the earlier items and, unless left_spine, the child lists.
void MarkFrom(PList list, bool left_spine, bool depths) {
  std::vector<Item*> level, next;
  auto reach = [&](Item* item, int depth) {
    if (!item || item->state == kFreedItem) return;
    if (item->state == 1) {
      // Depth never falls during one walk, so this lowers spare only for items already marked when
      // the walk began. Their own descendants are not visited again.
      if (depths && item->spare > depth) item->spare = static_cast<uint16_t>(depth);
      return;
    }
    item->state = 1;
    // The stored depth has 16 bits: a depth of 70000 is kept as 65535 instead of wrapping to 4464.
    if (depths) item->spare = static_cast<uint16_t>(std::min(depth, 0xffff));
    next.push_back(item);
  };
  for (PList c = list; c; c = c->next) reach(static_cast<Item*>(c->elem), 0);
  for (int depth = 1; !next.empty(); ++depth) {
    // reach appends to next while level is being iterated, so the two must be separate vectors.
    // The swap hands over the finished batch, and the clear leaves next holding only items one
    // step deeper.
    level.swap(next);
    next.clear();
    for (Item* item : level) {
      for (const AddedByCell& cell : item->AddedBy) {
        reach(cell.elem, depth);
        if (left_spine) continue;
        for (PList c = cell.data; c; c = c->next) reach(static_cast<Item*>(c->elem), depth);
      }
    }
  }
}

// Chunk records: start-symbol items of the spans inside (i, j), longer spans first; with
// a marking, an item already marked is inside an earlier chunk.
ParForest* Chunks(ChartTable* table, int i, int j, void (*mark)(PList)) {
  ParForest* forest = InitParF();
  PList* tail = &forest->StartItems;
  std::vector<std::pair<int, int>> spans;
  MapBetweenIJ(i, j, [&](int a, int b) { spans.emplace_back(a, b); });
  // The spans are taken in reverse of the order MapBetweenIJ gave them. A longer span has to be
  // marked before the shorter ones inside it are tested.
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    SetsMapEnded(*ENTRY_Of(table, it->first, it->second), [&](Item* item) {
      if (!StartSymbolsItem(item) || item->state == kFreedItem) return;
      if (mark && item->state == 1) return;
      *tail = CrPList(item);
      // Runs before tail advances, while *tail is still the new one-cell list, so the walk starts
      // from this item alone. Later items of the loop then see its marks.
      if (mark) mark(*tail);
      tail = &(*tail)->next;
    });
  }
  return forest;
}

}  // namespace

void MarkPFLeftSpineOnly(PList list) {
  MarkFrom(list, true, false);
}

void MarkPFDown(PList list) {
  MarkPF(list);
}

void MarkPFOLD(PList list) {
  MarkFrom(list, false, true);
}

void MarkPFChValid(PList list) {
  for (PList c = list; c; c = c->next) {
    Item* item = static_cast<Item*>(c->elem);
    if (item && item->state != kFreedItem) item->state = 1;
  }
}

// Pushing in front reverses the visiting order: with start items over (0,2) and then (0,3), the
// result is (0,3)(0,2).
PList AllStartItems(ChartTable* table, int n) {
  PList list = nullptr;
  MapOnTableEntries(table, n, [&](int, int, Entry** cell) {
    SetsMapEnded(*cell, [&](Item* item) {
      if (!StartSymbolsItem(item)) return;
      PList c = CrPList(item);
      c->next = list;
      list = c;
    });
  });
  return list;
}

ParForest* GenChunks(ChartTable* table, int n) {
  return Chunks(table, 0, n, MarkPF);
}

ParForest* GenChunksLeftSpineOnly(ChartTable* table, int n) {
  return Chunks(table, 0, n, MarkPFLeftSpineOnly);
}

ParForest* GenChunksBetweenIJ(ChartTable* table, int i, int j) {
  return Chunks(table, i, j, MarkPF);
}

// Without a mark function the state is not consulted, so a start item that lies inside a longer
// one is listed too.
ParForest* GenChunksBetweenIJII(ChartTable* table, int i, int j) {
  return Chunks(table, i, j, nullptr);
}

ParForest* GenParF(ChartTable* table, int n) {
  ParForest* forest = InitParF();
  forest->StartItems = StartItemsList(table, n);
  if (forest->StartItems) MarkPF(forest->StartItems);
  return forest;
}

void FreeParForest(ParForest* forest) {
  if (!forest) return;
  // FreePListN releases the cells alone, since the items they point at belong to the chart.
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
  // Any value of which other than 0 selects the second list.
  PListMapV(which == 0 ? forest->StartItems : forest->Second,
            [&](void* elem) { fn(static_cast<Item*>(elem)); });
}

}  // namespace vartok

namespace vartok {

void PrntLst(PList list) {
  for (PList c = list; c; c = c->next) fPItem(TraceOut(), static_cast<Item*>(c->elem));
}

void ShowParF(const ParForest* forest) {
  FILE* out = TraceOut();
  std::fputs("\nThe Parse Forest is\n", out);
  std::fputs("Starts\n", out);
  if (forest) PrntLst(forest->StartItems);
  std::fputs("\n-----\n", out);
  std::fputs("Ends\n", out);
  if (forest) PrntLst(forest->Second);
  std::fputs("\n", out);
}

void VoidPrnt(const Item* item) {
  FILE* out = TraceOut();
  std::fprintf(out, "Level %d\n", item ? item->level : 0);
  fPItem(out, item);
  if (!item) return;
  std::fputs("Its decendent is\n", out);
  PointerMap<char> shown;
  std::vector<const Item*> stack{item};
  while (!stack.empty()) {
    const Item* it = stack.back();
    stack.pop_back();
    // The stack reverses the order of pushing. Cells are therefore pushed last to first, and each
    // child list before the cell's earlier item, so that the first cell's earlier item is popped
    // first.
    for (uint32_t k = it->AddedBy.count; k-- > 0;) {
      const AddedByCell& cell = it->AddedBy.cells[k];
      for (PList c = cell.data; c; c = c->next) {
        if (shown.Put(c->elem, 1)) stack.push_back(static_cast<const Item*>(c->elem));
      }
      if (cell.elem && shown.Put(cell.elem, 1)) stack.push_back(cell.elem);
    }
    if (it != item) fPItem(out, it);
  }
}

void VDownPrnt(const Item* item) {
  FILE* out = TraceOut();
  fPItem(out, item);
  std::fputs("-----------\n", out);
  if (!item) return;
  std::fputs("Its decendent is\n", out);
  // Goes one level down only and keeps no record of what was printed, so an item found in two
  // cells appears twice.
  for (const AddedByCell& cell : item->AddedBy) {
    fPItem(out, cell.elem);
    PrntLst(cell.data);
  }
}

void VUpPrnt(const Item* parent, const Item* item) {
  FILE* out = TraceOut();
  std::fputs("-----------\n", out);
  std::fputs("Its parent is\n", out);
  fPItem(out, parent);
  fPItem(out, item);
}

void PrntTD(ChartTable* table, int n) {
  MapOnTableEntries(table, n, [](int, int, Entry** cell) {
    SetsMapValid(*cell, [](Item* item) { fPItem(TraceOut(), item); });
  });
}

// Compares positions only, so items of different rules over (0,2) count as the same. A null on
// either side gives 0.
int sameadd(const Item* a, const Item* b) {
  return a && b && a->start == b->start && a->end == b->end ? 1 : 0;
}

}  // namespace vartok
