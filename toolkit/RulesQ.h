// RulesQ: the grammar compiler's production store.
//
// For each rule kind (1 unary, 3 terminal, 2 binary, 5 epsilon) a queue of productions
// in order of entry and its count.  A queue is a chain of units whose first unit also
// points to the last one, so appending takes constant time.  A bad kind makes EnProd,
// EmptyProds and MapProds write "RuleType error" (right-aligned in 20 columns) on standard
// output and do nothing else; ProdsSize then writes "Err: strange rule type" on standard
// error and gives 0.  MapProds on a missing store writes "Error: no rules\n" on standard
// output.
#pragma once

#include "vartok.h"

namespace vartok::symsets {

struct Prod {
  int num;
  int left;
  int first;
  int second;
};

struct ProdUnit {
  Prod prod;
  ProdUnit* next;
  ProdUnit* last;  // kept up to date in the first unit of a queue only
};

struct Prods {
  ProdUnit* U;
  int UCount;
  ProdUnit* T;
  int TCount;
  ProdUnit* B;
  int BCount;
  ProdUnit* Eps;
  int EpsCount;
};

// Queue primitives.
ProdUnit* CrProd(const Prod& prod);                     // a new unlinked unit
ProdUnit* CrLifo();                                     // the empty queue (null)
ProdUnit* EnLifoUnit(ProdUnit* queue, ProdUnit* unit);  // appended; returns the first unit
ProdUnit* Enlifo(ProdUnit* queue, const Prod& prod);    // a copy appended
template <class F>
void LifoMap(ProdUnit* queue, F&& fn) {  // fn(unit)
  for (ProdUnit* unit = queue; unit;) {
    ProdUnit* next = unit->next;
    fn(unit);
    unit = next;
  }
}
void FreeLifo(ProdUnit* queue);

Prods* CrProds();
Prod FillProd(int num, int left, int first, int second);
// Appends a copy under the kind and counts it; a null store is created first.
Prods* EnProd(Prods* store, const Prod& prod, int kind);
int ProdsSize(const Prods* store, int kind);  // 0 for a null store
void EmptyProds(Prods* store, int kind);      // the queue emptied, the count unchanged
void FreeProds(Prods* store);

// The queue of that kind, or null after writing the message for a missing store or a
// bad kind.  `ok` tells the two cases apart from an empty queue.
ProdUnit* ProdsQueueOf(const Prods* store, int kind, bool* ok);

template <class F>
void MapProds(const Prods* store, int kind, F&& fn) {  // fn(num, left, first, second, next)
  bool ok = false;
  ProdUnit* queue = ProdsQueueOf(store, kind, &ok);
  if (!ok) return;
  LifoMap(queue, [&](ProdUnit* unit) {
    fn(unit->prod.num, unit->prod.left, unit->prod.first, unit->prod.second, unit->next);
  });
}

}  // namespace vartok::symsets
