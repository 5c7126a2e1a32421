// Primitives: heap blocks, singly linked pointer lists used as lists and stacks, queues,
// a few text helpers and the trace printers that every toolkit module builds on.
//
// A list cell is two words, the element and the next cell; the empty list is null.
// Callers read and write both words directly.  A queue (the PDList operations) grows at
// its tail; its cells begin with the same two words and add a back link and a data word
// that users of the queue may fill (null until they do).
//
// Every block handed out here (cells, AllocElem/MultAlloc blocks, NewStringOf copies)
// comes from malloc and is released with free.  Exhausted memory ends the process with
// a message on standard error and status 1, so callers never test for null.
// Maps take any callable (usually a lambda reading the caller's locals); each map reads
// the next cell before it calls the function, so the function may release the cell it got.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "vartok.h"

namespace vartok {

struct PListCell {
  void* elem;
  PListCell* next;
};
using PList = PListCell*;

struct PDCell {
  void* elem;
  PDCell* next;
  PDCell* prev;
  void* data;
};
struct PDList {
  PDCell* first;
  PDCell* last;
};

template <class T>
T* ElemAs(const PListCell* cell) {
  return static_cast<T*>(cell->elem);
}

// Memory.
void* AllocElem(std::size_t size);                     // zeroed block
void* MultAlloc(std::size_t count, std::size_t size);  // zeroed block of count elements
char* NewStringOf(const char* text);                   // heap copy; null for null
int EmptyString(const char* text);                     // 1 for "" (and null), else 0

// Lower-case copies (ASCII letters); both names are in use.
std::string TOLOWER(const char* text);
std::string TOLOWERx(const char* text);

// The remainder of a by b, with the sign of a (the chart core's Mod).
long Mod(long a, long b);

// Lists and stacks.
PList CrPList(void* elem);                     // a one-cell list
PList EnterP(void* elem, PList list);          // appended last; returns the head
PList EnterPStack(void* elem, PList list);     // pushed in front; returns the new head
PList EnStack(void* elem, PList list);         // same as EnterPStack
int StringComp(const void* a, const void* b);  // strcmp of two elements taken as texts
PList PL_Last_Of(PList list);
PList PL_Before_Last_Of(PList list);  // null for lists of fewer than two cells
PList RotatePL(PList list);           // the same cells in reverse order
PList MergePL(PList a, PList b);      // the cells of a, then those of b
void FreePListN(PList list);          // cells released, elements kept
void FreePList(PList list);           // cells and elements released

// Inserts the element before the first element that `order` puts after it, so equal
// elements keep their order of entry.  order(a, b) < 0 when a comes before b.
template <class Order>
PList StackOrdered(void* elem, PList list, Order&& order) {
  PList cell = CrPList(elem);
  if (!list || order(elem, list->elem) < 0) {
    cell->next = list;
    return cell;
  }
  PList at = list;
  while (at->next && order(elem, at->next->elem) >= 0) at = at->next;
  cell->next = at->next;
  at->next = cell;
  return list;
}

// Removes the cells whose element satisfies pred (cells released, elements kept).
template <class Pred>
PList PLRemoveIf(PList list, Pred&& pred) {
  PList head = list, prev = nullptr;
  for (PList cell = list; cell;) {
    PList next = cell->next;
    if (pred(cell->elem)) {
      if (prev) {
        prev->next = next;
      } else {
        head = next;
      }
      std::free(cell);
    } else {
      prev = cell;
    }
    cell = next;
  }
  return head;
}

template <class F>
void PListMap(PList list, F&& fn) {  // fn(cell)
  for (PList cell = list; cell;) {
    PList next = cell->next;
    fn(cell);
    cell = next;
  }
}

template <class F>
void PListMapRev(PList list, F&& fn) {  // fn(cell), last cell first
  std::vector<PList> cells;
  for (PList cell = list; cell; cell = cell->next) cells.push_back(cell);
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) fn(*it);
}

template <class F>
void PListMapV(PList list, F&& fn) {  // fn(element)
  for (PList cell = list; cell;) {
    PList next = cell->next;
    fn(cell->elem);
    cell = next;
  }
}

template <class F, class V>
void PListMapEx(PList list, F&& fn, V&& value) {  // fn(element, value)
  for (PList cell = list; cell;) {
    PList next = cell->next;
    fn(cell->elem, value);
    cell = next;
  }
}

// fn(cell) until it returns true; the result is the cell it stopped at, or null.
template <class F>
PList PListMapUntill(PList list, F&& fn) {
  for (PList cell = list; cell; cell = cell->next) {
    if (fn(cell)) return cell;
  }
  return nullptr;
}

// Queues.
PDList* EnterQueue(void* elem, PDList* queue);  // added at the tail; creates the queue
void FreePDList(PDList* queue);                 // cells and header released, elements kept

template <class F>
void PDListMap(const PDList* queue, F&& fn) {  // fn(cell), head first
  if (!queue) return;
  for (PDCell* cell = queue->first; cell;) {
    PDCell* next = cell->next;
    fn(cell);
    cell = next;
  }
}

template <class F>
void PDListMapRev(const PDList* queue, F&& fn) {  // fn(cell), tail first
  if (!queue) return;
  for (PDCell* cell = queue->last; cell;) {
    PDCell* prev = cell->prev;
    fn(cell);
    cell = prev;
  }
}

// Trace printers: a text, a decimal integer, a log probability ("%f"; the zero value
// is written exactly as "-2.2250738585072014e-308").
void PRS(const char* text);
void PRI(int value);
void PRB(double prob);

}  // namespace vartok
