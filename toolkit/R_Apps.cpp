/*
 * Turns a rule number and kind into the rule's node records and manages the memory of such
 * records. R_AppsOf checks the slot, tries the RAM cache, and otherwise reads through GetR_A and
 * stores a copy; XR_AppsOf goes straight to GetR_A. Copies share their arrays with the source, and
 * the owned flag decides whether freeing a record also frees its arrays.
 */
#include "R_Apps.h"

#include <cstdlib>

#include "CodeType.h"
#include "DefsGrammar.h"
#include "Primitives.h"
#include "RAMcodes.h"
#include "chart/GrammarBinding.h"

namespace vartok {

namespace {

// The slot of a rule, after the checks of R_AppsOf.
const R_AppsPlace* CheckedSlot(int number, int kind) {
  if (kind < kUnaryRule || kind > kEpsRule) return nullptr;
  // Tested before the slot lookup, which would reject -1 as well but lead to the message of the
  // kind instead.
  if (number == -1) Fatal(stderr, "Err: UNVALID_RNUM in R_AppsOf %d %d\n", number, kind);
  const R_AppsPlace* slot = WhatPlacePtr(number, kind);
  if (!slot) {
    // Indexed by kind, and the numbers do not run in step: kind 3 reports Err4 and kind 4 reports
    // Err3.
    static const char* const kMessages[] = {"", "Err1: in R_AppsOf %d\n", "Err2: in R_AppsOf %d\n",
                                            "Err4: in R_AppsOf %d\n", "Err3: in R_AppsOf %d\n"};
    Fatal(stderr, kMessages[kind], number);
  }
  return slot;
}

}  // namespace

R_AppsPlace* WhatPlacePtr(int number, int kind) {
  int size = 0;
  R_AppsPlace* slots = grammar.SlotsOf(kind, &size);
  if (!slots || number < 0 || number >= size) return nullptr;
  return &slots[number];
}

R_Apps* R_AppsOf(int number, int kind) {
  const R_AppsPlace* slot = CheckedSlot(number, kind);
  if (!slot) return nullptr;
  if (R_Apps* cached = FetchRAppsFromRAM(kind, number)) {
    // A cache hit skips GetR_A, so the chart core's buffer has to be told of the slot here.
    IntoBuffPPtr(slot, cached);
    return cached;
  }
  R_Apps* record = GetR_A(slot);
  if (!core._USE_RAM || kind == kEpsRule) return record;
  R_Apps* copy = CopyRApps(record);
  SaveRAppsInRAM(kind, copy, number);
  // SaveRAppsInRAM returns nothing and may decline the record, so fetching it back shows whether
  // the cache took it. If not, the copy is still ours to free, and the GetR_A record is returned.
  if (FetchRAppsFromRAM(kind, number) != copy) {
    FreeRApps(copy);
    return record;
  }
  return copy;
}

R_Apps* IR_AppsOf(int number, int kind, int buffer) {
  // WhichBuf keeps this value after the call, so later lookups through R_AppsOf run with it too.
  WhichBuf = buffer;
  return R_AppsOf(number, kind);
}

R_Apps* XR_AppsOf(int number, int kind) {
  const R_AppsPlace* slot = CheckedSlot(number, kind);
  return slot ? GetR_A(slot) : nullptr;
}

R_Apps* RAM_FetchRApps(int number, int kind) {
  return R_AppsOf(number, kind);
}

R_Apps* Item_AppsOf(const Item* item) {
  return item ? R_AppsOf(item->RuleNum, item->kind) : nullptr;
}

const ChildPlace* GetChildPlacesFor(int number, int kind) {
  return GetChildPlaces(WhatPlacePtr(number, kind), kind);
}

NodeRecord* NodePtrOf(int index, const R_Apps* record, int node_class) {
  if (!record || index < 0) return nullptr;
  if (node_class == 1) return index < record->RootsNum ? &record->Roots[index] : nullptr;
  if (node_class == 2) return index < record->OthersNum ? &record->Others[index] : nullptr;
  return nullptr;
}

int ArrNumOf(const R_Apps* record, const NodeRecord* node, int node_class) {
  if (!record || !node) return -1;
  const NodeRecord* nodes = node_class == 1 ? record->Roots : record->Others;
  int count = node_class == 1 ? record->RootsNum : record->OthersNum;
  if (!nodes || count <= 0) return -1;
  // A pointer into the array gives its index by subtraction, without comparing codes.
  if (node >= nodes && node < nodes + count) return static_cast<int>(node - nodes);
  // Not a pointer into the array: search the class by its codes (sorted).
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int c = RelateCodes(&nodes[mid], node);
    if (c == 0) return mid;
    // A negative result means the middle record sorts before the wanted one, so the search goes on
    // in the upper half.
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

R_Apps* NewRApps() {
  R_Apps* record = static_cast<R_Apps*>(AllocElem(sizeof(R_Apps)));
  record->owned = 1;
  return record;
}

R_Apps* CopyRApps(const R_Apps* record) {
  R_Apps* copy = static_cast<R_Apps*>(AllocElem(sizeof(R_Apps)));
  if (record) *copy = *record;
  // Must follow the assignment, which copies the source's flag; with owned left at 1, both records
  // would free the same arrays.
  copy->owned = 0;
  return copy;
}

void FreePartsOfRApps(R_Apps* record) {
  if (!record) return;
  if (record->owned) {
    FreeNPtr(record->Roots);
    FreeNPtr(record->Others);
  }
  // Cleared pointers and counts let FreeRApps follow on the same record without freeing the arrays
  // twice.
  record->Roots = record->Others = nullptr;
  record->RootsNum = record->OthersNum = 0;
}

void FreeRApps(R_Apps* record) {
  FreePartsOfRApps(record);
  std::free(record);
}

NodeRecord* NewNP(int count) {
  if (count <= 0) return nullptr;
  return static_cast<NodeRecord*>(MultAlloc(count, sizeof(NodeRecord)));
}

void FreeNPtr(NodeRecord* nodes) {
  std::free(nodes);
}

void ShowR_Apps(const R_Apps* record) {
  if (!record) {
    std::fputs("NULL RA\n", TraceOut());
    return;
  }
  std::fprintf(TraceOut(), "%d %d\n", record->RootsNum, record->OthersNum);
}

CPtr* NewCPtr() {
  return static_cast<CPtr*>(AllocElem(sizeof(CPtr)));
}

}  // namespace vartok
